#pragma once

#include "core/models/auth_models/user_model.h"
#include "core/models/customer_models/discount_promotion_model.h"
#include "core/models/expense_models/expense_category_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/setting_models/setting_model.h"
#include "core/models/setting_models/system_feature_model.h"
#include "core/services/load_data_service/i_load_data_service.h"

#include <QCoroTask>
#include <vector>

// The reference loads of App. The configuration-row loaders read rows of the last "ConfigData" read
// and throw JsonError when a row cannot be decoded; onLoadAllData turns that into its false result.
// The interface operations never throw.
class LoadDataService : public ILoadDataService
{
public:
    QCoro::Task<bool> onLoadAllData(bool isFirstSetup = false) override;
    QCoro::Task<bool> onLoadMenuProduct() override;
    QCoro::Task<bool> onLoadTaxConfiguration() override;
    QCoro::Task<bool> getCustomerGroupList() override;
    QCoro::Task<bool> getShiftList() override;

    // --- server reads (the three plain reads throw JsonError on a successful reply that is not a
    // readable list)
    QCoro::Task<bool> onLoadConfigData();
    QCoro::Task<bool> getCagtegoryNoteList();
    QCoro::Task<void> getSaleStatusList();
    QCoro::Task<void> getSaleProductStatusList();

    // --- configuration rows (throw JsonError on a row that cannot be decoded)
    QCoro::Task<void> getBusinessBranchInfo();
    QCoro::Task<std::vector<OutletModel>> getOutletConfig();
    QCoro::Task<std::vector<UserModel>> getUserList();
    QCoro::Task<std::vector<DiscountPromotionModel>> getDiscountPromotionList();
    QCoro::Task<std::vector<SystemFeatureModel>> getSystemFeatureList();
    QCoro::Task<std::vector<SettingModel>> getSettingList();
    QCoro::Task<void> getTableGroupList();
    QCoro::Task<void> getPrinterList();
    QCoro::Task<void> getPaymentTypeList();
    QCoro::Task<void> getSaleTypeList();
    QCoro::Task<void> getProductGroupList();
    QCoro::Task<void> getUnitOfMeasureList();
    QCoro::Task<void> getDiscountCodeList();
    QCoro::Task<void> getPredefinedPaymentAmount();
    QCoro::Task<void> getCurrencyList();
    QCoro::Task<std::vector<ExpenseCategoryModel>> getExpenseCategoryList();
    // True; false after showing its own error when the row cannot be decoded.
    QCoro::Task<bool> getPriceRuleList();

    // The query of the product placements with everything a bill line needs of a product.
    static QString productMenuQuery();
    // How many menu loads have ended so far, whatever their result (start-up measurements wait on it).
    static quint64 menuLoadsEnded();

private:
    // Picks the current outlet and station of the station setting. Throws JsonError when the
    // setting's outlet has no station list.
    static void selectCurrentOutletAndStation();
};

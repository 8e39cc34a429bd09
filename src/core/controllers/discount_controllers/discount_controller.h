#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/product_models/product_group_model.h"
#include "core/models/sale_models/sale_discount_selected_model.h"
#include "core/models/setting_models/discount_code_model.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

// The choice the discount form reports to the sale engine. It is shared, not copied: the controller
// changes the record in place for codes, amounts, keys and the type, and replaces it on a group press,
// so the sale engine reads whatever the last reported record holds when the user accepts.
using DiscountSelection = std::shared_ptr<SaleDiscountSelectedModel>;
Q_DECLARE_METATYPE(DiscountSelection)

// The state behind the discount dialog and the phone discount page: percent codes with product groups,
// amount codes and a typed amount. Works on copies of the reference lists and makes no server calls.
class DiscountController : public Controller
{
    Q_OBJECT
public:
    DiscountController();
    ~DiscountController() override;

    Observable<bool> isLoading { true };
    Observable<bool> isPercent { true };
    Observable<QString> amountValue;
    Observable<QString> percentValue;
    // "All" first, then copies of the product groups by sort order.
    Observable<std::vector<ProductGroupModel>> productGroups;
    // The "no discount" entry first, then copies of the codes in the reference order.
    Observable<std::vector<DiscountCodeModel>> discountPercents;
    Observable<std::vector<DiscountCodeModel>> discountAmounts;
    Observable<DiscountSelection> discountSelected;
    int totalProductGroup = 0;
    bool isFirstAmountInput = true;

    void onInit() override;
    QCoro::Task<void> onInitState();

    void onDiscountTypePressed(const QString &type);
    void onDiscountPercentItemPressed(const DiscountCodeModel &code);
    void onDiscountAmountItemPressed(const DiscountCodeModel &code);
    void onProductGroupPressed(const ProductGroupModel &group);
    // A key of the sale keypad: "0" to "9", "00" or ".".
    void onAmountValueChanged(const QString &key);
    // The keypad's back key.
    void onAmountValueClear();

    // The number a value text stands for; anything that is not a number counts as 0.
    static double valueOf(const QString &text);

private:
    QCoro::Task<void> _loadProductGroup();
    QCoro::Task<void> _loadDiscountPercent();
    QCoro::Task<void> _loadDiscountPredefinedAmount();
    // The "no discount" entry of a code list.
    static DiscountCodeModel noDiscountEntry();
    // Selects the pressed code in the list; its value (and code, unless dropped) go to the record and
    // its value text to `valueText`.
    void pressCode(Observable<std::vector<DiscountCodeModel>> &list, const DiscountCodeModel &code,
        Observable<QString> &valueText, bool keepsCode);
};

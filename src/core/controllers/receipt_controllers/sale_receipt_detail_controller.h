#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/history_models/history_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/setting_models/currency_model.h"
#include "core/models/setting_models/popup_menu_item_model.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

// The detail of one sale, opened with the sale as JSON text under "sale".
namespace sale_receipt_detail_routes {
inline const QString screen = QStringLiteral("SaleReceiptReportDetailScreen");
inline const QString argSale = QStringLiteral("sale");
} // namespace sale_receipt_detail_routes

// The detail of one sale, closed, voided or still open: the whole sale read from the server, its status
// and customer labels, the window menu (edit, print, guest cover and the window entries) and the way to
// the working-day and cashier-shift reports of the sale. Every view of the detail registers it and
// gets the one live instance.
class SaleReceiptDetailController : public Controller
{
    Q_OBJECT
public:
    SaleReceiptDetailController() = default;

    Observable<bool> isLoading { false };
    Observable<SaleModel> sale;
    Observable<int> currentIndex { 0 };
    Observable<bool> isOpen { false };
    Observable<std::vector<CurrencyModel>> currencies;
    Observable<std::vector<HistoryModel>> historyList;
    Observable<std::vector<PopupMenuItemModel>> popupMenuItems;
    Observable<QColor> saleStatusColor { QColor(Qt::white) };
    Observable<QString> saleStatusText;
    Observable<QString> customerStatusText;
    Observable<QColor> customerStatusColor { QColor(Qt::white) };

    // Shows the given sale at once, then reads it whole and works out the labels and the menu.
    QCoro::Task<void> onInitState(SaleModel sale);
    // A failed read (or an id that is no UUID, which is never sent) keeps the sale held.
    QCoro::Task<void> getSaleDataLoad(std::optional<QString> id);
    QCoro::Task<void> reloadCustomer();
    QCoro::Task<void> showCurrencyLoad();
    void onPopupListLoad();
    bool isAllowPrint() const;
    bool isAllowEdit() const;
    // Opens the report detail of the working day, or of the cashier shift when one is given.
    void _onViewReport(const std::optional<QString> &number, const std::optional<QString> &workingDayId,
        const std::optional<QString> &cashierShiftId = std::nullopt);
    void onViewCashierShiftReport(const std::optional<QString> &number, const std::optional<QString> &workingDayId,
        const std::optional<QString> &cashierShiftId = std::nullopt);

    // Tab 1 reads the sale's history.
    QCoro::Task<void> onCurrentIndexSelected(int index);
    // An entry the menu shows disabled (isVisable false) does nothing.
    void onPopupSelected(const PopupMenuItemModel &item);

    static const QColor &voidColor();
};

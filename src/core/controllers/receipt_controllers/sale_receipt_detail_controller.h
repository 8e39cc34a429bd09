#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/controllers/table_plan_controllers/guest_cover_keypad.h"
#include "core/extensions/responsive_screen.h"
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

    // Stores the tab; tab 1 reads the sale's history, every time it is chosen.
    QCoro::Task<void> onCurrentIndexSelected(int index);
    // "History?$filter=sale_id eq <id>"; a failed read keeps the entries shown.
    QCoro::Task<void> loadSaleDetailHistory(SaleModel sale);

    // --- window menu, reprint and edit (sale_receipt_detail_actions.cpp)
    // An entry the menu shows disabled (isVisable false) does nothing. The screen tells the width the
    // edit opens the sale in.
    void onPopupSelected(const PopupMenuItemModel &item,
        const MyResponsiveScreen &screen = MyResponsiveScreen { MyResponsiveScreen::desktopMinWidth, nullptr });
    // The order user acts: setting 17 asks for a PIN ("reprint_reciept"), else the order user's permission.
    QCoro::Task<void> onPrintPressed();
    // Setting 24: a required reason (note category 14).
    QCoro::Task<void> _onPrintConfirmNote();
    // Setting 82 and a parked line: the park-item receipt or the receipt.
    QCoro::Task<void> _onPrintProcess(QString note);
    QCoro::Task<void> onPrintBillPressed(QString note);
    QCoro::Task<void> _onPrintParkSlip(QString note);
    // The report user becomes the order user; an open sale opens at once, a closed one after setting 22's
    // PIN ("edit_reciept") or the order user's permission.
    QCoro::Task<void> onEditPressed(MyResponsiveScreen screen);
    // Setting 23: an optional reason (note category 7).
    QCoro::Task<void> _onEditBillNote(MyResponsiveScreen screen);
    // Opens the sale on the sale screen (the phone cart page of a saved sale under 800) and posts "Edit Bill".
    QCoro::Task<void> _onEditBill(QString note, MyResponsiveScreen screen);

    // --- guest count (sale_receipt_detail_guest_cover.cpp)
    // The keypad's entry while its dialog is open.
    Observable<QString> guestCoverText;
    void onGuestCoverPressed();
    void onGuestCoverKeyPressed(const QString &digit);
    void onGuestCoverClearPressed();
    void onGuestCoverCancelPressed();
    // Posts the new count first; only an accepted count is stored, redrawn and written to the history.
    QCoro::Task<void> onGuestCoverAcceptPressed();

    static const QColor &voidColor();

private:
    GuestCoverKeypad m_guestCoverKeypad;
    QString m_guestCoverSaleId;
    bool m_guestCoverPosting = false;
    quint64 m_historySeq = 0;
};

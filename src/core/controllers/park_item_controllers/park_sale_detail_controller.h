#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/sale_model.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <optional>

// What the parked-item detail and the redeem detail share: the read of one sale with only the lines of
// their kind and its customer, the status texts and colours the pages show, the reprint guard (PIN or the
// order user's permission, then the reason) and the links to the sale's working-day and cashier-shift
// reports. The two differ in the lines they read and in what the reprint sends.
class ParkSaleDetailController : public Controller
{
    Q_OBJECT
public:
    Observable<bool> isLoading { false };
    Observable<bool> isSaleOpen { false };
    Observable<QColor> statusColor { QColor(Qt::white) };
    Observable<QString> statusText;
    Observable<QString> customerStatusText;
    Observable<QColor> customerStatusColor { QColor(Qt::white) };

    // The sale the pages draw: the loaded one, else a new default record.
    virtual SaleModel currentSale() const = 0;
    // True once a sale with an id has been read.
    bool hasLoadedSale() const;

    QCoro::Task<void> reloadCustomer();
    // The print button: the order user acts; setting 17 asks for a PIN, else the order user's permission
    // "reprint_reciept" is tested. Nothing happens before a sale with an id has loaded.
    QCoro::Task<void> onPrintPressed();
    // Setting 24 asks for a reason (note category 14, required), then the reprint runs with it.
    QCoro::Task<void> _onPrintConfirmNote();

    void onViewCashierShiftReport(const std::optional<QString> &number, const std::optional<QString> &workingDayId,
        const std::optional<QString> &cashierShiftId = std::nullopt);
    void _onViewReport(const std::optional<QString> &number, const std::optional<QString> &workingDayId,
        const std::optional<QString> &cashierShiftId = std::nullopt);

    static const QColor &voidColor();

protected:
    // Reads "sale(<id>)" with the expand text of the kind; a failed or refused read changes nothing.
    QCoro::Task<void> loadSale(QString saleId, QString expand);
    virtual void takeSale(SaleModel sale) = 0;
    // The reprint once the reason is known.
    virtual QCoro::Task<void> printWithNote(QString note) = 0;
    // Sends the park-item receipt again; a request that does not get through shows "print_error".
    void sendParkSlip(const QString &note);
};

#pragma once

#include "core/models/organisation_models/outlet_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"

#include <QCoroTask>
#include <QString>

// What the reads just before a bill is saved found. Another station may have saved, paid, deleted or merged
// away the bill since this one read it, or closed the working day or shift it saves into: the server keeps
// what it is sent, so such a save would undo the other station's work.
struct SaleFreshness
{
    enum class Kind {
        Fresh, // may be saved
        Changed, // saved elsewhere since this station read it
        Closed, // closed or deleted elsewhere
        PeriodClosed, // the working day or the cashier shift the save goes into is closed
        TableTaken, // the table the bill goes onto has an open bill the station did not see
        ReadFailed, // the read itself failed: nothing is saved on a guess
        Told, // a record the bill takes (its voucher, a parked line) no longer allows it; the cashier was told
    };
    Kind kind = Kind::Fresh;
    // The translation key of what the cashier is told when the save may not go on.
    QString message;

    bool isFresh() const { return kind == Kind::Fresh; }
};

// A bill read by its id just before it is written, with what the read found.
struct BillRead
{
    SaleFreshness verdict;
    SaleModel bill; // the server's copy; empty when the read failed
};

namespace sale_freshness {

// Two stamps the server gave are the same moment, or both are missing; the texts may differ in form only.
bool sameStamp(const std::optional<DateTime> &a, const std::optional<DateTime> &b);

// Reads the saved bill by its id, as a bill is opened, and compares it with the copy this station holds: its
// last_modified_date moved, or it is closed or deleted. A receipt opened for editing is closed on purpose, so
// there only a change or a deletion counts. An unsaved bill has nothing to compare and is fresh.
QCoro::Task<SaleFreshness> readBill(SaleModel known, bool isEdit);
// The same read, handing over the server's copy as well: a road that writes the bill writes that copy. With a
// shift, the copy is read as it is opened to be saved into that shift.
QCoro::Task<BillRead> readBillCopy(SaleModel known, bool isEdit, std::optional<CashierShiftModel> shift = std::nullopt);

// Reads the outlet's open bills just before a bill is written onto the table: any open bill on it that is not
// among seen (the bills the screen showed, the bill itself) was put there by another station since.
QCoro::Task<SaleFreshness> readTable(OutletModel outlet, TableModel table, QStringList seen);

// What a road that writes several bills of a table says of those it left alone as changed elsewhere, by
// their sale numbers.
QString skippedBillsText(const QStringList &saleNumbers);

// Reads the station's working day with its cashier shift: both must still be open for a save to go into them. Once
// the status loop cleared them (App::leavePeriod), the period the station held is read: closed, the save is refused as
// closed; still open, as no longer held here (the save would go into no period).
QCoro::Task<SaleFreshness> readWorkingPeriod();

} // namespace sale_freshness

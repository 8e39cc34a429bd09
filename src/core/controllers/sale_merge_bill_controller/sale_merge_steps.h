#pragma once

#include "core/models/sale_models/sale_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <vector>

class ISaleService;
class SaleController;

// Merging the bill on screen into another open bill, shared by the merge-bill and the merge-table dialogs.
// Nothing is posted here: the bill on screen becomes the target with the moved lines and payments, and the
// emptied copy waits in SaleController::mergeSale until the sale engine saves both.
namespace sale_merge {

inline const QString kDeletedNote = QStringLiteral("Sale was deleted base on merge table");
constexpr int kDeletedByMerge = 6;
// What the cashier pressed, as the merged bill's history names it.
inline const QString kMergeBillPressed = QStringLiteral("Merge Bill");
inline const QString kMergeTablePressed = QStringLiteral("Merge Table");

// The copy of the bill marked deleted by merge, closed on this station's drawer, day and shift.
SaleModel mergedAwayBill(const SaleModel &bill);

// The source's lines as new lines of the target: line statuses that send on merge go back to new (or
// voided after submit), with kitchen queues rebuilt when the table changes and "KOT" is on; the target's
// id and tax switches; all-zero ids for the lines and their modifiers, but for a line that redeems a parked item:
// it keeps its id, which the parked item names as its redeem, and goes over to the target as it is.
std::vector<SaleProductModel> linesForTarget(const SaleModel &source, const SaleModel &target, ISaleService &service);

// A line of the bill on screen came with the merge of `source`: a line of it that kept its id, or a new line made
// from one of its lines.
bool cameWith(const SaleProductModel &line, const SaleModel &source);

// The whole merge into target (a bill as listed, read again from the server first). The read must succeed
// for anything to change; otherwise the error shows under errorTitle and the bill on screen stays as it was.
// On success the dialogs close (dialogsToClose steps back). True when the merge took place. historyTitle is what
// was pressed (kMergeBillPressed, kMergeTablePressed): the road of its save is named after it.
QCoro::Task<bool> mergeInto(QPointer<SaleController> saleController, SaleModel target, QString historyTitle,
    QString errorTitle, int dialogsToClose);

} // namespace sale_merge

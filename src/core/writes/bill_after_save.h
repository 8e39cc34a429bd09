#pragma once

// What follows a bill post the server took: its kitchen tickets, receipts, cash drawer and history entries. The
// same steps follow whether the answer came at once, the post was read back after its answer was lost, or a page
// that opened later found the post kept (kept_bill_posts.h). The print requests are started, not awaited.

#include "core/models/json_codec.h"
#include "core/models/sale_models/receipt_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/services/print_service/print_request.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace after_save {

using Prints = std::vector<QCoro::Task<PrintOutcome>>;

// The context a kept post carries to name the steps after it: what the press was, and what it chose.
inline const char kAfter[] = "after";
inline const QString kSubmit = QStringLiteral("submit");
inline const QString kNewBill = QStringLiteral("new_bill");
inline const QString kPayment = QStringLiteral("payment");
inline const QString kPrintBill = QStringLiteral("print_bill");
inline const QString kDelete = QStringLiteral("delete");
inline const QString kCancelPrint = QStringLiteral("cancel_print");
inline const QString kCancelPrints = QStringLiteral("cancel_prints");
inline const QString kMergeSource = QStringLiteral("merge_source");

// A kept post's context naming its steps; `choice` holds what the press chose (a receipt, a reason, ...).
Json context(const QString &after, Json choice = Json::object());

// Who the steps' entries name, kept with the post as they are when it goes (the acting user, and the order taker a
// submit names): steps found later, at a close or on a page opened after a sign-out, name who made the post, never
// whoever acts by then. A post kept without them names the acting users of when it is found. The acting user is kept
// under unsettled::kMadeBy.
inline const char kOrderedBy[] = "ordered_by";
void keepMakers(Json &context);

// Each step below names `by` in its entries; nothing: the acting user (the order taker for a submit) as it is now, as
// on the page that made the post.

// Submit: the kitchen tickets, the waiting-order slip, the history.
Prints submitted(const SaleModel &saved, std::optional<QString> by = std::nullopt);
// A bill saved to start the next one: the history, and the kitchen tickets when `kitchen`.
Prints newBillSaved(const SaleModel &saved, bool kitchen, std::optional<QString> by = std::nullopt);
// A payment: the history, the kitchen tickets, the receipt (and a parked line's slip) when printed, the drawer. Its
// entry names the shift `shiftName` (kept with the post as it went); nothing: the shift the bill was closed in.
Prints paid(const SaleModel &saved, bool isPrint, const QString &paymentText, bool drawer = true,
    std::optional<QString> by = std::nullopt, std::optional<QString> shiftName = std::nullopt);
// A printed bill: the kitchen tickets and the bill in `receipt`, else in the layout it was saved with.
Prints printed(const SaleModel &saved, const std::optional<ReceiptModel> &receipt = std::nullopt,
    std::optional<QString> by = std::nullopt);
// A deleted bill: the kitchen tickets and, when the station prints them, the deleted-bill slip.
Prints deleted(const SaleModel &saved, const QString &note);
// A cancelled print: the history entry.
void printCancelled(const SaleModel &bill, const QString &note, std::optional<QString> by = std::nullopt);
// The cancelled prints of these bills, each recorded as the server now holds it.
QCoro::Task<void> printsCancelled(QStringList saleIds, QString note, std::optional<QString> by = std::nullopt);

// The steps a kept post's context names, for the bill the server was found to hold, named for who made the post.
Prints of(const Json &context, const SaleModel &saved);

} // namespace after_save

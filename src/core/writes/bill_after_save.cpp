/*
 * Carries out what follows a saved bill: history entries, kitchen and receipt prints, slips and
 * the cash drawer. context and keepMakers put the name of the follow-up and its makers into a JSON
 * object; of reads that object back and picks the function to run. The functions that print start
 * their tasks at once and return them as Prints for the caller to hold.
 */
#include "core/writes/bill_after_save.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/models/uuid.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/unsettled_earlier.h"

namespace after_save {

namespace {

ISaleService &service()
{
    return locator().get<ISaleService>();
}

IHistoryService &history()
{
    return locator().get<IHistoryService>();
}

bool kot()
{
    return App::systemHasFeature(QStringLiteral("KOT"));
}

QString idOf(const SaleModel &bill)
{
    return bill.id.value_or(QString());
}

// A missing key and a value that is not a string both read as empty instead of throwing.
QString text(const Json &context, const char *key)
{
    const auto it = context.find(key);
    return it != context.end() && it->is_string() ? json::str(it->get<std::string>()) : QString();
}

// A maker kept with the post; nothing when it was kept without one.
std::optional<QString> maker(const Json &context, const char *key)
{
    const QString name = text(context, key);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace

// A choice that is not an object is replaced by an empty one, and a kAfter already in it is
// overwritten.
Json context(const QString &after, Json choice)
{
    Json c = choice.is_object() ? std::move(choice) : Json::object();
    c[kAfter] = json::write(after);
    return c;
}

// Captures both names at this moment, so of credits the same people whoever is acting when it
// runs. A name kept empty is read back by maker as nothing.
void keepMakers(Json &context)
{
    context[unsettled::kMadeBy] = json::write(App::actingUserName());
    context[kOrderedBy] = json::write(App::orderTakerName());
}

Prints submitted(const SaleModel &saved, std::optional<QString> by)
{
    Prints prints;
    if (kot())
        prints.push_back(service().onPrintToKitchen(idOf(saved)));
    // An unset setting compares unequal to "1" and so counts as off.
    if (App::settingValue(44) == QStringLiteral("1"))
        prints.push_back(service().onPrintWaitingOrder(idOf(saved)));
    history().submitOrderSaveHistory(saved, std::move(by));
    return prints;
}

Prints newBillSaved(const SaleModel &saved, bool kitchen, std::optional<QString> by)
{
    history().submitCreateBillSaveHistory(saved, std::move(by));
    Prints prints;
    // Both must agree: the caller asks for the kitchen print and the site has the KOT feature.
    if (kitchen && kot())
        prints.push_back(service().onPrintToKitchen(idOf(saved)));
    return prints;
}

Prints paid(const SaleModel &saved, bool isPrint, const QString &paymentText, bool drawer, std::optional<QString> by,
    std::optional<QString> shiftName)
{
    // Recorded before the prints start: a park-item receipt's own entry clears the acting user.
    history().paymentSaveHistory(isPrint, saved, paymentText, by, std::move(shiftName));
    Prints prints;
    if (kot())
        prints.push_back(service().onPrintToKitchen(idOf(saved)));
    if (isPrint) {
        prints.push_back(service().onPaymentPrint(saved));
        // The park slip goes with a printed receipt; a parked bill paid without isPrint gets none.
        if (App::settingValue(82) == QStringLiteral("1") && saved.get_is_park())
            prints.push_back(service().onParkSlipPrint(QString(), saved, false, by));
    }
    // Independent of isPrint: the drawer can open for a payment that prints no receipt.
    if (drawer)
        prints.push_back(service().onOpenCashDrawer());
    return prints;
}

Prints printed(const SaleModel &saved, const std::optional<ReceiptModel> &receipt, std::optional<QString> by)
{
    Prints prints;
    if (kot())
        prints.push_back(service().onPrintToKitchen(idOf(saved)));
    std::optional<ReceiptModel> layout = receipt;
    if (!layout) {
        try {
            // Reached when the caller gave no layout: the one stored with the bill is used, and a
            // bill storing none is read as an empty object.
            layout = ReceiptModel::fromJson(json::parse(saved.pos_invoice.value_or(QStringLiteral("{}"))));
        } catch (const JsonError &) {
            // A layout the server holds unreadable: the site's first one prints.
            const std::vector<ReceiptModel> receipts = App::getReceiptList();
            // A site without receipts gets a default layout, so there is one to dereference below.
            layout = receipts.empty() ? ReceiptModel {} : receipts.front();
        }
    }
    prints.push_back(service().onRequestPrintBill(*layout, saved, std::move(by)));
    return prints;
}

Prints deleted(const SaleModel &saved, const QString &note)
{
    Prints prints;
    if (kot())
        prints.push_back(service().onPrintToKitchen(idOf(saved)));
    if (App::settingValue(112) == QStringLiteral("1"))
        prints.push_back(service().onPrintDeletedBill(note, saved));
    return prints;
}

void printCancelled(const SaleModel &bill, const QString &note, std::optional<QString> by)
{
    history().cancelPrintBillSaveHistory(note, bill, std::move(by));
}

QCoro::Task<void> printsCancelled(QStringList saleIds, QString note, std::optional<QString> by)
{
    // Copied before the first suspension, so every bill is loaded with the same shift even if
    // App's changes meanwhile.
    const CashierShiftModel shift = App::currentCashierShift;
    for (const QString &id : saleIds) {
        auto read = service().onLoadSale(shift, false, id);
        const SaleModel bill = co_await read;
        // A bill paid or deleted elsewhere meanwhile had no print of this station's to cancel.
        if (bill.is_closed != true && bill.is_deleted != true && !uuid::isEmpty(bill.id.value_or(QString())))
            printCancelled(bill, note, by);
    }
}

// Maps the kept kAfter name to its function. An unknown or missing name does nothing and returns
// no prints.
Prints of(const Json &context, const SaleModel &saved)
{
    const QString after = text(context, kAfter);
    const std::optional<QString> by = maker(context, unsettled::kMadeBy);
    // Credited to the order taker kept under kOrderedBy, not to the kMadeBy name the other
    // branches use.
    if (after == kSubmit)
        return submitted(saved, maker(context, kOrderedBy));
    // Only a JSON true asks for the kitchen print; an absent key or the string "true" does not.
    if (after == kNewBill)
        return newBillSaved(saved, context.value("kitchen", Json(false)) == Json(true), by);
    if (after == kPayment) {
        // A payment of the table plan names no text of its own: the bill's payments are the text.
        QString paymentText = text(context, "payment_text");
        // The key's presence decides, not its content: a payment_text kept as an empty string
        // stays empty.
        if (!context.contains("payment_text"))
            paymentText
                = App::getHistorySalePaymentData(saved.sale_payments.value_or(std::vector<SalePaymentModel> {}));
        // The drawer argument is fixed to true here, so a payment replayed from a context asks for
        // the drawer even when "print" is false.
        return paid(saved, context.value("print", Json(false)) == Json(true), paymentText, true, by,
            unsettled::shiftNameKept(context, saved.closed_cashier_shift_id));
    }
    // With no layout passed, printed falls back to the one stored with the bill.
    if (after == kPrintBill)
        return printed(saved, std::nullopt, by);
    if (after == kDelete)
        return deleted(saved, text(context, "note"));
    // Both cancel branches only record history, so they run on to the empty result at the end.
    if (after == kCancelPrint)
        printCancelled(saved, text(context, "note"), by);
    if (after == kCancelPrints) {
        QStringList ids;
        for (const Json &id : context.value("cancelled_ids", Json::array())) {
            if (id.is_string())
                ids.append(json::str(id.get<std::string>()));
        }
        // Not awaited: the bills are loaded one after another while this function returns. The
        // ids, note and maker are passed by value because the coroutine may still need them then.
        auto recording = printsCancelled(std::move(ids), text(context, "note"), by);
        Q_UNUSED(recording);
    }
    return {};
}

} // namespace after_save

/*
 * Builds the audit entries for what users do to bills, items, the cash drawer and some views. An
 * entry takes one of two routes: changes to an open bill are appended to that bill's own histories
 * through carry, and the rest are sent off through post. Both routes start from a common set of
 * bill fields, billRecord for the first and billOptions for the second, and the methods then
 * override the fields where their entry differs. The acting user, station, shift and working day
 * come from App's shared state, so they reflect the moment the method reads them.
 */
#include "core/services/history_service/history_service.h"

#include "core/services/history_service/history_parts.h"

#include "core/app/app.h"
#include "core/models/clock.h"
#include "core/models/optional_values.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace {

// A null value inside a sentence is written as nothing.
using history_parts::post;
using history_parts::station;
using optional_values::text;

// A missing table name and an empty one count alike, so the table part drops out of the sentence
// in both cases.
bool hasTable(const SaleModel &b)
{
    return b.table_name && !b.table_name->isEmpty();
}

// The leading space and trailing comma are part of the result, so callers add neither: table 5
// gives " Tbl#: 5," and no table gives nothing.
QString tbl(const SaleModel &b)
{
    return hasTable(b) ? QStringLiteral(" Tbl#: ") + *b.table_name + QLatin1Char(',') : QString();
}

// For use straight after the order number, hence the comma in front: "12, Tbl#: 5".
QString tbl2(const SaleModel &b)
{
    return hasTable(b) ? QStringLiteral(", Tbl#: ") + *b.table_name : QString();
}

// Brings its own "on", so a sentence for a bill without a table does not end in a dangling word.
QString tbl3(const SaleModel &b)
{
    return hasTable(b) ? QStringLiteral(" on Tbl#: ") + *b.table_name + QLatin1Char(',') : QString();
}

QString qty(const SaleModel &b)
{
    return App::numberFormat(b.get_total_quantity());
}

QString total(const SaleModel &b)
{
    return App::mainCurrencyFormat(b.get_total_amount());
}

QString lqty(const SaleProductModel &l)
{
    return App::numberFormat(l.quantity);
}

// The price of one unit with its modifiers: 3.00 plus 0.50 of modifiers gives 3.50, whatever the
// quantity.
double unitPrice(const SaleProductModel &l)
{
    return l.price + l.get_total_modifier_amount();
}

QString uprice(const SaleProductModel &l)
{
    return App::mainCurrencyFormat(unitPrice(l));
}

// The acting user of a guarded action, or the signed-in user when there is none.
QString authOrSignedIn()
{
    return App::actingUserName();
}

QString orderOrSignedIn()
{
    return App::orderTakerName();
}

// The maker a post kept, else who the entry names now.
QString madeBy(const std::optional<QString> &by, const QString &now)
{
    // An empty name counts as none. Posts that are found later pass the maker they kept, so the
    // entry does not name whoever is signed in by then.
    return by && !by->isEmpty() ? *by : now;
}

QString sale(const SaleModel &b)
{
    return QStringLiteral("sale/") + text(b.id);
}

// The fields every entry about a bill carries.
App::HistoryRecordArgs billRecord(
    const SaleModel &b, const std::optional<QString> &user, const QString &title, const QString &sentence)
{
    App::HistoryRecordArgs a;
    a.createdBy = user;
    a.title = title;
    a.description = sentence;
    a.documentNumber = b.order_number();
    a.customerId = b.customer_id;
    a.saleId = b.id;
    a.tableName = b.table_name;
    a.url = sale(b);
    a.transactionDate = b.working_date;
    a.amount = b.get_total_amount();
    a.currencyFormat = App::getMainCurrencyFormat();
    // Shift and working day are the station's current ones by default. Methods that need the
    // bill's own values overwrite them after this call.
    a.cashierShiftId = App::currentCashierShift.id;
    a.shiftName = App::currentCashierShift.shift_name;
    a.workingDayId = App::currentWorkingDay.id;
    return a;
}

// Ties an entry to a single line of the bill. Call it after billRecord, which fills in only the
// bill's fields.
void addLine(App::HistoryRecordArgs &a, const SaleProductModel &l)
{
    a.saleProductId = l.id;
    a.productId = l.product_id;
    a.saleProducts = l.product_information();
}

// The posted counterpart of billRecord. User, title, sentence and date are absent because post
// takes them as separate arguments.
App::SaveHistoryOptions billOptions(const SaleModel &b)
{
    App::SaveHistoryOptions o;
    o.documentNumber = b.order_number();
    o.customerId = b.customer_id;
    o.saleId = b.id;
    o.tableName = b.table_name;
    o.url = sale(b);
    o.amount = b.get_total_amount();
    o.currencyFormat = App::getMainCurrencyFormat();
    o.cashierShiftId = App::currentCashierShift.id;
    o.shiftName = App::currentCashierShift.shift_name;
    o.workingDayId = App::currentWorkingDay.id;
    return o;
}

QString snapshot(const SaleModel &b)
{
    // The lines with the shares the bill's totals give them.
    std::vector<SaleProductModel> spread;
    // spreadLines is given the local vector to work with, so the vector has to live until the
    // string has been built.
    return App::getStringOfSaleProducts(b.spreadLines(spread));
}

// Changes the bill in memory and sends nothing, so the entry travels with the bill and is lost if
// the bill is dropped.
void carry(SaleModel &bill, const App::HistoryRecordArgs &args)
{
    bill.get_histories().push_back(App::createHistoryRecord(args));
}

// One line of text for each active item, numbered from 1 without gaps: "1- ...", then "2- ...".
// Each ends in a newline, and a bill with no active items gives an empty string.
QString itemList(const SaleModel &b)
{
    QString list;
    int n = 0;
    for (const SaleProductModel &l : b.active_sale_products())
        list += QString::number(++n) + QStringLiteral("- ") + l.product_information() + QLatin1Char('\n');
    return list;
}

} // namespace

QString HistoryService::plainDecimal(double value)
{
    char buffer[400];
    // Fixed notation without a precision gives the shortest digits that read back as the same
    // double, with no exponent: 12.5 stays "12.5". Even the longest such double, a little over 320
    // characters, fits the buffer.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString::number(value);
    QString s = QString::fromLatin1(buffer, r.ptr - buffer);
    // Whole numbers get a decimal part, so 12 becomes "12.0". Infinity and NaN are left as the
    // words to_chars wrote.
    if (std::isfinite(value) && !s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

// --- carried in the bill

void HistoryService::discountSaveHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel *line)
{
    const QString user = authOrSignedIn();
    // A null line means the discount is on the whole bill. Otherwise the entry is about that one
    // line.
    if (!line) {
        const double discount = bill.get_sale_discount_amount();
        const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was discount: ")
            + App::mainCurrencyFormat(discount) + QStringLiteral(" on") + tbl(bill) + QStringLiteral(" Sale #")
            + bill.order_number() + QStringLiteral(", ") + QStringLiteral("type: ") + text(bill.sale_type)
            + QStringLiteral(", Station: ") + station();
        auto a = billRecord(bill, user, QStringLiteral("Bill Discount"), sentence);
        // Replaces the bill total that billRecord put in, so the entry's amount is the discount
        // itself.
        a.amount = discount;
        a.note = note;
        carry(bill, a);
        return;
    }
    // Adds the line's two discounts: 1.00 of its own and 0.50 from the bill make 1.50.
    const double discount = line->get_sale_product_discount_amount() + line->get_sale_discount_amount();
    // The line is const here, yet this field is still written, so recording the entry also updates
    // the caller's line.
    line->total_discount_amount = discount;
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was discount on item: (")
        + line->product_information() + QStringLiteral("), quantity: ") + lqty(*line) + QStringLiteral(" price: ")
        + uprice(*line) + QStringLiteral(", discount: ") + App::mainCurrencyFormat(discount) + QStringLiteral(" on")
        + tbl(bill) + QStringLiteral(" Sale #") + bill.order_number() + QStringLiteral(", type: ")
        + text(bill.sale_type) + QStringLiteral(", in station: ") + station();
    auto a = billRecord(bill, user, QStringLiteral("Item Discount"), sentence);
    addLine(a, *line);
    a.amount = discount;
    a.note = note;
    carry(bill, a);
}

void HistoryService::parkItemHistory(
    std::optional<QString> note, SaleModel &bill, const SaleProductModel &line, bool isRemove)
{
    const QString user = authOrSignedIn();
    const QString sentence = QStringLiteral("User ") + user + QLatin1Char(' ')
        + (isRemove ? QStringLiteral("remove park") : QStringLiteral("park on")) + QStringLiteral(" Item: (")
        + line.product_information() + QStringLiteral(")") + QStringLiteral(", Quantity: ") + lqty(line)
        + QStringLiteral(", Price: ") + uprice(line) + QStringLiteral(" ") + QStringLiteral("on") + tbl(bill)
        + QStringLiteral(" Sale #") + bill.order_number() + QStringLiteral(", type: ") + text(bill.sale_type)
        + QStringLiteral(", Station: ") + station();
    // Title and sentence both follow isRemove, so parking an item and taking it out of park can be
    // told apart in the history.
    auto a
        = billRecord(bill, user, isRemove ? QStringLiteral("Remove Park Item") : QStringLiteral("Park Item"), sentence);
    addLine(a, line);
    a.amount = line.get_total_amount();
    // Only the shift's name is taken from the bill. The shift id stays the station's current one
    // from billRecord.
    a.shiftName = bill.shift_name;
    a.note = note;
    carry(bill, a);
}

void HistoryService::freeSaveHistory(
    std::optional<QString> note, SaleModel &bill, const SaleProductModel &line, bool isRemoveFree)
{
    const QString user = authOrSignedIn();
    const QString sentence = QStringLiteral("User  ") + user + QStringLiteral(" was ")
        + (isRemoveFree ? QStringLiteral("removed free from") : QStringLiteral("assigned free to"))
        + QStringLiteral(" item: (") + line.product_information() + QStringLiteral(")") + QStringLiteral(", quantity: ")
        + lqty(line) + QStringLiteral(", price: ") + uprice(line) + QStringLiteral(" ") + QStringLiteral("on")
        + tbl(bill) + QStringLiteral(" Sale #") + bill.order_number() + QStringLiteral(", type: ")
        + text(bill.sale_type) + QStringLiteral(", station: ") + station();
    auto a = billRecord(
        bill, user, isRemoveFree ? QStringLiteral("Remove Free Item") : QStringLiteral("Assign Free Item"), sentence);
    addLine(a, line);
    // The value of one unit, not of the line: three items at 2.00 are recorded as 2.00.
    a.amount = unitPrice(line);
    a.note = note;
    carry(bill, a);
}

void HistoryService::changePriceSaveHistory(std::optional<QString> note, SaleModel &bill, const SaleProductModel &line)
{
    const QString user = authOrSignedIn();
    // The new price is read from the line and the former one from old_price, so the change must
    // already be applied to the line when this is called.
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was changed price on item (")
        + line.product_information() + QStringLiteral(") ") + QStringLiteral("from ")
        + App::mainCurrencyFormat(line.old_price) + QStringLiteral(" to ") + uprice(line) + QStringLiteral(" ")
        + QStringLiteral("of") + tbl(bill) + QStringLiteral(" Sale#: ") + bill.order_number()
        + QStringLiteral(", type: ") + text(bill.sale_type) + QStringLiteral(", station: ") + station();
    auto a = billRecord(bill, user, QStringLiteral("Change Item Price"), sentence);
    addLine(a, line);
    a.amount = unitPrice(line);
    // An item without a former price is recorded with 0 as its old amount.
    a.oldAmount = line.old_price.value_or(0.0);
    a.note = note;
    carry(bill, a);
}

void HistoryService::redeemItemHistory(std::optional<QString>, SaleModel &bill, const SaleProductModel &line)
{
    const QString user = authOrSignedIn();
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was redeem item: (")
        + line.product_information() + QStringLiteral(")") + QStringLiteral(", Quantity: ") + lqty(line)
        + QStringLiteral(", Price: ") + uprice(line) + QStringLiteral(" ") + QStringLiteral("on") + tbl(bill)
        + QStringLiteral(" sale#: ") + bill.order_number() + QStringLiteral(", type: ") + text(bill.sale_type)
        + QStringLiteral(", Station: ") + station();
    auto a = billRecord(bill, user, QStringLiteral("Redeem Item"), sentence);
    addLine(a, line);
    // Uses the line's total, unlike the free and price-change entries, which record a single unit.
    a.amount = line.get_total_amount();
    a.shiftName = bill.shift_name;
    a.note = QString(); // the redeem entry never carries the note
    carry(bill, a);
}

void HistoryService::taxSettingSaveHistory(std::optional<QString> note, SaleModel &bill)
{
    const QString user = authOrSignedIn();
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was changed tax setting on") + tbl(bill)
        + QStringLiteral(" Sale #") + bill.order_number() + QStringLiteral(", type: ") + text(bill.sale_type)
        + QStringLiteral(", Quantity: ") + qty(bill) + QStringLiteral(",") + QStringLiteral(" Amount: ") + total(bill)
        + QStringLiteral(", Station: ") + station();
    // The amount is left as billRecord set it, so it is the bill's total at the time of the call,
    // the same figure the sentence shows.
    auto a = billRecord(bill, user, QStringLiteral("Change TAX"), sentence);
    a.note = note;
    carry(bill, a);
}

// Reads the cover count from the bill, so set the new number first. A missing count is written as
// 0.
void HistoryService::guestCoverSaveHistory(SaleModel &bill)
{
    const QString user = authOrSignedIn();
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was change guest cover to ")
        + QString::number(bill.guest_cover.value_or(0)) + tbl3(bill);
    carry(bill, billRecord(bill, user, QStringLiteral("Change Guest Cover"), sentence));
}

// Names the user from the bill's check_out_by instead of the acting user, so that field must be
// filled before the call. Without it the sentence has a blank where the name belongs.
void HistoryService::checkOutSaveHistory(SaleModel &bill)
{
    const QString sentence = QStringLiteral("User ") + text(bill.check_out_by) + QStringLiteral(" was checked-out ")
        + QStringLiteral("on") + tbl(bill) + QStringLiteral(" Sale #") + bill.order_number()
        + QStringLiteral(", type: ") + text(bill.sale_type) + QStringLiteral(", station: ") + station();
    auto a = billRecord(bill, bill.check_out_by, QStringLiteral("Check-Out"), sentence);
    a.shiftName = bill.shift_name;
    carry(bill, a);
}

// Also takes the name from check_out_by. Call it before that field is cleared, or the entry loses
// its user.
void HistoryService::cancelCheckOutSaveHistory(SaleModel &bill)
{
    const QString sentence = QStringLiteral("User ") + text(bill.check_out_by)
        + QStringLiteral(" was canceled check-out ") + QStringLiteral("on") + tbl(bill) + QStringLiteral(" Sale#: ")
        + bill.order_number() + QStringLiteral(", type: ") + text(bill.sale_type) + QStringLiteral(", station: ")
        + station();
    auto a = billRecord(bill, bill.check_out_by, QStringLiteral("Cancel Check-Out"), sentence);
    a.shiftName = bill.shift_name;
    carry(bill, a);
}

void HistoryService::mergeBillAddSaleHistory(SaleModel &target, SaleModel &source, const QString &action)
{
    const QString user = orderOrSignedIn();
    // Equal ids mean one bill changing tables, so there is a single entry, on the target. The
    // source then serves only to supply the old table name, as in "from Tbl#: 3 to Tbl#: 5". Two
    // missing ids also compare equal.
    if (target.id == source.id) {
        const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was moved bill# ")
            + text(target.sale_number) + QStringLiteral(" from Tbl#: ") + text(source.table_name)
            + QStringLiteral(" to Tbl#: ") + text(target.table_name);
        auto a = billRecord(target, user, QStringLiteral("Move Bill"), sentence);
        a.documentNumber = text(target.sale_number);
        a.shiftName = target.shift_name;
        a.saleProducts = itemList(target);
        carry(target, a);
        return;
    }
    // The list is read from the source's active lines, so call this while they are still on the
    // source. Both entries below share it.
    const QString items = itemList(source);
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was ") + action
        + QStringLiteral(" from Sale#: ") + text(source.sale_number) + QStringLiteral(" to ")
        + text(target.sale_number);

    // Each bill gets its own entry, so the history can be followed from either side. With the
    // action "Merge Bill" the source is titled "Delete as Merge Bill" and the target "Merge Bill".
    auto onSource = billRecord(source, user, QStringLiteral("Delete as ") + action, sentence);
    onSource.documentNumber = text(source.sale_number);
    onSource.shiftName = source.shift_name;
    onSource.saleProducts = items;
    carry(source, onSource);

    auto onTarget
        = billRecord(target, user, action, sentence + QStringLiteral(" \n----------Items----------\n") + items);
    // Shows both numbers with the source first: sale 12 going into sale 15 gives "12 => 15".
    onTarget.documentNumber = text(source.sale_number) + QStringLiteral(" => ") + text(target.sale_number);
    onTarget.shiftName = target.shift_name;
    onTarget.saleProducts = items;
    carry(target, onTarget);
}

// --- posted

void HistoryService::paymentSaveHistory(bool isPrint, const SaleModel &bill, std::optional<QString> salePayments,
    std::optional<QString> by, std::optional<QString> shiftName)
{
    // The user and sentence are fixed now, before any shift lookup, so a slow read cannot change
    // whom the entry names.
    const QString user = madeBy(by, authOrSignedIn());
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was settle bill ")
        + (isPrint ? QStringLiteral("with") : QStringLiteral("without")) + QStringLiteral(" print receipt on")
        + tbl(bill) + QStringLiteral(" Sale#: ") + bill.order_number() + QStringLiteral(", Type: ")
        + text(bill.sale_type) + QStringLiteral(", Quantity: ") + qty(bill) + QStringLiteral(",")
        + QStringLiteral(" Amount: ") + total(bill) + QStringLiteral(", Station: ") + station();
    auto o = billOptions(bill);
    // Filed under the period the bill was paid in, also when its payment is found after a later one opened.
    o.cashierShiftId = history_parts::orCurrent(bill.closed_cashier_shift_id, o.cashierShiftId);
    // A bill that has not recorded a closing day keeps the station's current one, which
    // billOptions has already filled in.
    o.workingDayId = history_parts::orCurrent(bill.closed_working_day_id, o.workingDayId);
    o.saleProducts = snapshot(bill);
    o.salePayments = std::move(salePayments);
    const QString title = isPrint ? QStringLiteral("Payment Print") : QStringLiteral("Payment No Print");
    // The name may arrive only after this method has returned, so the lambda holds copies of
    // everything it needs and no reference to the bill.
    history_parts::withShiftName(bill.closed_cashier_shift_id, shiftName,
        [user, sentence, title, date = bill.working_date, o](const std::optional<QString> &name) mutable {
            o.shiftName = name;
            // Moves the captured options out, which is why the lambda is mutable and is meant to
            // run only once.
            post(user, sentence, title, date, std::move(o));
        });
}

void HistoryService::cancelPrintBillSaveHistory(
    std::optional<QString> note, const SaleModel &bill, std::optional<QString> by)
{
    const QString user = madeBy(by, authOrSignedIn());
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was canceled print bill on Sale#: ")
        + bill.order_number() + tbl2(bill) + QStringLiteral(", Type: ") + text(bill.sale_type)
        + QStringLiteral(", Quantity: ") + qty(bill) + QStringLiteral(",") + QStringLiteral(" Amount: ") + total(bill)
        + QStringLiteral(", Station: ") + station();
    // Shift and working day stay the station's current ones, so the entry is filed under the
    // period of the cancellation, not that of the bill.
    auto o = billOptions(bill);
    o.saleProducts = snapshot(bill);
    o.note = std::move(note);
    post(user, sentence, QStringLiteral("Cancel Print Bill"), bill.working_date, std::move(o));
}

void HistoryService::deleteBillSaveHistory(std::optional<QString> note, const SaleModel &bill)
{
    // Who deleted the bill comes from the bill itself, both in the sentence and as the entry's
    // user, so deleted_by has to be set beforehand.
    const QString sentence = QStringLiteral("User ") + text(bill.deleted_by) + QStringLiteral(" was delete bill on")
        + tbl(bill) + QStringLiteral(" Sale #") + bill.order_number() + QStringLiteral(", type: ")
        + text(bill.sale_type) + QStringLiteral(", Station: ") + station() + QStringLiteral(", Amount : ") + total(bill)
        + QStringLiteral(".");
    // No snapshot of the lines is added here; the entry carries the bill's total and the note.
    auto o = billOptions(bill);
    o.note = std::move(note);
    post(bill.deleted_by, sentence, QStringLiteral("Deleted Sale Order"), bill.working_date, std::move(o));
}

// The bill and the maker are taken by value because the coroutine sleeps before it posts, and the
// caller's objects may have changed or gone by then.
QCoro::Task<void> HistoryService::submitOrderSaveHistory(SaleModel bill, std::optional<QString> by)
{
    // Resolved before the pause, so the entry names the person who took the order even if another
    // user signs in meanwhile.
    const QString user = madeBy(by, orderOrSignedIn());
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" submit order on") + tbl(bill)
        + QStringLiteral(" ") + QStringLiteral("Sale#: ") + bill.order_number() + QStringLiteral(", Type: ")
        + text(bill.sale_type) + QStringLiteral(" , ") + QStringLiteral("Quantity: ") + qty(bill) + QStringLiteral(", ")
        + QStringLiteral("Bill Amount: ") + total(bill) + QStringLiteral(", ") + QStringLiteral("Station: ")
        + station();
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(200));
    // Holds the post back for 200 ms. The sentence above is already complete, while the options
    // below are built afterwards from the copied bill.
    co_await pause;
    auto o = billOptions(bill);
    // Period and shift name come from the bill, replacing the station's current ones, which could
    // have changed during the pause. They are assigned even when the bill has none.
    o.workingDayId = bill.working_day_id;
    o.cashierShiftId = bill.cashier_shift_id;
    o.shiftName = bill.shift_name;
    o.saleProducts = snapshot(bill);
    post(user, sentence, QStringLiteral("Submit Order"), bill.working_date, std::move(o));
}

void HistoryService::submitCreateBillSaveHistory(const SaleModel &bill, std::optional<QString> by)
{
    const QString user = madeBy(by, authOrSignedIn());
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was created new bill and submit Sale#: ")
        + bill.order_number() + tbl2(bill) + QStringLiteral(", Type: ") + text(bill.sale_type)
        + QStringLiteral(", Quantity: ") + qty(bill) + QStringLiteral(",") + QStringLiteral(" Amount: ") + total(bill)
        + QStringLiteral(", Station: ") + station();
    auto o = billOptions(bill);
    // Keeps the lines as they are at this moment, so later changes to the bill do not alter the
    // entry.
    o.saleProducts = snapshot(bill);
    post(user, sentence, QStringLiteral("Submit to New Bill"), bill.working_date, std::move(o));
}

void HistoryService::printRequestSaveHistory(const SaleModel &bill, std::optional<QString> by)
{
    // The maker kept with a post wins; a call made directly by the user falls back to the acting
    // or signed-in one.
    const QString user = madeBy(by, authOrSignedIn());
    const QString sentence = QStringLiteral("User ") + user + QStringLiteral(" was printed request bill on Sale#: ")
        + bill.order_number() + tbl2(bill) + QStringLiteral(", type: ") + text(bill.sale_type)
        + QStringLiteral(", quantity: ") + qty(bill) + QStringLiteral(",") + QStringLiteral(" Amount: ") + total(bill)
        + QStringLiteral(", qtation: ") + station();
    auto o = billOptions(bill);
    o.saleProducts = snapshot(bill);
    post(user, sentence, QStringLiteral("Print Request Bill"), bill.working_date, std::move(o));
}

// Shared by both reprint entries, which differ in title and verb. The verb is joined straight to
// the name and the time, so it must bring its own spaces at both ends.
void HistoryService::rePrintHistory(const QString &title, const QString &verb, const std::optional<QString> &note,
    const SaleModel &bill, const std::optional<QString> &by)
{
    const QString user = madeBy(by, authOrSignedIn());
    // The amount is written by plainDecimal, not as currency: a total of 12 reads "12.0". Sale and
    // receipt numbers appear separately, and a missing one is left blank.
    const QString sentence = QStringLiteral("User ") + user + verb + App::dateTimeFormat()
        + QStringLiteral(". Amount: ") + plainDecimal(bill.get_total_amount()) + QStringLiteral(". Sale#: ")
        + text(bill.sale_number) + QStringLiteral(". Receipt#: ") + text(bill.document_number)
        + QStringLiteral(" \nNote: ") + text(note);
    auto o = billOptions(bill);
    // Reprint entries carry no customer, so the one set by billOptions is removed.
    o.customerId.reset();
    // Filed under the bill's own day and shift, not the ones open when the copy is printed.
    o.workingDayId = bill.working_day_id;
    o.cashierShiftId = bill.cashier_shift_id;
    o.shiftName = bill.shift_name;
    o.note = note;
    post(user, sentence, title, bill.working_date, std::move(o));
    // The next guarded action starts without an acting user; a post found later leaves whoever acts now alone.
    if (!by || by->isEmpty())
        App::authUserName = QString();
}

void HistoryService::rePrintBillSaveHistory(std::optional<QString> note, const SaleModel &bill)
{
    rePrintHistory(QStringLiteral("Re-Print Bill"), QStringLiteral(" was reprint bill on "), note, bill);
}

// Hands on the maker, since rePrintHistory resets the acting user only when no maker is given.
void HistoryService::rePrintParkSaveHistory(
    std::optional<QString> note, const SaleModel &bill, std::optional<QString> by)
{
    rePrintHistory(QStringLiteral("Re-Print Park Item"), QStringLiteral(" was re-print park item on "), note, bill, by);
}

// Concerns no bill, so it is dated with the clock instead of a working date, and no shift or day
// is passed along.
void HistoryService::openCashDrawerHistory()
{
    const QString user = authOrSignedIn();
    post(user,
        QStringLiteral("User ") + user + QStringLiteral(" open cash drawer from station : ") + station()
            + QStringLiteral("."),
        QStringLiteral("Open Cash Drawer"), clock_source::now());
}

void HistoryService::viewReport()
{
    // Uses the name held for reports, not the acting user of a guarded action, and falls back to
    // whoever is signed in.
    const QString user = App::orSignedIn(App::reportUserName);
    post(user, QStringLiteral("User ") + user + QStringLiteral(" view report."), QStringLiteral("View Report"),
        clock_source::now());
}

void HistoryService::viewParkItem()
{
    const QString user = authOrSignedIn();
    post(user, QStringLiteral("User ") + user + QStringLiteral(" view park Item."), QStringLiteral("View Park Item"),
        clock_source::now());
}

void HistoryService::viewCloseReceipt()
{
    // Names the order taker, where viewing park items names the acting user.
    const QString user = orderOrSignedIn();
    post(user, QStringLiteral("User ") + user + QStringLiteral(" view closed receipt."),
        QStringLiteral("View Closed Receipt"), clock_source::now());
}

void HistoryService::viewCashDrawerSaveHistory()
{
    const QString user = App::orSignedIn(App::cashDrawerUserName);
    App::SaveHistoryOptions o;
    // The working day is read from the current shift, not from App::currentWorkingDay, so the day
    // and shift ids in the entry belong together.
    o.workingDayId = App::currentCashierShift.working_day_id;
    o.cashierShiftId = App::currentCashierShift.id;
    post(user, QStringLiteral("User ") + user + QStringLiteral(" view cash drawer"), QStringLiteral("View Cash Drawer"),
        clock_source::now(), std::move(o));
}

// The bill's text written straight from its fields (what a save posts and the customer display shows)
// against the library's dump of the bill's tree, byte for byte, on bills with every kind of value that
// needs care: escapes, non-ASCII and broken UTF-16, extreme and non-finite numbers, absent and empty
// lists, dates, and the records a bill holds that are written only as trees.

#include "core/app/app.h"
#include "core/models/json_record_writer.h"
#include "core/models/sale_models/sale_model.h"
#include "models/test_registry.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The wire form as it stands: the library's compact dump of the bill's tree.
std::string dumpOfTree(const SaleModel &bill)
{
    return bill.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

QString fromUtf16(std::initializer_list<char16_t> units)
{
    QString s;
    for (const char16_t u : units)
        s += QChar(u);
    return s;
}

SaleProductModel lineNamed(const QString &name)
{
    SaleProductModel line;
    line.product_name_en = name;
    line.quantity = 2;
    line.price = 1.25;
    return line;
}

// One text on a field of every record the bill writes itself, and on the ones written as trees.
SaleModel billWithText(const QString &text)
{
    SaleModel bill;
    bill.customer_name = text;
    bill.sale_note = text;
    bill.customer = CustomerModel {};
    bill.customer->customer_name_kh = text;
    SaleProductModel line = lineNamed(text);
    line.note = text;
    SaleProductModifierModel modifier;
    modifier.modifier_name = text;
    line.sale_product_modifiers = std::vector<SaleProductModifierModel> { modifier };
    SaleProductPrintQueueModel job;
    job.printer_name = text;
    line.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> { job };
    line.sale_product_modifier_name = text;
    bill.get_sale_products().push_back(line);
    SalePaymentModel payment;
    payment.payment_note = text;
    bill.sale_payments = std::vector<SalePaymentModel> { payment };
    HistoryModel entry;
    entry.description = text;
    bill.get_histories().push_back(entry);
    return bill;
}

SaleModel escapedTexts()
{
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    return billWithText(QStringLiteral("\"Sok\" \\ \\\" / \x7f ") + controls);
}

SaleModel nonAscii()
{
    SaleModel bill
        = billWithText(QStringLiteral("ផលិតផល \"អាម៉ុក\" ") + fromUtf16({ 0x7ff, 0x800 }) + QStringLiteral(" 🍜"));
    // Latin-1 alone: every unit fits a byte, and is still not ASCII.
    bill.table_name = QStringLiteral("café ") + fromUtf16({ 0x80, 0xff });
    return bill;
}

// Lone halves of a surrogate pair: a text typed or pasted badly must still be written as the tree writes it.
SaleModel brokenUtf16()
{
    return billWithText(fromUtf16({ u'a', 0xd83c, u'b', 0xdf5c, u'c', 0xdf5c, 0xd83c }));
}

// Texts longer than a word, with a byte that needs care at every place of it, ASCII and not.
SaleModel specialAtEveryPlace()
{
    SaleModel bill;
    for (const QString &special : { QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("\x1f"),
             QStringLiteral("\x7f"), QStringLiteral("ក"), QStringLiteral("é") }) {
        for (int at = 0; at < 19; ++at) {
            QString text(19, u'x');
            text.replace(at, 1, special);
            bill.get_sale_products().push_back(lineNamed(text));
        }
    }
    return bill;
}

// Long texts (a kept post's body is a bill's whole text): a bill's own text with every escape, and texts of
// several words with a byte that needs care at every place.
SaleModel longTexts()
{
    SaleModel bill;
    SaleModel escaped = escapedTexts();
    escaped.table_name = nonAscii().table_name;
    bill.sale_note = QString::fromStdString(json::textOf(escaped));
    bill.customer_name = fromUtf16({ u'a', 0xd83c, u'b', 0xdf5c, u'c', 0xdf5c, 0xd83c }).repeated(8);
    for (const QString &special : { QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("\x01"),
             QStringLiteral("ក"), QStringLiteral("\"\"\n") }) {
        for (int at = 0; at < 41; ++at) {
            QString text(41, u'x');
            text.replace(at, 1, special);
            bill.get_sale_products().push_back(lineNamed(text));
        }
    }
    return bill;
}

SaleModel extremeNumbers()
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    SaleModel bill;
    bill.rounding_amount = -0.0;
    bill.sale_discount_value = 0.1;
    bill.table_id = std::numeric_limits<int>::max();
    bill.guest_cover = std::numeric_limits<int>::min();
    bill.status_id = 0;
    bill.total_credit = 1e20;
    bill.coupon_voucher_amount = nan;
    bill.temp_coupon_voucher_amount = -inf;
    const std::vector<double> prices { 0.1, 1e20, -0.0, 5e-324, 1e300, 1e-7, 2.0, 123456789.125, nan, inf };
    for (std::size_t i = 0; i < prices.size(); ++i) {
        SaleProductModel line = lineNamed(QStringLiteral("p"));
        line.product_id = i % 2 ? std::numeric_limits<int>::max() : -1 - int(i);
        line.price = prices[i];
        line.quantity = i == 3 ? 1e-300 : 3;
        line.cost = prices[prices.size() - 1 - i];
        line.tax_1_rate = 0.1;
        bill.get_sale_products().push_back(line);
    }
    SalePaymentModel broken;
    broken.payment_amount = inf;
    broken.exchange_rate = nan;
    broken.payment_fee = nan;
    SalePaymentModel riel;
    riel.payment_amount = 400000;
    riel.exchange_rate = 4100.5;
    riel.order = -7;
    bill.sale_payments = std::vector<SalePaymentModel> { broken, riel };
    HistoryModel entry;
    entry.amount = -0.0;
    entry.old_amount = nan;
    entry.product_id = std::numeric_limits<int>::max();
    bill.get_histories().push_back(entry);
    return bill;
}

SaleModel absentAndEmpty()
{
    SaleModel bill;
    bill.id.reset();
    bill.document_number = QString();
    bill.table_name = QStringLiteral("");
    bill.sale_payments.reset();
    bill.coupon_voucher_amount.reset();
    SaleProductModel line;
    line.sale_product_modifiers.reset();
    line.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
    line.sale_product_discount_type.reset();
    line.is_park.reset();
    bill.get_sale_products().push_back(line);
    SaleProductModel other;
    other.sale_product_modifiers = std::vector<SaleProductModifierModel> {};
    other.sale_product_print_queues.reset();
    bill.get_sale_products().push_back(other);
    bill.get_histories().push_back(HistoryModel::fromJson(Json::object()));
    return bill;
}

SaleModel dates()
{
    SaleModel bill;
    bill.created_date = DateTime::utc(2026, 12, 15, 18, 5, 9, 7);
    bill.closed_date = DateTime::local(2026, 1, 2, 3, 4, 5, 6, 7);
    bill.deleted_date = DateTime(); // held but not valid: written as null
    SaleProductModel line = lineNamed(QStringLiteral("p"));
    SaleProductModifierModel modifier;
    modifier.created_date = DateTime(); // a required date that is not valid
    SaleProductModifierModel dated;
    dated.created_date = DateTime::utc(1, 1, 1);
    line.sale_product_modifiers = std::vector<SaleProductModifierModel> { modifier, dated };
    line.park_expired_date = DateTime::utc(9999, 12, 31, 23, 59, 59, 999, 999);
    bill.get_sale_products().push_back(line);
    return bill;
}

// The records a bill holds that are written through their trees, and a line that carries a bill of its own.
SaleModel nestedRecords()
{
    SaleModel bill;
    bill.customer = CustomerModel::fromJson(Json::object());
    bill.customer->customer_name_en = QStringLiteral("Dara \"D\"");
    bill.cashier_shift = CashierShiftModel::fromJson(Json::object());
    bill.cashier_shift->shift_name = QStringLiteral("វេនព្រឹក");
    SaleProductModel line = lineNamed(QStringLiteral("p"));
    line.sale_order = SaleOrderModel {};
    line.sale_order->id = QStringLiteral("o\\1");
    SaleModel inner;
    inner.table_name = QStringLiteral("T \"2\"");
    inner.get_sale_products().push_back(lineNamed(QStringLiteral("inner")));
    line.sale = inner;
    bill.get_sale_products().push_back(line);
    SalePaymentModel payment;
    payment.payment_type = PaymentTypeModel::fromJson(Json::object());
    payment.payment_type->payment_type_name_kh = QStringLiteral("សាច់ប្រាក់");
    bill.sale_payments = std::vector<SalePaymentModel> { payment };
    return bill;
}

SaleModel longBill()
{
    SaleModel bill;
    bill.sale_discount_value = 5;
    for (int i = 0; i < 200; ++i) {
        SaleProductModel line = lineNamed(QStringLiteral("Product %1").arg(i));
        line.product_name_kh = QStringLiteral("ផលិតផល %1").arg(i);
        line.product_id = i;
        line.price = 2.5 + (i % 7) * 1.25;
        line.tax_1_rate = 0.1;
        line.is_deleted = i % 50 == 49;
        SaleProductModifierModel modifier;
        modifier.modifier_name = QStringLiteral("Extra cheese");
        modifier.price = 0.75;
        line.sale_product_modifiers = std::vector<SaleProductModifierModel> { modifier };
        bill.get_sale_products().push_back(line);
    }
    return bill;
}

const std::vector<std::pair<const char *, std::function<SaleModel()>>> &billCases()
{
    static const std::vector<std::pair<const char *, std::function<SaleModel()>>> all = {
        { "new bill", [] { return SaleModel {}; } },
        { "quotes, backslashes, control characters", escapedTexts },
        { "Khmer, Latin-1, emoji", nonAscii },
        { "lone surrogates", brokenUtf16 },
        { "a byte needing care at every place of a word", specialAtEveryPlace },
        { "long texts: a bill's own text, a byte needing care at every place", longTexts },
        { "numbers: fractions, extremes, negative zero, non-finite, large ids", extremeNumbers },
        { "absent and empty lists, absent values", absentAndEmpty },
        { "dates, valid and not", dates },
        { "records written as trees, a line carrying a bill", nestedRecords },
        { "200 lines", longBill },
    };
    return all;
}

SaleModel billOfRow(int row)
{
    App::resetForTests();
    return billCases().at(std::size_t(row)).second();
}

} // namespace

class TstSaleModelsBillText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void textIsTheTreeDump_data();
    void textIsTheTreeDump();
    void embeddedTextIsTheTreeDumpEscaped_data() { textIsTheTreeDump_data(); }
    void embeddedTextIsTheTreeDumpEscaped();
};

void TstSaleModelsBillText::init()
{
    App::resetForTests();
}

void TstSaleModelsBillText::textIsTheTreeDump_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < billCases().size(); ++i)
        QTest::newRow(billCases()[i].first) << int(i);
}

void TstSaleModelsBillText::textIsTheTreeDump()
{
    QFETCH(int, row);
    const SaleModel bill = billOfRow(row);
    const QByteArray expected = QByteArray::fromStdString(dumpOfTree(bill));
    QCOMPARE(QByteArray::fromStdString(json::textOf(bill)), expected);
    // Written again into text already there: nothing of the first text carries over.
    std::string twice = "[";
    json::TextWriter(twice).value(bill);
    twice += ',';
    json::TextWriter(twice).value(bill);
    twice += ']';
    QCOMPARE(QByteArray::fromStdString(twice), "[" + expected + "," + expected + "]");
}

// The customer display carries the bill's text as a string value: the dump, escaped as a JSON string's
// content.
void TstSaleModelsBillText::embeddedTextIsTheTreeDumpEscaped()
{
    QFETCH(int, row);
    const SaleModel bill = billOfRow(row);
    const std::string quoted = Json(dumpOfTree(bill)).dump();
    std::string text = "frame:";
    json::TextWriter(text, json::TextLevel::Embedded).value(bill);
    QCOMPARE(
        QByteArray::fromStdString(text), "frame:" + QByteArray::fromStdString(quoted.substr(1, quoted.size() - 2)));
}

ORLIX_REGISTER_TEST(TstSaleModelsBillText)
#include "tst_sale_models_bill_text.moc"

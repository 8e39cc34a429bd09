// The open-bill list read straight from a reply's bytes against the bill's own reader: the fixture's full bill
// and every form derived from it give the same bills, or are refused the same way, as the library's parser
// and SaleModel::fromJson give them.

#include "bill_fixtures/bill_fixture.h"
#include "core/app/app.h"
#include "core/models/json_depth.h"
#include "core/models/sale_models/sale_list_reader.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"
#include "models/test_registry.h"

#include <QTest>

using namespace record_checks;

namespace {

// Builds the reply in the client's form, with the count equal to the number of bills. The count is
// set first and the dump has no spaces; the rows that edit the bytes with replace rely on both.
QByteArray listReply(const std::vector<Json> &bills)
{
    Json value = Json::array();
    for (const Json &b : bills)
        value.push_back(b);
    Json reply = Json::object();
    reply["@odata.count"] = int(bills.size());
    reply["value"] = value;
    return json::dumpUtf8(reply);
}

// The bills of a reply as written back, or how the reply was refused.
QString outcome(const std::function<std::vector<SaleModel>()> &read)
{
    // The reader runs inside this try, so whatever it throws becomes a text and two readers can be
    // compared with one string comparison.
    try {
        QString out;
        // Each bill ends with a line break, so an empty list gives an empty text, which is
        // distinct from both refusal texts.
        for (const SaleModel &s : read())
            out += json::dump(s.toJson()) + QLatin1Char('\n');
        return out;
    } catch (const json::MalformedJson &) {
        // Caught ahead of JsonError, so that malformed input keeps its own outcome.
        return QStringLiteral("unreadable");
    } catch (const JsonError &) {
        return QStringLiteral("bills of the wrong shape");
    }
}

} // namespace

class TstSaleListReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The clock source is given a pointer to a member, which lives as long as the test object,
        // so the time stays fixed for all rows.
        clock_source::set(&m_clock);
        Json fixtures = loadFixtures(QFINDTESTDATA("bill_fixtures/bill_records.json"));
        bill_fixture::resolveMarkers(fixtures);
        // The full bill is the base of the derived rows; each of them changes a copy and leaves
        // this one as loaded.
        m_full = fixtures.at("SaleModel");
    }
    void cleanupTestCase()
    {
        // The pointer is withdrawn before the test object and its clock go away.
        clock_source::set(nullptr);
        App::resetForTests();
    }
    // QTest calls this before each row, so no row sees application state left by the one before
    // it.
    void init() { App::resetForTests(); }

    // Each bill stands between two full ones, so a reader that lost its place would show in the neighbours.
    void billsReadAsTheRecordReaderReadsThem_data()
    {
        QTest::addColumn<QByteArray>("body");
        auto row = [&](const QString &name, const Json &bill) {
            QTest::newRow(qPrintable(name)) << listReply({ m_full, bill, m_full });
        };
        row(QStringLiteral("full"), m_full);
        Json reversed = Json::object();
        // The object keeps the order in which keys are set, so walking backwards writes the
        // members last to first; a reader that counted on the usual order would fail here.
        for (auto it = m_full.rbegin(); it != m_full.rend(); ++it)
            reversed[it.key()] = it.value();
        row(QStringLiteral("keys reversed"), reversed);
        Json unknown = m_full;
        // The unknown member has a closing bracket inside a text, which must not end the list
        // while the member is skipped.
        unknown["unknown_key"] = Json::object({ { "x", Json::array({ 1, "]" }) } });
        row(QStringLiteral("unknown key"), unknown);
        // Optional columns null or absent, the required ones kept.
        const Json required = jq("{'rounding_amount':0.2,'is_partially_paid':true,'is_park':true,"
                                 "'is_redeem_park':false,'paid_amount':5,'balance':0,'total_quantity':3,'sub_total':25,"
                                 "'discountable_amount':20,'sale_discount_value':10,'sale_discount_type':'Percent',"
                                 "'sale_discount_amount':0,'sale_product_discount_amount':1,'total_discount_amount':0,"
                                 "'total_net_sale':0,'total_amount':0,'tax_1_rate':0.1,'tax_1_amount':2.2,"
                                 "'tax_2_rate':0,'tax_2_amount':0,'tax_3_rate':0,'tax_3_amount':0,"
                                 "'total_tax_amount':0,'total_cost':7,'total_profit':0}");
        row(QStringLiteral("optional columns null"), merged(allNull(m_full), required));
        // This bill has the required members and nothing else.
        row(QStringLiteral("optional columns absent"), required);
        for (auto it = required.begin(); it != required.end(); ++it) {
            // Each required key gives two rows, one without the key and one with null. No result
            // is written down for them; it comes from the record reader when the row runs.
            Json missing = m_full;
            missing.erase(it.key());
            row(QStringLiteral("required %1 missing").arg(QString::fromStdString(it.key())), missing);
            Json null = m_full;
            null[it.key()] = nullptr;
            row(QStringLiteral("required %1 null").arg(QString::fromStdString(it.key())), null);
        }
        Json texts = m_full;
        // The text ends in a real backslash followed by u1780. The dump doubles that backslash, so
        // a reader must give back those six characters and not a Khmer letter.
        texts["sale_note"] = "a\"b\\c\u00e9 \\u1780";
        texts["customer_name"] = "\xe1\x9e\x80\xe1\x9e\xb6";
        // This text is itself JSON, so its quotes arrive escaped and its brackets must not be
        // taken for the bill's own.
        texts["sale_product_data"] = "[{\"product_name\":\"Fried rice\",\"quantity\":2}]";
        row(QStringLiteral("escaped and Khmer texts"), texts);
        // Empty payment and history lists, written tight and with spaces inside.
        Json empty = m_full;
        empty["sale_payments"] = Json::array();
        empty["histories"] = Json::array();
        row(QStringLiteral("empty payment and history lists"), empty);
        QByteArray spaced = listReply({ m_full, empty, m_full });
        // The dump writes no spaces, so they are put into the bytes afterwards. A reader that
        // looked for the closing bracket only right after the opening one would take this for a
        // list with an element.
        spaced.replace("\"sale_payments\":[]", "\"sale_payments\":[ \n\t]");
        QTest::newRow("empty lists with spaces inside") << spaced;
        // The nesting bound counts from the reply's own object, in a bill (under the reply and its list) and
        // beside the list alike: 64 levels are read, 65 refused.
        const auto nested = [](int levels) -> QByteArray { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
        Json deep = m_full;
        // A marker text that the loop below replaces, quotes included, with lists of the wanted
        // depth.
        deep["unknown_key"] = "deep";
        for (const int levels : { 64, 65 }) {
            QByteArray inBill = listReply({ m_full, deep, m_full });
            // The reply, its list and the bill take three levels: for 64 the member holds 61
            // lists, for 65 it holds 62.
            inBill.replace("\"deep\"", nested(levels - 3));
            QTest::newRow(qPrintable(QStringLiteral("a bill's member %1 levels deep").arg(levels))) << inBill;
            QByteArray beside = listReply({ m_full });
            // Only the reply's object lies around the count, so one level is taken off: 63 lists
            // make 64 levels and 64 make 65.
            beside.replace("{\"@odata.count\":1,", QByteArray("{\"@odata.count\":" + nested(levels - 1) + ","));
            QTest::newRow(qPrintable(QStringLiteral("beside the list %1 levels deep").arg(levels))) << beside;
        }
        Json integers = m_full;
        // Written without a decimal point, the amount reaches the reader as an integer token and
        // must give the same value as in the record reader.
        integers["total_amount"] = 12;
        integers["coupon_voucher_amount"] = 3;
        row(QStringLiteral("amounts written as integers"), integers);
        // The running number keeps row names distinct when a key is given the same wrong value
        // more than once.
        int n = 0;
        for (const auto &[key, bad] : wrongTypes(m_full)) {
            Json b = m_full;
            b[key] = bad;
            row(QStringLiteral("%1 given %2 (%3)")
                    .arg(QString::fromStdString(key), QString::fromStdString(json::dumpStd(bad)))
                    .arg(++n),
                b);
        }
    }
    void billsReadAsTheRecordReaderReadsThem()
    {
        QFETCH(QByteArray, body);
        // The expected outcome is worked out by parsing the whole reply and reading each bill with
        // its own reader, so a row passes when both paths give equal bills or the same kind of
        // refusal.
        const QString expected = outcome([&] {
            return json::toList<SaleModel>(json::replyValue(std::string_view(body.constData(), body.size())), "value");
        });
        QCOMPARE(outcome([&] { return sale_reader::salesFromReply(body); }), expected);
    }

    void repliesRefusedAsTheClientRefusesThem_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // An empty list is a success with no bills, so the expected outcome is the empty text.
        QTest::newRow("empty list") << QByteArray("{\"value\":[]}") << QString();
        QTest::newRow("not JSON") << QByteArray("<html>") << "unreadable";
        QTest::newRow("empty body") << QByteArray() << "unreadable";
        QTest::newRow("no value") << QByteArray("{\"items\":[]}") << "unreadable";
        QTest::newRow("value null") << QByteArray("{\"value\":null}") << "unreadable";
        QTest::newRow("cut short") << QByteArray("{\"value\":[{\"id\":\"a\",") << "unreadable";
        // An object where the list belongs is still valid JSON, so the refusal concerns the shape;
        // null, two rows above, counts as unreadable.
        QTest::newRow("value not a list") << QByteArray("{\"value\":{}}") << "bills of the wrong shape";
        QTest::newRow("a bill that is not an object") << QByteArray("{\"value\":[1]}") << "bills of the wrong shape";
    }
    void repliesRefusedAsTheClientRefusesThem()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // The outcome is compared with a written text and not with the other reader, so these
        // rules hold even if both readers were to change together.
        QCOMPARE(outcome([&] { return sale_reader::salesFromReply(body); }), expected);
    }

private:
    FakeClock m_clock;
    Json m_full;
};

ORLIX_REGISTER_TEST(TstSaleListReader)
#include "tst_sale_list_reader.moc"

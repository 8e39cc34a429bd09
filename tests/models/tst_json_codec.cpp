/*
 * Tests the shared JSON layer: the optional and required readers, date-times, the writers, the
 * parser with its depth limit, and the small base64, UUID and clock helpers. Many slots run over a
 * table, and one table serves three of them. The nlohmann library is the reference: the project's
 * parser must build the same tree and its text writers the same bytes. A local Item record is used
 * for the list readers, while real product, customer, voucher and sale models supply nested data.
 * The slots that change the time zone or the UUID source put it back.
 */
#include "core/models/base64.h"
#include "core/models/clock.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/customer_models/customer_card_model.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/json_codec.h"
#include "core/models/json_record_writer.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "core/models/uuid.h"
#include "fake_clock.h"
#include "nested_json.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <ctime>
#include <limits>
#include <functional>

namespace {
// The smallest record the list helpers need here: a static fromJson() that throws on bad input,
// and a toJson(). optList() and listFromText() build their entries from the one, writeList() uses
// the other.
struct Item
{
    std::optional<int> id;
    std::optional<QString> name;
    static Item fromJson(const Json &j)
    {
        // An entry such as the 1 in [1] is no object and has no keys to read; the list test
        // expects it to be refused.
        json::requireObject(j, "Item");
        return { json::optInt(j, "id"), json::optString(j, "name") };
    }
    Json toJson() const
    {
        Json j;
        // The order of these assignments is the order of the keys in the output, which the
        // expected texts rely on. An absent value is written as null, not left out.
        j["id"] = json::write(id);
        j["name"] = json::write(name);
        return j;
    }
};
} // namespace

class TstJsonCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readers_data();
    void readers();
    void requiredKeys();
    void dateTimeRead_data();
    void dateTimeRead();
    void dateTimeWrite();
    void dateTimeAcrossZoneChanges();
    void writersKeepOrderAndNeverWriteNonFinite();
    void listsAndRecords();
    void malformedText_data();
    void malformedText();
    void treeEqualsTheLibrarys_data();
    void treeEqualsTheLibrarys();
    // Qt Test finds a table by the slot's name plus _data, so the shared rows need this small
    // forwarding slot; the columns must fit each slot that fetches them.
    void embeddedTextIsTheDumpEscaped_data() { treeEqualsTheLibrarys_data(); }
    void embeddedTextIsTheDumpEscaped();
    void embeddedTextOfUnusualValues();
    void textIsTheLibrarys_data() { treeEqualsTheLibrarys_data(); }
    void textIsTheLibrarys();
    void textOfUnusualValues();
    void nestingDepth_data();
    void nestingDepth();
    void deeplyNestedRecordsFailCleanly_data();
    void deeplyNestedRecordsFailCleanly();
    void base64_data();
    void base64();
    void uuids();
    void fakeClock();
};

void TstJsonCodec::readers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("expected"); // textual form of the read value, "absent" for none

    QTest::newRow("int from int") << R"({"v":2})" << "int" << false << "2";
    QTest::newRow("int from 2.0 fails") << R"({"v":2.0})" << "int" << true << "";
    QTest::newRow("int from text fails") << R"({"v":"2"})" << "int" << true << "";
    QTest::newRow("int from bool fails") << R"({"v":true})" << "int" << true << "";
    // 4294967296 is 2^32; cut down to 32 bits it would read as 0 instead of failing.
    QTest::newRow("int too big fails") << R"({"v":4294967296})" << "int" << true << "";
    QTest::newRow("int negative") << R"({"v":-7})" << "int" << false << "-7";
    // The library reads a number without a sign as unsigned: beyond the signed range it must fail, not wrap.
    QTest::newRow("int from 2^64-1 fails") << R"({"v":18446744073709551615})" << "int" << true << "";
    QTest::newRow("int from 2^63 fails") << R"({"v":9223372036854775808})" << "int" << true << "";
    QTest::newRow("int64 largest") << R"({"v":9223372036854775807})" << "int64" << false << "9223372036854775807";
    QTest::newRow("int64 smallest") << R"({"v":-9223372036854775808})" << "int64" << false << "-9223372036854775808";
    QTest::newRow("int64 from 2^63 fails") << R"({"v":9223372036854775808})" << "int64" << true << "";
    QTest::newRow("int64 from 2^64-1 fails") << R"({"v":18446744073709551615})" << "int64" << true << "";
    // A number outside both 64-bit ranges becomes a floating-point value in the library's tree,
    // and an integer reader refuses floating-point values.
    QTest::newRow("int64 beyond 64 bits fails") << R"({"v":18446744073709551616})" << "int64" << true << "";
    QTest::newRow("int64 below 64 bits fails") << R"({"v":-9223372036854775809})" << "int64" << true << "";
    QTest::newRow("int null is absent") << R"({"v":null})" << "int" << false << "absent";
    QTest::newRow("int missing is absent") << R"({})" << "int" << false << "absent";
    QTest::newRow("double from int") << R"({"v":3})" << "double" << false << "3";
    QTest::newRow("double from float") << R"({"v":2.5})" << "double" << false << "2.5";
    QTest::newRow("double from text fails") << R"({"v":"2.5"})" << "double" << true << "";
    QTest::newRow("double null is absent") << R"({"v":null})" << "double" << false << "absent";
    QTest::newRow("bool true") << R"({"v":true})" << "bool" << false << "true";
    QTest::newRow("bool from 1 fails") << R"({"v":1})" << "bool" << true << "";
    QTest::newRow("bool from text fails") << R"({"v":"true"})" << "bool" << true << "";
    QTest::newRow("text") << R"({"v":"ក្រុម"})" << "text" << false << "ក្រុម";
    QTest::newRow("text empty") << R"({"v":""})" << "text" << false << "";
    QTest::newRow("text from number fails") << R"({"v":5})" << "text" << true << "";
    QTest::newRow("text from list fails") << R"({"v":[]})" << "text" << true << "";
    QTest::newRow("date") << R"({"v":"2024-03-05T07:08:09.123"})" << "date" << false
                          << "2024-03-05T07:08:09.123";
    QTest::newRow("date from number fails") << R"({"v":1700000000})" << "date" << true << "";
    QTest::newRow("date garbage fails") << R"({"v":"yesterday"})" << "date" << true << "";
    QTest::newRow("date beyond year 9999 fails") << R"({"v":"+300000-01-01T00:00:00"})"
                                                 << "date" << true << "";
    QTest::newRow("reading from a list fails") << R"([1,2])" << "int" << true << "";
}

void TstJsonCodec::readers()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(bool, throws);
    QFETCH(QString, expected);
    // Parsing stays outside the checked call, so a throwing row is satisfied only by the reader's
    // refusal and not by a typing error in the row's JSON.
    const Json j = json::parse(text);
    // The kind picks the reader, and the result is turned into text so that one table can serve
    // all types. A kind that matches none of the names is read as a date.
    auto read = [&]() -> QString {
        auto show = [](const auto &opt, auto f) { return opt ? f(*opt) : QStringLiteral("absent"); };
        if (kind == "int")
            return show(json::optInt(j, "v"), [](int v) { return QString::number(v); });
        if (kind == "int64")
            return show(json::optInt64(j, "v"), [](qint64 v) { return QString::number(v); });
        if (kind == "double")
            return show(json::optDouble(j, "v"), [](double v) { return QString::number(v); });
        if (kind == "bool")
            return show(
                json::optBool(j, "v"), [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); });
        if (kind == "text")
            return show(json::optString(j, "v"), [](const QString &v) { return v; });
        return show(json::optDateTime(j, "v"), [](const DateTime &v) { return v.toIso8601(); });
    };
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(JsonError, read());
    } else {
        QCOMPARE(read(), expected);
    }
}

void TstJsonCodec::requiredKeys()
{
    const Json j = json::parse(QStringLiteral(R"({"a":1,"n":null,"d":1,"t":"x"})"));
    QCOMPARE(json::reqInt(j, "a"), 1);
    QCOMPARE(json::reqDouble(j, "d"), 1.0);
    QCOMPARE(json::reqString(j, "t"), QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(JsonError, json::reqInt(j, "missing"));
    // For a required key, null is no better than a missing key.
    QVERIFY_THROWS_EXCEPTION(JsonError, json::reqInt(j, "n"));
    QVERIFY_THROWS_EXCEPTION(JsonError, json::reqBool(j, "a"));
    QVERIFY_THROWS_EXCEPTION(JsonError, json::reqString(j, "a"));
}

void TstJsonCodec::dateTimeRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // empty: unreadable

    QTest::newRow("local with millis") << "2024-01-31T23:59:58.123" << "2024-01-31T23:59:58.123";
    QTest::newRow("local with micros") << "2024-01-31T23:59:58.123456" << "2024-01-31T23:59:58.123456";
    // Digits past the sixth are cut off; rounding would give .123457.
    QTest::newRow("seven digits truncate") << "2024-01-31T23:59:58.1234567" << "2024-01-31T23:59:58.123456";
    // The written form has three fraction digits at least, and six as soon as the microseconds are
    // not zero.
    QTest::newRow("no fraction") << "2024-01-31T08:00:00" << "2024-01-31T08:00:00.000";
    QTest::newRow("one digit fraction") << "2024-01-31T08:00:00.5" << "2024-01-31T08:00:00.500";
    QTest::newRow("micros of zero millis") << "2024-01-31T08:00:00.000001" << "2024-01-31T08:00:00.000001";
    QTest::newRow("utc") << "2024-01-31T08:00:00Z" << "2024-01-31T08:00:00.000Z";
    QTest::newRow("utc lower z micros") << "2024-01-31T08:00:00.250001z" << "2024-01-31T08:00:00.250001Z";
    // A text with an offset becomes UTC by subtracting it: 08:00 minus 7 hours is 01:00Z, and in
    // the next row 22:30 plus 2:30 passes midnight into 1 February. The offset itself is not kept.
    QTest::newRow("offset becomes utc") << "2024-01-31T08:00:00+07:00" << "2024-01-31T01:00:00.000Z";
    QTest::newRow("negative offset crosses day") << "2024-01-31T22:30:00-0230" << "2024-02-01T01:00:00.000Z";
    QTest::newRow("blank separator") << "2024-01-31 08:00:00" << "2024-01-31T08:00:00.000";
    QTest::newRow("date only") << "2024-01-31" << "2024-01-31T00:00:00.000";
    QTest::newRow("basic form") << "20240131T080910" << "2024-01-31T08:09:10.000";
    QTest::newRow("minutes only") << "2024-01-31T08:09" << "2024-01-31T08:09:00.000";
    QTest::newRow("comma fraction") << "2024-01-31T08:09:10,5" << "2024-01-31T08:09:10.500";
    QTest::newRow("end of day 24:00") << "2024-01-31T24:00:00" << "2024-02-01T00:00:00.000";
    QTest::newRow("leap day") << "2024-02-29T12:00:00" << "2024-02-29T12:00:00.000";
    QTest::newRow("no leap day") << "2023-02-29T12:00:00" << "";
    QTest::newRow("month 13") << "2024-13-01T00:00:00" << "";
    QTest::newRow("hour 25") << "2024-01-01T25:00:00" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("words") << "31 January 2024" << "";
    QTest::newRow("trailing garbage") << "2024-01-31T08:00:00Zx" << "";
    QTest::newRow("first year") << "0001-01-01T00:00:00"
                                << "0001-01-01T00:00:00.000";
    QTest::newRow("last year") << "9999-12-31T23:59:59.999Z"
                               << "9999-12-31T23:59:59.999Z";
    // A signed six-digit year is readable as long as the year lies within 1 to 9999, the limits
    // tried by the rows around it.
    QTest::newRow("six-digit year in range") << "+002024-01-31"
                                             << "2024-01-31T00:00:00.000";
    QTest::newRow("year 0") << "0000-01-01T00:00:00"
                            << "";
    QTest::newRow("year 10000") << "+010000-01-01T00:00:00"
                                << "";
    QTest::newRow("negative year") << "-000001-01-01T00:00:00"
                                   << "";
    // In microseconds, 300000 years come to about 9.5e18, more than the 9.2e18 a signed 64-bit
    // count can hold. Such a year must be refused and not wrap round into a readable date.
    QTest::newRow("year far beyond the count") << "+300000-01-01T00:00:00"
                                               << "";
    QTest::newRow("year far before the count") << "-300000-01-01T00:00:00Z"
                                               << "";
}

void TstJsonCodec::dateTimeRead()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const auto dt = DateTime::parse(text);
    if (written.isEmpty()) {
        QVERIFY(!dt.has_value());
    } else {
        QVERIFY(dt.has_value());
        QCOMPARE(dt->toIso8601(), written);
        // What we write reads back to the same moment and zone.
        QCOMPARE(DateTime::parse(dt->toIso8601()), dt);
    }
}

void TstJsonCodec::dateTimeWrite()
{
    QCOMPARE(DateTime::local(2025, 7, 4, 5, 6, 7).toIso8601(), QStringLiteral("2025-07-04T05:06:07.000"));
    QCOMPARE(DateTime::local(2025, 7, 4, 5, 6, 7, 89).toIso8601(), QStringLiteral("2025-07-04T05:06:07.089"));
    QCOMPARE(DateTime::local(2025, 7, 4, 5, 6, 7, 89, 5).toIso8601(), QStringLiteral("2025-07-04T05:06:07.089005"));
    QCOMPARE(DateTime::utc(2025, 7, 4, 5, 6, 7, 0, 0).toIso8601(), QStringLiteral("2025-07-04T05:06:07.000Z"));
    // One microsecond before 1970 a count from that moment is -1. Splitting a negative count into
    // fields has to round down, as rounding toward zero would give a time in 1970.
    QCOMPARE(
        DateTime::utc(1969, 12, 31, 23, 59, 59, 999, 999).toIso8601(), QStringLiteral("1969-12-31T23:59:59.999999Z"));
    QCOMPARE(DateTime::utc(2025, 1, 1).toLocal().toUtc().toIso8601(), QStringLiteral("2025-01-01T00:00:00.000Z"));
    // A default-constructed date-time is invalid and is written as null, so no made-up date
    // reaches the JSON.
    QVERIFY(!DateTime().isValid());
    QVERIFY(json::write(DateTime()).is_null());
}

// Local times are converted with the zone's offset looked up once per day: across the days the offset
// changes (and in the hours that do not exist or happen twice) every value must still read and write as
// Qt's own conversion gives it.
void TstJsonCodec::dateTimeAcrossZoneChanges()
{
    const QByteArray oldZone = qgetenv("TZ");
    // In the POSIX form this is one hour ahead of UTC, and two in summer, from the last Sunday of
    // March to the last Sunday of October. tzset() makes the C library take the new value.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    // A failed QCOMPARE returns early, so the zone is restored by a scope guard; otherwise the
    // changed zone would leak into the slots that run next.
    const auto restore = qScopeGuard([&] {
        if (oldZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
    });
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // The first two days are the change days of 2024, and 1 July is a day without a change for
    // comparison.
    for (const QDate day : { QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 7, 1) }) {
        const qint64 from = QDateTime(day.addDays(-1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // Three days are covered, starting at UTC midnight of the day before. The step of 420001
        // ms gives 618 moments, and its odd millisecond makes the fraction differ from one to the
        // next, so not only whole minutes are tried.
        for (qint64 ms = from; ms < from + 3 * 86400000LL; ms += 7 * 60000 + 1) {
            const DateTime moment = DateTime::fromMSecsSinceEpoch(ms);
            const QString expected = QDateTime::fromMSecsSinceEpoch(ms).toString(format);
            QCOMPARE(moment.toIso8601(), expected);
            // Reading the wall-clock text gives Qt's answer, in a gap or an overlap too.
            const QDateTime wall = QDateTime::fromString(expected, format);
            QCOMPARE(DateTime::parse(expected)->msecsSinceEpoch(), wall.toMSecsSinceEpoch());
            QCOMPARE(
                DateTime::parse(std::string_view(expected.toStdString()))->msecsSinceEpoch(), wall.toMSecsSinceEpoch());
        }
    }
    // A wall-clock time in the spring gap and one in the autumn overlap.
    for (const QString &text :
        { QStringLiteral("2024-03-31T02:30:00.000"), QStringLiteral("2024-10-27T02:30:00.000") }) {
        // 02:30 is skipped on 31 March and happens twice on 27 October; Qt's choice is taken as
        // the right answer in both cases.
        const QDateTime wall = QDateTime::fromString(text, format);
        QCOMPARE(DateTime::parse(text)->msecsSinceEpoch(), wall.toMSecsSinceEpoch());
    }
    // The same wall-clock time read again after the zone changed is read in the new zone.
    const QString noon = QStringLiteral("2024-07-01T12:00:00.000");
    const qint64 inCentralEurope = DateTime::parse(noon)->msecsSinceEpoch();
    // POSIX signs run the other way: JST-9 is nine hours ahead of UTC. Noon is 10:00Z in the
    // summer zone above and 03:00Z here, hence the 7 hours below. An offset remembered for that
    // day under the old zone must not be used again.
    qputenv("TZ", "JST-9");
    tzset();
    QCOMPARE(DateTime::parse(noon)->msecsSinceEpoch(), QDateTime::fromString(noon, format).toMSecsSinceEpoch());
    QCOMPARE(DateTime::parse(noon)->msecsSinceEpoch(), inCentralEurope - 7 * 3600 * 1000);
}

void TstJsonCodec::writersKeepOrderAndNeverWriteNonFinite()
{
    Json j;
    // The keys are not in alphabetical order, so a tree that sorted them would fail the
    // comparison.
    j["z"] = json::write(std::optional<int>());
    j["a"] = json::write(std::optional<double>(std::nan("")));
    // A plain double that is not finite becomes 0.0, while the optional one above becomes null: a
    // required field must still hold a number when it is read back.
    j["m"] = json::write(std::numeric_limits<double>::infinity());
    j["b"] = json::write(std::optional<bool>(false));
    j["t"] = json::write(std::optional<QString>(QStringLiteral("ស")));
    j["d"] = json::write(1.0);
    j["i"] = json::write(2);
    QCOMPARE(json::dump(j), QStringLiteral(R"({"z":null,"a":null,"m":0.0,"b":false,"t":"ស","d":1.0,"i":2})"));
}

void TstJsonCodec::listsAndRecords()
{
    const Json j = json::parse(QStringLiteral(R"({"items":[{"id":1,"name":"a"},{"name":null}],"none":null})"));
    const auto items = json::optList<Item>(j, "items");
    QVERIFY(items);
    QCOMPARE(items->size(), size_t(2));
    QCOMPARE(items->at(0).id, std::optional<int>(1));
    QVERIFY(!items->at(1).name);
    QVERIFY(!json::optList<Item>(j, "none"));
    QVERIFY(!json::optList<Item>(j, "missing"));
    QCOMPARE(json::dump(json::writeList(*items)), QStringLiteral(R"([{"id":1,"name":"a"},{"id":null,"name":null}])"));
    QVERIFY(json::writeList(std::optional<std::vector<Item>>()).is_null());

    QVERIFY_THROWS_EXCEPTION(JsonError, json::optList<Item>(json::parse(QStringLiteral(R"({"items":{}})")), "items"));
    QVERIFY_THROWS_EXCEPTION(JsonError, json::optList<Item>(json::parse(QStringLiteral(R"({"items":[1]})")), "items"));
    // 1.5 is no integer, and one such entry fails the whole list instead of being left out.
    QVERIFY_THROWS_EXCEPTION(
        JsonError, json::optList<Item>(json::parse(QStringLiteral(R"({"items":[{"id":1.5}]})")), "items"));

    // Empty text means no entries, but text that holds JSON must be a list: the single object
    // below is refused.
    QCOMPARE(json::listFromText<Item>(QString()).size(), size_t(0));
    QCOMPARE(json::listFromText<Item>(QStringLiteral("[{\"id\":3}]")).at(0).id, std::optional<int>(3));
    QVERIFY_THROWS_EXCEPTION(JsonError, json::listFromText<Item>(QStringLiteral("{\"id\":3}")));
}

void TstJsonCodec::malformedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("truncated") << R"({"a":)";
    QTest::newRow("trailing comma") << R"({"a":1,})";
    QTest::newRow("single quotes") << R"({'a':1})";
    QTest::newRow("two documents") << R"({}{})";
    QTest::newRow("bare word") << "hello";
    QTest::newRow("empty") << "";
}

void TstJsonCodec::malformedText()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(JsonError, json::parse(text));
    // listFromText() takes an empty text as an empty list and would not throw, so the empty row
    // uses an unfinished object here.
    QVERIFY_THROWS_EXCEPTION(JsonError, json::listFromText<Item>(text.isEmpty() ? QStringLiteral("{") : text));
}

void TstJsonCodec::treeEqualsTheLibrarys_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("record") << QByteArray(R"({"id":7,"name":"Fried rice","price":3.5,"ok":true,"note":null})");
    QTest::newRow("key order kept") << QByteArray(R"({"z":1,"a":2,"m":{"y":[],"b":{}}})");
    QTest::newRow("a key twice: last value, first place") << QByteArray(R"({"a":1,"b":2,"a":3})");
    QTest::newRow("signed and unsigned") << QByteArray(R"([0,-1,9223372036854775807,18446744073709551615,-9223372036854775808])");
    QTest::newRow("beyond 64 bits") << QByteArray(R"([18446744073709551616,-9223372036854775809])");
    // To the library -0.0 is a float and -0 an integer; 5e-324 is the smallest positive double.
    QTest::newRow("floats") << QByteArray(R"([1.0,1e2,-2.5E-3,0.1,-0.0,-0,5e-324])");
    QTest::newRow("escapes and Khmer") << QByteArray(R"(["a\"b\\c\n\u00e9\ud83d\ude00","ផលិតផល"])");
    QTest::newRow("top-level scalar") << QByteArray("42");
}

// The fast tree is only a quicker way to the same tree: types, order, values and the bytes written
// back all match what the library's parser gives.
void TstJsonCodec::treeEqualsTheLibrarys()
{
    QFETCH(QByteArray, text);
    const Json expected = Json::parse(text.begin(), text.end());
    const Json got = json::parse(text);
    QCOMPARE(QByteArray::fromStdString(got.dump()), QByteArray::fromStdString(expected.dump()));
    // Equal text is not enough, as a signed and an unsigned 7 print alike. The walk therefore
    // compares the type of each node as well, in step through both trees.
    std::function<void(const Json &, const Json &)> sameTypes = [&](const Json &a, const Json &b) {
        // Inside the lambda QCOMPARE leaves only this call, so a mismatch is recorded and the
        // siblings are still compared.
        QCOMPARE(int(a.type()), int(b.type()));
        if (a.is_structured()) {
            // The sizes must be known to be equal before the walk, because the loop tests only ib
            // for its end and ia would run past a shorter tree.
            QCOMPARE(a.size(), b.size());
            auto ia = a.begin();
            for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib)
                sameTypes(*ia, *ib);
        }
    };
    sameTypes(got, expected);
}

namespace {
// The library's own compact text, the bytes every writer here must give.
std::string libraryDump(const Json &j)
{
    // Indent -1 means no line breaks, false leaves non-ASCII letters unescaped, and the handler
    // puts U+FFFD in place of invalid UTF-8, where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// What a message holding `j` as a string value carries: the dump, written as a JSON string's content.
QByteArray escapedDump(const Json &j)
{
    // The dump is wrapped in a JSON string and dumped again, which escapes it; substr() then takes
    // off the outer quotes. For example {"a":1} becomes {\"a\":1}. The strict second dump cannot
    // meet invalid UTF-8, as the first has replaced it.
    const std::string quoted = Json(libraryDump(j)).dump();
    return QByteArray::fromStdString(quoted.substr(1, quoted.size() - 2));
}

// Values a record rarely holds: control characters, invalid UTF-8, non-finite and extreme numbers,
// empty containers and keys, a bill with quotes, backslashes, Khmer and emoji, long texts.
std::vector<Json> unusualValues()
{
    Json controls = Json::object();
    // A NUL inside a text too: the literal's own length, so nothing past its end is read.
    static constexpr char kControls[] = "\x01\x1f\b\f\n\r\t\x7f end\0";
    // sizeof counts two NULs, the written one and the literal's own; subtracting 1 keeps the first
    // inside the text.
    controls["k\"e\\y\t"] = std::string(kControls, sizeof kControls - 1);
    Json invalid = Json::array({ std::string("ok \xff\xfe half \xe1\x9e"), std::string("\xc3\xa9"),
        std::string("\xf0\x9f\x8d\x9c \"\xc0\xaf\"") });
    const double inf = std::numeric_limits<double>::infinity();
    // The library writes NaN and the infinities as null, so the project's text writers must do so
    // too; the fallback to 0.0 belongs to json::write() for a plain double.
    Json numbers = Json::array({ std::nan(""), inf, -inf, 0.1, 1e300, -0.0, 2.0, 5e-324, 1e21, 1e-7, std::int64_t(-42),
        std::int64_t(std::numeric_limits<std::int64_t>::min()), std::uint64_t(18446744073709551615ULL) });
    Json empty = Json::object();
    empty["o"] = Json::object();
    empty["a"] = Json::array();
    empty[""] = "";
    SaleModel bill;
    bill.customer_name = QStringLiteral("\"Sok\" \\ 🍜🔥");
    bill.sale_products = std::vector<SaleProductModel>(3);
    (*bill.sale_products)[1].product_name_en = QStringLiteral("Fish \"amok\" \\ ត្រី\n");
    // Long texts with one byte needing care at every place of a word, read eight bytes at a time.
    Json placed = Json::array();
    for (const std::string special : { "\"", "\\", "\x1f", "\x7f", "\xe1\x9e\x80", "\xff" }) {
        // 19 letters make two words of eight and a tail of three. Trying each place puts the
        // special bytes at the start, middle and end of a word, across a word boundary for the
        // three-byte letter, and in the tail.
        for (std::size_t at = 0; at < 19; ++at) {
            std::string text(19, 'x');
            text.replace(at, 1, special);
            placed.push_back(text);
        }
    }
    return { controls, invalid, numbers, empty, bill.toJson(), placed };
}

// A tree as a record that offers only its tree, which the text writer writes through the tree.
struct TreeOnly
{
    Json j;
    Json toJson() const { return j; }
};

QByteArray embedded(const Json &j)
{
    // Text already in the buffer must stay: the writer appends, and the slots below expect the
    // prefix in front.
    std::string out = "prefix:";
    json::TextWriter(out, json::TextLevel::Embedded).value(TreeOnly { j });
    return QByteArray::fromStdString(out);
}
} // namespace

void TstJsonCodec::embeddedTextIsTheDumpEscaped()
{
    QFETCH(QByteArray, text);
    const Json j = json::parse(text);
    QCOMPARE(embedded(j), "prefix:" + escapedDump(j));
}

void TstJsonCodec::embeddedTextOfUnusualValues()
{
    for (const Json &j : unusualValues())
        QCOMPARE(embedded(j), "prefix:" + escapedDump(j));
}

// Every request and reply is written by dumpStd: its bytes are the library's.
void TstJsonCodec::textIsTheLibrarys()
{
    QFETCH(QByteArray, text);
    const Json j = json::parse(text);
    QCOMPARE(QByteArray::fromStdString(json::dumpStd(j)), QByteArray::fromStdString(libraryDump(j)));
}

void TstJsonCodec::textOfUnusualValues()
{
    for (const Json &j : unusualValues())
        QCOMPARE(QByteArray::fromStdString(json::dumpStd(j)), QByteArray::fromStdString(libraryDump(j)));
}

void TstJsonCodec::nestingDepth_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    // lists(2) gives [[]] and objects(2) gives {"a":{"a":1}}, so n is the exact depth. The
    // declared return type makes sure that the joined parts leave the lambda as a QByteArray of
    // their own.
    const auto lists = [](int n) -> QByteArray { return QByteArray(n, '[') + QByteArray(n, ']'); };
    const auto objects
        = [](int n) -> QByteArray { return QByteArray("{\"a\":").repeated(n) + "1" + QByteArray(n, '}'); };

    QTest::newRow("64 lists") << lists(64) << true;
    QTest::newRow("65 lists") << lists(65) << false;
    QTest::newRow("64 objects") << objects(64) << true;
    QTest::newRow("65 objects") << objects(65) << false;
    QTest::newRow("10,000 lists") << lists(10000) << false;
    // There are some 5000 neighbours, but no more than three lists are open at once: the depth
    // goes down again with each closing bracket.
    QTest::newRow("siblings do not add up") << QByteArray("[" + QByteArray("[[]],").repeated(5000) + "[]]") << true;
    QTest::newRow("brackets inside a text do not count") << QByteArray("[\"" + QByteArray(100, '[') + "\"]") << true;
    QTest::newRow("an escaped quote keeps the text open")
        << QByteArray("[\"\\\"" + QByteArray(100, '{') + "\"]") << true;
    // The escaped backslash is complete, so the quote after it ends the text and the 64 lists
    // count. With the outer list that makes 65, one too many.
    QTest::newRow("an escaped backslash ends the text") << QByteArray("[\"\\\\\"," + lists(64) + "]") << false;
    // A counter allowed to go below zero would stand at -4 after the closers and reach only 61,
    // within the limit. Stray closers must not lower it like that.
    QTest::newRow("stray closers buy no depth") << QByteArray("]]]]" + QByteArray(65, '[')) << false;
}

void TstJsonCodec::nestingDepth()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QCOMPARE(json::depthWithin(std::string_view(text.constData(), size_t(text.size()))), accepted);
    if (accepted) {
        QVERIFY(json::parse(text).is_structured());
    } else {
        // The bound holds for each way in: raw bytes, QString and the list helper.
        QVERIFY_THROWS_EXCEPTION(JsonError, json::parse(text));
        QVERIFY_THROWS_EXCEPTION(JsonError, json::parse(QString::fromUtf8(text)));
        QVERIFY_THROWS_EXCEPTION(JsonError, json::listFromText<Item>(QString::fromUtf8(text)));
    }
}

using RecordRead = std::function<void(const Json &)>;
Q_DECLARE_METATYPE(RecordRead)
Q_DECLARE_METATYPE(Json)

void TstJsonCodec::deeplyNestedRecordsFailCleanly_data()
{
    // Records that hold records of their own kind, chained as deep as a hostile reply could. Each row
    // gives, as the records' own writers write them, what holds the chain, one link and the last record
    // (nested_json::kHole marks where the chain goes on). Every link is a valid record, so a reader
    // without a bound would recurse all the way down.
    QTest::addColumn<Json>("outer");
    QTest::addColumn<Json>("link");
    QTest::addColumn<Json>("last");
    QTest::addColumn<RecordRead>("read");
    const Json &hole = nested_json::kHole;

    {
        Json modifier = ProductModifierModel {}.toJson();
        // A link here is a modifier object and its children list, two levels each time. The outer
        // part is needed because the chain is entered through a menu entry's product.
        modifier["children"] = Json::array({ hole });
        Json product = ProductModel {}.toJson();
        product["product_modifiers"] = Json::array({ hole });
        Json placement = ProductMenuModel {}.toJson();
        placement["product"] = product;
        QTest::newRow("product modifier children")
            << Json::array({ placement }) << modifier << ProductModifierModel {}.toJson()
            << RecordRead([](const Json &j) { json::toList<ProductMenuModel>(j, "value"); });
    }
    {
        Json card = CustomerCardModel {}.toJson();
        // A link adds three levels: customer, card list and card. The limit of 64 is therefore
        // passed after some twenty links, far below the 10000 of the long chain.
        card["customer"] = hole;
        Json customer = CustomerModel {}.toJson();
        customer["customer_cards"] = Json::array({ card });
        QTest::newRow("customer with cards") << hole << customer << CustomerModel {}.toJson()
                                             << RecordRead([](const Json &j) { CustomerModel::fromJson(j); });
    }
    {
        Json transaction = CouponVoucherTransactionModel {}.toJson();
        transaction["coupon_voucher"] = hole;
        Json voucher = CouponVoucherModel {}.toJson();
        voucher["coupon_vouchers"] = Json::array({ transaction });
        QTest::newRow("voucher with transactions")
            << hole << voucher << CouponVoucherModel {}.toJson()
            << RecordRead([](const Json &j) { CouponVoucherModel::fromJson(j); });
    }
    {
        Json line = SaleProductModel {}.toJson();
        line["sale"] = hole;
        Json bill = SaleModel {}.toJson();
        bill["sale_products"] = Json::array({ line });
        QTest::newRow("bills in their lines")
            << hole << bill << SaleModel {}.toJson() << RecordRead([](const Json &j) { SaleModel::fromJson(j); });
    }
}

void TstJsonCodec::deeplyNestedRecordsFailCleanly()
{
    QFETCH(Json, outer);
    QFETCH(Json, link);
    QFETCH(Json, last);
    QFETCH(RecordRead, read);

    // A short chain reads: only the depth of the long one is refused below.
    read(json::parse(nested_json::chain(outer, link, last, 3)));
    // Parsing is inside the checked call because the depth limit acts there, before a record
    // reader gets to recurse.
    QVERIFY_THROWS_EXCEPTION(JsonError, read(json::parse(nested_json::chain(outer, link, last, 10000))));
}

void TstJsonCodec::base64_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one byte pads twice") << "a"
                                         << "YQ==";
    QTest::newRow("password") << "admin123"
                              << "YWRtaW4xMjM=";
    // Khmer text is encoded from its UTF-8 bytes, three to a code point, so 18 bytes give 24
    // characters without padding.
    QTest::newRow("khmer") << "សួស្តី"
                           << "4Z6f4Z694Z6f4Z+S4Z6P4Z64";
}

void TstJsonCodec::base64()
{
    QFETCH(QString, plain);
    QFETCH(QString, encoded);
    QCOMPARE(base64::encodeText(plain), encoded);
    QCOMPARE(base64::decodeText(encoded), std::optional<QString>(plain));
    QVERIFY(!base64::decode(QStringLiteral("YQ=")).has_value()); // bad padding
    QVERIFY(!base64::decode(QStringLiteral("Y$Q==")).has_value());
}

void TstJsonCodec::uuids()
{
    const QString a = uuid::v4();
    QVERIFY(uuid::isUuid(a));
    // In the 8-4-4-4-12 form, index 14 is the version digit and index 19 the variant digit, which
    // is 8, 9, a or b.
    QCOMPARE(a.at(14), QChar(u'4'));
    QVERIFY(QStringLiteral("89ab").contains(a.at(19)));
    QVERIFY(a != uuid::v4());
    QVERIFY(uuid::isEmpty(uuid::kEmpty));
    QVERIFY(uuid::isEmpty(QString()));
    QVERIFY(!uuid::isEmpty(a));
    QVERIFY(!uuid::isUuid(QStringLiteral("1 OR 1=1")));

    int n = 0;
    uuid::setSource([&n] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0')); });
    QCOMPARE(uuid::v4(), QStringLiteral("00000000-0000-4000-8000-000000000001"));
    // The source refers to the local n, so it must be taken out before this function returns. An
    // empty function ends the counted values.
    uuid::setSource({});
    QVERIFY(uuid::v4() != QStringLiteral("00000000-0000-4000-8000-000000000002"));
}

void TstJsonCodec::fakeClock()
{
    FakeClock c(DateTime::local(2026, 3, 1, 23, 59, 59));
    ScopedClock scope(&c);
    QCOMPARE(clock_source::now().toIso8601(), QStringLiteral("2026-03-01T23:59:59.000"));
    bool done = false;
    // One second after 23:59:59 on 1 March is midnight of 2 March, so the sleep has to move the
    // fake time and carry over into the date.
    clock_source::current().sleep(std::chrono::seconds(1)).then([&done] { done = true; });
    // The callback may not have run yet when then() returns, so the test waits for it, up to the
    // given limit, before it looks at the clock again.
    QVERIFY(waitUntil([&] { return done; }, 1000));
    QCOMPARE(clock_source::now().toIso8601(), QStringLiteral("2026-03-02T00:00:00.000"));
}

ORLIX_REGISTER_TEST(TstJsonCodec)
#include "tst_json_codec.moc"

// The fast readers of the menu and placement replies against the records' own readers: every fixture row of
// the product records read through both must give the same record or the same failure, and whole replies
// keep the client's rules (an unreadable reply, a bound on nesting).

#include "core/models/json_depth.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_fast_reader.h"
#include "core/models/product_models/product_group_model.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/product_models/product_modifier_model.h"
#include "core/models/product_models/product_portion_model.h"
#include "core/models/product_models/product_price_model.h"
#include "core/models/product_models/product_printer_model.h"
#include "core/models/product_models/product_tax_model.h"
#include "reference_fixtures/record_fixture.h"
#include "test_registry.h"

#include <QTest>

using namespace record_fixture;

namespace {
// Pairs a record name with a round trip that dumps the fixture row to UTF-8, reads those bytes
// with the fast reader and writes the record back. The rows are thus judged by the same fixture
// checks as a codec, but through the text path.
template <class T> std::pair<const QString, RoundTrip> fast(const char *name)
{
    return { QString::fromLatin1(name),
        [](const Json &j) { return product_reader::fromText<T>(json::dumpUtf8(j)).toJson(); } };
}

// Gives depth lists inside one another, the innermost empty: nested(2) is "[[]]".
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// The value goes in as it stands, so a row can pass null, an object or broken JSON. The count is 1
// whatever the list holds; the row with two placements still expects 2, so the list itself decides
// the number of records.
QByteArray reply(const QByteArray &value)
{
    return "{\"@odata.context\":\"x\",\"@odata.count\":1,\"value\":" + value + "}";
}

const QByteArray kPlacement = "{\"menu_id\":4,\"sort_order\":2,\"product\":{\"id\":7,\"product_name_en\":\"Rice\"}}";
} // namespace

class TstProductFastReaders : public FixtureTest
{
    Q_OBJECT
public:
    // Six of the records go through the fast reader; price, tax and group rows go through their
    // ordinary codecs.
    TstProductFastReaders()
        : FixtureTest("product_models.json",
            {
                fast<MenuModel>("MenuModel"),
                fast<ProductMenuModel>("ProductMenuModel"),
                fast<ProductModel>("ProductModel"),
                fast<ProductPortionModel>("ProductPortionModel"),
                fast<ProductModifierModel>("ProductModifierModel"),
                fast<ProductPrinterModel>("ProductPrinterModel"),
                codec<ProductPriceModel>("ProductPriceModel"),
                codec<ProductTaxModel>("ProductTaxModel"),
                codec<ProductGroupModel>("ProductGroupModel"),
            })
    {
    }

private Q_SLOTS:
    void textsReadLikeTheRecordReader_data()
    {
        QTest::addColumn<QByteArray>("text"); // a JSON text value
        QTest::newRow("plain") << QByteArray("\"Rice\"");
        // Three code points of three UTF-8 bytes each, written raw and not as escapes.
        QTest::newRow("Khmer") << QByteArray("\"\xe1\x9e\x94\xe1\x9e\xb6\xe1\x9e\x99\"");
        QTest::newRow("escapes") << QByteArray("\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"");
        // The last two escapes are a surrogate pair for the single code point U+1F600, so they
        // must be joined and not decoded one by one.
        QTest::newRow("unicode escapes and a pair") << QByteArray("\"\\u00e9\\u1780\\ud83d\\ude00\"");
        // The text is x followed by a quote: the first quote after the backslash belongs to the
        // text and only the next one ends it.
        QTest::newRow("escaped quote at the end") << QByteArray("\"x\\\"\"");
        QTest::newRow("empty") << QByteArray("\"\"");
    }
    void textsReadLikeTheRecordReader()
    {
        QFETCH(QByteArray, text);
        // The id after the text matters: a reader that misjudged where the text ends would stumble
        // over the member that follows.
        const QByteArray in = "{\"product_name_en\":" + text + ",\"id\":1}";
        const ProductModel expected = ProductModel::fromJson(json::parse(in));
        const ProductModel got = product_reader::fromText<ProductModel>(in);
        QCOMPARE(got.product_name_en, expected.product_name_en);
    }

    void textsRefusedLikeTheRecordReader_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("lone high surrogate") << QByteArray("\"\\ud83d\"");
        // A low surrogate with no high one before it is refused even though more text follows.
        QTest::newRow("lone low surrogate") << QByteArray("\"\\ude00x\"");
        QTest::newRow("bad escape") << QByteArray("\"\\x41\"");
        // Only two hex digits stand before the closing quote, where JSON requires four.
        QTest::newRow("short unicode escape") << QByteArray("\"\\u12\"");
        // The C++ escape puts a real tab byte in the text; JSON allows it there only as an escape.
        QTest::newRow("raw control character") << QByteArray("\"a\tb\"");
        QTest::newRow("invalid UTF-8") << QByteArray("\"\xff\"");
    }
    void textsRefusedLikeTheRecordReader()
    {
        QFETCH(QByteArray, text);
        const QByteArray in = "{\"product_name_en\":" + text + "}";
        // The library's parser is checked first, so a row proves that both readers refuse the same
        // bytes and not only that the fast one does.
        QVERIFY_THROWS_EXCEPTION(JsonError, json::parse(in));
        QVERIFY_THROWS_EXCEPTION(JsonError, product_reader::fromText<ProductModel>(in));
    }

    // A reply that cannot be read as a query reply at all, versus one whose records have the wrong shape.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("placements"); // -1: unreadable reply, -2: records of the wrong shape
        QTest::newRow("two placements") << reply("[" + kPlacement + "," + kPlacement + "]") << 2;
        QTest::newRow("empty list") << reply("[]") << 0;
        QTest::newRow("value before the count")
            << QByteArray("{\"value\":[" + kPlacement + "],\"@odata.count\":1}") << 1;
        // The skipped member holds a list and an object of its own, so skipping must go by nesting
        // and stop at the right comma to reach sort_order.
        QTest::newRow("unknown members skipped") << reply("[{\"x\":{\"y\":[1,{}]},\"sort_order\":1}]") << 1;
        QTest::newRow("not an object") << QByteArray("[1]") << -1;
        QTest::newRow("no value") << QByteArray("{\"items\":[]}") << -1;
        // A null value makes the whole reply unreadable, unlike a value of another type such as
        // the object below, which counts as a wrong shape.
        QTest::newRow("value null") << reply("null") << -1;
        QTest::newRow("cut short") << QByteArray("{\"value\": [{\"id\": 1,") << -1;
        // The reply is complete by itself; the second list after it must still be noticed.
        QTest::newRow("content after the end") << reply("[]") + " []" << -1;
        QTest::newRow("empty body") << QByteArray() << -1;
        // The reply, its list and the element already make three levels, so 64 more come to 67,
        // over the bound of 64.
        QTest::newRow("nested too deeply") << reply("[{\"sort_order\":1,\"x\":" + nested(64) + "}]") << -1;
        QTest::newRow("value not a list") << reply("{\"sort_order\":1}") << -2;
        QTest::newRow("sort order missing") << reply("[{\"menu_id\":1}]") << -2;
        QTest::newRow("product not an object") << reply("[{\"sort_order\":1,\"product\":[]}]") << -2;
        // Each element is parsed on its own: the split must follow texts, escapes and nesting.
        QTest::newRow("brackets, quotes and escapes in texts") << reply(
            "[{\"sort_order\":1,\"product\":{\"product_name_en\":\"a]},\\\"[{\\\\\",\"keyword\":\"}\"}},"
            "{\"sort_order\":2,\"x\":[[{}],\"]\"]}]") << 2;
        // The row puts spaces, tabs and line ends between tokens, before the first and after the
        // last, and the split must pass over all of them.
        QTest::newRow("spaces around every token")
            << QByteArray(" {\n \"value\" : [ " + kPlacement + " ,\t" + kPlacement + " ] , \"@odata.count\" : 2 }\r\n")
            << 2;
        // With a repeated key the later list replaces the earlier one: the result is 2 placements,
        // neither 1 nor 3.
        QTest::newRow("the last value counts")
            << QByteArray("{\"value\":[" + kPlacement + "],\"value\":[" + kPlacement + "," + kPlacement + "]}") << 2;
        // The escape stands for the letter e, so keys must be compared after decoding and not byte
        // by byte.
        QTest::newRow("an escaped key spelling value") << QByteArray("{\"valu\\u0065\":[" + kPlacement + "]}") << 1;
        // The number 1 is valid JSON, so this is a wrong shape and not an unreadable reply.
        QTest::newRow("an element that is not an object") << reply("[" + kPlacement + ",1]") << -2;
        // The closing bracket and brace lie inside a text that never ends, so they close nothing.
        QTest::newRow("an element cut inside a text") << QByteArray("{\"value\":[{\"sort_order\":1,\"x\":\"]}") << -1;
        // Both products have the same bytes and an id written as text, so meeting the product a
        // second time must not turn the refusal into a record.
        QTest::newRow("a product of the wrong shape, twice")
            << reply("[{\"sort_order\":1,\"product\":{\"id\":\"7\"}},{\"sort_order\":2,\"product\":{\"id\":\"7\"}}]") << -2;
        // The keys are in another order and spaced differently, so the bytes differ while the
        // product is the same.
        QTest::newRow("one product written two ways")
            << reply("[" + kPlacement + ",{\"sort_order\":3,\"product\":{ \"product_name_en\":\"Rice\",\"id\":7 }}]") << 2;
        QTest::newRow("two elements without a comma") << reply("[" + kPlacement + " " + kPlacement + "]") << -1;
    }
    void replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, placements);
        try {
            const auto list = product_reader::productMenusFromReply(body);
            // A reply that is read when a refusal was expected fails here, since no size equals -1
            // or -2.
            QCOMPARE(int(list.size()), placements);
            // The same records as the record reader gives for the whole reply.
            const Json value = json::parse(body).at("value");
            for (std::size_t i = 0; i < list.size(); ++i)
                QCOMPARE(json::dump(list[i].toJson()), json::dump(ProductMenuModel::fromJson(value.at(i)).toJson()));
        } catch (const json::MalformedJson &) {
            // Handlers are tried in order, so this one stays ahead of JsonError to keep an
            // unreadable reply apart from records of the wrong shape.
            QCOMPARE(placements, -1);
        } catch (const JsonError &) {
            QCOMPARE(placements, -2);
        }
    }

    // A product placed twice is read once: both placements hold the one record. Written differently, it is a
    // record of its own that still shares its texts. A change through one holder reaches no other.
    void repeatedProductsShareOneRecord()
    {
        const QByteArray other = "{\"sort_order\":3,\"product\":{\"product_name_en\":\"Rice\", \"id\":7}}";
        auto list = product_reader::productMenusFromReply(reply("[" + kPlacement + "," + kPlacement + "," + other + "]"));
        QCOMPARE(list.size(), std::size_t(3));
        // The first two placements are byte for byte the same; the third has another key order and
        // an extra space, so it gets its own record with equal content.
        QVERIFY(list[0].product.sharesWith(list[1].product));
        QVERIFY(!list[0].product.sharesWith(list[2].product));
        QCOMPARE(json::dump(list[0].product->toJson()), json::dump(list[2].product->toJson()));
        // This compares the addresses of the characters, not the characters: equal addresses mean
        // that two separate records hold one text buffer.
        QCOMPARE(list[0].product->product_name_en->constData(), list[2].product->product_name_en->constData());

        // Editing through the second holder must first give it a record of its own, or the first
        // placement would be renamed as well.
        list[1].product.edit().product_name_en = QStringLiteral("Fried rice");
        QVERIFY(!list[0].product.sharesWith(list[1].product));
        QCOMPARE(list[0].product->product_name_en, std::optional<QString>(QStringLiteral("Rice")));
        QCOMPARE(list[1].product->product_name_en, std::optional<QString>(QStringLiteral("Fried rice")));
    }

    void nestingBound_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("within");
        QTest::newRow("64 levels") << nested(64) << true;
        QTest::newRow("65 levels") << nested(65) << false;
        // The outer object adds one level to the 64 lists, which makes 65.
        QTest::newRow("objects count too") << QByteArray("{\"a\":") + nested(64) + "}" << false;
        // The hundred brackets are characters of a text, so the depth is only 1.
        QTest::newRow("brackets in a text") << "[\"" + QByteArray(100, '[') + "\"]" << true;
        QTest::newRow("escaped quote in a text") << "[\"\\\"" + QByteArray(100, '{') + "\"]" << true;
        // The text is a single backslash and ends at the quote after it. The 64 lists that follow
        // are therefore real and stand inside the outer list, 65 levels in all.
        QTest::newRow("escaped backslash ends a text") << "[\"\\\\\"," + nested(64) + "]" << false;
    }
    void nestingBound()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, within);
        QCOMPARE(json::depthWithin(std::string_view(text.constData(), size_t(text.size()))), within);
    }
};

ORLIX_REGISTER_TEST(TstProductFastReaders)
#include "tst_product_fast_readers.moc"

// The discount form's state: the lists it offers, the record it keeps as groups, codes, the type and
// the amount keys are pressed.

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/discount_controllers/discount_controller.h"
#include "core/languages/language.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QTest>

namespace {

// Drives a discount form's controller over three product groups and four discount codes, and
// checks the lists it offers, the record it builds and the amount text it shows. The helpers here
// build the reference rows and boil the group marks down to one string. The lists go into App
// before the controller is started, since its form is built from them. Tests then press entries
// taken from the controller's own lists and read the outcome back through discountSelected() and
// the lists.
ProductGroupModel group(int id, const char *name, int sortOrder)
{
    ProductGroupModel g;
    g.id = id;
    g.product_group_code = QString::fromLatin1(name).toUpper();
    g.product_group_en = QString::fromLatin1(name);
    g.product_group_kh = QString::fromLatin1(name);
    g.sort_order = sortOrder;
    return g;
}

DiscountCodeModel code(int id, const char *text, double value, const char *type)
{
    DiscountCodeModel c;
    c.id = id;
    c.discount_code = QString::fromLatin1(text);
    c.discount_value = value;
    c.discount_type = QString::fromLatin1(type);
    return c;
}

// Gives one word per entry in the controller's order: the English name when selected, a dash when
// not. With Food and Dessert on, the four entries read "- Food - Dessert", so one comparison
// checks order and marks together.
QString selectedGroups(const DiscountController &c)
{
    QStringList out;
    for (const ProductGroupModel &g : c.productGroups())
        out << (g.is_selected ? g.product_group_en.value_or(QString()) : QStringLiteral("-"));
    return out.join(u' ');
}

// The reference points into the list passed in, so it is good for as long as that list lives; the
// callers use it within the same expression. An unknown id ends in qFatal, which does not return,
// so nothing follows it.
const DiscountCodeModel &entry(const std::vector<DiscountCodeModel> &list, int id)
{
    for (const DiscountCodeModel &c : list) {
        if (c.id == id)
            return c;
    }
    qFatal("no code %d", id);
}

} // namespace

class TstDiscountController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The expected labels, such as "All" and "No Discount", are English, so the language is
        // set before the first controller is made.
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }
    void init()
    {
        // Listed out of their sort order: the form sorts them.
        App::productGroupList = { group(2, "Drinks", 2), group(1, "Food", 1), group(3, "Dessert", 3) };
        App::discountCodeList = { code(7, "20%", 20, "Percent"), code(3, "$5 off", 5, "Amount"),
            code(4, "10%", 10, "Percent"), code(9, "$2 off", 2, "Amount") };
        c = Registry::instance().put<DiscountController>();
        // Blocks until the start coroutine has ended, so every test begins with loaded lists.
        QCoro::waitFor(c->onInitState());
    }
    // Qt Test runs this after a failed test too, so no marks or typed text reach the next one. The
    // pointer c is not to be used again until init() sets it.
    void cleanup() { Registry::instance().remove<DiscountController>(); }

    void openingOffersEveryGroupAndNoDiscount()
    {
        QVERIFY(!c->isLoading());
        QCOMPARE(selectedGroups(*c), QStringLiteral("All Food Drinks Dessert"));
        QCOMPARE(c->totalProductGroup, 3);
        QStringList percents;
        for (const DiscountCodeModel &p : c->discountPercents())
            percents << p.discount_code.value_or(QString()) + (p.is_selected ? QStringLiteral("*") : QString());
        // The codes keep the order of the reference list, 20% (id 7) before 10% (id 4); they are
        // sorted by neither id nor value. "No Discount" comes first and starts selected.
        QCOMPARE(percents, QStringList({ "No Discount*", "20%", "10%" }));
        // The two Amount codes plus the entry with id 0, which carries the type Percent even in
        // this list.
        QCOMPARE(c->discountAmounts().size(), size_t(3));
        QVERIFY(entry(c->discountAmounts(), 0).is_selected);
        QCOMPARE(entry(c->discountAmounts(), 0).discount_type, QStringLiteral("Percent"));

        const SaleDiscountSelectedModel r = *c->discountSelected();
        QCOMPARE(r.discountCode, QString());
        QCOMPARE(r.discountType, QStringLiteral("Percent"));
        QCOMPARE(r.discountValue, 0.0);
        QCOMPARE(r.productGroupIds, QString());
        QVERIFY(r.isAllProductGroup);
        QCOMPARE(c->percentValue(), QStringLiteral("0.0"));
        QCOMPARE(c->amountValue(), QStringLiteral("0.0"));
        // The reference lists are never marked.
        QVERIFY(!App::productGroupList.front().is_selected);
    }

    void groupPresses_data()
    {
        QTest::addColumn<QStringList>("presses");
        // Empty both when every group is selected and when none is; the "all" column tells the two
        // apart.
        QTest::addColumn<QString>("ids");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("selected");
        // All entries start selected, so pressing Food turns it off and takes the mark off All as
        // well, leaving ids 2 and 3.
        QTest::newRow("one group off") << QStringList { "Food" } << "2,3" << false << "- - Drinks Dessert";
        QTest::newRow("All again selects every group")
            << QStringList { "Food", "All" } << "" << true << "All Food Drinks Dessert";
        QTest::newRow("All while selected clears every group") << QStringList { "All" } << "" << false << "- - - -";
        QTest::newRow("then one group alone") << QStringList { "All", "Food" } << "1" << false << "- Food - -";
        QTest::newRow("every group one by one selects All")
            << QStringList { "All", "Dessert", "Food", "Drinks" } << "" << true << "All Food Drinks Dessert";
        // Dessert is pressed before Food, yet the ids come out as "1,3": they follow the list, not
        // the presses.
        QTest::newRow("two of three, in list order")
            << QStringList { "All", "Dessert", "Food" } << "1,3" << false << "- Food - Dessert";
    }
    void groupPresses()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, ids);
        QFETCH(bool, all);
        QFETCH(QString, selected);
        const DiscountSelection first = c->discountSelected();
        for (const QString &name : presses) {
            for (const ProductGroupModel &g : c->productGroups()) {
                if (g.product_group_en == name) {
                    c->onProductGroupPressed(g);
                    // The press changes the marks of the list being walked, so the walk ends here
                    // and the next name reads the list anew.
                    break;
                }
            }
        }
        QCOMPARE(c->discountSelected()->productGroupIds, ids);
        QCOMPARE(c->discountSelected()->isAllProductGroup, all);
        QCOMPARE(selectedGroups(*c), selected);
        // A group press starts a new record.
        QVERIFY(c->discountSelected() != first);
    }

    void aGroupPressDropsThePercentCodeButKeepsItsValue()
    {
        c->onDiscountPercentItemPressed(entry(c->discountPercents(), 4));
        QCOMPARE(c->discountSelected()->discountCode, QStringLiteral("10%"));
        QCOMPARE(c->percentValue(), QStringLiteral("10.0"));
        // Index 0 is All, so index 1 is Food.
        c->onProductGroupPressed(c->productGroups()[1]);
        QCOMPARE(c->discountSelected()->discountCode, QString());
        QCOMPARE(c->discountSelected()->discountType, QStringLiteral("Percent"));
        QCOMPARE(c->discountSelected()->discountValue, 10.0);
    }

    void codesChangeTheReportedRecordInPlace()
    {
        // This handle is kept through the presses below; it shows their changes because they write
        // to the same record.
        const DiscountSelection reported = c->discountSelected();
        c->onDiscountPercentItemPressed(entry(c->discountPercents(), 7));
        QCOMPARE(reported->discountCode, QStringLiteral("20%"));
        QCOMPARE(reported->discountValue, 20.0);
        // Amount mode: the amount comes from the amount text, the code text stays.
        c->onDiscountTypePressed(QStringLiteral("Amount"));
        QCOMPARE(reported->discountType, QStringLiteral("Amount"));
        QCOMPARE(reported->discountValue, 0.0);
        QCOMPARE(reported->discountCode, QStringLiteral("20%"));
        // An amount entry sets the value but leaves the code text empty, so the "20%" kept until
        // now goes.
        c->onDiscountAmountItemPressed(entry(c->discountAmounts(), 3));
        QCOMPARE(reported->discountValue, 5.0);
        QCOMPARE(reported->discountCode, QString());
        QCOMPARE(c->amountValue(), QStringLiteral("5.0"));
        // The percent text kept its 20 while Amount mode was on, so the value returns from 5 to 20
        // without a new press.
        c->onDiscountTypePressed(QStringLiteral("Percent"));
        QCOMPARE(reported->discountValue, 20.0);
        QVERIFY(c->discountSelected() == reported);
    }

    void amountKeys_data()
    {
        QTest::addColumn<QStringList>("keys"); // "code5": the $5 code, "back": the back key
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("digits and a point") << QStringList { "5", ".", "5" } << "5.5" << 5.5;
        QTest::newRow("a second point is ignored") << QStringList { "5", ".", ".", "5" } << "5.5" << 5.5;
        QTest::newRow("a first point") << QStringList { "." } << "0." << 0.0;
        QTest::newRow("leading zeros stay") << QStringList { "00", "5" } << "005" << 5.0;
        QTest::newRow("a key after a code replaces it") << QStringList { "code5", "5" } << "5" << 5.0;
        // Typing 2 ends the first input. The code then sets the text to "5.0", and the next 5 is
        // appended to it, giving "5.05". In the row above nothing was typed before the code, so
        // the 5 replaces it.
        QTest::newRow("a key after typing appends to the code") << QStringList { "2", "code5", "5" } << "5.05" << 5.05;
        QTest::newRow("back clears and the next key replaces") << QStringList { "1", "2", "back", "7" } << "7" << 7.0;
        QTest::newRow("back alone") << QStringList { "3", "code5", "back" } << "0.0" << 0.0;
    }
    void amountKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(double, value);
        // In Amount mode the record's value follows the amount text, which the check on
        // discountValue relies on.
        c->onDiscountTypePressed(QStringLiteral("Amount"));
        for (const QString &k : keys) {
            if (k == QLatin1String("code5"))
                c->onDiscountAmountItemPressed(entry(c->discountAmounts(), 3));
            else if (k == QLatin1String("back"))
                c->onAmountValueClear();
            else
                c->onAmountValueChanged(k);
        }
        QCOMPARE(c->amountValue(), text);
        // QCOMPARE compares doubles with a small relative tolerance, so 5.05 need not match to the
        // last bit; an expected 0.0 has to be exact.
        QCOMPARE(c->discountSelected()->discountValue, value);
        // Clearing also moves the mark from the $5 code back to the id 0 entry.
        if (keys.last() == QLatin1String("back")) {
            QVERIFY(entry(c->discountAmounts(), 0).is_selected);
            QVERIFY(!entry(c->discountAmounts(), 3).is_selected);
        }
    }

    void withoutProductGroupsAllAloneIsSelected()
    {
        App::productGroupList.clear();
        // A second start on the same controller: its three groups from init() have to be replaced,
        // not added to.
        QCoro::waitFor(c->onInitState());
        QCOMPARE(selectedGroups(*c), QStringLiteral("All"));
        QVERIFY(c->discountSelected()->isAllProductGroup);
        QCOMPARE(c->totalProductGroup, 0);
    }

    void aReusedFormKeepsItsModeAndStartsAfresh()
    {
        c->onDiscountTypePressed(QStringLiteral("Amount"));
        // This key ends the first input, and the start below does not bring that state back, which
        // the last check shows.
        c->onAmountValueChanged(QStringLiteral("4"));
        c->onProductGroupPressed(c->productGroups()[1]);
        QCoro::waitFor(c->onInitState());
        QVERIFY(!c->isPercent());
        QCOMPARE(c->discountSelected()->discountType, QStringLiteral("Amount"));
        QCOMPARE(c->discountSelected()->discountValue, 0.0);
        QVERIFY(c->discountSelected()->isAllProductGroup);
        QCOMPARE(c->amountValue(), QStringLiteral("0.0"));
        QCOMPARE(selectedGroups(*c), QStringLiteral("All Food Drinks Dessert"));
        // No key typed since the last start: the next key still appends.
        QVERIFY(!c->isFirstAmountInput);
    }

private:
    // Held by the Registry, which hands it out in init() and drops it in cleanup(); the test does
    // not delete it.
    DiscountController *c = nullptr;
};

ORLIX_REGISTER_TEST(TstDiscountController)
#include "tst_discount_controller.moc"

// What the cashier changes on a bill after a save of it was kept (its answer lost, the check unable to read), field
// by field of the bill's own field list (bill_fields.h), so that a field added there is a row here. The next press
// finds the earlier save, shows the server's copy with the change on it, unsaved, and sends nothing; the press after
// that saves it once. The same field changed in between by another station's own save refuses that press as changed
// on another device, and that station's value stays, on the server and on the screen.

#include "core/writes/bill_fields.h"
#include "lost_answer_fixture.h"

#include <map>

using namespace lost_answer;

namespace {

// The held bill's own line, saved before the post that is kept.
const QString kHeldLine = QStringLiteral("5c000002-0001-4000-8000-000000000002");

DateTime at(int hour, int minute)
{
    return DateTime::local(2024, 6, 1, hour, minute);
}

CustomerModel customer(const char *id, const char *code, const char *name)
{
    CustomerModel c;
    c.id = QString::fromLatin1(id);
    c.customer_code = QString::fromLatin1(code);
    c.customer_name_en = QString::fromLatin1(name);
    return c;
}

SaleProductModifierModel modifier(const char *id, const char *name, double price)
{
    SaleProductModifierModel m;
    m.id = uuid::kEmpty;
    m.product_modifier_id = QString::fromLatin1(id);
    m.modifier_name = QString::fromLatin1(name);
    m.price = price;
    return m;
}

// How the cashier changes a field of the bill on this station's sale screen, and how another station changes it on
// its own copy before its save: each to a value of its own.
struct HeaderTyping
{
    std::function<void(LostAnswerStation &)> ours;
    std::function<void(SaleModel &)> theirs;
};

const std::map<QString, HeaderTyping> &headerTyping()
{
    static const std::map<QString, HeaderTyping> typing {
        { "table",
            { [](LostAnswerStation &s) {
                 s.c->movedTableSeen = QStringList {};
                 run(s.c->_onChangeTableSelected(tableNamed(QStringLiteral("T5"))));
             },
                [](SaleModel &b) {
                    const TableModel t = tableNamed(QStringLiteral("T2"));
                    b.table_id = t.id;
                    b.table_name = t.table_name;
                    b.table_group_name = t.table_group_name;
                } } },
        { "sale type",
            { [](LostAnswerStation &s) { s.c->sale.raw().sale_type = QStringLiteral("Takeaway"); },
                [](SaleModel &b) { b.sale_type = QStringLiteral("Delivery"); } } },
        { "guests",
            { [](LostAnswerStation &s) { s.c->sale.raw().guest_cover = 5; },
                [](SaleModel &b) { b.guest_cover = 7; } } },
        { "note",
            { [](LostAnswerStation &s) { s.c->sale.raw().sale_note = QStringLiteral("birthday"); },
                [](SaleModel &b) { b.sale_note = QStringLiteral("window seat, their note"); } } },
        { "seat",
            { [](LostAnswerStation &s) { s.c->sale.raw().sale_seat = QStringLiteral("A2"); },
                [](SaleModel &b) { b.sale_seat = QStringLiteral("B3"); } } },
        { "kitchen message",
            { [](LostAnswerStation &s) { s.c->addKitchenMessage(QStringLiteral("no MSG")); },
                [](SaleModel &b) { b.kitchen_message_text = QStringLiteral("allergic to nuts"); } } },
        { "customer",
            { [](LostAnswerStation &s) {
                 s.c->applyCustomer(customer("c0000001-0000-4000-8000-000000000001", "CUS-000001", "Sophea"), true);
             },
                [](SaleModel &b) {
                    b.customer_id = QStringLiteral("c0000002-0000-4000-8000-000000000002");
                    b.customer_code = QStringLiteral("CUS-000002");
                    b.customer_name = QStringLiteral("Dara");
                } } },
        { "discount",
            { [](LostAnswerStation &s) {
                 SaleModel &b = s.c->sale.raw();
                 b.sale_discount_type = QStringLiteral("Percent");
                 b.sale_discount_value = 10;
                 b.discount_note = QStringLiteral("regular guest");
             },
                [](SaleModel &b) {
                    b.sale_discount_type = QStringLiteral("Amount");
                    b.sale_discount_value = 1;
                } } },
        { "coupon",
            { [](LostAnswerStation &s) {
                 if (!s.bo().store().single(QStringLiteral("CouponVoucher"), QStringLiteral("CPV1001"), {}))
                     s.bo().loadCardsAndVouchers();
                 setFeature(QStringLiteral("CPV"), true);
                 run(s.c->onApplyCouponVoucher(QStringLiteral("CPV1001")));
             },
                [](SaleModel &b) {
                    b.coupon_voucher_id = QStringLiteral("c7100002-0000-4000-8000-000000000000");
                    b.coupon_number = QStringLiteral("CPV1002");
                    b.coupon_voucher_amount = 1.0;
                } } },
        // As the tax dialog leaves the bill: its lines take its taxes.
        { "taxes",
            { [](LostAnswerStation &s) {
                 SaleModel &b = s.c->sale.raw();
                 b.is_sale_use_tax_1 = false;
                 for (SaleProductModel &l : b.get_sale_products())
                     l.is_sale_use_tax_1 = false;
             },
                [](SaleModel &b) {
                    b.is_sale_use_tax_2 = false;
                    for (SaleProductModel &l : b.get_sale_products())
                        l.is_sale_use_tax_2 = false;
                } } },
        { "check-out",
            { [](LostAnswerStation &s) {
                 SaleModel &b = s.c->sale.raw();
                 b.is_checked_out = true;
                 b.check_out_date = at(11, 0);
                 b.check_out_by = QStringLiteral("sokha");
             },
                [](SaleModel &b) {
                    b.is_checked_out = true;
                    b.check_out_date = at(10, 30);
                    b.check_out_by = QStringLiteral("dara");
                } } },
        { "checked in at",
            { [](LostAnswerStation &s) { s.c->sale.raw().check_in_date = at(9, 30); },
                [](SaleModel &b) { b.check_in_date = at(9, 15); } } },
    };
    return typing;
}

struct LineTyping
{
    std::function<void(LostAnswerStation &, int index)> ours;
    std::function<void(SaleProductModel &)> theirs;
};

SaleProductModel &lineAt(LostAnswerStation &s, int index)
{
    return s.c->sale.raw().get_sale_products()[std::size_t(index)];
}

void voidLine(SaleProductModel &l, const char *by)
{
    l.is_deleted = true;
    l.deleted_by = QString::fromLatin1(by);
    l.deleted_date = at(10, 5);
    l.deleted_note = QStringLiteral("wrong dish");
    l.status_id = 3;
}

const std::map<QString, LineTyping> &lineTyping()
{
    static const std::map<QString, LineTyping> typing {
        // A whole void as the void button makes it; another station's leaves the line voided alike.
        { "void",
            { [](LostAnswerStation &s, int i) { s.c->_onVoidAllSaleProductSelected(QStringLiteral("wrong"), i); },
                [](SaleProductModel &l) { voidLine(l, "dara"); } } },
        { "quantity",
            { [](LostAnswerStation &s, int i) { lineAt(s, i).quantity += 1; },
                [](SaleProductModel &l) { l.quantity += 3; } } },
        { "price",
            { [](LostAnswerStation &s, int i) { lineAt(s, i).price += 1; },
                [](SaleProductModel &l) { l.price += 2; } } },
        { "portion",
            { [](LostAnswerStation &s, int i) {
                 SaleProductModel &l = lineAt(s, i);
                 l.portion_id = l.portion_id.value_or(0) + 1000;
                 l.portion_name = QStringLiteral("Large");
             },
                [](SaleProductModel &l) {
                    l.portion_id = l.portion_id.value_or(0) + 2000;
                    l.portion_name = QStringLiteral("Small");
                } } },
        { "note",
            { [](LostAnswerStation &s, int i) { lineAt(s, i).note = QStringLiteral("no chilli"); },
                [](SaleProductModel &l) { l.note = QStringLiteral("extra chilli"); } } },
        { "seat",
            { [](LostAnswerStation &s, int i) { lineAt(s, i).seat_number = QStringLiteral("S2"); },
                [](SaleProductModel &l) { l.seat_number = QStringLiteral("S9"); } } },
        // A line is free or not: another station can only make it free as well.
        { "free",
            { [](LostAnswerStation &s, int i) { lineAt(s, i).is_free = true; },
                [](SaleProductModel &l) { l.is_free = true; } } },
        { "discount",
            { [](LostAnswerStation &s, int i) {
                 SaleProductModel &l = lineAt(s, i);
                 l.sale_product_discount_type = QStringLiteral("Percent");
                 l.sale_product_discount_value = 10;
             },
                [](SaleProductModel &l) {
                    l.sale_product_discount_type = QStringLiteral("Amount");
                    l.sale_product_discount_value = 1;
                } } },
        { "park",
            { [](LostAnswerStation &s, int i) {
                 SaleProductModel &l = lineAt(s, i);
                 l.is_park = true;
                 l.park_note = QStringLiteral("for tomorrow");
                 l.park_expired_date = at(23, 0);
             },
                [](SaleProductModel &l) {
                    l.is_park = true;
                    l.park_note = QStringLiteral("for Sunday");
                    l.park_expired_date = DateTime::local(2024, 6, 2, 23, 0);
                } } },
        { "modifiers",
            { [](LostAnswerStation &s, int i) {
                 lineAt(s, i).sale_product_modifiers
                     = std::vector<SaleProductModifierModel> { modifier("extra-egg", "Extra egg", 0.5) };
             },
                [](SaleProductModel &l) {
                    l.sale_product_modifiers
                        = std::vector<SaleProductModifierModel> { modifier("no-onion", "No onion", 0.0) };
                } } },
    };
    return typing;
}

const bill_fields::Header *headerField(const QString &name)
{
    for (const bill_fields::Header &f : bill_fields::header()) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

const bill_fields::Line *lineField(const QString &name)
{
    for (const bill_fields::Line &f : bill_fields::lines()) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

int indexOfLine(const SaleModel &bill, const QString &id)
{
    const std::vector<SaleProductModel> &lines = bill.get_sale_products();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].id.value_or(QString()).compare(id, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

class TstSaleLostAnswerCarry : public QObject, public LostAnswerStation
{
    Q_OBJECT

    // What the press after the kept post showed: "found" (the server's copy, what was typed here on it), "changed
    // elsewhere" (refused as a fresh read refuses it), or "saved" (the server already held it as typed).
    QString afterThePress(int savesBefore)
    {
        run(c->onSubmitPressed());
        settle();
        ui().finishSnackbars();
        if (station->saves().size() != savesBefore)
            return QStringLiteral("posted again");
        if (ui().noticed(translate(QStringLiteral("this_order_was_modified_read_again"))))
            return QStringLiteral("changed elsewhere");
        if (ui().noticed(translate(QStringLiteral("save_outcome_found_changed_here"))))
            return onSaleScreen() ? QStringLiteral("found") : QStringLiteral("found, left");
        if (!onSaleScreen())
            return QStringLiteral("saved");
        return QStringLiteral("told nothing of it");
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void aBillFieldTypedAfterAKeptPostIsCarried_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("elsewhere");
        for (const bill_fields::Header &f : bill_fields::header()) {
            if (f.by != bill_fields::By::Edit)
                continue;
            QTest::addRow("%s", f.name) << QString::fromLatin1(f.name) << false;
            QTest::addRow("%s, changed elsewhere", f.name) << QString::fromLatin1(f.name) << true;
        }
    }
    // A new bill submitted, kept: the field typed after it, then submit twice.
    void aBillFieldTypedAfterAKeptPostIsCarried()
    {
        QFETCH(QString, field);
        QFETCH(bool, elsewhere);
        const bill_fields::Header *f = headerField(field);
        QVERIFY(f);
        const auto typing = headerTyping().find(field);
        if (typing == headerTyping().end())
            QFAIL("the test does not know how the cashier changes this field");
        const Road road = submitNewBill(false);
        noteBillsBefore();
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());
        QCOMPARE(newBills().size(), 1);
        const QString id = str(newBills()[0]["id"]);

        const SaleModel before = c->sale();
        typing->second.ours(*this);
        c->sale.refresh();
        const SaleModel ours = c->sale();
        QVERIFY2(!f->same(ours, before), "the cashier's change is no change of the field");
        std::optional<SaleModel> theirs;
        if (elsewhere) {
            OtherStation other;
            SaleModel copy = other.open(id);
            typing->second.theirs(copy);
            QVERIFY(!f->same(copy, ours));
            theirs = other.save(copy);
            QVERIFY(theirs);
        }
        ui().finishSnackbars();
        ui().snackbars.clear();

        const int saves = int(station->saves().size());
        const QString shown = afterThePress(saves);
        const SaleModel held = SaleModel::fromJson(station->storedBill(id));
        QCOMPARE(newBills().size(), 1);
        if (elsewhere) {
            // That station's value stays, on the server and on the screen, so that no later save writes over it.
            QCOMPARE(shown, QStringLiteral("changed elsewhere"));
            QCOMPARE(c->sale().id, std::optional<QString>(id));
            QVERIFY(f->same(held, *theirs));
            QVERIFY(f->same(c->sale(), *theirs));
            QVERIFY(!c->hasUnsettledSave());
            return;
        }
        QCOMPARE(shown, QStringLiteral("found"));
        QCOMPARE(c->sale().id, std::optional<QString>(id));
        QVERIFY(f->same(c->sale(), ours));
        QVERIFY(!f->same(held, ours));

        run(c->onSubmitPressed());
        settle();
        QCOMPARE(int(station->saves().size()), saves + 1);
        QCOMPARE(newBills().size(), 1);
        QVERIFY(f->same(SaleModel::fromJson(station->storedBill(id)), ours));
        QVERIFY(!onSaleScreen());
    }

    void whatAKeptPressSetIsNeverTakenFromTheScreen_data()
    {
        QTest::addColumn<QString>("field");
        for (const bill_fields::Header &f : bill_fields::header()) {
            if (f.by == bill_fields::By::Press)
                QTest::addRow("%s", f.name) << QString::fromLatin1(f.name);
        }
    }
    // The press that sets the field on what it posts (held, paid, deleted, printed) is kept; the screen still shows
    // the bill as it was before that press when the guests are changed and the bill submitted. The server's copy
    // comes back with the guests on it and the field as the server holds it: the screen's older value never goes
    // over it.
    void whatAKeptPressSetIsNeverTakenFromTheScreen()
    {
        QFETCH(QString, field);
        const bill_fields::Header *f = headerField(field);
        QVERIFY(f);
        static const std::map<QString, QString> roads { { "status", "hold" }, { "closed", "saved bill: pay" },
            { "deleted", "saved bill: delete" }, { "printed", "saved bill: print" } };
        const auto named = roads.find(field);
        if (named == roads.end())
            QFAIL("the test does not know which press sets this field");
        noteBillsBefore();
        const Road road = this->road(named->second);
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());
        const SaleModel before = c->sale();
        c->sale.raw().guest_cover = 5;
        c->sale.refresh();
        ui().finishSnackbars();
        ui().snackbars.clear();

        const int saves = int(station->saves().size());
        const QString shown = afterThePress(saves);
        const QString id = c->sale().id.value_or(QString());
        QVERIFY(!uuid::isEmpty(id));
        const SaleModel held = SaleModel::fromJson(station->storedBill(id));
        QVERIFY2(!f->same(held, before), "the kept press did not set the field");
        QCOMPARE(shown, QStringLiteral("found"));
        QVERIFY(f->same(c->sale(), held));
        QCOMPARE(c->sale().guest_cover, std::optional<int>(5));
    }

    void aLineFieldTypedAfterAKeptPostIsCarried_data()
    {
        QTest::addColumn<QString>("field");
        // What another station changed on that line in between: "" nothing, "field" the same field, "void" the line.
        QTest::addColumn<QString>("theirs");
        for (const bill_fields::Line &f : bill_fields::lines()) {
            if (f.by != bill_fields::By::Edit)
                continue;
            QTest::addRow("%s", f.name) << QString::fromLatin1(f.name) << QString();
            QTest::addRow("%s, changed elsewhere", f.name) << QString::fromLatin1(f.name) << QStringLiteral("field");
        }
        QTest::addRow("quantity, the line voided elsewhere") << QStringLiteral("quantity") << QStringLiteral("void");
    }
    // The held bill submitted with a new line, kept: the field typed on its older line after it, then submit twice.
    void aLineFieldTypedAfterAKeptPostIsCarried()
    {
        QFETCH(QString, field);
        QFETCH(QString, theirs);
        const bill_fields::Line *f = lineField(field);
        QVERIFY(f);
        const auto typing = lineTyping().find(field);
        if (typing == lineTyping().end())
            QFAIL("the test does not know how the cashier changes this field");
        noteBillsBefore();
        const Road road = savedBillAgain(QStringLiteral("submit"));
        pressKeptUnchecked(road);
        QVERIFY(c->hasUnsettledSave());

        const int index = indexOfLine(c->sale(), kHeldLine);
        QVERIFY(index >= 0);
        const SaleProductModel before = c->sale().get_sale_products()[std::size_t(index)];
        typing->second.ours(*this, index);
        c->sale.refresh();
        const SaleProductModel ours = c->sale().get_sale_products()[std::size_t(index)];
        QVERIFY2(!f->same(ours, before), "the cashier's change is no change of the field");
        // Both made it free, or both voided it: they agree, and nothing of it is refused.
        bool agree = false;
        if (!theirs.isEmpty()) {
            OtherStation other;
            SaleModel copy = other.open(kHeldBill);
            const int at = indexOfLine(copy, kHeldLine);
            QVERIFY(at >= 0);
            SaleProductModel &line = copy.get_sale_products()[std::size_t(at)];
            if (theirs == u"void")
                voidLine(line, "dara");
            else
                typing->second.theirs(line);
            agree = theirs == u"field" && f->same(line, ours);
            QVERIFY(other.save(copy));
        }
        const Json theirsStored = station->storedBill(kHeldBill);
        ui().finishSnackbars();
        ui().snackbars.clear();

        const int saves = int(station->saves().size());
        const QString shown = afterThePress(saves);
        const auto storedLine = [this] {
            const SaleModel held = SaleModel::fromJson(station->storedBill(kHeldBill));
            const int at = indexOfLine(held, kHeldLine);
            return at < 0 ? SaleProductModel {} : held.get_sale_products()[std::size_t(at)];
        };
        if (agree) {
            QVERIFY2(shown == u"saved" || shown == u"found", qPrintable(shown));
            QVERIFY(f->same(storedLine(), ours));
            return;
        }
        if (!theirs.isEmpty()) {
            QCOMPARE(shown, QStringLiteral("changed elsewhere"));
            // Nothing was posted over it: the server holds the bill as that station saved it.
            JCOMPARE(station->storedBill(kHeldBill), theirsStored);
            const int at = indexOfLine(c->sale(), kHeldLine);
            QVERIFY(at >= 0);
            const SaleProductModel &onScreen = c->sale().get_sale_products()[std::size_t(at)];
            QVERIFY(theirs == u"void" ? onScreen.is_deleted == true : f->same(onScreen, storedLine()));
            return;
        }
        QCOMPARE(shown, QStringLiteral("found"));
        QVERIFY(!f->same(storedLine(), ours));

        run(c->onSubmitPressed());
        settle();
        QCOMPARE(int(station->saves().size()), saves + 1);
        QVERIFY(newBills().isEmpty());
        QVERIFY(f->same(storedLine(), ours));
        // The kept post's own line is on the bill once.
        QCOMPARE(linesOf(station->storedBill(kHeldBill), 201), 1);
    }
};

ORLIX_REGISTER_TEST(TstSaleLostAnswerCarry)
#include "tst_sale_lost_answer_carry.moc"

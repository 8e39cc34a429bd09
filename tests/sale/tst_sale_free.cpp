// Free and remove free: the whole line or a part of it, the free part's own kitchen ticket, the guard and
// the reason, and the time-charge line that goes instead of becoming paid on a check-in table.

#include "check_in_fixture.h"
#include "core/languages/language.h"
#include "models/test_registry.h"

using namespace check_in_fixture;

// The slots press the sale controller's own handlers and read the result from the bill's lines,
// its history and the fake UI's record of opened dialogs. Answers to the number pad, PIN and
// reason picker are prepared before the press that asks for them, and settle() must pass before
// the results are read.
class TstSaleFree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before each test function and each data row, so a line freed in one row
    // does not carry over to the next.
    void init()
    {
        QVERIFY(s.open());
        // Setting 40 turns on the PIN for freeing and 41 the reason. With both off a press goes
        // straight to the number pad; tests about the PIN or the reason set them again.
        setSetting(40, QStringLiteral("0"));
        setSetting(41, QStringLiteral("0"));
    }
    void cleanup() { s.close(); }

    void theTypedQuantityFreesAPartOrTheWholeLine_data()
    {
        QTest::addColumn<int>("productId"); // 203: a new stored line of 3; 101: a submitted line of 2
        QTest::addColumn<bool>("kot");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("freePart"); // 0: the whole line became free

        QTest::newRow("0 frees the whole line") << 203 << true << 0.0 << 0.0;
        QTest::newRow("the whole quantity") << 203 << true << 3.0 << 0.0;
        // Typing 5 on a line of 3 frees the line at its own quantity: it stays 3 and no second
        // line appears.
        QTest::newRow("more than the line") << 203 << true << 5.0 << 0.0;
        QTest::newRow("a part of a new line") << 203 << false << 1.0 << 1.0;
        // A part may be a fraction: 1.5 freed out of 2 leaves 0.5 to pay.
        QTest::newRow("a part of a submitted line, KOT on") << 101 << true << 1.5 << 1.5;
        QTest::newRow("a part of a submitted line, KOT off") << 101 << false << 1.0 << 1.0;
    }
    void theTypedQuantityFreesAPartOrTheWholeLine()
    {
        QFETCH(int, productId);
        QFETCH(bool, kot);
        QFETCH(double, typed);
        QFETCH(double, freePart);
        setFeature(QStringLiteral("KOT"), kot);
        const int index = indexOf(s.c, productId);
        // Copied by value, because the press edits this line in place and may append another,
        // which could move the lines in memory.
        const SaleProductModel before = linesOf(s.c)[index];
        const size_t linesBefore = linesOf(s.c).size();
        // A leftover entry of 7 shows that the press takes its quantity from the pad and clears
        // this input afterwards.
        s.c->quantityInput = QStringLiteral("7");
        select(s.c, productId);
        answerNumber(s.ui(), typed);
        run(s.c->onFreePressed());
        QVERIFY(s.settle());

        const FakeUi::Opened *pad = s.ui().lastOpened(number_input_dialog::name);
        QVERIFY(pad);
        QCOMPARE(pad->args.value(number_input_dialog::argTitle).toString(), translate(QStringLiteral("quantity_free")));
        // The pad opens with the quantity the line had before the press, hence the use of the
        // copy.
        QCOMPARE(pad->args.value(number_input_dialog::argText).toString(), App::numberFormat(before.quantity));
        QCOMPARE(pad->args.value(number_input_dialog::argIsUseGetBack).toBool(), true);
        QCOMPARE(s.c->quantityInput(), QString());
        const auto &lines = linesOf(s.c);
        const SaleProductModel &line = lines[index];
        QCOMPARE(line.id, before.id);
        const HistoryModel *entry = lastHistory(s.c);
        QVERIFY(entry);
        QCOMPARE(entry->title.value_or(QString()), QStringLiteral("Assign Free Item"));
        QCOMPARE(entry->created_by.value_or(QString()), QStringLiteral("admin"));
        // With the whole line freed, the same line stays selected under its old id, keeps its
        // quantity and has a subtotal of 0, and the history entry points at that id.
        if (freePart == 0) {
            QCOMPARE(lines.size(), linesBefore);
            QCOMPARE(line.is_free, std::optional<bool>(true));
            QCOMPARE(line.quantity, before.quantity);
            QCOMPARE(line.get_sub_total(), 0.0);
            QCOMPARE(s.c->selectedSaleProductIndex(), index);
            QCOMPARE(entry->sale_product_id, before.id);
            return;
        }
        QCOMPARE(lines.size(), linesBefore + 1);
        QCOMPARE(line.is_free, std::optional<bool>(false));
        // The two quantities still add up to the old one: 1 freed out of 3 leaves 2 paid here and
        // 1 on the copy.
        QCOMPARE(line.quantity, before.quantity - freePart);
        const SaleProductModel &copy = lines.back();
        // The free part is a line of its own that must not share the id of its source, while
        // status, price and order id are carried over.
        QCOMPARE(copy.id.value_or(QString()), uuid::kEmpty);
        QCOMPARE(copy.is_free, std::optional<bool>(true));
        QCOMPARE(copy.quantity, freePart);
        QCOMPARE(copy.status_id, before.status_id);
        QCOMPARE(copy.price, before.price);
        QCOMPARE(copy.sale_order_id, before.sale_order_id);
        // Copied modifiers drop both their own id and their link to the source line; otherwise
        // they would still belong to the paid line.
        for (const SaleProductModifierModel &m :
            copy.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
            QCOMPARE(m.id.value_or(QString()), uuid::kEmpty);
            QCOMPARE(m.sale_product_id.value_or(QString()), uuid::kEmpty);
        }
        const auto &tickets = copy.sale_product_print_queues.value_or(std::vector<SaleProductPrintQueueModel> {});
        // The ticket depends on the KOT feature alone, not on the line's status: the new line is
        // tried with it off, the submitted one both ways.
        QCOMPARE(tickets.empty(), !kot);
        if (kot) {
            QCOMPARE(tickets.front().session_id.value_or(QString()), s.c->sessionId);
            QCOMPARE(tickets.front().table_name.value_or(QString()), QStringLiteral("T1"));
        }
        // Selection moves to the appended line. The history entry holds uuid::kEmpty because the
        // free part has no stored id yet.
        QCOMPARE(s.c->selectedSaleProductIndex(), int(lines.size()) - 1);
        QCOMPARE(entry->sale_product_id.value_or(QString()), uuid::kEmpty);
    }

    // Follows the split into the save request: the ticket must carry the freed quantity of 1, not
    // the 2 the line held before.
    void aSubmittedFreePartIsSavedWithItsOwnTicket()
    {
        setFeature(QStringLiteral("KOT"), true);
        select(s.c, 101);
        answerNumber(s.ui(), 1);
        run(s.c->onFreePressed());
        QVERIFY(s.settle());
        run(s.c->onSubmitPressed());
        QVERIFY(s.settle());
        const Json body = s.station->lastSaveBody();
        int freeParts = 0;
        // The paid rest has the same product id, so is_free tells the two apart. The count makes
        // the test fail if no free line was sent at all.
        for (const Json &l : body["sale_products"]) {
            if (l.value("product_id", 0) != 101 || l.value("is_free", false) != true)
                continue;
            ++freeParts;
            QCOMPARE(str(l["id"]), uuid::kEmpty);
            QCOMPARE(l["quantity"].get<double>(), 1.0);
            QCOMPARE(l["sale_product_print_queues"].size(), size_t(1));
            QCOMPARE(l["sale_product_print_queues"][0]["quantity"].get<double>(), 1.0);
        }
        QCOMPARE(freeParts, 1);
    }

    void freeIsGuardedAndAsksItsReason_data()
    {
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("reasonAsked");
        QTest::addColumn<bool>("reasonGiven");
        QTest::addColumn<bool>("freed");
        QTest::addColumn<QString>("actingUser");

        QTest::newRow("PIN and reason") << true << true << true << true << "manager";
        // A reason stands ready although the dismissed PIN ends the action first, so a missing
        // reason cannot be what stopped it. The acting user is blank because it is not compared
        // when nothing was freed.
        QTest::newRow("PIN dialog dismissed") << true << true << true << false << "";
        QTest::newRow("reason picker left") << false << true << false << false << "";
        QTest::newRow("neither") << false << false << false << true << "admin";
    }
    void freeIsGuardedAndAsksItsReason()
    {
        QFETCH(bool, pin);
        QFETCH(bool, reasonAsked);
        QFETCH(bool, reasonGiven);
        QFETCH(bool, freed);
        QFETCH(QString, actingUser);
        setSetting(40, pin ? QStringLiteral("1") : QStringLiteral("0"));
        setSetting(41, reasonAsked ? QStringLiteral("1") : QStringLiteral("0"));
        // The manager's PIN makes the history name the manager; without a PIN the entry names
        // admin, the user at work.
        if (pin && freed)
            home_fixture::answerPinWith(s.ui(), kManagerPin);
        else if (pin)
            answerPinCancelled(s.ui());
        // std::nullopt stands for leaving the picker without a choice.
        answerReason(s.ui(), reasonGiven ? std::optional<QString>(kReason) : std::nullopt);
        select(s.c, 203);
        const size_t entries = s.c->sale().get_histories().size();
        answerNumber(s.ui(), 0);
        run(s.c->onFreePressed());
        QVERIFY(s.settle());
        QCOMPARE(linesOf(s.c)[indexOf(s.c, 203)].is_free, std::optional<bool>(freed));
        // A stopped action must leave no trace, so the history grows by one entry on success and
        // by none otherwise.
        QCOMPARE(s.c->sale().get_histories().size(), entries + (freed ? 1 : 0));
        if (freed) {
            QCOMPARE(lastHistory(s.c)->created_by.value_or(QString()), actingUser);
            QCOMPARE(lastHistory(s.c)->note.value_or(QString()), reasonAsked ? kReason : QString());
        }
        // The picker is expected once the PIN step is passed or not needed. That includes the row
        // where it is left and the line stays paid.
        if (reasonAsked && (!pin || freed)) {
            const FakeUi::Opened *picker = s.ui().lastOpened(note_screen::route);
            QVERIFY(picker);
        }
    }

    void removeFreeMakesTheLinePaidAgain()
    {
        setSetting(41, QStringLiteral("1"));
        answerReason(s.ui(), kReason);
        // The flag is set directly on the line, so this test does not depend on the free action
        // working.
        linesOf(s.c)[indexOf(s.c, 203)].is_free = true;
        select(s.c, 203);
        run(s.c->onRemoveFreePressed());
        QVERIFY(s.settle());
        const SaleProductModel &line = linesOf(s.c)[indexOf(s.c, 203)];
        QCOMPARE(line.is_free, std::optional<bool>(false));
        QVERIFY(line.get_sub_total() > 0);
        QCOMPARE(lastHistory(s.c)->title.value_or(QString()), QStringLiteral("Remove Free Item"));
        QCOMPARE(lastHistory(s.c)->note.value_or(QString()), kReason);
    }

    void removeFreeOnACheckInTable_data()
    {
        QTest::addColumn<bool>("secondOfPortion"); // a charged line of the same portion is on the bill
        QTest::addColumn<bool>("saved");
        QTest::newRow("the only line of its portion becomes paid") << false << true;
        QTest::newRow("a second saved line of the portion is voided") << true << true;
        QTest::newRow("a second unsaved line of the portion goes") << true << false;
    }
    void removeFreeOnACheckInTable()
    {
        QFETCH(bool, secondOfPortion);
        QFETCH(bool, saved);
        s.c->table = tableNamed(QStringLiteral("VIP 1"));
        QVERIFY(s.c->getIsCheckInTable());
        // The charged line of the day portion is what decides the outcome: with it on the bill,
        // the free line must go instead of adding a second charge for that portion.
        if (secondOfPortion)
            addLine(s.c, timeLine(kDay, kDayLineId, 90));
        // Another portion's line does not count.
        addLine(s.c, timeLine(kNight, kNightLineId, 20));
        addLine(s.c, timeLine(kDay, saved ? kFreeLineId : QString(), 30, true));
        // The free line was added last, so its index is the last one. It is selected by index
        // because other time lines may be on the bill too.
        const int freeIndex = int(linesOf(s.c).size()) - 1;
        const size_t linesBefore = linesOf(s.c).size();
        s.c->selectSaleProductAt(freeIndex);
        run(s.c->onRemoveFreePressed());
        QVERIFY(s.settle());

        const auto &lines = linesOf(s.c);
        QCOMPARE(lastHistory(s.c)->title.value_or(QString()), QStringLiteral("Remove Free Item"));
        if (!secondOfPortion) {
            QCOMPARE(lines[freeIndex].is_free, std::optional<bool>(false));
            QCOMPARE(lines[freeIndex].is_deleted, std::optional<bool>(false));
            return;
        }
        QVERIFY(!s.c->selectedSaleProduct());
        // An unsaved line is taken out of the list, so freeIndex no longer points at it and the
        // checks below must not run.
        if (!saved) {
            QCOMPARE(lines.size(), linesBefore - 1);
            return;
        }
        // A saved line stays in its place, marked deleted, with the system's own note and status
        // 4.
        const SaleProductModel &voided = lines[freeIndex];
        QCOMPARE(voided.is_deleted, std::optional<bool>(true));
        QCOMPARE(voided.deleted_note.value_or(QString()), QStringLiteral("Auto delete by System remove free"));
        QCOMPARE(voided.status_id, std::optional<int>(4));
        const auto &h = s.c->sale().get_histories();
        // Two entries are written in a fixed order, the void first and the removal of free last,
        // so the void is the one before the end.
        QCOMPARE(h[h.size() - 2].title.value_or(QString()), QStringLiteral("Void submited item"));
    }

private:
    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSaleFree)
#include "tst_sale_free.moc"

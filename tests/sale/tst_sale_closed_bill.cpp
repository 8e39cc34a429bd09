// A bill closed on screen (paid, or deleted) takes no new line on any road: the menu, the portion chooser, the code
// search, re-order, redeem and the open item. Each road refuses before its entry opens, and again when the bill closed
// while the entry was open; the cashier is told once, even with a snackbar on screen, the bill keeps the lines it had
// and nothing is posted.

#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "guarded_fixture.h"

#include <algorithm>

using namespace guarded_fixture;

namespace {

constexpr int kPlainProduct = 103; // one portion, no modifiers: a press adds it
constexpr int kPortionedProduct = 104; // two portions: a press opens the chooser
constexpr int kOpenFood = 401;

} // namespace

class TstSaleClosedBill : public QObject
{
    Q_OBJECT

    GuardedStation s;

    // The bill on screen closes as a payment or a delete leaves it; the selection stays.
    void closeBill(const QString &how)
    {
        s.c->sale.update([&how](SaleModel &b) {
            if (how == u"deleted") {
                b.is_deleted = true;
                b.status_id = 5;
            } else {
                b.is_closed = true;
                b.status_id = 4;
            }
        });
    }

    // Told in a notice, which no snackbar on screen can drop and which stays until the cashier closes it.
    int refusals() const
    {
        const QString told = translate(QStringLiteral("this_order_is_closed_takes_no_item"));
        return int(std::count_if(s.station->fakeUi().notices.cbegin(), s.station->fakeUi().notices.cend(),
            [&told](const FakeUi::Snack &shown) { return shown.message == told; }));
    }

    // The road as the cashier takes it; `closing` runs when the bill closes, before or while the entry is open.
    void takeRoad(const QString &road, bool whileOpen, const std::function<void()> &closing)
    {
        FakeUi &ui = s.ui();
        if (!whileOpen)
            closing();
        if (road == u"menu") {
            run(s.c->onMenuProductPressed(std::nullopt, product(kPlainProduct)));
        } else if (road == u"chooser") {
            run(s.c->onMenuProductPressed(std::nullopt, product(kPortionedProduct)));
            if (whileOpen) {
                QVERIFY(ui.isDialogOpen());
                closing();
                QVERIFY(!run(s.c->onModifierPortionAccepted(std::nullopt, product(kPortionedProduct), std::nullopt)));
            }
        } else if (road == u"search") {
            run(s.c->onSearchProductSubmitted(product(kPlainProduct).product_code.value_or(QString())));
        } else if (road == u"re-order") {
            select(s.c, 201);
            ui.answer(number_input_dialog::name, [&](const QVariantMap &args) {
                if (whileOpen)
                    closing();
                if (const auto done = args.value(number_input_dialog::argOnAccept).value<UiValueCallback>())
                    done(2.0);
                return QVariant(2.0);
            });
            s.c->onReOrderPressed();
            ui.clearAnswers();
        } else if (road == u"redeem") {
            run(s.c->onRedeemPressed());
            if (whileOpen) {
                const FakeUi::Opened *page = ui.lastOpened(redeem_popup_screen::route);
                QVERIFY(page);
                closing();
                SaleProductModel parked = line(204, 2, 3);
                parked.id = QStringLiteral("5c000011-0001-4000-8000-000000000011");
                parked.is_park = true;
                page->args.value(redeem_popup_screen::argOnSaleProductPressed)
                    .value<UiValueCallback>()(json::dump(parked.toJson()));
            }
        } else if (road == u"open item") {
            run(s.c->onMenuProductPressed(std::nullopt, product(kOpenFood), MyResponsiveScreen { 1300, nullptr }));
            if (whileOpen) {
                const FakeUi::Opened *entry = ui.lastOpened(sale_open_item_dialog::name);
                QVERIFY(entry);
                const QVariantMap args = entry->args;
                args.value(sale_open_item_dialog::argOnNameChanged)
                    .value<UiValueCallback>()(QVariantList { true, QStringLiteral("Corkage") });
                args.value(sale_open_item_dialog::argOnPriceChanged).value<UiValueCallback>()(QStringLiteral("7"));
                closing();
                args.value(sale_open_item_dialog::argOnAccept).value<UiCallback>()();
            }
        }
        QVERIFY(s.settle());
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(s.open()); }
    void cleanup() { s.close(); }

    void aClosedBillTakesNoNewLine_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("entry"); // what the road opens first ("" : nothing)
        QTest::addColumn<bool>("whileOpen");
        QTest::addColumn<QString>("how");
        const struct
        {
            const char *road;
            QString entry;
            bool canBeOpen;
        } roads[] = {
            { "menu", QString(), false },
            { "chooser", sale_chooser_dialog::name, true },
            { "search", QString(), false },
            { "re-order", number_input_dialog::name, true },
            { "redeem", redeem_popup_screen::route, true },
            { "open item", sale_open_item_dialog::name, true },
        };
        for (const auto &r : roads) {
            for (const char *how : { "paid", "deleted" }) {
                QTest::addRow("%s, bill %s before", r.road, how) << r.road << r.entry << false << how;
                if (r.canBeOpen)
                    QTest::addRow("%s, bill %s while its entry is open", r.road, how)
                        << r.road << r.entry << true << how;
            }
        }
    }
    void aClosedBillTakesNoNewLine()
    {
        QFETCH(QString, road);
        QFETCH(QString, entry);
        QFETCH(bool, whileOpen);
        QFETCH(QString, how);
        const std::vector<SaleProductModel> before = linesOf(s.c);
        s.station->bo->clear();
        // A snackbar on screen (the payment's success, say) does not swallow the refusal.
        s.ui().setSnackbarState(true, 0);

        takeRoad(road, whileOpen, [&] { closeBill(how); });

        // Refused and told once; the bill holds what it held.
        QCOMPARE(refusals(), 1);
        QCOMPARE(linesOf(s.c).size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(linesOf(s.c)[i].product_id, before[i].product_id);
            QCOMPARE(linesOf(s.c)[i].quantity, before[i].quantity);
        }
        // Refused before the entry opens when the bill was closed already.
        if (!whileOpen && !entry.isEmpty())
            QVERIFY(!s.ui().lastOpened(entry));
        QVERIFY(s.station->bo->requestsTo(QStringLiteral("Sale/Save")).isEmpty());
    }

    // The same roads on an open bill still add their line: the refusal is for closed bills only.
    void anOpenBillTakesTheLine()
    {
        const size_t before = linesOf(s.c).size();
        run(s.c->onMenuProductPressed(std::nullopt, product(kPlainProduct)));
        run(s.c->onSearchProductSubmitted(product(kPlainProduct).product_code.value_or(QString())));
        QVERIFY(s.settle());
        QCOMPARE(refusals(), 0);
        QVERIFY(linesOf(s.c).size() > before);
    }
};

ORLIX_REGISTER_TEST(TstSaleClosedBill)
#include "tst_sale_closed_bill.moc"

// End to end in a real X window (Xvfb, the xcb platform): every road where a confirmation, a PIN, a number pad or a
// dialog leads to a reason page, pressed through as a cashier presses, with the demo's reason settings on (and the
// reprint's reason and the expense delete's PIN besides), at the desktop's and a phone's size: the customer's delete,
// the drawer movement's delete, the expense's delete, the receipt's reprint and edit, the table plan's cancel print
// of a table with two bills, the sale screen's cancel print and the void of a line on the number pad (above 0 and at
// 0). Each time the reason page is on top with nothing over it, its reasons, Accept and Cancel take taps; leaving it
// changes nothing and leaves a screen that takes taps (the same press leads to it again); a reason and Accept make
// the change, and the back office holds it (and holds nothing new after a reason page left). In English and in Khmer.
//
// The back office (with the fixtures' open bills and two paid bills of today) and the demo station set-up are named
// by ORLIX_BACKOFFICE and ORLIX_DEMO_STATION.

#include "walk_sale.h"

#include "reference_settings.h"

#include "backoffice/fixture_ids.h"
#include "core/controllers/customer_controller/customer_routes.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "ui/screens/note_screens/note_screen.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/text_input/number_input_modal_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QAction>
#include <QJsonArray>
#include <QToolButton>

class TstE2eReasons : public SaleWalk
{
    Q_OBJECT

    // How many requests the back office served whose line holds this text.
    int served(const QString &text) const
    {
        int n = 0;
        for (const QString &line : backOffice.served)
            n += line.contains(text, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }

    // The records of a collection the back office holds live (not deleted).
    int liveIn(const QString &entity) { return backOffice.count(entity, QStringLiteral("is_deleted eq false")); }

    // Whether the back office holds the bill printed.
    bool storedPrinted(const char *id)
    {
        const QJsonObject bill = backOffice.bill(QLatin1String(id));
        return bill.value(QStringLiteral("is_print_invoice")).toBool()
            && bill.value(QStringLiteral("status_id")).toInt() == 3;
    }

    // The bill's lines the back office holds live.
    int storedDishes(const char *id)
    {
        int n = 0;
        for (const QJsonValue &l : backOffice.bill(QLatin1String(id)).value(QStringLiteral("sale_products")).toArray())
            n += l.toObject().value(QStringLiteral("is_deleted")).toBool() ? 0 : 1;
        return n;
    }

    // A bill of the fixtures printed again (as another station would print it), so that each round finds it so.
    void printBill(const char *id)
    {
        QJsonObject bill
            = backOffice.read(QStringLiteral("Sale(") + QLatin1String(id) + QStringLiteral(")?$expand=sale_products"));
        QVERIFY(!bill.isEmpty());
        bill.insert(QStringLiteral("is_print_invoice"), true);
        bill.insert(QStringLiteral("status_id"), 3);
        QVERIFY(backOffice.post(QStringLiteral("Sale/Save"), bill));
    }

    // An expense paid in cash out of the drawer of the open shift, saved as another station would.
    void addExpense(int n)
    {
        QJsonObject e;
        e.insert(
            QStringLiteral("id"), QStringLiteral("ee%1-0000-4000-8000-000000000000").arg(n, 6, 10, QLatin1Char('0')));
        e.insert(QStringLiteral("business_branch_id"), QLatin1String(backoffice::kBusinessBranchId));
        e.insert(QStringLiteral("working_day_id"), QLatin1String(backoffice::kWorkingDayId));
        e.insert(QStringLiteral("cashier_shift_id"), QLatin1String(backoffice::kCashierShiftId));
        e.insert(QStringLiteral("cash_drawer_id"), QLatin1String(backoffice::kCashDrawerId));
        e.insert(QStringLiteral("expense_date"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
        e.insert(QStringLiteral("expense_by"), QStringLiteral("sokha"));
        e.insert(QStringLiteral("expense_category_name"), QStringLiteral("Kitchen Supplies"));
        e.insert(QStringLiteral("expense_item_name"), QStringLiteral("Ice"));
        e.insert(QStringLiteral("paymen_type_id"), 1);
        e.insert(QStringLiteral("paymen_type"), QStringLiteral("Cash USD"));
        e.insert(QStringLiteral("currency_id"), 1);
        e.insert(QStringLiteral("currency_name"), QStringLiteral("US Dollar"));
        e.insert(QStringLiteral("currency_format"), QStringLiteral("#,##0.00"));
        e.insert(QStringLiteral("currency_symbol"), QStringLiteral("$"));
        e.insert(QStringLiteral("amount"), 12.5);
        e.insert(QStringLiteral("exchange_rate"), 1.0);
        e.insert(QStringLiteral("base_currency_amount"), 12.5);
        e.insert(QStringLiteral("note"), QString());
        e.insert(QStringLiteral("created_by"), QStringLiteral("sokha"));
        e.insert(QStringLiteral("created_date"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
        e.insert(QStringLiteral("is_deleted"), false);
        e.insert(QStringLiteral("status"), true);
        QVERIFY(backOffice.post(QStringLiteral("Expense/save"), e));
    }

    // --- the reason page

    // The reason page is on top with nothing over it, and its reasons, Accept and Cancel take taps.
    void expectReasonPage(const QString &name)
    {
        QVERIFY2(waitUntil([&] { return ui()->currentRoute() == note_screen::route; }, 10000),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": no reason page: ") + state()));
        QVERIFY2(!ui()->topLayer(),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": over the reason page lies ")
                + namesIn(ui()->topLayer()) + QStringLiteral(" / ") + textsIn(ui()->topLayer())));
        expectPage(name + QStringLiteral(": reason"), QString());
        QVERIFY2(waitUntil([&] { return isReachable(visible(QStringLiteral("noteCard"))); }, 10000),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": its reasons take no tap")));
        for (const QString &part : { QStringLiteral("footerAccept"), QStringLiteral("footerCancel") })
            QVERIFY2(isReachable(visible(part)),
                qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": ") + part
                    + QStringLiteral(" takes no tap")));
    }

    // Leaves the reason page with its Cancel: the screen it was opened from shows again, nothing over it.
    void leaveReason(const QString &name, QWidget *screen)
    {
        tap(QStringLiteral("footerCancel"));
        QVERIFY2(waitUntil([&] { return ui()->topScreen() == screen; }, 10000),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": left onto ") + state()));
        QVERIFY2(!ui()->topLayer(),
            qPrintable(
                round + QStringLiteral(": ") + name + QStringLiteral(": left under ") + namesIn(ui()->topLayer())));
        pages << name + QStringLiteral(": reason left");
    }

    // Picks the first reason and accepts it; the reason page goes.
    void giveReason(const QString &name)
    {
        tap(QStringLiteral("noteCard"));
        QVERIFY2(waitUntil(
                     [&] {
                         auto *page = qobject_cast<NoteScreen *>(ui()->topScreen());
                         return page && page->controller() && !page->controller()->getSelectedNote().isEmpty();
                     },
                     5000),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": the reason tapped is not chosen")));
        tap(QStringLiteral("footerAccept"));
        QVERIFY2(waitUntil([&] { return ui()->currentRoute() != note_screen::route; }, 15000),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": the reason page stays: ") + state()));
        pages << name + QStringLiteral(": reason given");
    }

    // The button with this text on the question on top.
    void answer(const QString &label)
    {
        QAbstractButton *button = nullptr;
        const bool found = waitUntil(
            [&] {
                if (!ui()->currentDialog())
                    return false;
                for (QAbstractButton *b : ui()->currentDialog()->findChildren<QAbstractButton *>()) {
                    if (b->isVisible() && b->text() == label)
                        button = b;
                }
                return button != nullptr;
            },
            10000);
        QVERIFY2(
            found, qPrintable(round + QStringLiteral(": no \"") + label + QStringLiteral("\" on ") + textsIn(top())));
        click(button);
    }

    // The PIN dialog answered with the administrator's PIN.
    void typePin(const QString &name)
    {
        QVERIFY2(waitUntil([&] { return ui()->currentDialog() && visible(QStringLiteral("key_1")); }, 10000),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": no PIN dialog: ") + state()));
        expectPage(name + QStringLiteral(": PIN"), t("enter_pin_code"));
        for (const QChar key : QStringLiteral("11234"))
            tap(QStringLiteral("key_") + key);
        tap(QStringLiteral("loginKey"));
    }

    // --- the roads

    void customerDelete()
    {
        tapTile(QStringLiteral("customer"));
        expectPage(QStringLiteral("customers"), t("customer"));
        tap(QStringLiteral("customerRow"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == customer_routes::customerDetail; }, 10000));
        expectPage(QStringLiteral("customer detail"), t("customer"));
        QWidget *detail = ui()->topScreen();
        const int deletes = served(QStringLiteral("customer/delete/"));
        const int customers = liveIn(QStringLiteral("Customer"));
        QVERIFY(customers > 0);
        // No: nothing deleted, the page stays.
        tap(QStringLiteral("deleteButton"));
        expectPage(QStringLiteral("customer delete: the question"), t("delete_customer"));
        WALK(answer(t("no")));
        QVERIFY(waitUntil([&] { return !ui()->topLayer(); }, 5000));
        QCOMPARE(ui()->topScreen(), detail);
        // Yes, then the reason page left: nothing deleted, the page takes taps.
        tap(QStringLiteral("deleteButton"));
        WALK(answer(t("yes")));
        WALK(expectReasonPage(QStringLiteral("customer delete")));
        WALK(leaveReason(QStringLiteral("customer delete"), detail));
        QCOMPARE(liveIn(QStringLiteral("Customer")), customers);
        // Yes and a reason: deleted once, and the list read again.
        tap(QStringLiteral("deleteButton"));
        WALK(answer(t("yes")));
        WALK(expectReasonPage(QStringLiteral("customer delete")));
        WALK(giveReason(QStringLiteral("customer delete")));
        QVERIFY2(waitUntil([&] { return ui()->currentRoute() == customer_routes::customerScreen; }, 15000),
            qPrintable(state()));
        QVERIFY(waitNetworkIdle());
        QCOMPARE(served(QStringLiteral("customer/delete/")) - deletes, 1);
        QCOMPARE(liveIn(QStringLiteral("Customer")), customers - 1);
        awaitSnackbar();
        WALK(back());
    }

    void drawerDelete()
    {
        tapTile(QStringLiteral("cash_drawer"));
        expectPage(QStringLiteral("cash drawer"), t("cash_drawer"));
        QWidget *drawer = ui()->topScreen();
        const int movements = liveIn(QStringLiteral("CashDrawerAmount"));
        const auto askDelete = [&] {
            tap(QStringLiteral("movementMenu"));
            WALK(choose(t("delete")));
            WALK(answer(t("yes")));
        };
        WALK(askDelete());
        WALK(expectReasonPage(QStringLiteral("drawer delete")));
        WALK(leaveReason(QStringLiteral("drawer delete"), drawer));
        QCOMPARE(liveIn(QStringLiteral("CashDrawerAmount")), movements);
        WALK(askDelete());
        WALK(expectReasonPage(QStringLiteral("drawer delete")));
        WALK(giveReason(QStringLiteral("drawer delete")));
        const QString said = awaitSnackbar();
        QVERIFY2(said.contains(t("delete_success")), qPrintable(round + QStringLiteral(": drawer delete: ") + said));
        QCOMPARE(ui()->topScreen(), drawer);
        QCOMPARE(liveIn(QStringLiteral("CashDrawerAmount")), movements - 1);
        WALK(back());
    }

    void expenseDelete()
    {
        tapTile(QStringLiteral("expense"));
        expectPage(QStringLiteral("expenses"), t("expense"));
        QWidget *list = ui()->topScreen();
        const int expenses = liveIn(QStringLiteral("Expense"));
        const auto askDelete = [&] {
            tap(QStringLiteral("rowMenu"));
            WALK(choose(t("delete")));
            WALK(typePin(QStringLiteral("expense delete")));
        };
        WALK(askDelete());
        WALK(expectReasonPage(QStringLiteral("expense delete")));
        WALK(leaveReason(QStringLiteral("expense delete"), list));
        QCOMPARE(liveIn(QStringLiteral("Expense")), expenses);
        WALK(askDelete());
        WALK(expectReasonPage(QStringLiteral("expense delete")));
        WALK(giveReason(QStringLiteral("expense delete")));
        QVERIFY(waitUntil([&] { return ui()->topScreen() == list && !ui()->topLayer(); }, 10000));
        awaitSnackbar();
        QVERIFY(waitNetworkIdle());
        QCOMPARE(liveIn(QStringLiteral("Expense")), expenses - 1);
        WALK(back());
    }

    void receiptRoads()
    {
        tapTile(QStringLiteral("receipt"));
        expectPage(QStringLiteral("receipts"), t("receipt"));
        QWidget *list = ui()->topScreen();
        tap(QStringLiteral("saleReceiptReportCard"));
        QVERIFY(waitUntil([&] { return ui()->topScreen() != list; }, 10000));
        expectPage(QStringLiteral("receipt detail"), t("sale_receipt_detail"));
        QWidget *detail = ui()->topScreen();
        const auto shownId = [] {
            auto *shown = Registry::instance().find<SaleReceiptDetailController>();
            return shown ? shown->sale().id.value_or(QString()) : QString();
        };
        QVERIFY(waitUntil([&] { return !shownId().isEmpty(); }, 10000));
        const QString receiptId = shownId();
        const QJsonObject stored = backOffice.bill(receiptId);
        QVERIFY(stored.value(QStringLiteral("is_closed")).toBool());
        // The page's menu entry (its button opens the menu in a loop of its own, which a tap here would wait in).
        const auto fromMenu = [&](const char *key) {
            auto *button = visible<QToolButton>(QStringLiteral("windowMenuButton"));
            QVERIFY2(button && button->menu(), qPrintable(state()));
            QAction *entry = nullptr;
            for (QAction *a : button->menu()->actions()) {
                if (a->text() == t(key) && a->isEnabled())
                    entry = a;
            }
            QVERIFY2(entry, qPrintable(round + QStringLiteral(": no ") + t(key) + QStringLiteral(" in the menu")));
            entry->trigger();
        };
        // Reprint: the reason, then the choice of receipt when the station has several.
        WALK(fromMenu("print"));
        WALK(expectReasonPage(QStringLiteral("reprint")));
        WALK(leaveReason(QStringLiteral("reprint"), detail));
        WALK(fromMenu("print"));
        WALK(expectReasonPage(QStringLiteral("reprint")));
        WALK(giveReason(QStringLiteral("reprint")));
        // What follows the reason: the choice of the parked items' slip or the receipt, of one receipt among several;
        // each left with its cancel.
        for (int i = 0; i < 2 && waitUntil([&] { return ui()->topLayer() != nullptr; }, 2000); ++i) {
            expectPage(QStringLiteral("reprint: what to print"), QString());
            WALK(answer(t("cancel")));
            QVERIFY(waitUntil([&] { return !ui()->topLayer(); }, 5000));
        }
        QVERIFY(waitUntil([&] { return ui()->topScreen() == detail && !ui()->topLayer(); }, 10000));
        awaitSnackbar();
        // Edit: the reason, then the receipt's bill on the sale screen.
        WALK(fromMenu("edit"));
        WALK(expectReasonPage(QStringLiteral("receipt edit")));
        WALK(leaveReason(QStringLiteral("receipt edit"), detail));
        WALK(fromMenu("edit"));
        WALK(expectReasonPage(QStringLiteral("receipt edit")));
        WALK(giveReason(QStringLiteral("receipt edit")));
        QVERIFY2(waitUntil(
                     [&] {
                         const QString route = ui()->currentRoute();
                         return (route == sale_routes::saleScreen || route == sale_routes::saleOrderItemScreen)
                             && sale() && !sale()->isLoading();
                     },
                     15000),
            qPrintable(state()));
        expectPage(QStringLiteral("receipt edit: the bill"), QString());
        // Out again without changing the bill, by the routes themselves.
        while (!ui()->currentRoute().isEmpty())
            ui()->back();
        QVERIFY(waitUntil([&] { return !Registry::instance().isRegistered<SaleController>(); }, 10000));
        // Nothing of the receipt changed.
        QVERIFY(waitNetworkIdle());
        const QJsonObject after = backOffice.bill(receiptId);
        for (const char *field : { "is_closed", "last_modified_date", "total_amount" })
            QCOMPARE(after.value(QLatin1String(field)), stored.value(QLatin1String(field)));
    }

    // The bill of the table's choice on top (the dialog on the desktop, the page on a phone).
    void expectBillChoice(const QString &name)
    {
        QVERIFY2(waitUntil(
                     [&] {
                         return phone ? ui()->currentRoute() == table_plan_routes::chooseBill
                                      : ui()->currentDialog() && visible(QStringLiteral("cancel_print_bill"));
                     },
                     15000),
            qPrintable(state()));
        expectPage(name, QString());
    }

    // A saved bill of the table on its screen (the sale screen, or the phone's bill page).
    void expectSavedBill(const QString &name)
    {
        QVERIFY2(waitUntil(
                     [&] {
                         return ui()->currentRoute()
                             == (phone ? sale_routes::saleOrderItemScreen : sale_routes::saleScreen)
                             && sale() && !sale()->isLoading() && !uuid::isEmpty(sale()->sale().id.value_or(QString()));
                     },
                     15000),
            qPrintable(state()));
        expectPage(name, QString());
    }

    // The sale's cancel print, from the bill bar (desktop) or the bill page's bar (phone).
    void pressCancelPrint()
    {
        if (phone)
            tap(QStringLiteral("cancel_print_bill"));
        else
            click(saleScreen()->largeScreen()->billButton(QStringLiteral("cancel_print_bill")));
    }

    // The first line's void, a number on the pad and its accept.
    void voidFirstLine(const QString &number)
    {
        if (phone) {
            tap(QStringLiteral("lineOptions"));
            QVERIFY(waitUntil([&] { return visible<SaleOrderItemOptionWidget>(); }, 5000));
            click(visible<SaleOrderItemOptionWidget>()->button(QStringLiteral("void")));
        } else {
            tap(QStringLiteral("saleOrderItem"));
            QVERIFY(waitUntil([&] { return sale()->selectedSaleProductIndex() >= 0; }, 5000));
            click(saleScreen()->largeScreen()->itemButton(QStringLiteral("void")));
        }
        QVERIFY2(waitUntil([&] { return visible<NumberInputModalWidget>(); }, 10000), qPrintable(state()));
        expectPage(QStringLiteral("void: the pad"), t("enter_delete_quantity"));
        auto *pad = visible<NumberInputModalWidget>();
        click(pad->display()->iconButton()); // the entry emptied
        for (const QChar key : number)
            click(pad->key(key));
        click(pad->acceptButton());
    }

    void saleRoads()
    {
        WALK(enterTablePlan());
        QWidget *plan = ui()->topScreen();
        // The plan's choice of T1's two bills (one printed): cancel print.
        WALK(tapTable(1));
        WALK(expectBillChoice(QStringLiteral("table plan: T1's bills")));
        QWidget *choice = ui()->topScreen();
        tap(QStringLiteral("cancel_print_bill"));
        WALK(expectReasonPage(QStringLiteral("table plan: cancel print")));
        WALK(leaveReason(QStringLiteral("table plan: cancel print"), phone ? choice : plan));
        QVERIFY(storedPrinted(backoffice::kHeldBillId));
        if (!phone) {
            WALK(tapTable(1));
            WALK(expectBillChoice(QStringLiteral("table plan: T1's bills")));
        }
        tap(QStringLiteral("cancel_print_bill"));
        WALK(expectReasonPage(QStringLiteral("table plan: cancel print")));
        WALK(giveReason(QStringLiteral("table plan: cancel print")));
        const QString cancelled = awaitSnackbar();
        QVERIFY2(cancelled.contains(t("cancel_print_bill")), qPrintable(round + QStringLiteral(": ") + cancelled));
        // The back office holds T1's printed bill no longer printed.
        QVERIFY2(waitUntil([&] { return !storedPrinted(backoffice::kHeldBillId); }, 10000),
            qPrintable(round + QStringLiteral(": T1's bill is still printed on the back office")));
        QVERIFY2(waitUntil([&] { return ui()->topScreen() == plan && !ui()->topLayer(); }, 10000), qPrintable(state()));

        // T2's printed bill: cancel print from the sale screen.
        WALK(tapTable(2));
        WALK(expectSavedBill(QStringLiteral("sale: T2's printed bill")));
        QWidget *bill = ui()->topScreen();
        WALK(pressCancelPrint());
        WALK(expectReasonPage(QStringLiteral("sale: cancel print")));
        WALK(leaveReason(QStringLiteral("sale: cancel print"), bill));
        QVERIFY(storedPrinted(backoffice::kPrintedBillId));
        WALK(pressCancelPrint());
        WALK(expectReasonPage(QStringLiteral("sale: cancel print")));
        WALK(giveReason(QStringLiteral("sale: cancel print")));
        QVERIFY2(
            waitUntil([&] { return sale() && sale()->sale().is_print_invoice != true && !sale()->isLoading(); }, 15000),
            qPrintable(state()));
        awaitSnackbar();
        QVERIFY2(waitUntil([&] { return !storedPrinted(backoffice::kPrintedBillId); }, 10000),
            qPrintable(round + QStringLiteral(": T2's bill is still printed on the back office")));
        if (ui()->topScreen() != bill) {
            // Back on the plan: the bill opened again.
            QVERIFY(waitUntil([&] { return ui()->topScreen() == plan; }, 10000));
            WALK(tapTable(2));
            WALK(expectSavedBill(QStringLiteral("sale: T2's bill")));
            bill = ui()->topScreen();
        }

        // Its line voided on the pad: 1 (the pad closes itself), the reason page left; then 0 (the whole line).
        const int dishes = storedDishes(backoffice::kPrintedBillId);
        WALK(voidFirstLine(QStringLiteral("1")));
        WALK(expectReasonPage(QStringLiteral("sale: void 1")));
        WALK(leaveReason(QStringLiteral("sale: void 1"), bill));
        QVERIFY(sale()->sale().get_sale_products().front().is_deleted != true);
        WALK(voidFirstLine(QStringLiteral("0")));
        WALK(expectReasonPage(QStringLiteral("sale: void 0")));
        WALK(giveReason(QStringLiteral("sale: void 0")));
        QVERIFY2(
            waitUntil([&] { return sale() && sale()->sale().get_sale_products().front().is_deleted == true; }, 10000),
            qPrintable(state()));
        QVERIFY(!ui()->topLayer());

        // Out without saving the void, by the routes themselves, and the plan left.
        while (ui()->currentRoute() != sale_routes::tablePlanScreen && !ui()->currentRoute().isEmpty())
            ui()->back();
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 10000));
        QVERIFY(waitNetworkIdle());
        QCOMPARE(storedDishes(backoffice::kPrintedBillId), dishes);
        tap(QStringLiteral("tablePlanBack"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute().isEmpty(); }, 15000));
    }

private Q_SLOTS:
    // With the fixtures' open bills on their tables and two paid bills of today.
    void initTestCase() { startTerminal({ QStringLiteral("--bills"), QStringLiteral("2") }); }
    void cleanupTestCase() { stopTerminal(); }

    void roads_data() { roundsData(); }
    void roads()
    {
        QFETCH(QSize, size);
        QElapsedTimer took;
        took.start();
        WALK(beginRound(size));
        WALK(printBill(backoffice::kHeldBillId));
        WALK(printBill(backoffice::kPrintedBillId));
        static int rounds = 0;
        WALK(addExpense(++rounds));
        WALK(signIn());
        // The demo asks a reason for each of these; the reprint's reason and the expense delete's PIN besides.
        for (int id : { 14, 21, 23, 24, 39, 72, 79, 81 })
            reference_settings::set(id, QStringLiteral("1"));
        for (int id : { 17, 20, 22, 38, 71 })
            reference_settings::set(id, QStringLiteral("0"));
        qInfo().noquote() << round << "customer delete";
        WALK(customerDelete());
        qInfo().noquote() << round << "drawer delete";
        WALK(drawerDelete());
        qInfo().noquote() << round << "expense delete";
        WALK(expenseDelete());
        qInfo().noquote() << round << "receipt reprint and edit";
        WALK(receiptRoads());
        qInfo().noquote() << round << "sale";
        WALK(saleRoads());
        tapTile(QStringLiteral("logout"));
        QVERIFY(waitUntil([this] { return startup->root()->currentTop() == MainApp::Top::Login; }, 15000));
        qInfo().noquote() << round << "took" << took.elapsed() << "ms";
    }
};

QTEST_MAIN(TstE2eReasons)
#include "tst_e2e_reasons.moc"

// The sale part of the end-to-end walk: the floor plan, a table opened, the sale screen with its menu, and
// each of its dialogs at the desktop and phone sizes; the refused save and the payment.

#pragma once

#include "walk_driver.h"

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/models/uuid.h"
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"
#include "ui/screens/payment_screens/sale_payment_screen.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"
#include "ui/screens/table_plan_screens/table_plan_small_screen.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"

class SaleWalk : public WalkDriver
{
protected:
    static SaleController *sale() { return Registry::instance().find<SaleController>(); }
    SaleScreen *saleScreen() const { return qobject_cast<SaleScreen *>(ui()->topScreen()); }
    bool saleReady() const
    {
        return saleScreen() && sale() && !sale()->isLoading() && !ui()->topLayer()
            && (phone ? saleScreen()->smallScreen() && saleScreen()->smallScreen()->menuList()
                      : saleScreen()->largeScreen() && saleScreen()->largeScreen()->menuList());
    }
    SaleMenuListWidget *menuGrid() const
    {
        if (!saleScreen())
            return nullptr;
        return phone ? (saleScreen()->smallScreen() ? saleScreen()->smallScreen()->menuList() : nullptr)
                     : (saleScreen()->largeScreen() ? saleScreen()->largeScreen()->menuList() : nullptr);
    }
    template <class B> static B *named(const QList<B *> &all, const QString &name)
    {
        for (B *b : all) {
            if (b->name() == name && b->isVisible())
                return b;
        }
        return nullptr;
    }

    // From home onto the floor plan, past the question about a working day run over its time.
    void enterTablePlan()
    {
        tapTile(QStringLiteral("pos"));
        QVERIFY(waitUntil(
            [this] {
                return ui()->currentRoute() == sale_routes::tablePlanScreen
                    || (ui()->currentDialog() && ui()->currentDialog()->findChild<QWidget *>("confirmYes"));
            },
            15000));
        if (ui()->currentRoute() != sale_routes::tablePlanScreen) {
            expectPage(QStringLiteral("working day over its time"), QString());
            tap(QStringLiteral("confirmYes"));
        }
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        auto *plan = Registry::instance().find<TablePlanController>();
        QVERIFY(plan);
        const QString title = translate(plan->getCurrentDiningOption());
        expectPage(QStringLiteral("table plan"), title);
        // Each table group, then the first again.
        QList<TableGroupButtonWidget *> groups;
        if (auto *large = visibleIn<TablePlanLargeScreen>(ui()->topScreen()))
            groups = large->groupButtons();
        else if (auto *small = visibleIn<TablePlanSmallScreen>(ui()->topScreen()))
            groups = small->groupButtons();
        QStringList names;
        for (TableGroupButtonWidget *g : groups)
            names << g->text();
        if (!names.isEmpty())
            names << names.first();
        for (const QString &group : names) {
            TableGroupButtonWidget *button = nullptr;
            for (TableGroupButtonWidget *g : visibleIn<TablePlanLargeScreen>(ui()->topScreen())
                    ? visibleIn<TablePlanLargeScreen>(ui()->topScreen())->groupButtons()
                    : visibleIn<TablePlanSmallScreen>(ui()->topScreen())->groupButtons()) {
                if (g->text() == group)
                    button = g;
            }
            click(button);
            QVERIFY(waitNetworkIdle());
            expectPage(QStringLiteral("table plan: ") + group, title);
        }
    }

    // A tap on a table of the floor plan, once it shows.
    void tapTable(int id)
    {
        QWidget *box = nullptr;
        QVERIFY(waitUntil(
            [&] {
                if (auto *large = visibleIn<TablePlanLargeScreen>(ui()->topScreen()))
                    box = large->table(id) ? large->table(id)->box() : nullptr;
                else if (auto *small = visibleIn<TablePlanSmallScreen>(ui()->topScreen()))
                    box = small->tile(id);
                return box && box->isVisible();
            },
            15000));
        click(box);
    }

    // A tap on a table without bills, two guests on the keypad, and the sale screen with its menu.
    void openTable(int id, const QString &tableName)
    {
        WALK(tapTable(id));
        QVERIFY(waitUntil([&] { return ui()->currentDialog() && visible(QStringLiteral("guestCoverAccept")); }, 10000));
        expectPage(QStringLiteral("guest cover"), t("guest_cover"));
        tap(QStringLiteral("guestCoverKey_2"));
        tap(QStringLiteral("guestCoverAccept"));
        QVERIFY(waitUntil([&] { return saleReady(); }, 15000));
        expectPage(QStringLiteral("sale"), tableName);
    }

    // A group of the menu (Food unless named), then a product of it; back to the root of the menu.
    void addProduct(const QString &product, const QString &group = QStringLiteral("Food"))
    {
        QVERIFY(waitUntil([&] { return menuGrid() && named(menuGrid()->categoryButtons(), group); }, 10000));
        click(named(menuGrid()->categoryButtons(), group));
        QVERIFY(waitUntil([&] { return menuGrid() && named(menuGrid()->productButtons(), product); }, 10000));
        const int lines = int(sale()->sale().get_sale_products().size());
        click(named(menuGrid()->productButtons(), product));
        QVERIFY(waitUntil([&] { return int(sale()->sale().get_sale_products().size()) > lines; }, 10000));
        // The chips above the grid are the root's shortcut menus, whatever group is open: Drinks while in Food;
        // a tap on it opens Drinks.
        SaleMenuShortcurtWidget *bar
            = phone ? saleScreen()->smallScreen()->shortcuts() : saleScreen()->largeScreen()->shortcuts();
        QVERIFY(bar);
        QCOMPARE(bar->chipTexts().join(u'|').simplified(), QStringLiteral("Drinks"));
        click(bar->chips().first());
        QVERIFY(waitUntil([&] { return sale()->currentMenuId == 3; }, 5000));
        // Back along the way in, to the root.
        for (int i = 0; i < 3 && menuGrid() && menuGrid()->backButton(); ++i) {
            click(menuGrid()->backButton());
            QTest::qWait(50);
        }
        QVERIFY(waitUntil([&] { return menuGrid() && !menuGrid()->backButton(); }, 5000));
    }

    // The desktop sale: the search, a line, then every bill, line and information action and every entry of
    // the more-options menu, each looked at and closed.
    void walkLargeSale()
    {
        SaleLargeScreen *view = saleScreen()->largeScreen();
        WALK(typeIntoSearch(QStringLiteral("sale"), QStringLiteral("Amok")));
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->productButtons(), QStringLiteral("F03 - Fish Amok")); },
            5000));
        view->searchField()->lineEdit()->clear();
        sale()->searchKeyword = QString();
        QVERIFY(waitUntil([&] { return menuGrid() && !menuGrid()->categoryButtons().isEmpty(); }, 5000));
        WALK(addProduct(QStringLiteral("F03 - Fish Amok")));
        // The bill's own dialogs (printing, holding and checking out leave the bill).
        for (const QString &key : { QStringLiteral("discount_on_bill"), QStringLiteral("payment") }) {
            if (saleScreen()->largeScreen()->billButton(key)
                && saleScreen()->largeScreen()->billButton(key)->isTapEnabled())
                WALK(probe(QStringLiteral("sale: ") + translate(key),
                    [&] { click(saleScreen()->largeScreen()->billButton(key)); }));
        }
        QStringList items;
        for (SaleItemOperationButtonWidget *b : saleScreen()->largeScreen()->itemButtons()) {
            if (b->isTapEnabled())
                items << b->property("labelKey").toString();
        }
        for (const QString &key : items) {
            WALK(probe(QStringLiteral("sale: ") + translate(key), [&] {
                SaleItemOperationButtonWidget *b = saleScreen()->largeScreen()->itemButton(key);
                QVERIFY2(b, qPrintable(key));
                click(b);
            }));
        }
        for (const QString &link : { QStringLiteral("guestCoverLink"), QStringLiteral("orderSummaryLink"),
                 QStringLiteral("customerCard"), QStringLiteral("couponPill") }) {
            if (visibleIn(ui()->topScreen(), link))
                WALK(probe(QStringLiteral("sale: ") + link, [&] { click(visibleIn(ui()->topScreen(), link)); }));
        }
        WALK(probeMoreOptions(QStringLiteral("sale"), sale()->moreOptions()));
        WALK(newNoteTakesTheTyping(QStringLiteral("sale"), sale()->moreOptions()));
    }

    // Probes each entry of the more-options menu of the page on top, but those that only switch the grid's
    // language or columns (they would stay switched for the rounds that follow).
    void probeMoreOptions(const QString &page, const std::vector<SaleMoreOptionModel> &options)
    {
        QStringList entries;
        for (const SaleMoreOptionModel &o : options) {
            if (o.isVisibled == true && o.key != QStringLiteral("changeMenuLanguage")
                && o.key != QStringLiteral("changeMenuGrid"))
                entries << o.title;
        }
        for (const QString &entry : entries) {
            WALK(probe(page + QStringLiteral(" more options: ") + entry, [&] {
                tap(QStringLiteral("more_options"));
                choose(entry);
            }));
        }
    }

    // Sale note from the more options, then "+" while the page's search field holds the focus: the dialog that
    // opens takes what is typed next, and the search behind it stays empty.
    void newNoteTakesTheTyping(const QString &page, const std::vector<SaleMoreOptionModel> &options)
    {
        QString entry;
        for (const SaleMoreOptionModel &o : options) {
            if (o.key == QStringLiteral("saleNote") && o.isVisibled == true)
                entry = o.title;
        }
        QVERIFY2(!entry.isEmpty(), qPrintable(round + QStringLiteral(": ") + page + QStringLiteral(": no sale note")));
        tap(QStringLiteral("more_options"));
        WALK(choose(entry));
        QVERIFY(waitUntil([&] { return visible(QStringLiteral("noteAdd")) != nullptr; }, 10000));
        expectPage(page + QStringLiteral(": ") + entry, QString());
        auto *search = visible<QLineEdit>();
        QVERIFY(search);
        click(search);
        QVERIFY(waitUntil([&] { return QApplication::focusWidget() == search; }, 5000));
        tap(QStringLiteral("noteAdd"));
        QVERIFY(waitUntil([&] { return ui()->currentDialog() && visible(QStringLiteral("newNoteField")); }, 5000));
        expectPage(page + QStringLiteral(": ") + t("create_new_note"), t("create_new_note"));
        auto *field = visible(QStringLiteral("newNoteField"))->findChild<QLineEdit *>();
        QVERIFY(field);
        QWidget *focus = nullptr;
        QVERIFY2(waitUntil([&] { return (focus = QApplication::focusWidget()) == field; }, 5000),
            qPrintable(round + QStringLiteral(": the new note's field has not the focus: ")
                + (focus ? focus->objectName() + QStringLiteral(" ")
                            + QString::fromLatin1(focus->metaObject()->className())
                         : QStringLiteral("nothing"))));
        // Keys at a person's pace, where the window sends them.
        for (const char key : QByteArrayLiteral("Cake")) {
            QTest::keyClick(startup->root()->windowHandle(), key);
            QTest::qWait(60);
        }
        QVERIFY2(waitUntil([&] { return field->text() == QStringLiteral("Cake"); }, 5000), qPrintable(field->text()));
        QCOMPARE(search->text(), QString());
        WALK(closeLayer());
        QVERIFY(waitUntil([&] { return QApplication::focusWidget() == search; }, 5000));
        WALK(back());
    }

    // The phone sale: the menu page with its search, a line and its more options; the bill page with the bill
    // discount, the line's sheet and each of its operations, its more options and the payment page.
    void walkPhoneSale()
    {
        WALK(typeIntoSearch(QStringLiteral("sale"), QStringLiteral("Amok")));
        WALK(addProduct(QStringLiteral("F03 - Fish Amok")));
        WALK(probeMoreOptions(QStringLiteral("sale menu page"), sale()->getMenuOptionSaleSmallScreen()));

        tap(QStringLiteral("saleSmallBillBar"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::saleOrderItemScreen; }, 10000));
        expectPage(QStringLiteral("sale bill page"), QStringLiteral("T5"));
        WALK(probe(
            QStringLiteral("sale bill page: ") + t("discount_on_bill"), [&] { tap(QStringLiteral("billDiscount")); }));
        WALK(probe(QStringLiteral("sale bill page: line options"), [&] { tap(QStringLiteral("lineOptions")); }));
        tap(QStringLiteral("lineOptions"));
        QVERIFY(waitUntil([&] { return visible<SaleOrderItemOptionWidget>(); }, 5000));
        QStringList keys;
        for (SaleItemOperationButtonWidget *b : visible<SaleOrderItemOptionWidget>()->buttons()) {
            if (b->isTapEnabled())
                keys << b->property("labelKey").toString();
        }
        WALK(closeLayer());
        for (const QString &key : keys) {
            WALK(probe(QStringLiteral("sale bill page, line: ") + translate(key), [&] {
                tap(QStringLiteral("lineOptions"));
                QVERIFY(waitUntil([&] { return visible<SaleOrderItemOptionWidget>(); }, 5000));
                click(visible<SaleOrderItemOptionWidget>()->button(key));
            }));
            // An operation that changes the line only closes the sheet.
            if (ui()->currentSheet())
                WALK(closeLayer());
        }
        WALK(probeMoreOptions(QStringLiteral("sale bill page"), sale()->getMenuOptionSaleOrderItemSmallScreen()));
        WALK(probe(QStringLiteral("sale bill page: ") + t("payment"), [&] { tap(QStringLiteral("payment")); }));
        WALK(remainingSheetClosesBesideIt());
        tap(QStringLiteral("saleOrderItemClose"));
        QVERIFY(waitUntil([&] { return saleReady(); }, 10000));
    }

    // The phone payment page with part of the bill paid: its remaining row opens the remaining in every currency in a
    // sheet, which a tap beside it closes, leaving the page as it was; the payment is taken off and the page closed.
    void remainingSheetClosesBesideIt()
    {
        tap(QStringLiteral("payment"));
        QVERIFY(waitUntil([&] { return qobject_cast<SalePaymentScreen *>(ui()->topScreen()); }, 10000));
        auto *page = qobject_cast<SalePaymentScreen *>(ui()->topScreen());
        QLineEdit *amount = page->amountField()->lineEdit();
        click(amount);
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("1"));
        QVERIFY(waitUntil([&] { return page->controller()->inputAmount() == QStringLiteral("1"); }, 5000));
        QVERIFY(!page->typeButtons().isEmpty());
        click(page->typeButtons().first());
        QVERIFY(waitUntil([&] { return page->summary() && page->summary()->remainingRow(); }, 10000));
        const QStringList rows = page->summary()->rows();
        click(page->summary()->remainingRow());
        QVERIFY(waitUntil([&] { return ui()->currentSheet() != nullptr; }, 5000));
        expectPage(QStringLiteral("sale payment page: remaining"), t("remaining_amount"));
        QVERIFY(tapBesideThroughWindow(ui()->currentSheet()));
        QVERIFY2(waitUntil([&] { return !ui()->isBottomSheetOpen(); }, 5000), "a tap beside the sheet left it open");
        QCOMPARE(ui()->topScreen(), page);
        QCOMPARE(page->summary()->rows(), rows);
        QCOMPARE(page->paymentCards().size(), 1);
        click(page->paymentCards().first()->removeButton());
        QVERIFY(waitUntil([&] { return page->paymentCards().isEmpty(); }, 5000));
        click(page->closeButton());
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::saleOrderItemScreen; }, 10000));
    }

    // The bill is sent, opened again and a line added inside Food; another station saves the bill meanwhile, so
    // the save is refused and the bill read again with the line carried onto it: the grid shows the root of the
    // menu again, with no Back tile and every column; then the bill is paid in cash, without a receipt.
    void refuseThenPay()
    {
        click(saleScreen()->largeScreen()->submitButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        TableViewWidget *table = nullptr;
        QVERIFY(waitUntil(
            [&] {
                auto *plan = visibleIn<TablePlanLargeScreen>(ui()->topScreen());
                table = plan ? plan->table(5) : nullptr;
                return table && table->summary().billCount == 1;
            },
            15000));
        click(table->box());
        QVERIFY(waitUntil([&] { return saleReady() && !uuid::isEmpty(sale()->sale().id.value_or(QString())); }, 15000));
        expectPage(QStringLiteral("sale: a bill sent"), QStringLiteral("T5"));
        click(named(menuGrid()->categoryButtons(), QStringLiteral("Food")));
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->productButtons(), QStringLiteral("F03 - Fish Amok")); },
            10000));
        click(named(menuGrid()->productButtons(), QStringLiteral("F03 - Fish Amok")));
        QVERIFY(waitUntil([] { return sale()->isExistItemPendingSubmit(); }, 10000));

        QJsonObject theirs
            = backOffice.read(QStringLiteral("Sale(") + *sale()->sale().id + QStringLiteral(")?$expand=sale_products"));
        QVERIFY(!theirs.isEmpty());
        theirs.insert(QStringLiteral("sale_note"), QStringLiteral("window seat"));
        QVERIFY(backOffice.post(QStringLiteral("Sale/Save"), theirs));
        QVERIFY(waitUntil([&] { return saleScreen()->largeScreen()->submitButton()->isTapEnabled(); }, 10000));
        click(saleScreen()->largeScreen()->submitButton());
        // Told in a notice, which stays until it is closed: the changes to saved items must be made again.
        const QString refused = t("this_order_was_modified_new_lines_kept");
        QVERIFY2(waitUntil([&] { return ui()->currentNotice() && showsText(ui()->currentNotice(), refused); }, 15000),
            qPrintable(textsIn(top())));
        tap(QStringLiteral("noticeClose"));
        QVERIFY(waitUntil([&] { return !ui()->isNoticeOpen(); }, 5000));
        QVERIFY(waitUntil([&] { return saleReady() && sale()->isExistItemPendingSubmit(); }, 15000));
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->categoryButtons(), QStringLiteral("Food")); }, 10000));
        QTest::qWait(50);
        QVERIFY2(!menuGrid()->backButton(), "the grid shows the root behind a Back tile");
        const QList<SaleMenuCategoryButtonWidget *> root = menuGrid()->categoryButtons();
        QVERIFY(root.size() >= 3);
        QCOMPARE(root[2]->y(), root[0]->y());
        pages << QStringLiteral("sale: save refused, bill read again");

        click(saleScreen()->largeScreen()->billButton(QStringLiteral("payment")));
        QVERIFY(waitUntil([this] { return qobject_cast<SalePaymentModalWidget *>(ui()->currentDialog()); }, 10000));
        auto *dialog = qobject_cast<SalePaymentModalWidget *>(ui()->currentDialog());
        expectPage(QStringLiteral("sale: payment"), t("payment"));
        click(dialog->typeButton(QStringLiteral("Cash USD")));
        QVERIFY(waitUntil([this] { return sale()->paymentBalance() == 0.0; }, 10000));
        QVERIFY(waitUntil(
            [&] { return dialog->paymentCards().size() == 1 && dialog->paymentCards()[0]->isVisible(); }, 10000));
        click(dialog->actions()->withoutPrintButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        tap(QStringLiteral("tablePlanBack"));
        QVERIFY(waitUntil([this] { return ui()->currentRoute().isEmpty(); }, 15000));
    }

    // From a saved bill's page, "Order new item" puts the menu page over it; the dishes ordered there are on the bill
    // page the bill bar shows again (which Qt shows and lays out at once, its list redrawn while it lay beneath and
    // scrolled to the last dish).
    void orderFromSavedBillPage()
    {
        QPointer<SaleOrderItemScreen> page = qobject_cast<SaleOrderItemScreen *>(ui()->topScreen());
        QVERIFY(page && page->lines());
        const qsizetype drawn = page->lines()->lineButtons().size();
        const size_t lines = sale()->sale().get_sale_products().size();
        tap(QStringLiteral("orderNewItem"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::saleScreen && saleReady(); }, 10000));
        const QStringList dishes { QStringLiteral("F03 - Fish Amok"), QStringLiteral("D02 - Fresh Coconut"),
            QStringLiteral("D03 - Soft Drink"), QStringLiteral("D04 - Angkor Beer") };
        for (const QString &dish : dishes)
            WALK(addProduct(dish, dish.startsWith(u'F') ? QStringLiteral("Food") : QStringLiteral("Drinks")));
        QCOMPARE(sale()->sale().get_sale_products().size(), lines + size_t(dishes.size()));
        tap(QStringLiteral("saleSmallBillBar"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::saleOrderItemScreen; }, 10000));
        QVERIFY(page && ui()->topScreen() == page);
        QVERIFY(waitUntil(
            [&] { return page->lines() && page->lines()->lineButtons().size() == drawn + dishes.size(); }, 10000));
        QVERIFY(sale()->isExistItemPendingSubmit());
        expectPage(QStringLiteral("sale bill page: dishes ordered from it"), QStringLiteral("T5"));
    }

    // Leaving with lines not sent asks first: the exit leaves without sending them.
    void leaveWithoutSending(const QString &name)
    {
        if (!waitUntil([&] { return ui()->currentDialog() && visible(QStringLiteral("confirmAction")); }, 3000))
            return;
        expectPage(name, t("there_are_some_item_not_yet_submit_order"));
        QAbstractButton *leave = nullptr;
        for (QAbstractButton *b : top()->findChildren<QAbstractButton *>(QStringLiteral("confirmAction"))) {
            if (b->text() == t("exit"))
                leave = b;
        }
        click(leave);
    }

    // On a phone the bill is sent and opened again from the floor plan on its bill page, whose more options now
    // offer what a saved bill has (the split page, the merges, the change of table); each is looked at, and dishes
    // are ordered from it. Then another station deletes the bill, so that the table is free for the next round and
    // the day can close; the page is left without sending the dishes.
    void walkPhoneSentBill()
    {
        tap(QStringLiteral("saleSmallBillBar"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::saleOrderItemScreen; }, 10000));
        tap(QStringLiteral("saleSubmit"));
        QVERIFY2(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000),
            qPrintable(state()));
        SaleTableBoxWidget *tile = nullptr;
        QVERIFY(waitUntil(
            [&] {
                auto *plan = visibleIn<TablePlanSmallScreen>(ui()->topScreen());
                tile = plan ? plan->tile(5) : nullptr;
                return tile && tile->summary().billCount == 1;
            },
            15000));
        click(tile);
        QVERIFY(waitUntil(
            [&] {
                return ui()->currentRoute() == sale_routes::saleOrderItemScreen && sale() && !sale()->isLoading()
                    && !uuid::isEmpty(sale()->sale().id.value_or(QString()));
            },
            15000));
        expectPage(QStringLiteral("sale bill page: a bill sent"), QStringLiteral("T5"));
        WALK(probeMoreOptions(
            QStringLiteral("sale bill page, a bill sent"), sale()->getMenuOptionSaleOrderItemSmallScreen()));
        WALK(newNoteTakesTheTyping(
            QStringLiteral("sale bill page, a bill sent"), sale()->getMenuOptionSaleOrderItemSmallScreen()));
        WALK(orderFromSavedBillPage());

        QJsonObject theirs
            = backOffice.read(QStringLiteral("Sale(") + *sale()->sale().id + QStringLiteral(")?$expand=sale_products"));
        QVERIFY(!theirs.isEmpty());
        theirs.insert(QStringLiteral("is_deleted"), true);
        theirs.insert(QStringLiteral("status_id"), 5);
        QVERIFY(backOffice.post(QStringLiteral("Sale/Save"), theirs));
        tap(QStringLiteral("saleOrderItemClose"));
        WALK(leaveWithoutSending(QStringLiteral("sale bill page: leave with dishes not sent")));
        QVERIFY2(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000),
            qPrintable(state()));
        awaitSnackbar();
        tap(QStringLiteral("tablePlanBack"));
        QVERIFY(waitUntil([this] { return ui()->currentRoute().isEmpty(); }, 15000));
    }

    // Leaves the sale without sending it (the question about lines not sent answered yes), and the floor plan.
    void leaveSale()
    {
        QWidget *arrow
            = visibleIn(ui()->topScreen(), phone ? QStringLiteral("saleSmallBack") : QStringLiteral("saleBack"));
        QVERIFY(arrow);
        click(arrow);
        // Lines not sent yet: the question offers to send them or to leave.
        WALK(leaveWithoutSending(QStringLiteral("sale: leave with lines not sent")));
        QVERIFY2(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(": ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));
        tap(QStringLiteral("tablePlanBack"));
        QVERIFY(waitUntil([this] { return ui()->currentRoute().isEmpty(); }, 15000));
    }

    void walkSale()
    {
        WALK(enterTablePlan());
        WALK(openTable(5, QStringLiteral("T5")));
        if (phone)
            WALK(walkPhoneSale());
        else
            WALK(walkLargeSale());
        // The first round sends its bill, meets a refusal and pays; the later rounds find it among the receipts.
        if (round == QStringLiteral("large, English"))
            WALK(refuseThenPay());
        else if (phone)
            WALK(walkPhoneSentBill());
        else
            WALK(leaveSale());
    }
};

// The views of a table's bills (the bill dialog with its tiles and action row, the phone page) and the
// table editors, built offscreen over the widget Ui. Screenshots in English and Khmer: the dialog and
// the editors at 1280 x 800, the page at 400 x 800.

#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/table_plan_controllers/table_modify_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "routed_window.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/note_screens/note_screen.h"
#include "ui/screens/table_plan_screens/choose_sale_modal_widget.h"
#include "ui/screens/table_plan_screens/sale_delievery_item_card_widget.h"
#include "ui/screens/table_plan_screens/table_modify_list_widget.h"
#include "ui/screens/table_plan_screens/table_modify_single_widget.h"
#include "ui/screens/table_plan_screens/table_plan_choose_bill_screen.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/footer_sale_summary_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/note_box_item_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_form_field_widget.h"

#include <QComboBox>
#include <QLineEdit>

using namespace sale_fixture;

namespace {

// Takes the row out of the store as the back office holds it and drops "sale_products" before
// parsing, so the bill comes without its lines. The result is a copy: a test may change it without
// touching the store.
SaleModel stored(BackOffice &bo, const QString &id)
{
    Json row = bo.store().findById(QStringLiteral("Sale"), id).value();
    row.erase("sale_products");
    return SaleModel::fromJson(row);
}

// Asks the row for each key in a fixed order, so the result can be compared as a list whatever the
// layout. A button with a key outside this list would go unnoticed here.
QStringList shownKeys(ChooseSaleModalActionWidget *row)
{
    QStringList out;
    for (const QString &k : QStringList { "cancel", "payment_all", "print_bill", "cancel_print_bill", "new_bill" }) {
        if (row->button(k))
            out.append(k);
    }
    return out;
}

} // namespace

// Each test runs against its own station: init starts a sale on it, openUi puts a real widget
// window and the plan's controller over it, and cleanup takes these down again. The views are
// driven through their own tap methods or through taps on the window. Results are read from the
// widgets, the shared plan controller and the requests the back office recorded.
class TstTablePlanBillViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;
    // Filled in by openRoutedWindow and deleted in cleanup. widgetUi is not deleted by itself
    // there, only set to null once the host is gone.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
    // The controller is put into the registry and removed from it in cleanup. A QPointer turns
    // null when its object is destroyed, so it does not dangle between two tests.
    QPointer<TablePlanController> plan;

    // Opens the window first, then registers the plan's controller and lets it load for up to ten
    // seconds. The tests look up tables and rooms right afterwards, so they must check the result:
    // false means that the window did not open or the loading did not end in time.
    bool openUi(const QString &language, QSize size = QSize(1280, 800))
    {
        if (!openRoutedWindow(host, widgetUi, language, size))
            return false;
        plan = Registry::instance().put<TablePlanController>();
        return QTest::qWaitFor([this] { return !plan->isLoading(); }, 10000);
    }
    // The bill dialog of a table, as the plan opens it.
    ChooseSaleModalWidget *openDialog(const QString &tableName, std::vector<SaleModel> sales)
    {
        // The arguments below carry only a title and a callback, so the table and its bills have
        // to be in the plan before the dialog is built.
        plan->selectedTable = tableNamed(tableName);
        plan->tableSaleList = std::move(sales);
        QVariantMap args;
        args.insert(choose_sale_dialog::argTitle,
            QString(translate(QStringLiteral("bill_list")) + QStringLiteral(" - ") + translate(QStringLiteral("table"))
                + QStringLiteral(" #") + tableName));
        // The callback appends instead of overwriting, so a test that compares the whole list also
        // notices a tile that reports its bill twice.
        args.insert(choose_sale_dialog::argOnSalePressed,
            QVariant::fromValue(UiValueCallback([this](const QVariant &id) { chosen.append(id.toString()); })));
        widgetUi->showDialog(choose_sale_dialog::name, args);
        // Without an open dialog the result is null, as it is when the dialog holds no such
        // widget. The tests check it before they go on.
        QWidget *d = widgetUi->currentDialog();
        return d ? d->findChild<ChooseSaleModalWidget *>() : nullptr;
    }
    // Searches the current dialog again at each call instead of keeping a pointer, since the row
    // goes away with its dialog. It is null when no dialog is open.
    ChooseSaleModalActionWidget *actionRow() const
    {
        QWidget *d = widgetUi->currentDialog();
        return d ? d->findChild<ChooseSaleModalActionWidget *>() : nullptr;
    }
    // Ids of the tapped bills in the order of the taps, emptied before each test.
    QStringList chosen;

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init()
    {
        // Qt Test calls init before each data row too, so a row starts with a station and a sale
        // of its own, and bills changed by one row are not seen by the next.
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale(QStringLiteral("admin")));
        chosen.clear();
    }
    void cleanup()
    {
        // The order matters from here on. The fake Ui becomes the installed port while the window
        // still stands, so nothing that runs during or after its deletion reaches a Ui that is
        // gone.
        if (station)
            ui_port::install(&station->fakeUi());
        // The widgets go before the controllers they show, and the controllers before the station
        // whose back office they talk to.
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        Registry::instance().remove<TablePlanChooseBillController>();
        Registry::instance().remove<TableModifyController>();
        Registry::instance().remove<TablePlanController>();
        station.reset();
    }

    // --- the bill dialog

    void theBillDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theBillDialog()
    {
        QFETCH(QString, language);
        QVERIFY(openUi(language));
        BackOffice &bo = *station->bo;
        SaleModel withCustomer = stored(bo, kHeldBill);
        // The customer and the seat are set on the copy only. Both names are filled in because the
        // tile is expected to show the Khmer one with the English one in brackets.
        withCustomer.customer_id = QStringLiteral("c0000001-0000-4000-8000-000000000001");
        CustomerModel guest;
        guest.customer_name_en = QStringLiteral("Dara Chan");
        guest.customer_name_kh = QStringLiteral("ដារ៉ា ចាន់");
        withCustomer.customer = guest;
        withCustomer.sale_seat = QStringLiteral("A2");
        ChooseSaleModalWidget *body
            = openDialog(QStringLiteral("T1"), { stored(bo, kOpenBill), withCustomer, stored(bo, kPrintedBill) });
        QVERIFY(body);
        QCOMPARE(body->size(), QSize(920, 500));
        QCOMPARE(body->tiles().size(), 3);
        ChooseSaleModalActionWidget *row = actionRow();
        QVERIFY(row);
        // The tiles and the action row are separate widgets over one controller. That is why a
        // flag set through the body further down also switches off the buttons of the row.
        QCOMPARE(row->controller(), body->controller());
        // Polled, because the row may show its final buttons only after the event loop has run.
        // The three bills include a printed and an open one, so all five keys are expected.
        QTRY_COMPARE(
            shownKeys(row), QStringList({ "cancel", "payment_all", "print_bill", "cancel_print_bill", "new_bill" }));
        // The wording is compared in English only. The Khmer run checks the structure and the
        // behaviour, and saves its own screenshot.
        if (language == QStringLiteral("en")) {
            QCOMPARE(row->countText(), QStringLiteral("Total Bill : 3"));
            QCOMPARE(body->tiles()[0]->lines(), QStringList({ "#S-000001", "Amount:   $ 15.53" }));
            // The customer adds a line: the first tile, without one, has two lines, and this one
            // has three with the customer in the middle.
            QCOMPARE(body->tiles()[1]->lines().size(), 3);
            QCOMPARE(body->tiles()[1]->lines()[1], QStringLiteral("Customer :  ដារ៉ា ចាន់ (Dara Chan)"));
        }
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_bills_dialog_") + language + "_large", QSize(1280, 800)));

        // A tile hands its bill to the plan's callback.
        body->tiles()[1]->tap();
        QCOMPARE(chosen, QStringList { kHeldBill });

        // While a run is in progress every button is inert and the tiles are covered.
        body->controller()->isProcessing = true;
        // The button is looked up again at each poll and tested for null first, as the row may be
        // rebuilt when the flag changes. Once this one is inert, the others are checked without a
        // further wait.
        QTRY_VERIFY(
            row->button(QStringLiteral("new_bill")) && !row->button(QStringLiteral("new_bill"))->isTapEnabled());
        for (const QString &k : shownKeys(row))
            QVERIFY(!row->button(k)->isTapEnabled());
        QVERIFY(body->overlay()->isBusy());
        body->controller()->isProcessing = false;
        QTRY_VERIFY(row->button(QStringLiteral("cancel"))->isTapEnabled());

        // "cancel" closes the dialog and takes the controller with it.
        row->button(QStringLiteral("cancel"))->tap();
        // The closing and the removal of the controller are polled one after the other, since
        // neither has to be finished when tap returns.
        QTRY_VERIFY(!widgetUi->isDialogOpen());
        QTRY_VERIFY(!Registry::instance().isRegistered<TablePlanChooseBillController>());
    }

    void theButtonsFollowTheTable_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<bool>("orderStation");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("open and printed")
            << "T1" << false << QStringList { "cancel", "payment_all", "print_bill", "cancel_print_bill", "new_bill" };
        // The same table and bills as in the row above, so the missing "payment_all" can only come
        // from the station's flag.
        QTest::newRow("order station") << "T1" << true
                                       << QStringList { "cancel", "print_bill", "cancel_print_bill", "new_bill" };
        // The bills are again an open and a printed one, yet paying and printing are not offered:
        // here the table decides, not the state of its bills.
        QTest::newRow("check-in table") << "VIP 1" << false << QStringList { "cancel", "new_bill" };
    }
    void theButtonsFollowTheTable()
    {
        QFETCH(QString, tableName);
        QFETCH(bool, orderStation);
        QFETCH(QStringList, keys);
        QVERIFY(openUi(QStringLiteral("en")));
        // Switched on for all three rows, T1 included, so the feature alone does not take the
        // buttons away. It is set before the dialog is built.
        setFeature(QStringLiteral("CHIO"), true);
        App::currentStation.is_order_station = orderStation;
        QVERIFY(openDialog(tableName, { stored(*station->bo, kOpenBill), stored(*station->bo, kPrintedBill) }));
        QTRY_COMPARE(shownKeys(actionRow()), keys);
        // The station's flag is application-wide state and is put back for whatever runs next.
        App::currentStation.is_order_station = false;
    }

    void theBillTile()
    {
        QVERIFY(openUi(QStringLiteral("en")));
        SaleModel plain;
        plain.id = kOpenBill;
        plain.sale_number = QStringLiteral("S-7");
        plain.sale_seat = QString();
        plain.status_id = 99; // a status without colours
        // Shared by three of the tiles below. Only the first one is meant to raise it, so the
        // count is still 1 at the end.
        int taps = 0;
        ChooseSaleModalBoxWidget tile(plain, [&](const std::optional<SaleModel> &) { ++taps; });
        QCOMPARE(tile.lines(), QStringList({ "#S-7", "Amount:   $ 0.00" }));
        // A status without colours falls back to a plain red border.
        QCOMPARE(tile.borderColor(), QColor(0xFF, 0, 0));
        // An empty seat builds no seat line at all, rather than an empty one.
        QVERIFY(!tile.findChild<QWidget *>(QStringLiteral("seatLine")));
        tile.tap();
        QCOMPARE(taps, 1);

        // The first flag is the one that the last tile passes as false to hide itself. With both
        // flags true and a table name, the tile shows the table as its second line and carries a
        // sale type label.
        ChooseSaleModalBoxWidget withTable(
            plain, [&](const std::optional<SaleModel> &) { ++taps; }, true, true, QStringLiteral("T9"));
        QCOMPARE(withTable.lines()[1], QStringLiteral("Table #T9"));
        QVERIFY(withTable.findChild<LabelSaleTypeWidget *>());

        // Starts out holding a bill, so that an empty value after the tap proves the callback ran
        // and was given no bill. Had it started empty, a callback that was not called would look
        // the same.
        std::optional<SaleModel> tapped = plain;
        ChooseSaleModalBoxWidget newBill(std::nullopt, [&](const std::optional<SaleModel> &s) { tapped = s; });
        QCOMPARE(newBill.lines(), QStringList { "New Bill" });
        newBill.tap();
        QVERIFY(!tapped);

        // A hidden tile is squeezed to a maximum size of 0 x 0 and also swallows a direct tap, so
        // the count stays where the first tile left it.
        ChooseSaleModalBoxWidget hidden(
            plain, [&](const std::optional<SaleModel> &) { ++taps; }, false);
        QCOMPARE(hidden.maximumSize(), QSize(0, 0));
        hidden.tap();
        QCOMPARE(taps, 1);
    }

    // --- the phone page

    void thePhonePage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void thePhonePage()
    {
        QFETCH(QString, language);
        QVERIFY(openUi(language, QSize(400, 800)));
        BackOffice &bo = *station->bo;
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        plan->selectedTable = t1;
        // The held bill is second on purpose: the test later taps the card at index 1 and expects
        // this bill's id.
        plan->tableSaleList = { stored(bo, kOpenBill), stored(bo, kHeldBill), stored(bo, kPrintedBill) };
        QVariantMap args;
        // The page gets its table as JSON text in the route arguments, while the bills come from
        // the plan, which therefore has to be filled before the page is opened.
        args.insert(QStringLiteral("table"), json::dump(t1.toJson()));
        widgetUi->navigate(table_plan_routes::chooseBill, args);
        auto *page = qobject_cast<TablePlanChooseBillScreen *>(widgetUi->topScreen());
        QVERIFY(page);
        QTRY_COMPARE(page->cards().size(), 3);
        QVERIFY(!page->overlay()->isBusy());
        // The failure message names the key, as the loop would otherwise not tell which action is
        // missing or inert.
        for (const QString &k : QStringList { "payment_all", "print_bill", "cancel_print_bill", "new_bill" })
            QVERIFY2(page->action(k) && page->action(k)->isTapEnabled(), qPrintable(k));
        QCOMPARE(page->footer()->countText(), App::numberFormat(3));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_bills_page_") + language + "_phone", QSize(400, 800)));

        // No second run beside a first: the actions take no tap while one is in progress.
        page->controller()->isProcessing = true;
        QTRY_VERIFY(
            page->action(QStringLiteral("print_bill")) && !page->action(QStringLiteral("print_bill"))->isTapEnabled());
        QVERIFY(page->overlay()->isBusy());
        page->controller()->isProcessing = false;
        QTRY_VERIFY(
            page->action(QStringLiteral("print_bill")) && page->action(QStringLiteral("print_bill"))->isTapEnabled());

        // A card opens its bill in place of the page.
        page->cards()[1]->tap();
        QTRY_COMPARE(widgetUi->currentRoute(), table_plan_routes::saleOrderItem);
        QCOMPARE(widgetUi->currentArguments().value(QStringLiteral("saleId")).toString(), kHeldBill);
        widgetUi->back();
        // One step back leads to the empty route. Had the bill been stacked on the page instead of
        // replacing it, the page's route would show here.
        QCOMPARE(widgetUi->currentRoute(), QString());
    }

    // Cancel print of a table with two bills, its reason asked, on the window with its layers: the bill dialog
    // closes before the reason page opens (the phone's bill page stays under it), so the page is on top with nothing
    // over it; leaving it cancels nothing and leaves a screen that takes taps; a reason and Accept cancel the print
    // once.
    void theCancelPrintAsksItsReasonOnAPageOnTop_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("reason");
        QTest::newRow("dialog, a reason given") << QSize(1280, 800) << true;
        QTest::newRow("dialog, the reason page left") << QSize(1280, 800) << false;
        QTest::newRow("phone page, a reason given") << QSize(400, 800) << true;
        QTest::newRow("phone page, the reason page left") << QSize(400, 800) << false;
    }
    void theCancelPrintAsksItsReasonOnAPageOnTop()
    {
        QFETCH(QSize, size);
        QFETCH(bool, reason);
        // The width chooses the view: 400 gives the page and 1280 the dialog.
        const bool phone = size.width() < 800;
        QVERIFY(openUi(QStringLiteral("en"), size));
        setSetting(20, QStringLiteral("0"));
        // With setting 21 at "1" the press opens the reason page before anything is cancelled.
        setSetting(21, QStringLiteral("1"));
        BackOffice &bo = *station->bo;
        // The cancel of the whole table would get an answer too, so it is the request counts below
        // that show whether the bill was cancelled by its id.
        bo.setProcedure(QStringLiteral("sp_cancel_print_bill_by_table"), Json::array());
        // The printed bill comes first, because the checks below read its state at index 0 of the
        // plan's list. The list is kept for opening the dialog a second time.
        const std::vector<SaleModel> bills { stored(bo, kPrintedBill), stored(bo, kHeldBill) };
        // Once the view has read its bills (its buttons take no tap before).
        const auto pressCancelPrint = [&] {
            // Found again at each poll, since the view may still be changing. Without a page or a
            // dialog it stays null and the poll goes on.
            TapSurface *button = nullptr;
            if (phone) {
                auto *page = qobject_cast<TablePlanChooseBillScreen *>(widgetUi->topScreen());
                button = page ? page->action(QStringLiteral("cancel_print_bill")) : nullptr;
            } else if (actionRow()) {
                button = actionRow()->button(QStringLiteral("cancel_print_bill"));
            }
            // The order of the conditions matters: a null or inert button ends the expression
            // before the tap. qWaitFor repeats the function until it returns true, so the polling
            // stops at the first tap that got through and the button is not pressed twice.
            return button && button->isTapEnabled() && tapThroughWindow(button);
        };
        if (phone) {
            plan->selectedTable = tableNamed(QStringLiteral("T2"));
            plan->tableSaleList = bills;
            QVariantMap args;
            args.insert(QStringLiteral("table"), json::dump(tableNamed(QStringLiteral("T2")).toJson()));
            widgetUi->navigate(table_plan_routes::chooseBill, args);
            auto *page = qobject_cast<TablePlanChooseBillScreen *>(widgetUi->topScreen());
            QVERIFY(page);
            QTRY_COMPARE(page->cards().size(), 2);
        } else {
            QVERIFY(openDialog(QStringLiteral("T2"), bills));
            QTRY_VERIFY(actionRow()->button(QStringLiteral("cancel_print_bill")));
        }
        // Remembered before the press, to check where leaving the reason page leads: back to the
        // bill page on the phone, and to the plan's own route for the dialog.
        const QString under = widgetUi->currentRoute();
        QVERIFY(QTest::qWaitFor(pressCancelPrint, 5000));

        QTRY_COMPARE(widgetUi->currentRoute(), note_screen::route);
        QVERIFY(!widgetUi->topLayer());
        auto *picker = qobject_cast<NoteScreen *>(widgetUi->topScreen());
        // The notes may arrive after the page has opened, so the poll first waits for the view,
        // then for a card, and only then asks whether that card can be reached by a tap.
        QTRY_VERIFY(picker->view() && !picker->view()->cards().isEmpty() && isReachable(picker->view()->cards()[0]));
        QVERIFY(isReachable(picker->view()->acceptButton()));
        QVERIFY(isReachable(picker->view()->cancelButton()));
        if (!reason) {
            QVERIFY(tapThroughWindow(picker->view()->cancelButton()));
            QTRY_COMPARE(widgetUi->currentRoute(), under);
            QVERIFY(!widgetUi->topLayer());
            // That no request is sent cannot be polled for, so a late one gets a moment to arrive
            // before the log is read.
            QTest::qWait(100);
            QVERIFY(bo.requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).isEmpty());
            // The flag is optional. Comparing it with true also fails when it is missing, which a
            // plain test for "not false" would let through.
            QVERIFY(plan->tableSaleList()[0].is_print_invoice == true);
            // What is left takes taps: the phone's page asks the reason again; the plan opens the dialog again.
            if (phone) {
                QVERIFY(QTest::qWaitFor(pressCancelPrint, 5000));
                QTRY_COMPARE(widgetUi->currentRoute(), note_screen::route);
            } else {
                QVERIFY(openDialog(QStringLiteral("T2"), bills));
                QVERIFY(QTest::qWaitFor(pressCancelPrint, 5000));
                QTRY_COMPARE(widgetUi->currentRoute(), note_screen::route);
                QVERIFY(!widgetUi->topLayer());
            }
            return;
        }
        QVERIFY(tapThroughWindow(picker->view()->cards()[0]));
        // Accept is tapped only after the controller holds the note, so the tap cannot come before
        // the choice.
        QTRY_VERIFY(!picker->controller()->getSelectedNote().isEmpty());
        QVERIFY(tapThroughWindow(picker->view()->acceptButton()));
        // The shown printed bill is cancelled by its id, once.
        QTRY_COMPARE(bo.requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).size(), 1);
        QTRY_VERIFY(plan->tableSaleList()[0].is_print_invoice == false);
        // On the phone this also shows that the bill page has closed after the cancel, whereas
        // leaving the reason page without a reason returns to it.
        QTRY_COMPARE(widgetUi->currentRoute(), QString());
        QVERIFY(!widgetUi->topLayer());
        // Gives a second cancel time to show up. The poll above ends as soon as the first one is
        // counted.
        QTest::qWait(100);
        QCOMPARE(bo.requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).size(), 1);
    }

    // --- the table editors

    void theTableListEditor_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theTableListEditor()
    {
        QFETCH(QString, language);
        QVERIFY(openUi(language));
        std::optional<QString> saved;
        QVariantMap args;
        args.insert(table_modify_dialog::argTitle, translate(QStringLiteral("table_modify")));
        // The rooms travel as JSON text in both directions, so the editor works on a copy and the
        // plan's rooms stay as they were until the saved text is read.
        args.insert(table_modify_dialog::argTableGroups, json::listToText(plan->tableGroups()));
        args.insert(table_modify_dialog::argOnSaved,
            QVariant::fromValue(UiValueCallback([&](const QVariant &v) { saved = v.toString(); })));
        widgetUi->showDialog(table_modify_dialog::listName, args);
        auto *editor = widgetUi->currentDialog()->findChild<TableModifyListWidget *>();
        QVERIFY(editor);
        int tables = 0;
        for (const TableGroupModel &g : plan->tableGroups())
            tables += int(g.tables.size());
        QTRY_COMPARE(editor->rows().size(), tables);
        // One button more than there are rooms: the first stands for all tables and is selected at
        // the start.
        QCOMPARE(editor->groupButtons().size(), int(plan->tableGroups().size()) + 1);
        QVERIFY(editor->groupButtons()[0]->isSelected());
        QCOMPARE(editor->applyAllWidth()->text(), QStringLiteral("60"));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_modify_list_") + language + "_large", QSize(1280, 800)));

        // A room, a width typed into its first row, then apply.
        editor->groupButtons()[1]->tap();
        // Because of that first button, the button at index 1 belongs to the plan's room at index
        // 0.
        QTRY_COMPARE(editor->rows().size(), int(plan->tableGroups()[0].tables.size()));
        const QString first = editor->rows()[0]->name();
        // The digit is typed without clearing the field first. The check at the end therefore asks
        // only that the width has changed, not for a certain number.
        QTest::keyClicks(editor->rows()[0]->widthField()->lineEdit(), QStringLiteral("5"));
        auto *actions = widgetUi->currentDialog()->findChild<TableModifyListModelActionWidget *>();
        actions->button(QStringLiteral("apply"))->tap();
        // Checked without waiting: apply calls the callback and closes the dialog before tap
        // returns.
        QVERIFY(saved);
        QVERIFY(!widgetUi->isDialogOpen());
        const auto groups = json::listFromText<TableGroupModel>(*saved);
        QCOMPARE(groups.size(), plan->tableGroups().size());
        // The edited table is looked up by its name, since the rows of the editor need not stand
        // in the order of the room's list. tableNamed gives the table with the width it had
        // before.
        for (const TableModel &t : groups[0].tables) {
            if (t.table_name == first)
                QVERIFY(t.width.value_or(0) != tableNamed(first).width.value_or(0));
        }
    }

    void theSingleTableEditor_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theSingleTableEditor()
    {
        QFETCH(QString, language);
        QVERIFY(openUi(language));
        TableModel t2 = tableNamed(QStringLiteral("T2"));
        // Known sizes on a copy of the table, so the fields and the confirmed result can be
        // compared with exact numbers.
        t2.width = 90;
        t2.height = 70;
        std::optional<TableModel> confirmed;
        QVariantMap args;
        args.insert(
            table_modify_dialog::argTitle, QString(translate(QStringLiteral("table_modify")) + QStringLiteral(" #T2")));
        args.insert(table_modify_dialog::argTable, json::dump(t2.toJson()));
        args.insert(table_modify_dialog::argOnSaved, QVariant::fromValue(UiValueCallback([&](const QVariant &v) {
            confirmed = TableModel::fromJson(json::parse(v.toString()));
        })));
        widgetUi->showDialog(table_modify_dialog::singleName, args);
        auto *editor = widgetUi->currentDialog()->findChild<TableModifySingleWidget *>();
        QVERIFY(editor);
        QCOMPARE(editor->nameField()->text(), QStringLiteral("T2"));
        QCOMPARE(editor->widthField()->text(), QStringLiteral("90"));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_modify_single_") + language + "_large", QSize(1280, 800)));

        QLineEdit *width = editor->widthField()->lineEdit();
        // Selecting the text first makes "25" replace the 90 instead of being added to it.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("25"));
        editor->shapeField()->comboBox()->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. It is emitted by hand so that a listener on that signal hears of the new
        // shape.
        editor->shapeField()->comboBox()->activated(1);
        editor->confirmButton()->tap();
        QVERIFY(confirmed);
        // The 25 typed is too small and comes back as 60, while the 70 of the height, which was
        // not touched, passes unchanged.
        QCOMPARE(confirmed->width.value_or(0), 60.0);
        QCOMPARE(confirmed->height.value_or(0), 70.0);
        QCOMPARE(confirmed->shape.value_or(QString()), QStringLiteral("Circle"));
        QCOMPARE(confirmed->position_x_percent, t2.position_x_percent);
    }
};

// The .moc file has to be included after the class, because a class with Q_OBJECT is declared in
// this source file rather than in a header.
ORLIX_REGISTER_GUI_TEST(TstTablePlanBillViews)
#include "tst_table_plan_bill_views.moc"

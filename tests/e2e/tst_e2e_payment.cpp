// End to end in a real X window (run under Xvfb with the xcb platform): the terminal starts as main starts it,
// against the demo back office running as its own process on 127.0.0.1, and walks the road of an order with
// clicks on the real widgets: sign in with a PIN, open a table on the floor plan, add a product, submit (the back
// office keeps the bill but its answer comes too late: the terminal checks and goes on, with the bill made once),
// open the bill again, pay it (the demo station prints into its prints folder: the payment ends in its success),
// find the bill closed in the back office, and find it counted on the receipts page.
//
// The back office and the demo station set-up are named by ORLIX_BACKOFFICE and ORLIX_DEMO_STATION.

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "screenshot.h"
#include "ui/app/app_startup.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/text_widget.h"
#include "wait_until.h"

#include "demo_back_office.h"
#include <QDir>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

void click(QWidget *w)
{
    QVERIFY(w);
    // A widget just put into a shown layout is shown on the next turn of the event loop.
    QVERIFY(QTest::qWaitFor([w] { return w->isVisible(); }, 5000));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class TstE2ePayment : public QObject
{
    Q_OBJECT

    DemoBackOffice backOffice;
    QTemporaryDir data;
    std::unique_ptr<AppStartup> startup;
    double paidTotal = 0; // the total of the bill the road paid

    WidgetUi *ui() const { return startup->root()->ui(); }
    template <class T> T *find(const QString &name = {}) const { return startup->root()->findChild<T *>(name); }
    // The first visible widget of this type and name anywhere in the window.
    template <class T> T *visible(const QString &name = {}) const
    {
        for (T *w : startup->root()->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    int servedCount(const QString &prefix) const
    {
        int n = 0;
        for (const QString &line : backOffice.served) {
            if (line.startsWith(prefix))
                ++n;
        }
        return n;
    }
    // What a snackbar on screen says, for a failure's message.
    QString snackbarText() const
    {
        QStringList out;
        if (QWidget *s = ui()->currentSnackbar()) {
            for (QLabel *l : s->findChildren<QLabel *>())
                out.append(l->text());
        }
        return out.join(QStringLiteral(" / "));
    }
    static SaleController *sale() { return Registry::instance().find<SaleController>(); }
    SaleLargeScreen *saleView() const
    {
        auto *screen = qobject_cast<SaleScreen *>(ui()->topScreen());
        return screen ? screen->largeScreen() : nullptr;
    }
    TableViewWidget *tableView(int id) const
    {
        if (ui()->currentRoute() != sale_routes::tablePlanScreen)
            return nullptr;
        auto *plan = visible<TablePlanLargeScreen>();
        return plan ? plan->table(id) : nullptr;
    }

    // The bill as the back office stores it, with its payments.
    QJsonObject storedBill(const QString &id)
    {
        return backOffice.read(QStringLiteral("Sale(") + id + QStringLiteral(")?$expand=sale_payments"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(data.isValid());
        // The first bill saved is kept at once, but its answer comes long after the terminal stopped waiting.
        const QString failed
            = backOffice.start({ QStringLiteral("--late-answer"), QStringLiteral("Sale/Save:8000") }, data.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(
            QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]+/api/$")).match(backOffice.api).hasMatch(),
            qPrintable(backOffice.api));

        // The customer display listens on a port of its own choosing, so that runs side by side do not clash.
        AppController::customerDisplayPort = 0;
        startup = std::make_unique<AppStartup>();
        QString error;
        QVERIFY2(startup->start({ data.path(), true }, &error), qPrintable(error));
        startup->root()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(startup->root()));
    }

    void cleanupTestCase()
    {
        startup.reset();
        Registry::instance().clear();
        // As in the running terminal, the closed controllers are deleted and their one-second polls notice
        // and end; a test that stopped here would leave them and the coroutines they run behind.
        QTest::qWait(1500);
        backOffice.stop();
    }

    void signInOpenATableOrderSubmitAndPay()
    {
        // Sign in with the PIN: the user's code, then the PIN.
        QVERIFY(waitUntil(
            [this] { return startup->root()->currentTop() == MainApp::Top::Login && visible<QWidget>("key_2"); },
            30000));
        for (int i = 0; i < 5; ++i)
            click(visible<QWidget>(QStringLiteral("key_2")));
        click(visible<QWidget>(QStringLiteral("loginKey")));
        QVERIFY(waitUntil([this] { return startup->root()->currentTop() == MainApp::Top::Home; }, 15000));

        // The sale entry: past the question about a working day run over its time, onto the floor plan.
        // The home screen shows the open working day and cashier shift once it has read them.
        QVERIFY(waitUntil(
            [] {
                HomeController *home = Registry::instance().find<HomeController>();
                return home && home->isWorkingDayOpened() && home->isCashierShiftOpened();
            },
            15000));
        enterTablePlan();
        if (QTest::currentTestFailed())
            return;

        // Table T3, two guests.
        QVERIFY(waitUntil([this] { return tableView(3) && tableView(3)->box()->isVisible(); }, 15000));
        QCOMPARE(tableView(3)->summary().billCount, 0);
        click(tableView(3)->box());
        QVERIFY(waitUntil(
            [this] { return ui()->currentDialog() && ui()->currentDialog()->findChild<QWidget *>("guestCoverAccept"); },
            10000));
        click(ui()->currentDialog()->findChild<QWidget *>(QStringLiteral("guestCoverKey_2")));
        click(ui()->currentDialog()->findChild<QWidget *>(QStringLiteral("guestCoverAccept")));

        // The sale screen: Food, then Fish Amok, then submit.
        QVERIFY(waitUntil(
            [this] { return saleView() && sale() && !sale()->isLoading() && saleView()->menuList(); }, 15000));
        QVERIFY(waitUntil([this] { return categoryButton(QStringLiteral("Food")); }, 10000));
        click(categoryButton(QStringLiteral("Food")));
        QVERIFY(waitUntil([this] { return productButton(QStringLiteral("F03 - Fish Amok")); }, 10000));
        click(productButton(QStringLiteral("F03 - Fish Amok")));
        QVERIFY(waitUntil([this] { return saleView() && saleView()->lines()->lineButtons().size() == 1; }, 10000));
        QVERIFY(waitUntil(
            [this] { return saleView()->submitButton() && saleView()->submitButton()->isTapEnabled(); }, 10000));
        const int savesBefore = servedCount(QStringLiteral("POST Sale/Save"));
        // The answer is lost: the terminal asks the back office whether the bill went through, and it did.
        bool checked = false;
        const QMetaObject::Connection watch = QObject::connect(&sale()->isCheckingSaveOutcome, &ObservableBase::changed,
            this, [&checked] { checked = checked || (sale() && sale()->isCheckingSaveOutcome()); });
        API::setTimeout(std::chrono::milliseconds(1500));
        click(saleView()->submitButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        API::setTimeout(std::chrono::seconds(20));
        QObject::disconnect(watch);
        QVERIFY(checked);
        QCOMPARE(servedCount(QStringLiteral("POST Sale/Save")), savesBefore + 1);
        QVERIFY(servedCount(QStringLiteral("GET Sale?$expand=sale_products")) >= 1);

        // The table now holds the bill: a tap opens it again.
        QVERIFY(waitUntil([this] { return tableView(3) && tableView(3)->summary().billCount == 1; }, 15000));
        click(tableView(3)->box());
        QVERIFY(waitUntil(
            [this] {
                return saleView() && sale() && !sale()->isLoading()
                    && !uuid::isEmpty(sale()->sale().id.value_or(QString()))
                    && saleView()->billButton(QStringLiteral("payment"))
                    && !saleView()->billButton(QStringLiteral("payment"))->isDisabled();
            },
            15000));
        const QString saleId = *sale()->sale().id;
        const double total = sale()->sale().get_total_amount();
        QVERIFY(total > 0);

        // Pay: the amount field holds the balance as shown; cash in dollars pays it; settle without a receipt.
        click(saleView()->billButton(QStringLiteral("payment")));
        QVERIFY(waitUntil([this] { return qobject_cast<SalePaymentModalWidget *>(ui()->currentDialog()); }, 10000));
        auto *dialog = qobject_cast<SalePaymentModalWidget *>(ui()->currentDialog());
        click(dialog->typeButton(QStringLiteral("Cash USD")));
        QVERIFY(waitUntil([this] { return sale()->payments().size() == 1 && sale()->paymentBalance() == 0.0; }, 10000));
        QVERIFY(waitUntil(
            [&] { return dialog->paymentCards().size() == 1 && dialog->paymentCards()[0]->isVisible(); }, 10000));
        if (!screenshotDir().isEmpty())
            startup->root()->grab().save(screenshotDir() + QStringLiteral("/e2e_payment_dialog.png"));
        click(dialog->actions()->withoutPrintButton());
        // No printer on the demo station: what it prints (here the drawer's opening) lands in its prints folder,
        // and the payment ends with its success, not with "print_error".
        const QString paid = translate(QStringLiteral("payment")) + u' ' + translate(QStringLiteral("success"));
        QVERIFY2(waitUntil([&] { return snackbarText().contains(paid); }, 10000), qPrintable(snackbarText()));
        QVERIFY(!QDir(data.filePath(QStringLiteral("prints")))
                     .entryList({ QStringLiteral("*.json") }, QDir::Files)
                     .isEmpty());

        // Back on the floor plan, the back office holds the bill closed with its payment.
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        QVERIFY(waitUntil([&] { return servedCount(QStringLiteral("POST Sale/Save")) == savesBefore + 2; }, 10000));
        const QJsonObject stored = storedBill(saleId);
        QCOMPARE(stored.value(QStringLiteral("status_id")).toInt(), 4);
        QCOMPARE(stored.value(QStringLiteral("is_closed")).toBool(), true);
        const QJsonArray payments = stored.value(QStringLiteral("sale_payments")).toArray();
        QCOMPARE(payments.size(), 1);
        // The amount field held the balance as shown, in cents: that is what the cash payment took.
        QCOMPARE(payments[0].toObject().value(QStringLiteral("payment_amount")).toDouble(),
            money_precision::shownInMain(total));
        QCOMPARE(payments[0].toObject().value(QStringLiteral("payment_type_id")).toInt(), 1);
        // The floor plan no longer counts it.
        QVERIFY(waitUntil([this] { return tableView(3) && tableView(3)->summary().billCount == 0; }, 15000));
        paidTotal = total;
    }

    // Back home, the receipts page of the demo's day counts the bill just paid and nothing the day did not hold.
    void theReceiptsPageCountsTheSale()
    {
        QVERIFY(paidTotal > 0);
        click(visible<QWidget>(QStringLiteral("tablePlanBack")));
        QVERIFY(waitUntil([this] { return visible<QWidget>(QStringLiteral("tile_receipt")); }, 15000));
        click(visible<QWidget>(QStringLiteral("tile_receipt")));
        const auto tile = [this](const QString &name) {
            const KPIWidget *t = visible<KPIWidget>(name);
            return t ? t->valueText()->text() : QString();
        };
        QVERIFY2(
            waitUntil(
                [&] { return tile(QStringLiteral("totalAmountTile")) == App::mainCurrencyFormat(paidTotal); }, 15000),
            qPrintable(tile(QStringLiteral("totalAmountTile"))));
        QCOMPARE(tile(QStringLiteral("totalOrderTile")), App::numberFormat(1));
        QCOMPARE(tile(QStringLiteral("totalFocTile")), App::numberFormat(0));
        QCOMPARE(tile(QStringLiteral("totalVoidTile")), App::numberFormat(0));

        click(visible<QWidget>(QStringLiteral("backButton")));
        QVERIFY(waitUntil([this] { return visible<QWidget>(QStringLiteral("tile_pos")); }, 15000));
    }

    // Another station pays the bill this one has open; this one's submit is refused as closed and goes back to
    // the floor plan, where a tap on a table opens it as ever.
    void aRefusalLeavesAFloorPlanThatAnswersTaps()
    {
        enterTablePlan();
        if (QTest::currentTestFailed())
            return;
        openFreeTable(4);
        if (QTest::currentTestFailed())
            return;
        addFishAmok();
        click(saleView()->submitButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        QVERIFY(waitUntil([this] { return tableView(4) && tableView(4)->summary().billCount == 1; }, 15000));

        // Opened again; meanwhile another station pays it.
        click(tableView(4)->box());
        QVERIFY(waitUntil(
            [this] {
                return saleView() && sale() && !sale()->isLoading()
                    && !uuid::isEmpty(sale()->sale().id.value_or(QString())) && saleView()->menuList();
            },
            15000));
        const QString saleId = *sale()->sale().id;
        QJsonObject theirs = storedBill(saleId);
        QVERIFY(!theirs.isEmpty());
        theirs.insert(QStringLiteral("is_closed"), true);
        theirs.insert(QStringLiteral("status_id"), 4);
        QVERIFY(backOffice.post(QStringLiteral("Sale/Save"), theirs));

        const int savesBefore = servedCount(QStringLiteral("POST Sale/Save"));
        addFishAmok();
        click(saleView()->submitButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        QCOMPARE(servedCount(QStringLiteral("POST Sale/Save")), savesBefore);
        QVERIFY2(
            waitUntil(
                [this] { return snackbarText().contains(translate(QStringLiteral("this_order_is_closed"))); }, 5000),
            qPrintable(snackbarText()));
        // The plan reads the bills again: the bill paid elsewhere has left the table.
        QVERIFY(waitUntil([this] { return tableView(4) && tableView(4)->summary().billCount == 0; }, 15000));

        // A tap on a free table is answered: its guest cover keypad opens, then the sale screen.
        QVERIFY(waitUntil([this] { return !ui()->currentSnackbar(); }, 15000));
        openFreeTable(3);
    }

private:
    // From the home screen onto the floor plan, past the question about a working day run over its time.
    void enterTablePlan()
    {
        QVERIFY(waitUntil([this] { return visible<QWidget>(QStringLiteral("tile_pos")); }, 15000));
        click(visible<QWidget>(QStringLiteral("tile_pos")));
        QVERIFY2(waitUntil(
                     [this] {
                         return ui()->currentRoute() == sale_routes::tablePlanScreen
                             || (ui()->currentDialog() && ui()->currentDialog()->findChild<QWidget *>("confirmYes"));
                     },
                     15000),
            qPrintable(snackbarText()));
        if (ui()->currentRoute() != sale_routes::tablePlanScreen)
            click(ui()->currentDialog()->findChild<QWidget *>(QStringLiteral("confirmYes")));
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
    }

    // A tap on a table without bills, two guests on the keypad, and the sale screen with its menu.
    void openFreeTable(int id)
    {
        QVERIFY(waitUntil([this, id] { return tableView(id) && tableView(id)->box()->isVisible(); }, 15000));
        QVERIFY(waitUntil([this, id] { return tableView(id)->summary().billCount == 0; }, 15000));
        click(tableView(id)->box());
        QVERIFY2(waitUntil(
                     [this] {
                         return ui()->currentDialog()
                             && ui()->currentDialog()->findChild<QWidget *>("guestCoverAccept");
                     },
                     10000),
            qPrintable(ui()->currentRoute()));
        click(ui()->currentDialog()->findChild<QWidget *>(QStringLiteral("guestCoverKey_2")));
        click(ui()->currentDialog()->findChild<QWidget *>(QStringLiteral("guestCoverAccept")));
        QVERIFY(waitUntil(
            [this] { return saleView() && sale() && !sale()->isLoading() && saleView()->menuList(); }, 15000));
    }
    // Food, then Fish Amok, until the bill holds a line not yet sent.
    void addFishAmok()
    {
        QVERIFY(waitUntil([this] { return categoryButton(QStringLiteral("Food")); }, 10000));
        click(categoryButton(QStringLiteral("Food")));
        QVERIFY(waitUntil([this] { return productButton(QStringLiteral("F03 - Fish Amok")); }, 10000));
        click(productButton(QStringLiteral("F03 - Fish Amok")));
        QVERIFY(waitUntil([] { return sale() && sale()->isExistItemPendingSubmit(); }, 10000));
        QVERIFY(waitUntil(
            [this] { return saleView()->submitButton() && saleView()->submitButton()->isTapEnabled(); }, 10000));
    }
    SaleMenuCategoryButtonWidget *categoryButton(const QString &name) const
    {
        if (!saleView() || !saleView()->menuList())
            return nullptr;
        for (auto *b : saleView()->menuList()->categoryButtons()) {
            if (b->name() == name && b->isVisible())
                return b;
        }
        return nullptr;
    }
    SaleMenuProductButtonWidget *productButton(const QString &name) const
    {
        if (!saleView() || !saleView()->menuList())
            return nullptr;
        for (auto *b : saleView()->menuList()->productButtons()) {
            if (b->name() == name && b->isVisible())
                return b;
        }
        return nullptr;
    }
};

QTEST_MAIN(TstE2ePayment)
#include "tst_e2e_payment.moc"

/*
 * Puts real working-period screens in front of a station and hands the tests typed pointers to the
 * page on top. startTestCase() prepares the locator and fonts once; a test then calls start(), may
 * replace the drawer's statement with setDrawer(), and calls open(), which signs in, builds the
 * widget host and navigates. The page accessors look through widgetUi, so they can be used from a
 * successful open() until stop(). stop() takes things down in an order that leaves the UI port on
 * a live object.
 */
#pragma once

// What the working-period screen tests share: a station against the test back office with its open day and shift read,
// a real widget host in English or Khmer with the period and report screens registered, the pages it shows, and the
// drawer's statement as the back office answers it.

#include "core/app/setup_locator.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_dialog.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "period_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/cash_drawer_screens/add_cash_drawer_screen_widget.h"
#include "ui/screens/cash_drawer_screens/cash_drawer_card_widget.h"
#include "ui/screens/cash_drawer_screens/cash_drawer_kpi_widget.h"
#include "ui/screens/cash_drawer_screens/cash_drawer_screen.h"
#include "ui/screens/cash_drawer_screens/pending_order_screen.h"
#include "ui/screens/cash_drawer_screens/working_period_screens.h"
#include "ui/screens/cashier_shift_screens/close_cashier_shift_screen.h"
#include "ui/screens/cashier_shift_screens/start_cashier_shift_screen.h"
#include "ui/screens/home_screens/home_screens.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/screens/report_screens/report_detail_screen.h"
#include "ui/screens/report_screens/report_screens.h"
#include "ui/screens/report_screens/working_day_information_widget.h"
#include "ui/screens/table_plan_screens/table_plan_screens.h"
#include "ui/screens/working_day_screens/close_working_day_screen.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/screens/working_day_screens/start_working_day_screen.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/cash_drawer_list_tile_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kpi_currency_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include <QList>
#include <memory>

using namespace period_fixture;

class PeriodScreensFixture
{
protected:
    std::unique_ptr<Station> station;
    // Owned by hand: open() makes it and stop() deletes it, which takes widgetUi along as its
    // child.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;

    static bool startTestCase()
    {
        setupLocator();
        return registerWidgetFonts();
    }
    void start() { station = std::make_unique<Station>(); }
    void stop()
    {
        // The port still points at widgetUi, which dies with the host below, so it goes back to
        // the fake screen first. The station may be missing if start() was not reached.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    // Returns false at the first step that fails and leaves what was built so far for stop() to
    // clear. An empty route shows the bare root.
    bool open(const QString &route, const QString &language)
    {
        if (!station->start() || !readOpenPeriod(*station))
            return false;
        // Waits for the home controller's three shifts, so that its loading does not run on into
        // the test and change App behind it.
        if (!QTest::qWaitFor([] { return App::shiftList.size() == 3; }, 10000))
            return false;
        // The language is set in both places before a widget exists, so the screens are built in
        // it.
        App::currentLanguage = language;
        Language::setCurrent(language);
        // Set after the sign-in, which clears the acting user.
        App::authUserName = QStringLiteral("admin");
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        // Makes the host the owner, so deleting the host in stop() is enough.
        widgetUi->setParent(host);
        ui_port::install(widgetUi);
        registerTextInputSheets(*widgetUi);
        registerWorkingPeriodScreens(*widgetUi);
        registerReportScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        if (!QTest::qWaitForWindowExposed(host))
            return false;
        if (route.isEmpty())
            return true;
        widgetUi->navigate(route, {});
        if (route == home_routes::cashDrawer) {
            // Loaded and drawn: the fixture has cash-in movements.
            return QTest::qWaitFor(
                [this] {
                    // The page, its loading flag and the card are tested in this order because
                    // each may be absent while the screen is still being built; the rows are asked
                    // for last.
                    CashDrawerPageWidget *page = drawerPage();
                    return page && !page->controller()->isLoading() && page->card(cash_drawer::cashIn)
                        && !page->card(cash_drawer::cashIn)->rows().isEmpty();
                },
                10000);
        }
        // Other routes return right after navigating, so a test of them waits for the page's
        // loading itself.
        return true;
    }

    // Two casts, route first and then its view: null when another screen is on top or the route
    // shows a different view, which a test can poll for.
    StartWorkingDayLargeScreen *dayPage() const
    {
        auto *route = qobject_cast<StartWorkingDayScreen *>(widgetUi->topScreen());
        return route ? qobject_cast<StartWorkingDayLargeScreen *>(route->currentView()) : nullptr;
    }

    StartCashierShiftLargeScreen *shiftPage() const
    {
        auto *route = qobject_cast<StartCashierShiftScreen *>(widgetUi->topScreen());
        return route ? qobject_cast<StartCashierShiftLargeScreen *>(route->currentView()) : nullptr;
    }

    // Both types are named by the caller, the page first, since neither can be deduced. Null has
    // the same meaning as in dayPage().
    template <class Page, class Route> Page *closePage() const
    {
        auto *route = qobject_cast<Route *>(widgetUi->topScreen());
        return route ? qobject_cast<Page *>(route->currentView()) : nullptr;
    }

    PendingOrderScreenWidget *pendingPage() const
    {
        auto *route = qobject_cast<PendingOrderScreen *>(widgetUi->topScreen());
        return route ? route->currentPage() : nullptr;
    }

    // The drawer's statement: a starting amount of each of `amounts` dollars (100 unless said) and `pending` open
    // bills.
    void setDrawer(double pending, const QList<double> &amounts = { 100.0 })
    {
        // Starts from a row with each key present but null, so the answer has its full set of
        // columns and the lines below fill in what matters.
        Json start = Json::object();
        for (const char *key :
            { "id", "transaction_type", "title", "amount", "base_currency_amount", "multiplier_value", "currency_id",
                "currency_name", "currency_symbol", "format", "note", "cash_deposit_to", "created_by", "created_date",
                "deleted_by", "deleted_date", "deleted_note", "exchange_rate", "allow_edit" })
            start[key] = nullptr;
        start["transaction_type"] = start["title"] = "Starting Amount";
        start["amount"] = start["base_currency_amount"] = 100.0;
        start["multiplier_value"] = 1;
        start["currency_id"] = 1;
        start["exchange_rate"] = 1.0;
        // Copied before the loop changes `start`. The count of open bills travels in `amount`, and
        // multiplier 0 gives the row no weight in a signed sum.
        Json waiting = start;
        waiting["transaction_type"] = nullptr;
        waiting["title"] = "Pending Order";
        waiting["amount"] = pending;
        waiting["multiplier_value"] = 0;
        Json rows = Json::array();
        // One template row is reused, as push_back copies it. With pending 2 and amounts 50 and
        // 4.77 the statement has three rows: 50, 4.77 and the pending row with 2. An empty list
        // leaves the pending row alone.
        for (double amount : amounts) {
            start["amount"] = start["base_currency_amount"] = amount;
            rows.push_back(start);
        }
        rows.push_back(waiting);
        // Needs start() first, and has to come before the read that should see it: a page already
        // loaded keeps its old rows.
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), rows);
    }

    CashDrawerPageWidget *drawerPage() const
    {
        auto *route = qobject_cast<CashDrawerScreen *>(widgetUi->topScreen());
        return route ? route->currentPage() : nullptr;
    }
};

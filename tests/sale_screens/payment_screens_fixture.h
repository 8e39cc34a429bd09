/*
 * Brings a test from an empty station to an open payment view in steps that depend on each other.
 * start() creates the station, openSaleScreen() shows the sale screen and swaps in a bill of the
 * wanted total, and openDialog() or openPhone() goes on to payment. The openers wait for the event
 * loop and report a timeout as false or null, so a test has to check the result before using it.
 * The station, the window and the Ui port are shared by these steps, and stop() takes them down.
 */
#pragma once

// What the payment screen tests share: the sale screen opened over a bill of a given total against the test back
// office, its payment dialog or phone page, and a press that waits for the widget to show.

#include "core/app/setup_locator.h"
#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"
#include "routed_window.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"
#include "ui/screens/payment_screens/sale_payment_screen.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/tap_surface.h"

#include <QTest>

namespace payment_screens {

using namespace sale_fixture;

inline void click(QWidget *w)
{
    // A failed QVERIFY leaves only this function: the test is marked failed, but its caller runs
    // on.
    QVERIFY(w);
    // A widget just put into a shown layout is shown on the next turn of the event loop.
    QVERIFY(QTest::qWaitFor([w] { return w->isVisible(); }, 5000));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Gives a reference into the shared App list, so an edit through it changes the payment type for
// the code under test. An unknown id ends the whole run.
inline PaymentTypeModel &typeRef(int id)
{
    for (PaymentTypeModel &t : App::paymentTypeList) {
        if (t.id == id)
            return t;
    }
    qFatal("no payment type %d", id);
}

// A third currency, Baht (id 3) at 35, for the pages' header of more than one other currency.
inline void addBaht()
{
    // Appended without looking for an existing Baht, so a second call on the same list adds a
    // duplicate.
    CurrencyModel baht;
    baht.id = 3;
    baht.currency_name_en = QStringLiteral("Baht");
    baht.currency_name_kh = QStringLiteral("បាត");
    baht.currency_format = QStringLiteral("#,##0.00");
    baht.exchange_rate = 35.0;
    baht.is_main = false;
    baht.symbol = QStringLiteral("฿");
    App::currencyList.push_back(baht);
}

class PaymentScreensFixture
{
protected:
    std::unique_ptr<SaleStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;

    static bool startTestCase()
    {
        setupLocator();
        TapSurface::setDoubleTapTimeout(60);
        return registerWidgetFonts();
    }
    bool start()
    {
        station = std::make_unique<SaleStation>();
        // The flag is global and outlives the station, so it is reset here and again in stop().
        App::isPaymentDone = false;
        return station->startSale();
    }
    void stop()
    {
        // The fake port goes back in before the window is deleted, so that the installed port is
        // no longer the widget one. The station goes last because it owns that fake port.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
        App::isPaymentDone = false;
    }

    static SaleController *saleController() { return Registry::instance().find<SaleController>(); }
    SalePaymentModalWidget *currentDialog() const
    {
        // Null also when the open dialog is of another kind, which is what openDialogAgain() waits
        // on.
        return widgetUi ? qobject_cast<SalePaymentModalWidget *>(widgetUi->currentDialog()) : nullptr;
    }

    void pressKeys(SalePaymentModalWidget *dialog, const QStringList &keys)
    {
        for (const QString &k : keys)
            click(dialog->keypad()->key(k));
    }

    bool openSaleScreen(const QString &language, int width, double total)
    {
        if (!openRoutedWindow(host, widgetUi, language, QSize(width, 800)))
            return false;
        QVariantMap args;
        args.insert(sale_routes::argSaleId, uuid::kEmpty);
        args.insert(sale_routes::argTable, json::dump(tableNamed(QStringLiteral("T3")).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        widgetUi->navigate(sale_routes::saleScreen, args);
        // The bill may only be replaced once loading is over, or the loaded one could overwrite
        // it.
        if (!QTest::qWaitFor([] { return saleController() && !saleController()->isLoading(); }, 15000))
            return false;
        saleController()->replaceSale(billOf(saleController()->sale(), total));
        // Exact comparison on purpose: if the bill does not come to the requested total, opening
        // fails here and not later in a payment amount.
        return saleController()->sale().get_total_amount() == total;
    }

    // The desktop sale screen with a bill of this total, and its payment button pressed.
    SalePaymentModalWidget *openDialog(const QString &language, double total)
    {
        if (!openSaleScreen(language, 1280, total))
            return nullptr;
        return openDialogAgain();
    }
    // Needs the sale screen on top, so a test can call it again after closing the dialog without
    // building a new bill.
    SalePaymentModalWidget *openDialogAgain()
    {
        auto *screen = qobject_cast<SaleScreen *>(widgetUi->topScreen());
        if (!screen
            || !QTest::qWaitFor(
                [&] {
                    // The button is looked up anew on each turn and must be enabled, since a click
                    // on a disabled one would open nothing.
                    return screen->largeScreen() && screen->largeScreen()->billButton(QStringLiteral("payment"))
                        && !screen->largeScreen()->billButton(QStringLiteral("payment"))->isDisabled();
                },
                5000))
            return nullptr;
        QTest::mouseClick(screen->largeScreen()->billButton(QStringLiteral("payment")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return currentDialog() != nullptr; }, 5000))
            return nullptr;
        return currentDialog();
    }

    SalePaymentScreen *openPhone(const QString &language, double total)
    {
        if (!openSaleScreen(language, 400, total))
            return nullptr;
        // Calls the controller directly, with no button pressed; the page is then awaited as the
        // top screen.
        saleController()->onSmallScreenPaymentPressed();
        if (!QTest::qWaitFor([&] { return qobject_cast<SalePaymentScreen *>(widgetUi->topScreen()); }, 5000))
            return nullptr;
        auto *page = qobject_cast<SalePaymentScreen *>(widgetUi->topScreen());
        return page;
    }
};

} // namespace payment_screens

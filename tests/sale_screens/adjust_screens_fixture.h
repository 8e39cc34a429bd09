#pragma once

// The desktop sale screen of the fixture's open bill on T1 (S-000001: a Food line and three Beverage
// lines) shown through the real widget Ui port, for the dialogs and pages that adjust the order.

#include "core/app/registry.h"
#include "core/languages/language.h"
#include "routed_window.h"
#include "sale/sale_fixture.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_modal_frame_widget.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace adjust_fixture {

using namespace sale_fixture;

inline void click(QWidget *w)
{
    QVERIFY(w);
    // A widget just put into a shown layout is shown on the next turn of the event loop.
    QVERIFY(QTest::qWaitFor([w] { return w->isVisible(); }, 5000));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Clicks what `find` gives once it is shown: the screens redraw their parts, so a part found before a
// redraw may already be gone.
template <class F> void clickFound(F find)
{
    QVERIFY(QTest::qWaitFor(
        [&] {
            QWidget *w = find();
            return w && w->isVisible();
        },
        5000));
    QWidget *w = find();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

inline SaleController *saleController()
{
    return Registry::instance().find<SaleController>();
}

// The lines of the bill on screen that are not deleted, by product: [bill share, own discount].
inline QMap<int, QPair<double, double>> savedShares(const Json &body)
{
    QMap<int, QPair<double, double>> out;
    for (const Json &l : body["sale_products"]) {
        if (l.value("is_deleted", false))
            continue;
        out.insert(l["product_id"].get<int>(),
            { l["sale_discount_value"].get<double>(), l["sale_product_discount_value"].get<double>() });
    }
    return out;
}

struct AdjustScreens
{
    std::unique_ptr<SaleStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
    std::unique_ptr<QTemporaryDir> watcherFolder; // set by printToWatcherFolder()

    bool start()
    {
        station = std::make_unique<SaleStation>();
        if (!station->startSale(QStringLiteral("admin")))
            return false;
        App::discountPromotionList.clear();
        // No authorisation and no reason asked around the actions; kitchen messages offered.
        for (int id : { 30, 31, 33, 34, 42, 43 })
            setSetting(id, QStringLiteral("0"));
        setSetting(111, QStringLiteral("1"));
        return true;
    }

    // Prints go as requests into a fresh folder of the print watcher's.
    bool printToWatcherFolder()
    {
        watcherFolder = std::make_unique<QTemporaryDir>();
        App::isPrintOnLocal = true;
        App::localPath = watcherFolder->path();
        return watcherFolder->isValid();
    }

    void stop()
    {
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
        watcherFolder.reset();
    }

    // The sale screen of a bill in a window of this width, through the widget Ui port (or the phone's bill
    // page, given its route).
    SaleController *openSale(const QString &language, int width, const QString &saleId = kOpenBill,
        const QString &route = sale_routes::saleScreen)
    {
        // A snackbar is read, then closed by the next action.
        if (!openRoutedWindow(host, widgetUi, language, QSize(width, 800), 60000))
            return nullptr;
        QVariantMap args;
        args.insert(sale_routes::argSaleId, saleId);
        args.insert(sale_routes::argTable, json::dump(tableNamed(QStringLiteral("T1")).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        widgetUi->navigate(route, args);
        if (!QTest::qWaitFor([] { return saleController() && !saleController()->isLoading(); }, 15000))
            return nullptr;
        station->bo->clear();
        return saleController();
    }

    SaleLargeScreen *largeScreen() const
    {
        auto *screen = qobject_cast<SaleScreen *>(widgetUi->topScreen());
        return screen ? screen->largeScreen() : nullptr;
    }

    // Presses a button of the bill bar or the line column once the screen offers it.
    template <class Button>
    void clickOperation(Button *(SaleLargeScreen::*find)(const QString &) const, const QString &key)
    {
        QVERIFY(QTest::qWaitFor(
            [&] {
                Button *b = largeScreen() ? (largeScreen()->*find)(key) : nullptr;
                return b && b->isVisible() && !b->isDisabled();
            },
            5000));
        Button *b = (largeScreen()->*find)(key);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    SaleModalFrameWidget *dialog() const { return qobject_cast<SaleModalFrameWidget *>(widgetUi->currentDialog()); }
    template <class T> T *dialogBody() const { return dialog() ? qobject_cast<T *>(dialog()->body()) : nullptr; }
    template <class T> T *waitDialog() const
    {
        (void)QTest::qWaitFor([this] { return dialogBody<T>() != nullptr; }, 5000);
        return dialogBody<T>();
    }
    ButtonWidget *footerButton(const QString &objectName) const
    {
        return dialog() ? dialog()->footer()->findChild<ButtonWidget *>(objectName) : nullptr;
    }
    template <class T> T *waitSheet() const
    {
        (void)QTest::qWaitFor([this] { return qobject_cast<T *>(widgetUi->currentSheet()) != nullptr; }, 5000);
        return qobject_cast<T *>(widgetUi->currentSheet());
    }
    template <class T> T *waitPage() const
    {
        (void)QTest::qWaitFor([this] { return qobject_cast<T *>(widgetUi->topScreen()) != nullptr; }, 5000);
        return qobject_cast<T *>(widgetUi->topScreen());
    }

    QString snackbarMessage() const
    {
        QWidget *s = widgetUi->currentSnackbar();
        auto *m = s ? s->findChild<QLabel *>(QStringLiteral("snackbarMessage")) : nullptr;
        return m ? m->text() : QString();
    }
};

} // namespace adjust_fixture

#pragma once

// The phone sale pages at 400 x 800 against the back office, shown through the real widget Ui port: a new bill on
// its menu page, a saved bill on its bill page as the table plan opens them, and the parts a test taps.

#include "adjust_screens_fixture.h"
#include "core/languages/language.h"
#include "routed_window.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_order_item_screen.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/widgets/tap_surface.h"

#include <QLabel>
#include <memory>

namespace phone_fixture {

using namespace sale_fixture;
using adjust_fixture::saleController;

inline QStringList labelsIn(QWidget *w)
{
    QStringList out;
    if (!w)
        return out;
    for (QLabel *l : w->findChildren<QLabel *>())
        out.append(l->text());
    return out;
}

struct PhoneScreens
{
    std::unique_ptr<SaleStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;

    static bool prepare()
    {
        setupLocator();
        TapSurface::setDoubleTapTimeout(60);
        return registerWidgetFonts();
    }
    bool start()
    {
        station = std::make_unique<SaleStation>();
        if (!station->startSale(QStringLiteral("admin")))
            return false;
        App::discountPromotionList.clear();
        App::menuGridCount = 3;
        App::menuButtonHeight = 160;
        return true;
    }
    void stop()
    {
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    bool openHost(const QString &language)
    {
        App::currentLanguage = language;
        Language::setCurrent(language);
        if (host)
            return true;
        return openRoutedWindow(host, widgetUi, language, QSize(400, 800));
    }

    QVariantMap routeArgs(const QString &saleId, const QString &tableName)
    {
        QVariantMap args;
        args.insert(sale_routes::argSaleId, saleId);
        args.insert(sale_routes::argTable, json::dump(tableNamed(tableName).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        return args;
    }

    // A new bill on T3, on the menu page as the table plan opens it on a phone.
    SaleSmallScreen *openMenuPage(const QString &language)
    {
        if (!openHost(language))
            return nullptr;
        widgetUi->navigate(sale_routes::saleScreen, routeArgs(uuid::kEmpty, QStringLiteral("T3")));
        if (!QTest::qWaitFor(
                [&] { return smallScreen() && saleController() && !saleController()->isLoading(); }, 15000))
            return nullptr;
        return smallScreen();
    }

    // A saved bill on its bill page, as the table plan opens it on a phone.
    SaleOrderItemScreen *openBillPage(const QString &language, const QString &saleId, const QString &tableName)
    {
        if (!openHost(language))
            return nullptr;
        widgetUi->navigate(sale_routes::saleOrderItemScreen, routeArgs(saleId, tableName));
        if (!QTest::qWaitFor([&] { return billPage() && saleController() && !saleController()->isLoading(); }, 15000))
            return nullptr;
        return billPage();
    }

    // The fixture's open bill moved to the check-in table "VIP 1", checked in at 08:00; the elapsed-time loop
    // stays off (the feature is switched on once the bill is open).
    bool openCheckInBill(const QString &language)
    {
        for (Json &row : station->bo->collection(QStringLiteral("Sale"))) {
            if (str(row.value("id", Json())) != kOpenBill)
                continue;
            row["table_id"] = 10;
            row["table_name"] = "VIP 1";
            row["check_in_date"] = DateTime::local(2024, 6, 1, 8, 0).toIso8601Utf8();
            row["check_in_by"] = "admin";
        }
        setFeature(QStringLiteral("CHIO"), false);
        if (!openBillPage(language, kOpenBill, QStringLiteral("VIP 1")))
            return false;
        setFeature(QStringLiteral("CHIO"), true);
        saleController()->sale.refresh();
        return QTest::qWaitFor([&] { return billPage()->duration() != nullptr; }, 5000);
    }

    SaleScreen *saleScreen() const { return widgetUi ? qobject_cast<SaleScreen *>(widgetUi->topScreen()) : nullptr; }
    SaleSmallScreen *smallScreen() const { return saleScreen() ? saleScreen()->smallScreen() : nullptr; }
    SaleOrderItemScreen *billPage() const
    {
        return widgetUi ? qobject_cast<SaleOrderItemScreen *>(widgetUi->topScreen()) : nullptr;
    }
    SaleOrderItemOptionWidget *waitSheet() const
    {
        (void)QTest::qWaitFor(
            [this] { return qobject_cast<SaleOrderItemOptionWidget *>(widgetUi->currentSheet()) != nullptr; }, 5000);
        return qobject_cast<SaleOrderItemOptionWidget *>(widgetUi->currentSheet());
    }
    SaleMenuCategoryButtonWidget *categoryButton(const QString &name) const
    {
        if (!smallScreen() || !smallScreen()->menuList())
            return nullptr;
        for (auto *b : smallScreen()->menuList()->categoryButtons()) {
            if (b->name() == name)
                return b;
        }
        return nullptr;
    }
    SaleMenuProductButtonWidget *productButton(const QString &name) const
    {
        if (!smallScreen() || !smallScreen()->menuList())
            return nullptr;
        for (auto *b : smallScreen()->menuList()->productButtons()) {
            if (b->name() == name)
                return b;
        }
        return nullptr;
    }
};

} // namespace phone_fixture

/*
 * Holds the tables from which the home page builds both its tile grid and its drawer. A label key
 * ties them together: it selects the text, the glyph, the visibility test and the action, while
 * tileKeys() and drawerKeys() decide where an entry appears and in what order. The tables are
 * built on first use and shared from then on. They store functions rather than results, so
 * visibility is worked out afresh whenever a caller asks. The user photo and the one-colour box
 * serve the page and the drawer alike.
 */
#include "ui/screens/home_screens/home_entries.h"

#include "core/app/app.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/network_image.h"

#include <QHash>
#include <QPainter>

namespace home_entries {

// The glyph of each entry.
QString entryIcon(const QString &key)
{
    // Glyph names of the icon font by label key. A new entry needs a line here as well as in
    // entries(), because the two tables are looked up separately.
    static const QHash<QString, QString> icons {
        { QStringLiteral("home"), QStringLiteral("home") },
        { QStringLiteral("start_working_day"), QStringLiteral("today") },
        { QStringLiteral("close_working_day"), QStringLiteral("event_busy") },
        { QStringLiteral("start_cashier_shift"), QStringLiteral("schedule") },
        { QStringLiteral("close_cashier_shift"), QStringLiteral("timer_off") },
        { QStringLiteral("pos"), QStringLiteral("shopping_cart") },
        { QStringLiteral("coupon"), QStringLiteral("card_giftcard") },
        { QStringLiteral("cash_drawer"), QStringLiteral("account_balance_wallet") },
        { QStringLiteral("receipt"), QStringLiteral("receipt") },
        { QStringLiteral("customer"), QStringLiteral("people") },
        { QStringLiteral("expense"), QStringLiteral("money_off") },
        { QStringLiteral("report"), QStringLiteral("assessment") },
        { QStringLiteral("park_item"), QStringLiteral("local_parking") },
        { QStringLiteral("backup"), QStringLiteral("backup") },
        { QStringLiteral("open_cashdrawer"), QStringLiteral("move_to_inbox") },
        { QStringLiteral("customer_display"), QStringLiteral("tv") },
        { QStringLiteral("wifi"), QStringLiteral("wifi") },
        { QStringLiteral("setting"), QStringLiteral("settings") },
        { QStringLiteral("help_and_support"), QStringLiteral("help_outline") },
        { QStringLiteral("logout"), QStringLiteral("exit_to_app") },
    };
    // An unknown key gives an empty name, not an error.
    return icons.value(key);
}

QUrl userPhotoUrl()
{
    // The photo is optional, and both a missing and an empty one lead to the placeholder.
    const auto &photo = App::currentUser.photo;
    if (photo && !photo->isEmpty())
        return serverImageUrl(photo);
    // Not an address the image cache reads: it shows its placeholder.
    return QUrl(QStringLiteral("assets/images/placeholder.png"));
}

NetworkImageWidget *userPhoto(int size, QWidget *parent)
{
    NetworkImageWidget::Params p;
    p.url = userPhotoUrl();
    p.size = size;
    p.circle = true;
    auto *w = new NetworkImageWidget(p, parent);
    w->setObjectName(QStringLiteral("userPhoto"));
    // The photo sits inside the app bar's photo button, which has to receive the tap itself;
    // without this a press on the picture would not open the menu.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

// Paints the whole area itself, so the colour needs neither a palette nor a style sheet that
// children could inherit.
void ColorBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}


// Visibility test for entries without a condition. It takes a controller it does not use so that
// it fits the same slot as the tests that need one.
bool always(HomeController *)
{
    return true;
}

// Hides receipt, report and the open drawer command on an order station. The answer comes from
// App, not from the controller.
bool notOrderStation(HomeController *)
{
    return !App::isOrderStation();
}

// Each entry of the home page: when it shows and what it runs.
const QHash<QString, Entry> &entries()
{
    // The lambda runs once, on the first call, and the table stays until the program ends, so the
    // returned reference can be kept. The actions use the controller without a null check, which
    // is why callers test their guarded pointer before running one.
    static const QHash<QString, Entry> all = [] {
        QHash<QString, Entry> e;
        auto add = [&e](const QString &key, std::function<bool(HomeController *)> visible,
                       std::function<void(HomeController *)> run) {
            // The key goes in twice, as the hash key and inside the entry, and this helper keeps
            // both the same. Adding a key a second time would replace the earlier entry.
            e.insert(key, Entry { key, visible, run });
        };
        // Home has nothing to run: the page is already there, and tapping its drawer row only
        // closes the drawer.
        add(QStringLiteral("home"), always, [](HomeController *) {});
        add(
            QStringLiteral("start_working_day"), [](HomeController *c) { return c->isStarttWorkingDayVisibled(); },
            [](HomeController *c) { c->onStartWorkingDayPressed(); });
        add(
            QStringLiteral("close_working_day"), [](HomeController *c) { return c->isCloseWorkingDayVisibled(); },
            [](HomeController *c) { c->onCloseWorkingDayPressed(); });
        add(
            QStringLiteral("start_cashier_shift"), [](HomeController *c) { return c->isStartCashierShiftVisibled(); },
            [](HomeController *c) { c->onStartCashierShiftPressed(); });
        add(
            QStringLiteral("close_cashier_shift"), [](HomeController *c) { return c->isCloseCashierShiftVisibled(); },
            [](HomeController *c) { c->onCloseCashierShiftPressed(); });
        add(QStringLiteral("pos"), always, [](HomeController *c) { c->onPOSTablePlanPressed(); });
        add(
            QStringLiteral("coupon"), [](HomeController *c) { return c->isCouponVoucherVisibled(); },
            [](HomeController *c) { c->onCouponVoucherPressed(); });
        add(
            QStringLiteral("cash_drawer"), [](HomeController *c) { return c->isCashDrawerFeatureVisibled(); },
            [](HomeController *c) { c->onCashDrawerPressed(); });
        add(QStringLiteral("receipt"), notOrderStation, [](HomeController *c) { c->onReceiptPressed(); });
        add(QStringLiteral("customer"), always, [](HomeController *c) { c->onCustomerPressed(); });
        add(
            QStringLiteral("expense"), [](HomeController *c) { return c->isExpenseVisibled(); },
            [](HomeController *c) { c->onExpensePressed(); });
        add(QStringLiteral("report"), notOrderStation, [](HomeController *c) { c->onReportPressed(); });
        add(
            QStringLiteral("park_item"), [](HomeController *c) { return c->isParkVisibled(); },
            [](HomeController *c) { c->onItemParkPressed(); });
        add(QStringLiteral("backup"), always, [](HomeController *c) { c->onBackup(); });
        add(QStringLiteral("open_cashdrawer"), notOrderStation,
            [](HomeController *c) { c->onOpenCashDrawerPressed(); });
        add(
            QStringLiteral("customer_display"), [](HomeController *c) { return c->isCustomerDisplayVisibled(); },
            [](HomeController *c) { c->onOpenCustomerDisplay(); });
        add(QStringLiteral("wifi"), always, [](HomeController *c) { c->onWifiPasswordPressed(); });
        add(QStringLiteral("setting"), always, [](HomeController *c) { c->onSettingPressed(); });
        add(QStringLiteral("help_and_support"), always, [](HomeController *c) { c->onHelpAndSupportPressed(); });
        // Signing out belongs to the app controller, reached through the home controller, so the
        // entry has the same form as the others.
        add(QStringLiteral("logout"), always, [](HomeController *c) { c->appController->onLogoutPressed(); });
        return e;
    }();
    return all;
}

const QStringList &tileKeys()
{
    // The grid leaves out home, park_item, customer_display, setting and help_and_support, which
    // only the drawer offers. Each key must exist in entries(), since the page calls the visible
    // function it finds without testing it. The page also writes one digit per key in this order
    // when it checks whether the tiles changed.
    static const QStringList keys {
        QStringLiteral("start_working_day"),
        QStringLiteral("close_working_day"),
        QStringLiteral("start_cashier_shift"),
        QStringLiteral("close_cashier_shift"),
        QStringLiteral("pos"),
        QStringLiteral("coupon"),
        QStringLiteral("cash_drawer"),
        QStringLiteral("receipt"),
        QStringLiteral("customer"),
        QStringLiteral("expense"),
        QStringLiteral("report"),
        QStringLiteral("backup"),
        QStringLiteral("open_cashdrawer"),
        QStringLiteral("wifi"),
        QStringLiteral("logout"),
    };
    return keys;
}

// Drawer rows in order; "" stands for a divider.
const QStringList &drawerKeys()
{
    // The drawer leaves out coupon, expense and wifi, which only the grid offers. The two empty
    // strings set backup, setting and help apart from the daily work above and logout below. A
    // divider is drawn even if the rows around it are hidden.
    static const QStringList keys {
        QStringLiteral("home"),
        QStringLiteral("start_working_day"),
        QStringLiteral("close_working_day"),
        QStringLiteral("start_cashier_shift"),
        QStringLiteral("close_cashier_shift"),
        QStringLiteral("pos"),
        QStringLiteral("customer"),
        QStringLiteral("cash_drawer"),
        QStringLiteral("receipt"),
        QStringLiteral("park_item"),
        QStringLiteral("report"),
        QStringLiteral("open_cashdrawer"),
        QStringLiteral("customer_display"),
        QString(),
        QStringLiteral("backup"),
        QStringLiteral("setting"),
        QStringLiteral("help_and_support"),
        QString(),
        QStringLiteral("logout"),
    };
    return keys;
}

// The grid gives these entries a danger-coloured background and the drawer a red row colour. The
// grid asks this before its other colour cases, so a key listed here takes the danger colour
// whatever else is set for it.
bool isDangerEntry(const QString &key)
{
    return key == QStringLiteral("close_working_day") || key == QStringLiteral("close_cashier_shift")
        || key == QStringLiteral("logout");
}

} // namespace home_entries

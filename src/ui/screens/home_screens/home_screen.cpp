#include "ui/screens/home_screens/home_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "ui/app/window_strip.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/home_screens/home_button_menu_widget.h"
#include "ui/screens/home_screens/home_lost_connection_widget.h"
#include "ui/screens/home_screens/list_tile_widget.h"
#include "ui/widgets/drawer_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/powered_by_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The glyph of each entry.
QString entryIcon(const QString &key)
{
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
    return icons.value(key);
}

// 0: at most 360 wide, 1: at most 400, 2: below 800, 3: from 800.
int widthClass(int width)
{
    if (width <= 360)
        return 0;
    if (width <= 400)
        return 1;
    return width < 800 ? 2 : 3;
}

QUrl userPhotoUrl()
{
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
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

class ColorBox : public QWidget
{
public:
    explicit ColorBox(const QColor &color, QWidget *parent = nullptr) : QWidget(parent), m_color(color) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// The page ground: white with thin slanted lines (the product's lined background).
class LinedBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xf7, 0xf7, 0xf8));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0, 10), 1));
        const int step = 18;
        for (int x = -height(); x < width(); x += step)
            p.drawLine(QPointF(x, height()), QPointF(x + height(), 0));
    }
};

// The product logo, used when the branch has none.
class OrlixLogo : public QWidget
{
public:
    explicit OrlixLogo(int size, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("orlixLogo"));
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(rect());
        p.setBrush(dangerColor());
        p.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
        p.setPen(Qt::white);
        p.setFont(appFont(height() * 0.24, 800));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Orlix"));
    }
};

// The header: the server's background picture, darkened by half, behind the branch.
class HomeHeader : public QWidget
{
public:
    explicit HomeHeader(QWidget *parent = nullptr)
        : QWidget(parent), m_url(serverImageUrl(QStringLiteral("background.jpg")))
    {
        setObjectName(QStringLiteral("homeHeader"));
        auto &cache = NetworkImageCache::instance();
        connect(&cache, &NetworkImageCache::loaded, this, [this](const QUrl &url) {
            if (url == m_url)
                update();
        });
        cache.load(m_url);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), QColor(0x36, 0x42, 0x54));
        if (const auto pm = NetworkImageCache::instance().cached(m_url)) {
            const QSizeF src = pm->deviceIndependentSize();
            const double scale = std::max(width() / src.width(), height() / src.height());
            const QSizeF drawn = src * scale;
            p.drawPixmap(
                QRectF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height()),
                *pm, QRectF(QPointF(0, 0), QSizeF(pm->size())));
        }
        p.fillRect(rect(), QColor(0, 0, 0, 128));
    }

private:
    QUrl m_url;
};

struct Entry
{
    QString key;
    std::function<bool(HomeController *)> visible;
    std::function<void(HomeController *)> run;
};

bool always(HomeController *)
{
    return true;
}

bool notOrderStation(HomeController *)
{
    return !App::isOrderStation();
}

// Each entry of the home page: when it shows and what it runs.
const QHash<QString, Entry> &entries()
{
    static const QHash<QString, Entry> all = [] {
        QHash<QString, Entry> e;
        auto add = [&e](const QString &key, std::function<bool(HomeController *)> visible,
                       std::function<void(HomeController *)> run) {
            e.insert(key, Entry { key, visible, run });
        };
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
        add(QStringLiteral("logout"), always, [](HomeController *c) { c->appController->onLogoutPressed(); });
        return e;
    }();
    return all;
}

const QStringList &tileKeys()
{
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

bool isDangerEntry(const QString &key)
{
    return key == QStringLiteral("close_working_day") || key == QStringLiteral("close_cashier_shift")
        || key == QStringLiteral("logout");
}

} // namespace

// --- drawer

DrawerMenuWidget::DrawerMenuWidget(std::function<void()> closeDrawer, QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<HomeController>()), m_closeDrawer(std::move(closeDrawer))
{
    setObjectName(QStringLiteral("drawerMenu"));
    setFixedWidth(270);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Header on a red ground: photo, full name, role.
    auto *header = new ColorBox(dangerColor(), this);
    header->setObjectName(QStringLiteral("drawerMenuHeader"));
    auto *hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(16, 24, 16, 14);
    hcol->setSpacing(6);
    hcol->addWidget(userPhoto(64, header), 0, Qt::AlignLeft);
    TextWidget::Style nameStyle;
    nameStyle.size = 15;
    nameStyle.weight = 700;
    nameStyle.wrap = true;
    hcol->addWidget(new TextWidget(App::currentUser.full_name.value_or(QString()), nameStyle, header));
    TextWidget::Style roleStyle;
    roleStyle.size = 12;
    roleStyle.color = QColor(255, 255, 255, 210);
    hcol->addWidget(new TextWidget(App::currentUser.role_name.value_or(QString()), roleStyle, header));
    col->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragged like the rest of the touch screen; a bar would only narrow the rows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("drawerMenuList"));
    list->setStyleSheet(QStringLiteral("#drawerMenuList { background: white; }"));
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 6, 0, 6);
    lcol->setSpacing(0);
    HomeController *c = m_controller;
    for (const QString &key : drawerKeys()) {
        if (key.isEmpty()) {
            auto *line = new QFrame(list);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
            lcol->addWidget(line);
            continue;
        }
        const Entry &entry = entries()[key];
        ListTileWidget::Options o;
        o.icon = entryIcon(key);
        o.title = translate(key);
        o.visible = entry.visible(c);
        o.selected = key == QStringLiteral("home");
        if (key == QStringLiteral("start_working_day"))
            o.disabled = c->isWorkingDayOpened();
        else if (key == QStringLiteral("close_working_day"))
            o.disabled = c->isCashierShiftOpened();
        if (isDangerEntry(key))
            o.color = palette::red800();
        // These two act with the drawer left open; every other row closes it first.
        const bool keepOpen = key == QStringLiteral("close_working_day") || key == QStringLiteral("customer");
        QPointer<HomeController> controller(c);
        std::function<void()> close = m_closeDrawer;
        o.onTap = [controller, close, keepOpen, run = entry.run] {
            if (!keepOpen && close)
                close();
            if (controller)
                run(controller);
        };
        auto *row = new ListTileWidget(o, list);
        row->setObjectName(QStringLiteral("drawer_") + key);
        m_rows.append(row);
        lcol->addWidget(row);
    }
    lcol->addStretch(1);
    scroll->setWidget(list);
    enableDragScroll(scroll);
    col->addWidget(scroll, 1);

    auto *footer = new ColorBox(palette::grey200(), this);
    auto *fcol = new QVBoxLayout(footer);
    fcol->setContentsMargins(0, 10, 0, 10);
    fcol->addWidget(new PoweredByWidget({}, QColor(), footer));
    col->addWidget(footer);
}

ListTileWidget *DrawerMenuWidget::row(const QString &key) const
{
    return findChild<ListTileWidget *>(QStringLiteral("drawer_") + key);
}

void DrawerMenuWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

// --- page

HomeSmallScreen::HomeSmallScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<HomeController>())
{
    setObjectName(QStringLiteral("homeSmallScreen"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // App bar
    m_appBar = new ColorBox(primaryColor(), this);
    m_appBar->setObjectName(QStringLiteral("homeAppBar"));
    m_appBar->setFixedHeight(56);
    auto *bar = new QHBoxLayout(m_appBar);
    bar->setContentsMargins(4, 0, 12, 0);
    bar->setSpacing(8);
    auto *menu = appBarIconButton(
        QStringLiteral("menu"), [this] { openDrawer(); }, m_appBar);
    menu->setObjectName(QStringLiteral("homeMenuButton"));
    m_menuButton = menu;
    bar->addWidget(menu);
    TextWidget::Style titleStyle;
    titleStyle.size = 18;
    titleStyle.weight = 600;
    m_title = new TextWidget(title(), titleStyle, m_appBar);
    m_title->setObjectName(QStringLiteral("homeTitle"));
    bar->addWidget(m_title);
    if (QWidget *drag = moveWindows(m_appBar))
        bar->addWidget(drag, 1);
    else
        bar->addStretch(1);
    m_photoButton = new TapSurface(m_appBar);
    m_photoButton->setObjectName(QStringLiteral("homePhotoButton"));
    m_photoButton->setFixedSize(44, 44);
    TapSurface::Look photoLook;
    photoLook.radius = 22;
    m_photoButton->setLook(photoLook);
    auto *photoLayout = new QHBoxLayout(m_photoButton);
    photoLayout->setContentsMargins(2, 2, 2, 2);
    photoLayout->addWidget(userPhoto(40, m_photoButton));
    m_photoButton->setToolTip(App::currentUser.full_name.value_or(QString()).toUpper());
    m_photoButton->setOnTap([this] { onPhotoPressed(); });
    bar->addWidget(m_photoButton);
    col->addWidget(m_appBar);

    // Body
    auto *ground = new LinedBackground;
    auto *groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new PagedListWidget(ground);
    m_list->setObjectName(QStringLiteral("homeList"));
    m_list->setSpacing(0);
    m_list->setContentMargins(QMargins(0, 0, 0, 20));
    m_list->scrollArea()->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list->scrollArea()->viewport()->setAutoFillBackground(false);
    if (QWidget *content = m_list->scrollArea()->widget())
        content->setAutoFillBackground(false);
    m_list->setRefreshController(m_controller->refreshController);
    QPointer<HomeController> controller = m_controller;
    m_list->setOnRefresh([controller] {
        if (controller)
            controller->onRefresh();
    });
    groundLayout->addWidget(m_list);
    m_overlay = new LoadingOverlayWidget(ground, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    auto *header = new QWidget;
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto *status = new QWidget;
    status->setObjectName(QStringLiteral("homeStatus"));
    auto *statusLayout = new QVBoxLayout(status);
    statusLayout->setContentsMargins(0, 10, 0, 0);
    m_header = header;
    m_status = status;
    m_list->setItems({ header, status });
    rebuildHeader();

    HomeController *c = m_controller;
    for (ObservableBase *o : { static_cast<ObservableBase *>(&c->isLoading),
             static_cast<ObservableBase *>(&c->isLostConnection), static_cast<ObservableBase *>(&c->isWorkingDayOpened),
             static_cast<ObservableBase *>(&c->isCashierShiftOpened),
             static_cast<ObservableBase *>(&c->popupMenuItems) }) {
        connect(o, &ObservableBase::changed, this, &HomeSmallScreen::scheduleRefresh);
    }
    for (ObservableBase *o : { static_cast<ObservableBase *>(&c->appController->businessBranch),
             static_cast<ObservableBase *>(&c->appController->outlet),
             static_cast<ObservableBase *>(&c->appController->station) }) {
        connect(o, &ObservableBase::changed, this, &HomeSmallScreen::rebuildHeader);
    }
    connect(c, &HomeController::streamHomeEvent, this, &HomeSmallScreen::refresh);
    refresh();
    c->streamHome();
}

HomeSmallScreen::~HomeSmallScreen()
{
    if (m_controller)
        m_controller->cancelStreamHome();
}

QString HomeSmallScreen::title() const
{
    return App::settingValue(45).value_or(QStringLiteral("Orlix"));
}

void HomeSmallScreen::scheduleRefresh()
{
    m_refreshCall.request();
}

void HomeSmallScreen::refresh()
{
    if (!m_controller)
        return;
    const bool lost = m_controller->isLostConnection();
    m_menuButton->setVisible(!lost);
    // Without the menu button the title keeps the bar's usual inset.
    m_appBar->layout()->setContentsMargins(lost ? 16 : 4, 0, 12, 0);
    if (lost && m_drawerOverlay)
        m_drawerOverlay->close();
    m_overlay->setBusy(m_controller->isLoading());
    m_title->setText(title());
    rebuildStatus();
}

void HomeSmallScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int cls = widthClass(width());
    if (cls == m_widthClass)
        return;
    m_widthClass = cls;
    rebuildHeader();
    rebuildStatus();
}

void HomeSmallScreen::rebuildHeader()
{
    if (!m_header || !m_controller)
        return;
    const bool large = width() >= 800;
    auto *header = new HomeHeader(m_header);
    auto *hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(16, 20, 16, 20);
    hcol->setSpacing(8);
    const BusinessBranchModel branch = m_controller->appController->businessBranch();
    if (branch.logo && !branch.logo->isEmpty()) {
        NetworkImageWidget::Params p;
        p.url = serverImageUrl(branch.logo);
        p.size = 72;
        p.circle = true;
        auto *logo = new NetworkImageWidget(p, header);
        logo->setObjectName(QStringLiteral("branchLogo"));
        hcol->addWidget(logo, 0, Qt::AlignHCenter);
    } else {
        hcol->addWidget(new OrlixLogo(72, header), 0, Qt::AlignHCenter);
    }
    TextWidget::Style nameStyle;
    nameStyle.size = large ? 17 : 15;
    nameStyle.weight = 700;
    nameStyle.alignment = Qt::AlignCenter;
    nameStyle.wrap = true;
    auto *name = new TextWidget(
        App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), nameStyle, header);
    name->setObjectName(QStringLiteral("branchName"));
    hcol->addWidget(name);
    const OutletModel outlet = m_controller->appController->outlet();
    const StationModel station = m_controller->appController->station();
    TextWidget::Style lineStyle;
    lineStyle.size = large ? 14 : 12;
    lineStyle.alignment = Qt::AlignCenter;
    lineStyle.wrap = true;
    auto *line = new TextWidget(translate(QStringLiteral("outlet")) + QStringLiteral(" : ")
            + App::textTranslate(outlet.outlet_name_en, outlet.outlet_name_kh) + QStringLiteral(" / ")
            + translate(QStringLiteral("station")) + QStringLiteral(" : ")
            + App::textTranslate(station.station_name_en, station.station_name_kh),
        lineStyle, header);
    line->setObjectName(QStringLiteral("branchLine"));
    hcol->addWidget(line);

    // The list keeps its row; only what the row holds is replaced.
    if (m_headerContent)
        delete m_headerContent.data();
    m_header->layout()->addWidget(header);
    m_headerContent = header;
}

QWidget *HomeSmallScreen::buildTiles()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QWidget(holder);
    grid->setObjectName(QStringLiteral("homeTiles"));
    grid->setMaximumWidth(std::min(500, std::max(1, width())));
    auto *flow = new FlowLayout(grid, 0, 0);
    flow->setRowAlignment(Qt::AlignHCenter);
    HomeController *c = m_controller;
    for (const QString &key : tileKeys()) {
        const Entry &entry = entries()[key];
        HomeButtonMenuWidget::Options o;
        o.text = translate(key);
        o.icon = entryIcon(key);
        o.visible = entry.visible(c);
        o.windowWidth = width();
        if (isDangerEntry(key))
            o.background = dangerColor();
        else if (key == QStringLiteral("pos"))
            o.background = successColor();
        else if (key == QStringLiteral("backup"))
            o.background = warningColor();
        else if (key == QStringLiteral("coupon"))
            o.background = palette::blue();
        if (o.background) {
            o.iconColor = Qt::white;
            o.textColor = QColor(Qt::white);
        }
        QPointer<HomeController> controller(c);
        o.onTap = [controller, run = entry.run] {
            if (controller)
                run(controller);
        };
        auto *tile = new HomeButtonMenuWidget(o, grid);
        tile->setObjectName(QStringLiteral("tile_") + key);
        flow->addWidget(tile);
    }
    row->addStretch(1);
    row->addWidget(grid, 100);
    row->addStretch(1);
    return holder;
}

void HomeSmallScreen::rebuildStatus()
{
    if (!m_status || !m_controller)
        return;
    HomeController *c = m_controller;
    const bool lost = c->isLostConnection();
    QString signature = lost ? QStringLiteral("lost") : QStringLiteral("tiles:");
    if (!lost) {
        for (const QString &key : tileKeys())
            signature += entries()[key].visible(c) ? QLatin1Char('1') : QLatin1Char('0');
        signature += QString::number(widthClass(width())) + QString::number(std::min(500, width()));
    }
    if (signature == m_statusSignature && m_statusContent)
        return;
    m_statusSignature = signature;
    if (m_statusContent)
        delete m_statusContent.data();
    QWidget *content = lost ? static_cast<QWidget *>(new HomeLostConnectionWidget) : buildTiles();
    content->setParent(m_status);
    m_status->layout()->addWidget(content);
    m_statusContent = content;
}

QList<HomeButtonMenuWidget *> HomeSmallScreen::tiles() const
{
    return m_status ? m_status->findChildren<HomeButtonMenuWidget *>() : QList<HomeButtonMenuWidget *> {};
}

HomeButtonMenuWidget *HomeSmallScreen::tile(const QString &key) const
{
    return m_status ? m_status->findChild<HomeButtonMenuWidget *>(QStringLiteral("tile_") + key) : nullptr;
}

HomeLostConnectionWidget *HomeSmallScreen::lostConnection() const
{
    return m_status ? m_status->findChild<HomeLostConnectionWidget *>() : nullptr;
}

QMenu *HomeSmallScreen::buildPopupMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("homePopupMenu"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 4px 0; }"
                                       " QMenu::item { padding: 12px 24px 12px 12px; color: #364254; }"
                                       " QMenu::item:selected { background: #eeeeee; }"
                                       " QMenu::item:disabled { color: #bdbdbd; }"));
    menu->setFont(appFont(14));
    if (!m_controller)
        return menu;
    QPointer<HomeController> controller = m_controller;
    for (const PopupMenuItemModel &item : m_controller->popupMenuItems()) {
        auto *action = menu->addAction(
            materialIcon(iconGlyph(char32_t(item.iconCode)), textColor(), 24), translate(item.key.value_or(QString())));
        action->setObjectName(item.key.value_or(QString()));
        action->setEnabled(item.isVisable.value_or(false));
        connect(action, &QAction::triggered, this, [controller, item] {
            if (controller)
                controller->onPopupSelected(item);
        });
    }
    return menu;
}

void HomeSmallScreen::onPhotoPressed()
{
    // The window menu waits while the page is busy.
    if (!m_controller || m_controller->isLoading())
        return;
    QMenu *menu = buildPopupMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(
        m_photoButton->mapToGlobal(QPoint(m_photoButton->width() - menu->sizeHint().width(), m_photoButton->height())));
}

DrawerMenuWidget *HomeSmallScreen::openDrawer()
{
    if (!m_controller || m_controller->isLostConnection())
        return nullptr;
    if (m_drawerOverlay)
        return drawer();
    QPointer<HomeSmallScreen> self(this);
    auto *menu = new DrawerMenuWidget([self] {
        if (self && self->m_drawerOverlay)
            self->m_drawerOverlay->close();
    });
    m_drawerOverlay = SideDrawerOverlay::open(this, menu);
    return menu;
}

DrawerMenuWidget *HomeSmallScreen::drawer() const
{
    return m_drawerOverlay ? qobject_cast<DrawerMenuWidget *>(m_drawerOverlay->drawer()) : nullptr;
}

HomeScreen::HomeScreen(QWidget *parent)
    : BodyResponsiveLayout([] { return new HomeSmallScreen; }, [] { return new HomeSmallScreen; }, parent)
{
    setObjectName(QStringLiteral("homeScreen"));
}

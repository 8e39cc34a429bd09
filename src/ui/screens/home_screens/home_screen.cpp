/*
 * Builds the home page: an app bar, and below it a refreshable list of two rows, the branch header
 * and a status row that holds either the tiles or the lost connection notice. The shared
 * HomeController owns the state, and its change signals lead to refresh() or rebuildHeader(),
 * which replace what the two rows hold while the rows themselves stay. The width feeds in the same
 * way through resizeEvent. Tiles, drawer rows and popup items call back into the controller
 * through guarded pointers. The constructor must set up the rows before the first refresh, and it
 * starts the event stream last; the destructor cancels it.
 */
#include "ui/screens/home_screens/home_screen.h"
#include "ui/screens/home_screens/home_entries.h"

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
#include "ui/widgets/clear_layout.h"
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

// 0: at most 360 wide, 1: at most 400, 2: below 800, 3: from 800.
int widthClass(int width)
{
    // The limits match those used elsewhere: 360 and 400 decide the tile size in
    // HomeButtonMenuWidget, 800 the text size in rebuildHeader. If one moves, this must follow, or
    // a resize across it would not rebuild the page. For example 390 gives 1, 799 gives 2 and 800
    // gives 3.
    if (width <= 360)
        return 0;
    if (width <= 400)
        return 1;
    return width < 800 ? 2 : 3;
}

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
        // Each line rises at 45 degrees from the bottom edge to the top, so it ends as far right
        // as the widget is high. Starting at -height() is what covers the top left corner: on a
        // widget 600 high the first line runs from x = -600 at the bottom to x = 0 at the top.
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
        // The smaller disc on top leaves a white ring 3 wide around the coloured one.
        p.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
        p.setPen(Qt::white);
        // The lettering scales with the disc: a logo of 72 gets 72 * 0.24 = 17.28.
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
        // Connected before the load is requested, so a picture that arrives at once is not missed.
        // The signal reports pictures of the whole cache, hence the test on the address. With this
        // as context the connection ends with the header, which rebuildHeader replaces often.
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
        // The plain ground is seen until the picture is there, and stays if it never comes.
        p.fillRect(rect(), QColor(0x36, 0x42, 0x54));
        if (const auto pm = NetworkImageCache::instance().cached(m_url)) {
            const QSizeF src = pm->deviceIndependentSize();
            // The larger ratio makes the picture cover the header without distortion, and what
            // sticks out is cut evenly on both sides. A 400 x 300 picture in an 800 x 200 header
            // is scaled by 2 to 800 x 600 and drawn from y = (200 - 600) / 2 = -200.
            const double scale = std::max(width() / src.width(), height() / src.height());
            const QSizeF drawn = src * scale;
            p.drawPixmap(
                QRectF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height()),
                *pm, QRectF(QPointF(0, 0), QSizeF(pm->size())));
        }
        // Black at 128 of 255 darkens picture and plain ground alike, which keeps the text above
        // readable.
        p.fillRect(rect(), QColor(0, 0, 0, 128));
    }

private:
    QUrl m_url;
};

} // namespace

using namespace home_entries;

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
    // Whichever widget fills the middle pushes the photo button to the right end.
    if (QWidget *drag = moveWindows(m_appBar))
        bar->addWidget(drag, 1);
    else
        bar->addStretch(1);
    m_photoButton = new TapSurface(m_appBar);
    m_photoButton->setObjectName(QStringLiteral("homePhotoButton"));
    m_photoButton->setFixedSize(44, 44);
    TapSurface::Look photoLook;
    // Half of the button's 44, which makes the surface round.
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
    // The scroll area, its viewport and the content widget each paint a ground of their own, and
    // all three have to be turned off for the slanted lines to show. QScrollArea switches the fill
    // on for a widget it is given.
    m_list->scrollArea()->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list->scrollArea()->viewport()->setAutoFillBackground(false);
    if (QWidget *content = m_list->scrollArea()->widget())
        content->setAutoFillBackground(false);
    m_list->setRefreshController(m_controller->refreshController);
    // The list keeps this callback, so it holds a guarded pointer and does nothing once the
    // controller is gone.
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
    // The list is given its two rows only once. Later rebuilds swap the content inside them, so
    // the list never has to be filled again.
    m_list->setItems({ header, status });
    rebuildHeader();

    HomeController *c = m_controller;
    // State that decides what the page shows goes through scheduleRefresh. The casts give
    // observables of different value types one common type for the loop.
    for (ObservableBase *o : { static_cast<ObservableBase *>(&c->isLoading),
             static_cast<ObservableBase *>(&c->isLostConnection), static_cast<ObservableBase *>(&c->isWorkingDayOpened),
             static_cast<ObservableBase *>(&c->isCashierShiftOpened),
             static_cast<ObservableBase *>(&c->popupMenuItems) }) {
        connect(o, &ObservableBase::changed, this, &HomeSmallScreen::scheduleRefresh);
    }
    // These three are what the header displays, so only the header is rebuilt when one changes.
    for (ObservableBase *o : { static_cast<ObservableBase *>(&c->appController->businessBranch),
             static_cast<ObservableBase *>(&c->appController->outlet),
             static_cast<ObservableBase *>(&c->appController->station) }) {
        connect(o, &ObservableBase::changed, this, &HomeSmallScreen::rebuildHeader);
    }
    connect(c, &HomeController::streamHomeEvent, this, &HomeSmallScreen::refresh);
    // The page is filled from the present state first. The stream starts after its signal is
    // connected, so no event can come before there is someone to receive it.
    refresh();
    c->streamHome();
}

// The controller comes from the registry and is not owned here, so its stream must be stopped by
// hand. It may already be gone, hence the test.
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
    // A queued call or a late signal can arrive after the controller has ended, and the page then
    // stays as it is.
    if (!m_controller)
        return;
    const bool lost = m_controller->isLostConnection();
    m_menuButton->setVisible(!lost);
    // Without the menu button the title keeps the bar's usual inset.
    m_appBar->layout()->setContentsMargins(lost ? 16 : 4, 0, 12, 0);
    // The drawer's rows act on the server too, and its menu button has just been hidden, so an
    // open drawer goes away with the connection.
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
    // Dragging a window edge sends many resize events. Rebuilding only when the class changes, say
    // from 810 to 790, avoids new widgets at every step.
    if (cls == m_widthClass)
        return;
    m_widthClass = cls;
    rebuildHeader();
    rebuildStatus();
}

void HomeSmallScreen::rebuildHeader()
{
    // Signals and resize events may call this before the row exists or after the controller has
    // ended.
    if (!m_header || !m_controller)
        return;
    const bool large = width() >= 800;
    // The new content is built in full before the old one is retired below. A branch without a
    // logo, or with an empty one, gets the drawn logo in the same size of 72.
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
    retireWidget(m_headerContent);
    m_header->layout()->addWidget(header);
    // Remembered so that the next call can retire it; losing track of it would stack a second
    // header under the first.
    m_headerContent = header;
}

// Builds a new grid from tileKeys() and entries(), and leaves it without a parent for
// rebuildStatus to place. Hidden entries get a tile as well, only not shown, so tile() finds them;
// when their visibility changes, the whole grid is built again.
QWidget *HomeSmallScreen::buildTiles()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QWidget(holder);
    grid->setObjectName(QStringLiteral("homeTiles"));
    // The cap of 500 holds the grid to three tiles of 130 in a row on a wide window, since a
    // fourth would need 520. The lower bound keeps the maximum from being zero before the page has
    // a size.
    grid->setMaximumWidth(std::min(500, std::max(1, width())));
    auto *flow = new FlowLayout(grid, 0, 0);
    flow->setRowAlignment(Qt::AlignHCenter);
    HomeController *c = m_controller;
    for (const QString &key : tileKeys()) {
        // A key missing from entries() would give an entry with empty functions, and the call to
        // visible below would throw.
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
        // The colours chosen above are strong ones, so icon and caption turn white on them; the
        // other tiles keep the default colours on white.
        if (o.background) {
            o.iconColor = Qt::white;
            o.textColor = QColor(Qt::white);
        }
        QPointer<HomeController> controller(c);
        // The action is copied into the handler, because entry lives only for this pass of the
        // loop.
        o.onTap = [controller, run = entry.run] {
            if (controller)
                run(controller);
        };
        auto *tile = new HomeButtonMenuWidget(o, grid);
        tile->setObjectName(QStringLiteral("tile_") + key);
        flow->addWidget(tile);
    }
    row->addStretch(1);
    // The grid takes nearly all the width up to its cap, and the equal stretches beside it keep it
    // centred beyond that.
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
    // The signature sums up what the row's content depends on, so that frequent refreshes leave
    // unchanged tiles alone, without flicker or a lost press.
    QString signature = lost ? QStringLiteral("lost") : QStringLiteral("tiles:");
    if (!lost) {
        for (const QString &key : tileKeys())
            signature += entries()[key].visible(c) ? QLatin1Char('1') : QLatin1Char('0');
        // The width is capped like the grid: windows of 900 and 1200 both add "3500" and share one
        // layout, while one of 390 adds "1390". Anything new that alters the tiles must be added
        // here too, or they would keep their old look.
        signature += QString::number(widthClass(width())) + QString::number(std::min(500, width()));
    }
    // The second test forces a build when there is no content yet, whatever the signature says.
    if (signature == m_statusSignature && m_statusContent)
        return;
    m_statusSignature = signature;
    retireWidget(m_statusContent);
    QWidget *content = lost ? static_cast<QWidget *>(new HomeLostConnectionWidget) : buildTiles();
    content->setParent(m_status);
    m_status->layout()->addWidget(content);
    m_statusContent = content;
}

// Returns the tiles under the status row, hidden ones included; the list is empty while the lost
// connection notice stands in their place.
QList<HomeButtonMenuWidget *> HomeSmallScreen::tiles() const
{
    return m_status ? m_status->findChildren<HomeButtonMenuWidget *>() : QList<HomeButtonMenuWidget *> {};
}

// Relies on the object name given in buildTiles, which replaces the one the tile gives itself.
HomeButtonMenuWidget *HomeSmallScreen::tile(const QString &key) const
{
    return m_status ? m_status->findChild<HomeButtonMenuWidget *>(QStringLiteral("tile_") + key) : nullptr;
}

HomeLostConnectionWidget *HomeSmallScreen::lostConnection() const
{
    return m_status ? m_status->findChild<HomeLostConnectionWidget *>() : nullptr;
}

// Makes a new menu from the controller's items at every call. The menu is a child of the page, so
// a caller that opens menus repeatedly has to see to their deletion, as onPhotoPressed does.
// Without a controller it comes back empty.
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
        // isVisable only greys an item out here, it does not remove it; an item that leaves it
        // unset is disabled.
        action->setEnabled(item.isVisable.value_or(false));
        // The item is copied into the handler, as the controller may replace its list while the
        // menu is open.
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
    // popup() returns at once, so the menu cannot be deleted here. It deletes itself on closing;
    // otherwise each press would leave one more menu on the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The right edges of menu and button line up just below the button: for a menu 200 wide under
    // the button of 44, x is 44 - 200 = -156, which keeps it from running past the window's right
    // side.
    menu->popup(
        m_photoButton->mapToGlobal(QPoint(m_photoButton->width() - menu->sizeHint().width(), m_photoButton->height())));
}

// Opens the drawer and returns its menu, or null when there is no controller or no connection. If
// a drawer is already open, that one is returned and no second is stacked on it.
DrawerMenuWidget *HomeSmallScreen::openDrawer()
{
    if (!m_controller || m_controller->isLostConnection())
        return nullptr;
    if (m_drawerOverlay)
        return drawer();
    QPointer<HomeSmallScreen> self(this);
    // The menu is given a way to close the overlay that is created only after it, so the overlay
    // is looked up at the tap through the page. The guard covers a page that has gone by then.
    auto *menu = new DrawerMenuWidget([self] {
        if (self && self->m_drawerOverlay)
            self->m_drawerOverlay->close();
    });
    m_drawerOverlay = SideDrawerOverlay::open(this, menu);
    return menu;
}

// Null when no drawer is open, or when the overlay holds another kind of widget.
DrawerMenuWidget *HomeSmallScreen::drawer() const
{
    return m_drawerOverlay ? qobject_cast<DrawerMenuWidget *>(m_drawerOverlay->drawer()) : nullptr;
}

HomeScreen::HomeScreen(QWidget *parent)
    : BodyResponsiveLayout([] { return new HomeSmallScreen; }, [] { return new HomeSmallScreen; }, parent)
{
    setObjectName(QStringLiteral("homeScreen"));
}

/*
 * Builds the side drawer of the home page: the user's photo, name and role on top, a scrolling
 * list of entries and a footer. The rows come from home_entries, which supplies their order, icon,
 * visibility and action, while this code adds the disabled and selected states. All of that is
 * read once during construction, so an open drawer does not follow later changes of the
 * controller. A tap normally closes the drawer through the callback from the page and then runs
 * the entry on the shared HomeController.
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

using namespace home_entries;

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
    // The name and role are optional in the user model, and a missing one leaves an empty line
    // rather than stopping the build.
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
    // The id selector keeps the white ground to the list itself; a bare rule would be inherited by
    // the rows inside it.
    list->setStyleSheet(QStringLiteral("#drawerMenuList { background: white; }"));
    auto *lcol = new QVBoxLayout(list);
    lcol->setContentsMargins(0, 6, 0, 6);
    lcol->setSpacing(0);
    HomeController *c = m_controller;
    for (const QString &key : drawerKeys()) {
        // Dividers must be handled before the lookup: "" has no entry, so its visible function
        // would be empty and calling it would throw.
        if (key.isEmpty()) {
            auto *line = new QFrame(list);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
            lcol->addWidget(line);
            continue;
        }
        // The lookup on a const hash yields a copy, kept alive by this reference for the rest of
        // the loop pass. Each non-empty key in drawerKeys() must exist in entries().
        const Entry &entry = entries()[key];
        ListTileWidget::Options o;
        o.icon = entryIcon(key);
        o.title = translate(key);
        o.visible = entry.visible(c);
        o.selected = key == QStringLiteral("home");
        // These two rows can be shown yet greyed out: starting a day is barred while one is open,
        // and closing it is barred while a cashier shift is still open.
        if (key == QStringLiteral("start_working_day"))
            o.disabled = c->isWorkingDayOpened();
        else if (key == QStringLiteral("close_working_day"))
            o.disabled = c->isCashierShiftOpened();
        if (isDangerEntry(key))
            o.color = palette::red800();
        // These two act with the drawer left open; every other row closes it first.
        const bool keepOpen = key == QStringLiteral("close_working_day") || key == QStringLiteral("customer");
        // The tap handler holds a guarded pointer and its own copies of the callbacks, as closing
        // the drawer or leaving the page may end the controller before the action runs. It is
        // therefore tested after close(), not before.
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
    // Takes up the height left over when the rows are shorter than the view, so they stay together
    // at the top.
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

// Finds a row by the object name set in the constructor. Hidden rows are found too; a key without
// a row, such as "expense" or the divider's "", gives null.
ListTileWidget *DrawerMenuWidget::row(const QString &key) const
{
    return findChild<ListTileWidget *>(QStringLiteral("drawer_") + key);
}

void DrawerMenuWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

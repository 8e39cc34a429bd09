/*
 * Provides the room buttons, the contents of the table plan's end drawer and the large action bar.
 * Each widget gets its data and callbacks when it is constructed and passes taps straight to those
 * callbacks, without knowing a controller. Selection and mode are read at construction, so the
 * code here shows a new state through newly built widgets. The end drawer stacks the pending-order
 * card, the dining options and, off the phone, the background pictures in one body, then hands it
 * with the header to a DrawerWidget that scrolls it.
 */
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_background.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/drawer_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// An offered background as a small picture.
class PictureTile : public TapSurface
{
public:
    // The picture is fetched once and kept, so a repaint just scales it into the tile.
    PictureTile(const QString &asset, std::function<void()> onTap, QWidget *parent)
        : TapSurface(parent), m_image(table_plan_pictures::builtIn(asset))
    {
        setObjectName(QStringLiteral("pictureTile"));
        setFixedSize(120, 70);
        Look look;
        look.radius = 4;
        look.ripple = QColor(255, 255, 255, 80);
        setLook(look);
        setOnTap(std::move(onTap));
        setToolTip(asset);
    }

protected:
    // Stretches the picture over the whole box without keeping its proportions; the smooth
    // transform softens that scaling.
    void paintBox(QPainter &p, const QRectF &box) override
    {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(box, m_image);
        p.setPen(QPen(palette::grey400(), 1));
        p.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path, so the half-unit inset keeps the line inside.
        // In a box 120 wide it runs from 0.5 to 119.5 and covers the outermost pixels.
        p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QImage m_image;
};

// Makes the centred, wrapping text that the tap surfaces here carry. Its callers make it
// transparent for the mouse, so that a press on the words reaches the surface underneath.
TextWidget *label(const QString &text, double size, const QColor &color, QWidget *parent, int weight = 400)
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    st.weight = weight;
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    return new TextWidget(text, st, parent);
}

} // namespace

// --- room button

TableGroupButtonWidget::TableGroupButtonWidget(const TableGroupModel &group, int height,
    std::function<void(const TableGroupModel &)> onTap, QWidget *parent, bool alwaysBold)
    : TapSurface(parent), m_selected(group.is_selected)
{
    setObjectName(QStringLiteral("tableGroupButton"));
    setFixedHeight(height);
    // The width follows the surrounding layout, while the height stays as the caller set it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Look look;
    look.fill = m_selected ? dangerColor() : palette::grey300();
    look.borderColor = Qt::white;
    look.borderWidth = 1;
    setLook(look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    // The || binds before the ?:, so either being selected or alwaysBold is enough for weight 700.
    m_text = label(App::textTranslate(group.table_group_name_en, group.table_group_name_kh), 14,
        m_selected ? QColor(Qt::white) : palette::black87(), this, m_selected || alwaysBold ? 700 : 400);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text);
    // The group is captured by value: the callback gets it as it was when the button was made,
    // including its is_selected flag.
    setOnTap([onTap, group] {
        if (onTap)
            onTap(group);
    });
}

QString TableGroupButtonWidget::text() const
{
    return m_text->text();
}

// --- dining option

DiningOptionDrawerItemWidget::DiningOptionDrawerItemWidget(
    const SaleTypeModel &saleType, std::function<void(const SaleTypeModel &)> onTap, QWidget *parent)
    : TapSurface(parent), m_selected(saleType.is_selected)
{
    setObjectName(QStringLiteral("diningOption"));
    setMinimumHeight(45);
    Look look;
    look.fill = palette::withOpacity(dangerColor(), 0.07);
    // The border alone marks the selection: full colour when selected, 5 percent opacity
    // otherwise. Its width is 1 in both cases, so the selection does not change the item's
    // measurements.
    look.borderColor = m_selected ? dangerColor() : palette::withOpacity(dangerColor(), 0.05);
    look.borderWidth = 1;
    look.radius = 3;
    look.margin = QMargins(8, 3, 8, 3);
    setLook(look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    // The sale type's name doubles as its translation key; a missing name is passed on as an empty
    // text.
    m_text = label(translate(saleType.sale_type_name.value_or(QString())), 12, Qt::black, this);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text);
    setOnTap([onTap, saleType] {
        if (onTap)
            onTap(saleType);
    });
}

QString DiningOptionDrawerItemWidget::text() const
{
    return m_text->text();
}

// --- drawer header

TablePlanDrawerHeaderWidget::TablePlanDrawerHeaderWidget(
    const OutletModel &outlet, const StationModel &station, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tablePlanDrawerHeader"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 14, 14, 12);
    col->setSpacing(4);
    TextWidget::Style st;
    st.color = lightColor();
    st.wrap = true;
    // Without an English branch name this line is left out and the outlet moves up to the top.
    if (const auto &name = App::businessBranch.business_branch_name_en) {
        // A copy, so that the bold weight does not carry over to the two lines below, which go on
        // using st at sizes 12 and 11.
        TextWidget::Style bold = st;
        bold.size = 16;
        bold.weight = 700;
        col->addWidget(new TextWidget(*name, bold, this));
    }
    st.size = 12;
    col->addWidget(new TextWidget(translate(QStringLiteral("outlet")) + QStringLiteral(" : ")
            + App::textTranslate(outlet.outlet_name_en, outlet.outlet_name_kh),
        st, this));
    st.size = 11;
    col->addWidget(new TextWidget(translate(QStringLiteral("station")) + QStringLiteral(" : ")
            + App::textTranslate(station.station_name_en, station.station_name_kh),
        st, this));
    // Takes up the spare height, keeping the texts together at the top.
    col->addStretch(1);
}

// Fills a rounded shape instead of the whole rectangle, so whatever lies behind the header shows
// at its corners.
void TablePlanDrawerHeaderWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 9, 9);
    p.fillPath(path, dangerColor());
}

// --- end drawer

TablePlanEndDrawerWidget::TablePlanEndDrawerWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tablePlanEndDrawer"));
    setFixedWidth(270);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 10);
    col->setSpacing(4);

    m_pending = new TapSurface(body);
    m_pending->setObjectName(QStringLiteral("pendingOrderCard"));
    m_pending->setMinimumHeight(48);
    TapSurface::Look look;
    look.fill = QColor(0xe8, 0xf5, 0xe9);
    look.radius = 3;
    look.margin = QMargins(8, 3, 8, 6);
    // The border appears while the pending orders are the current view; otherwise the card keeps
    // its plain fill.
    if (params.isPendingOrderView) {
        look.borderColor = successColor();
        look.borderWidth = 1.5;
    }
    m_pending->setLook(look);
    auto *pl = new QHBoxLayout(m_pending);
    pl->setContentsMargins(14, 6, 14, 9);
    auto *pt = label(translate(QStringLiteral("pending_order")), 13, palette::grey800(), m_pending, 600);
    pt->setAttribute(Qt::WA_TransparentForMouseEvents);
    pl->addWidget(pt);
    m_pending->setOnTap(params.onPendingOrder);
    col->addWidget(m_pending);

    for (const SaleTypeModel &t : params.diningOptions)
        col->addWidget(new DiningOptionDrawerItemWidget(t, params.onDiningOption, body));

    // On a phone the whole section is skipped, so m_backgrounds and m_default are not assigned and
    // no picture tiles are made.
    if (!params.isPhoneScreen) {
        m_backgrounds = new QWidget(body);
        m_backgrounds->setObjectName(QStringLiteral("changeBackground"));
        auto *bcol = new QVBoxLayout(m_backgrounds);
        bcol->setContentsMargins(8, 12, 8, 0);
        bcol->setSpacing(6);
        TextWidget::Style st;
        st.size = 13;
        st.weight = 700;
        st.color = textColor();
        bcol->addWidget(new TextWidget(translate(QStringLiteral("change_background")), st, m_backgrounds));
        ButtonWidget::Options o;
        o.text = translate(QStringLiteral("default"));
        o.color = Qt::white;
        o.background = QColor(0x0d, 0x6e, 0xfd);
        o.radius = 4;
        o.height = 36;
        o.onTap = params.onDefaultPicture;
        m_default = new ButtonWidget(o, m_backgrounds);
        m_default->setObjectName(QStringLiteral("defaultBackground"));
        bcol->addWidget(m_default);
        auto *tiles = new QWidget(m_backgrounds);
        auto *flow = new FlowLayout(tiles, 0, 6);
        for (const QString &asset : table_plan_background::offeredPictures()) {
            // Copied out of params, which is a reference the tile's callback must not depend on
            // after the constructor returns.
            auto onPicture = params.onPicture;
            auto *tile = new PictureTile(
                asset,
                [onPicture, asset] {
                    if (onPicture)
                        onPicture(asset);
                },
                tiles);
            flow->addWidget(tile);
            m_pictures.append(tile);
        }
        bcol->addWidget(tiles);
        col->addWidget(m_backgrounds);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new DrawerWidget(new TablePlanDrawerHeaderWidget(params.outlet, params.station), body, this);
    // Dragged by touch; a bar would leave the pictures one to a row.
    frame->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(frame);
}

QList<DiningOptionDrawerItemWidget *> TablePlanEndDrawerWidget::diningOptionItems() const
{
    // Searches the whole subtree, which is needed because the items are children of the scrolled
    // body and not of the drawer itself.
    return findChildren<DiningOptionDrawerItemWidget *>();
}

// Paints nothing of its own and leaves the look to the DrawerWidget that fills it.
void TablePlanEndDrawerWidget::paintEvent(QPaintEvent *)
{
}

// --- large action bar

TablePlanLargeActionWidget::TablePlanLargeActionWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tablePlanLargeAction"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Appends a button to the row and names it after its icon, which is how button() finds it;
    // m_icons records the icons in the order shown.
    auto add = [&](const QString &icon, std::function<void()> onTap) {
        auto *b = appBarIconButton(icon, std::move(onTap), this);
        b->setObjectName(QStringLiteral("action_") + icon);
        row->addWidget(b);
        m_icons << icon;
    };
    // The icon stands for the view to switch to: grid_view while the pending orders are a list,
    // view_list while they are a grid.
    if (params.isPendingOrderView)
        add(params.isPendingList ? QStringLiteral("grid_view") : QStringLiteral("view_list"), params.onGridToggle);
    // A caller that passes no drag callback gets no drag button. In the pending list, with a
    // callback given and dragging off, the row reads grid_view, tab, menu.
    if (params.onDragToggle)
        add(params.isAllowDragTable ? QStringLiteral("tab_unselected") : QStringLiteral("tab"), params.onDragToggle);
    // The last place is shared: the drawer menu normally, the table editor while tables may be
    // dragged.
    if (!params.isAllowDragTable)
        add(QStringLiteral("menu"), params.onDrawer);
    else
        add(QStringLiteral("view_array"), params.onTableModify);
}

TapSurface *TablePlanLargeActionWidget::button(const QString &icon) const
{
    // The name follows the current icon, so the drag button answers to "tab" or "tab_unselected"
    // depending on the mode. An icon that is not in the row gives null.
    return findChild<TapSurface *>(QStringLiteral("action_") + icon);
}

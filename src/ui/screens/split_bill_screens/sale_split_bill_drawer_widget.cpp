/*
 * Builds the side list of bills and turns taps on it into controller calls. A change of the
 * controller's bills asks m_rebuildCall for a rebuild, which drops the whole body widget and makes
 * tiles and buttons anew from the present state. Nothing is edited in place: a tap calls the
 * controller, and the drawer looks different once the bills report a change. The handlers hold the
 * controller through a QPointer and name their bill by id, so they rely neither on its lifetime
 * nor on the list's order.
 */
#include "ui/screens/split_bill_screens/sale_split_bill_drawer_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/languages/language.h"
#include "ui/screens/split_bill_screens/sale_split_bill_line_widgets.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

TapSurface *splitDrawerTile(const GroupSaleModel &bill, std::function<void()> onTap)
{
    auto *tile = new TapSurface;
    tile->setObjectName(QStringLiteral("splitBillDrawerTile"));
    tile->setFixedSize(95, 75);
    TapSurface::Look look;
    look.fill = Qt::white;
    look.radius = 3;
    look.borderWidth = 1.5;
    // A shown bill gets the danger colour at half strength; whatever is not exactly true in
    // isVisibled gets the grey border.
    look.borderColor = bill.isVisibled == true ? palette::withOpacity(dangerColor(), 0.5) : palette::grey400();
    tile->setLook(look);
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(2);
    TextWidget::Style st;
    st.size = 13;
    st.weight = 700;
    st.color = palette::black87();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    auto *no
        = new TextWidget(translate(QStringLiteral("no_number")) + QStringLiteral(" : ") + QString::number(bill.no), st);
    st.weight = 400;
    st.size = 11;
    auto *number = new TextWidget(splitBillNumberText(bill.sale), st);
    // The labels cover most of the tile, so they let the mouse through; otherwise a tap on the
    // text would not reach the tile's own handler.
    for (TextWidget *t : { no, number }) {
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(t);
    }
    tile->setOnTap(std::move(onTap));
    return tile;
}

ButtonWidget *splitDrawerButton(const QString &key, std::function<void()> onTap)
{
    ButtonWidget::Options o;
    o.text = translate(key);
    o.background = primaryColor();
    o.color = lightColor();
    o.radius = 3;
    o.height = 40;
    o.onTap = std::move(onTap);
    auto *b = new ButtonWidget(o);
    b->setObjectName(key);
    return b;
}

} // namespace

SaleSplitBillDrawerWidget::SaleSplitBillDrawerWidget(SaleSplitBillController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("splitBillDrawer"));
    setMaximumWidth(270);
    m_col = new QVBoxLayout(this);
    m_col->setContentsMargins(0, 0, 0, 0);
    m_col->setSpacing(0);
    if (controller)
        connect(&controller->bills, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    rebuild();
}

void SaleSplitBillDrawerWidget::rebuild()
{
    // Null on the first build, where delete does nothing. Later it destroys the old tiles and
    // buttons with the body, so the raw pointers to them must be reset right after, before
    // anything reads them.
    delete m_body.data();
    m_tiles.clear();
    m_showAll = nullptr;
    m_hideAll = nullptr;
    auto *body = new QWidget(this);
    m_body = body;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScrollAreaSeeThrough(scroll);
    auto *tiles = new QWidget;
    auto *flow = new FlowLayout(tiles, 8, 8);
    flow->setContentsMargins(10, 10, 10, 10);
    QPointer<SaleSplitBillController> c = m_controller;
    bool anyShown = false;
    if (c) {
        for (const GroupSaleModel &bill : c->bills()) {
            anyShown = anyShown || bill.isVisibled == true;
            // The handler keeps a copy of the id because bill is only a reference into the
            // controller's list, which may have changed by the time of the tap.
            const QString id = bill.generateId;
            TapSurface *tile = splitDrawerTile(bill, [c, id] {
                if (c)
                    c->onBillVisibleToggled(id);
            });
            m_tiles.append(tile);
            flow->addWidget(tile);
        }
    }
    // Set only after the layout is in place, as QScrollArea asks. The scroll area takes ownership
    // of the parentless widget here, so it goes with the body.
    scroll->setWidget(tiles);
    col->addWidget(scroll, 1);

    auto *bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("splitBillDrawerBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#splitBillDrawerBar { background: #e0e0e0; }"));
    auto *buttons = new QVBoxLayout(bar);
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->setSpacing(5);
    if (c && c->isShowButtonShow()) {
        m_showAll = splitDrawerButton(QStringLiteral("show_all"), [c] {
            if (c)
                c->onSaleSplitBillSaleListPressed();
        });
        buttons->addWidget(m_showAll);
    }
    // One shown bill is enough: with three bills of which one is shown, anyShown is true and the
    // button appears.
    if (anyShown) {
        m_hideAll = splitDrawerButton(QStringLiteral("hide_all"), [c] {
            if (c)
                c->onHideAllPressed();
        });
        buttons->addWidget(m_hideAll);
    }
    // With neither button the bar is hidden, margins included, and the tiles get the whole height.
    // This is also the case without a controller.
    bar->setVisible(m_showAll || m_hideAll);
    col->addWidget(bar);
    m_col->addWidget(body);
}

void SaleSplitBillDrawerWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette::grey200());
}

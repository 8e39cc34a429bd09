/*
 * Arranges the discount form for the desktop dialog and paints the white panel and shadow behind
 * it. The constructor supplies the holder and calls rebuild(), which comes back here through
 * buildBody(); the controller's state then picks the busy, percent or amount layout. Only the
 * amount layout depends on the widget's width, so resizeEvent() rebuilds when the keypad panel's
 * width would change.
 */
#include "ui/screens/discount_screens/discount_modal_widget.h"

#include "ui/screens/discount_screens/discount_product_group_widget.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QMargins kShadow(2, 1, 2, 3); // room for the panel's shadow; the group strip still gets its 895
} // namespace

DiscountModalWidget::DiscountModalWidget(
    UiValueCallback onChanged, std::optional<SaleProductModel> saleProduct, QWidget *parent)
    : DiscountFormWidget(std::move(onChanged), std::move(saleProduct), parent)
{
    setObjectName(QStringLiteral("discountModal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(kShadow);
    col->setSpacing(0);
    // Has to come before rebuild(), which returns at once while there is no holder.
    setBodyHolder(col);
    rebuild();
}

void DiscountModalWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The same margins hold the layout in, so the body covers exactly the white panel.
    const QRectF panel = QRectF(rect()).marginsRemoved(QMarginsF(kShadow));
    paintBoxShadow(p, panel, 0, BoxShadow { palette::grey300(), 3, 0, 0, 0 });
    p.fillRect(panel, Qt::white);
}

void DiscountModalWidget::resizeEvent(QResizeEvent *event)
{
    DiscountFormWidget::resizeEvent(event);
    // The clamped widths are compared, so most resizing costs no rebuild. From 900 to 500 both
    // give 280 and nothing happens; from 500 to 350 the panel goes from 280 to 230 and the body is
    // built again.
    if (keypad() && std::clamp(width() - 120, 160, 280) != std::clamp(m_builtForWidth - 120, 160, 280))
        rebuild();
}

QWidget *DiscountModalWidget::buildBody()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(buildModeTabs(35));
    col->addSpacing(5);
    DiscountController *c = controller();
    // A missing controller also ends here, so c can be used freely below. The mode tabs are
    // already in place and stay visible during loading.
    if (!c || c->isLoading()) {
        col->addWidget(buildBusy(), 1);
        return body;
    }
    if (c->isPercent()) {
        if (!isLineDiscount())
            col->addWidget(buildGroups(true, 0, false));
        col->addWidget(buildCodes(false, Qt::AlignLeft), 1);
        return body;
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(buildCodes(true, Qt::AlignLeft), 1);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("discountKeypadPanel"));
    // 280 wide; in a window too narrow for the dialog the codes keep room for one card.
    panel->setFixedWidth(std::clamp(width() - 120, 160, 280));
    // Noted only where a keypad is built, as resizeEvent() reads it only while there is one.
    // During construction width() is not yet the dialog's final width; the first resize puts the
    // panel right.
    m_builtForWidth = width();
    auto *pcol = new QHBoxLayout(panel);
    pcol->setContentsMargins(0, 0, 0, 0);
    pcol->setSpacing(0);
    auto *line = new QFrame(panel);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: #bdbdbd;"));
    pcol->addWidget(line);
    // In a low window the keypad scrolls instead of being squeezed.
    auto *area = new QScrollArea(panel);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(area);
    auto *padded = new QWidget;
    padded->setObjectName(QStringLiteral("discountKeypadBody"));
    area->setStyleSheet(QStringLiteral("QScrollArea, #discountKeypadBody { background: white; }"));
    auto *kcol = new QVBoxLayout(padded);
    kcol->setContentsMargins(5, 5, 0, 0);
    kcol->addWidget(buildKeypad(0));
    // Takes the spare height, so the keypad stays at the top.
    kcol->addStretch(1);
    area->setWidget(padded);
    pcol->addWidget(area, 1);
    row->addWidget(panel);
    col->addLayout(row, 1);
    return body;
}

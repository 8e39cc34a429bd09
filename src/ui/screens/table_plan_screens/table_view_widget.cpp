#include "ui/screens/table_plan_screens/table_view_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/widgets/widget_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
bool settingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// A pointer that moves further than this is dragging, not tapping.
constexpr double kTouchSlop = 18;
} // namespace

// --- tile

TableBoxWidget::TableBoxWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("tableBox"));
    setCursor(Qt::PointingHandCursor);
    refresh();
}

void TableBoxWidget::setParams(Params params)
{
    m_params = std::move(params);
    refresh();
}

void TableBoxWidget::refresh()
{
    const QSize hint = sizeHint();
    setFixedSize(hint);
    setToolTip(tooltipText());
    update();
}

std::optional<QString> TableBoxWidget::elapsed() const
{
    if (!settingOn(108) || !m_params.firstDate)
        return std::nullopt;
    TableBillSummary s;
    s.firstDate = m_params.firstDate;
    s.checkOutDate = m_params.checkOutDate;
    return table_bill_summary::elapsedText(s, clock_source::now());
}

QStringList TableBoxWidget::lines() const
{
    QStringList out;
    if (m_params.guestTotal > 0 && settingOn(120))
        out << translate(QStringLiteral("guest")) + QStringLiteral("#: ") + QString::number(m_params.guestTotal);
    if (m_params.amountTotal > 0 && settingOn(107))
        out << App::mainCurrencyFormat(m_params.amountTotal);
    if (const auto t = elapsed())
        out << *t;
    return out;
}

QString TableBoxWidget::tooltipText() const
{
    QString tip;
    if (m_params.guestTotal > 0 && settingOn(120))
        tip += translate(QStringLiteral("guest")) + QStringLiteral("#: ") + QString::number(m_params.guestTotal)
            + QStringLiteral(" - ");
    const bool amount = m_params.amountTotal > 0 && settingOn(107);
    if (amount)
        tip += App::mainCurrencyFormat(m_params.amountTotal);
    const auto time = elapsed();
    if (amount && time)
        tip += QStringLiteral(" - ");
    if (time)
        tip += *time;
    return tip;
}

QColor TableBoxWidget::borderColor() const
{
    return m_params.isAllowDragTable ? dangerColor() : QColor(Qt::transparent);
}

double TableBoxWidget::cornerRadius() const
{
    const QString shape = m_params.table.shape.value_or(QStringLiteral("Rectangle"));
    if (shape == QStringLiteral("Rectangle"))
        return 5;
    return (width() + height()) / 2.0;
}

QSize TableBoxWidget::sizeHint() const
{
    const auto &t = m_params.table;
    if (t.width && t.height)
        return QSize(int(std::max(1.0, *t.width)), int(std::max(1.0, *t.height)));
    // Without a stored size the content decides.
    QFontMetrics name(appFont(16));
    QFontMetrics small(appFont(13));
    int w = name.horizontalAdvance(t.table_name.value_or(QString())) + 24;
    int h = name.height() + 16;
    for (const QString &l : lines()) {
        w = std::max(w, small.horizontalAdvance(l) + 24);
        h += small.height();
    }
    return QSize(int(t.width.value_or(w)), int(t.height.value_or(h)));
}

void TableBoxWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = std::min(cornerRadius(), std::min(r.width(), r.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.fillPath(shape, m_params.background);
    p.setClipPath(shape);

    const QString name = m_params.table.table_name.value_or(QString());
    const QStringList more = lines();
    const QFont nameFont = appFont(16, 600);
    const QFont lineFont = appFont(13);
    const double nh = QFontMetricsF(nameFont).height();
    const double lh = QFontMetricsF(lineFont).height();
    double y = r.top() + (r.height() - nh - lh * more.size()) / 2;
    p.setPen(m_params.textColor);
    p.setFont(nameFont);
    p.drawText(QRectF(r.left(), y, r.width(), nh), Qt::AlignCenter, name);
    y += nh;
    p.setFont(lineFont);
    for (const QString &l : more) {
        p.drawText(QRectF(r.left(), y, r.width(), lh), Qt::AlignCenter, l);
        y += lh;
    }

    if (m_params.billCount > 0) {
        const QFont f = appFont(11, 600);
        const QString count = QString::number(m_params.billCount);
        const double d = std::max(20.0, QFontMetricsF(f).horizontalAdvance(count) + 8);
        // Inside the corner that the shape leaves free.
        const double inset = radius > 5 ? radius * (1 - M_SQRT1_2) : 2;
        const QRectF badge(r.right() - inset - d, r.top() + inset, d, 20);
        p.setClipping(false);
        p.setPen(Qt::NoPen);
        p.setBrush(dangerColor());
        p.drawRoundedRect(badge, 10, 10);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(badge, Qt::AlignCenter, count);
    }

    if (m_params.isAllowDragTable) {
        p.setClipping(false);
        p.setPen(QPen(borderColor(), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

void TableBoxWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_travel = 0;
    m_last = event->globalPosition();
}

void TableBoxWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    const QPointF delta = event->globalPosition() - m_last;
    m_last = event->globalPosition();
    m_travel += std::abs(delta.x()) + std::abs(delta.y());
    if (m_onMove)
        m_onMove(delta);
}

void TableBoxWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_travel > kTouchSlop || !rect().contains(event->position().toPoint()))
        return;
    if (m_params.onTap) {
        const auto onTap = m_params.onTap; // the tap may rebuild the plan and delete this tile
        const TableModel table = m_params.table;
        onTap(table);
    }
}

// --- placed table

TableViewWidget::TableViewWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("tableView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_box = new TableBoxWidget({}, this);
    col->addWidget(m_box);
    apply();
}

void TableViewWidget::setParams(Params params)
{
    m_params = std::move(params);
    apply();
}

void TableViewWidget::apply()
{
    m_summary = table_bill_summary::forFloorPlan(
        m_params.bills, m_params.table, App::systemHasFeature(QStringLiteral("CHIO")));
    TableBoxWidget::Params b;
    b.table = m_params.table;
    b.onTap = m_params.onTap;
    b.billCount = m_summary.billCount;
    b.guestTotal = m_summary.guestTotal;
    b.amountTotal = m_summary.amountTotal;
    b.isAllowDragTable = m_params.isAllowDragTable;
    b.textColor = HexColor::fromHex(m_summary.foreground);
    b.background = HexColor::fromHex(m_summary.background);
    b.firstDate = m_summary.firstDate;
    b.checkOutDate = m_summary.checkOutDate;
    m_box->setParams(std::move(b));
    m_box->setOnMove(m_params.onMove);
    setFixedSize(m_box->size());
    move(m_params.offset.toPoint());
}

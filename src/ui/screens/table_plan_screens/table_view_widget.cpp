/*
 * Shows one table of the floor plan as a tile and turns mouse input on it into taps or move
 * reports. The outer widget condenses its bills into a summary, hands the result to the inner
 * tile, then takes over the tile's size and moves to the offset. New parameters end in a refresh,
 * which asks for a repaint only when the size, tooltip or lines differ from the last ones or the
 * record's look has changed. Painting compares once more and either copies the kept picture or
 * draws a new one on a ground shared between tiles.
 */
#include "ui/screens/table_plan_screens/table_view_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/widgets/widget_style.h"

#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Only the exact text "1" counts as on; any other value is off.
bool settingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// A pointer that moves further than this is dragging, not tapping.
constexpr double kTouchSlop = 18;

// Whether a box lies inside a rounded rectangle with a pixel to spare: the shape is convex, so its corners
// tell.
bool insideRoundedRect(const QRectF &shape, double radius, const QRectF &box)
{
    const QRectF inner = shape.adjusted(1, 1, -1, -1);
    // The radius shrinks with the inset, so the inner corners keep the same centres as the outer
    // ones.
    const double r = std::max(0.0, radius - 1);
    for (const QPointF &p : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight() }) {
        if (!inner.contains(p))
            return false;
        // Clamping finds the nearest point of the area between the corner centres. For a 100 x 60
        // shape at the origin with radius 20, r is 19 and the point (5, 5) clamps to (20, 20),
        // about 21.2 away, so it is outside. The radius is expected to be capped as in
        // shapeRadius(), as clamp needs its lower limit not above the upper.
        const double cx = std::clamp(p.x(), inner.left() + r, inner.right() - r);
        const double cy = std::clamp(p.y(), inner.top() + r, inner.bottom() - r);
        if (std::hypot(p.x() - cx, p.y() - cy) > r)
            return false;
    }
    return true;
}

// Where a line drawn centred in `line` puts its ink, with room for antialiasing.
QRectF inkOf(const QFontMetricsF &fm, const QRectF &line, const QString &text)
{
    const double x = line.left() + (line.width() - fm.horizontalAdvance(text)) / 2;
    const double baseline = line.top() + (line.height() - fm.height()) / 2 + fm.ascent();
    // The tight rectangle is relative to the text's origin on the baseline, hence the shift to x
    // and baseline.
    return fm.tightBoundingRect(text).translated(x, baseline).adjusted(-2, -2, 2, 2);
}

// The quarter pixel leaves room for the drag border: its 0.5 wide pen is centred on the outline
// and reaches 0.25 beyond it, just to the widget's edge.
QRectF tileShapeRect(QSize size)
{
    return QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.25, 0.25, -0.25, -0.25);
}

QPainterPath tileShape(const QRectF &r, double radius)
{
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    return shape;
}

// A tile's shape filled with its colour on a clear ground. Tiles of one size, corner and colour share it, and a
// redrawn tile starts from a copy of it rather than filling its shape again.
QImage tileGround(QSize size, qreal ratio, double radius, const QColor &colour)
{
    static QHash<QString, QImage> grounds;
    const QString key = QStringLiteral("%1x%2@%3r%4#%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(radius)
                            .arg(colour.rgba64(), 0, 16);
    if (const auto it = grounds.constFind(key); it != grounds.constEnd())
        return *it;
    // The image is in device pixels (120 x 80 at ratio 1.5 gives 180 x 120); with the ratio set on
    // it, the painter still works in logical coordinates.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tileShape(tileShapeRect(size), radius), colour);
    // Copying a QImage shares its data only while no painter is active on it, so the painter ends
    // before the image is stored.
    p.end();
    // The looks of a plan are few; a long day of changing settings must not keep every one.
    if (grounds.size() >= 256)
        grounds.clear();
    grounds.insert(key, image);
    // The caller gets a shared copy that detaches when it is painted on, so the stored ground
    // stays free of texts.
    return image;
}
} // namespace

// --- tile

TableBoxWidget::TableBoxWidget(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("tableBox"));
    setCursor(Qt::PointingHandCursor);
    // Also fills m_drawn, which paintEvent() and drawTile() read without checking.
    refresh();
}

void TableBoxWidget::setParams(Params params)
{
    // Compared before the move replaces the old values. A difference empties m_drawn, because
    // refresh() looks only at size, tooltip and lines and would miss a new colour, name or bill
    // count.
    const bool sameRecord = sameLook(m_params, params);
    m_params = std::move(params);
    if (!sameRecord)
        m_drawn.reset();
    refresh();
}

// Covers the fields that affect the picture. The tap action is left out, yet setParams() still
// takes it over; the passing of time is noticed by refresh() through the texts.
bool TableBoxWidget::sameLook(const Params &a, const Params &b)
{
    return a.table.table_name == b.table.table_name && a.table.shape == b.table.shape && a.table.width == b.table.width
        && a.table.height == b.table.height && a.billCount == b.billCount && a.guestTotal == b.guestTotal
        && a.amountTotal == b.amountTotal && a.isAllowDragTable == b.isAllowDragTable && a.textColor == b.textColor
        && a.background == b.background && a.firstDate == b.firstDate && a.checkOutDate == b.checkOutDate;
}

void TableBoxWidget::refresh()
{
    // The texts follow the settings and the clock as well as the bills.
    const Texts t = texts();
    Drawn now { sizeHint(), t.tooltip(), t.lines() };
    // An empty m_drawn equals no value, so the first call and one after a changed look go on to
    // the repaint.
    if (m_drawn == now)
        return;
    setFixedSize(now.size);
    setToolTip(now.tooltip);
    update();
    m_drawn = std::move(now);
}

std::optional<QString> TableBoxWidget::elapsed() const
{
    if (!settingOn(108) || !m_params.firstDate)
        return std::nullopt;
    // elapsedText() takes a whole summary, so one is filled with just the two dates the tile
    // keeps.
    TableBillSummary s;
    s.firstDate = m_params.firstDate;
    s.checkOutDate = m_params.checkOutDate;
    return table_bill_summary::elapsedText(s, clock_source::now());
}

TableBoxWidget::Texts TableBoxWidget::texts() const
{
    Texts t;
    // A count of zero shows nothing, even with the setting on.
    if (m_params.guestTotal > 0 && settingOn(120))
        t.guests = translate(QStringLiteral("guest")) + QStringLiteral("#: ") + QString::number(m_params.guestTotal);
    if (m_params.amountTotal > 0 && settingOn(107))
        t.amount = App::mainCurrencyFormat(m_params.amountTotal);
    t.time = elapsed();
    return t;
}

QStringList TableBoxWidget::Texts::lines() const
{
    QStringList out;
    for (const auto *text : { &guests, &amount, &time }) {
        if (*text)
            out << **text;
    }
    return out;
}

// The first separator comes with the guests, so the second is needed only between amount and time:
// all three give "guests - amount - time", guests and time give "guests - time".
QString TableBoxWidget::Texts::tooltip() const
{
    QString tip;
    if (guests)
        tip += *guests + QStringLiteral(" - ");
    if (amount)
        tip += *amount;
    if (amount && time)
        tip += QStringLiteral(" - ");
    if (time)
        tip += *time;
    return tip;
}

QStringList TableBoxWidget::lines() const
{
    return texts().lines();
}

QString TableBoxWidget::tooltipText() const
{
    return texts().tooltip();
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
    // The mean of the sides is never below half the shorter one, so shapeRadius() cuts it down to
    // fully rounded ends: a 100 x 60 tile gives 80 here and 29.75 there.
    return (width() + height()) / 2.0;
}

double TableBoxWidget::shapeRadius() const
{
    const QRectF r = tileShapeRect(size());
    return std::min(cornerRadius(), std::min(r.width(), r.height()) / 2);
}

QSize TableBoxWidget::sizeHint() const
{
    const auto &t = m_params.table;
    // Fractions are cut off and a side is at least one pixel: 120.7 becomes 120, 0 becomes 1.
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
    // A single stored side still counts; only the missing one comes from the content.
    return QSize(int(t.width.value_or(w)), int(t.height.value_or(h)));
}

void TableBoxWidget::paintEvent(QPaintEvent *)
{
    Picture now { size(), devicePixelRatioF(), shapeRadius(), m_params.table.table_name.value_or(QString()),
        m_drawn->lines, m_params.billCount, m_params.background, m_params.textColor, m_params.isAllowDragTable, {} };
    // The comparison leaves out the image, which is still empty in the new value. The pixel ratio
    // is part of it, so a change of ratio draws the tile again.
    if (!(m_picture == now)) {
        now.image = tileGround(now.size, now.ratio, now.radius, now.background);
        QPainter p(&now.image);
        drawTile(p);
        p.end();
        m_picture = std::move(now);
    }
    QPainter(this).drawImage(QPointF(0, 0), m_picture->image);
}

void TableBoxWidget::drawTile(QPainter &p) const
{
    // The shape is filled already: the painter draws on the tile's ground.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = tileShapeRect(size());
    const double radius = shapeRadius();
    const QPainterPath shape = tileShape(r, radius);

    const QString name = m_params.table.table_name.value_or(QString());
    const QStringList &more = m_drawn->lines;
    const QFont nameFont = appFont(16, 600);
    const QFont lineFont = appFont(13);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF lineMetrics(lineFont);
    const double nh = nameMetrics.height();
    const double lh = lineMetrics.height();
    // Centres name and lines as one block: height 79.5, a name of 20 and two lines of 16 leave
    // 27.5, so the name starts 13.75 below the top of the shape.
    double y = r.top() + (r.height() - nh - lh * more.size()) / 2;
    // The texts are clipped to the shape; building that clip costs more than the texts, so it is left out
    // when every text lies well inside.
    bool inside = !name.contains(QLatin1Char('\n'))
        && insideRoundedRect(r, radius, inkOf(nameMetrics, QRectF(r.left(), y, r.width(), nh), name));
    // y is still the top of the name here, so these are the rows that the drawing below reaches by
    // adding to y.
    for (int i = 0; inside && i < more.size(); ++i)
        inside = insideRoundedRect(
            r, radius, inkOf(lineMetrics, QRectF(r.left(), y + nh + lh * i, r.width(), lh), more[i]));
    if (!inside)
        p.setClipPath(shape);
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
        // At least as wide as it is high, so a short count sits in a circle and a longer one in a
        // pill.
        const double d = std::max(20.0, QFontMetricsF(f).horizontalAdvance(count) + 8);
        // Inside the corner that the shape leaves free.
        const double inset = radius > 5 ? radius * (1 - M_SQRT1_2) : 2;
        // With radius 40 the inset is about 11.7, which puts the badge's top right corner on the
        // arc at 45 degrees.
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
        // Half of the pen's width lies outside the shape and would be lost to a clip left from the
        // texts.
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
    // Global coordinates, because a move action may shift the tile under the pointer and local
    // ones would shift with it.
    m_last = event->globalPosition();
}

void TableBoxWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    const QPointF delta = event->globalPosition() - m_last;
    m_last = event->globalPosition();
    // Adds up the path, not the distance from the press: 10 to the right and 10 back make 20,
    // which is over the slop and no longer a tap.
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
        // The action gets a reference to the local copy, and no member is touched after it
        // returns.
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
    // The tile has set its own size in setParams(), so this has to come after it.
    setFixedSize(m_box->size());
    move(m_params.offset.toPoint());
}

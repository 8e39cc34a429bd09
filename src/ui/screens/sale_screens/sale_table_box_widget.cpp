/*
 * Draws one table's tile from a list of bills. The constructor and setBills() both end in
 * recompute(), which boils the bills down to a summary and an elapsed text, builds the tooltip
 * from them and asks for a repaint. The text getters and paintBox() read those stored results, not
 * the bills, so m_params.bills must not be changed without recompute(). The elapsed time stands
 * still between two calls of setBills(), because no timer runs here.
 */
#include "ui/screens/sale_screens/sale_table_box_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>

namespace {
bool settingOn(int id)
{
    // The match is exact: an empty value or "true" counts as off.
    return App::settingValue(id) == QStringLiteral("1");
}

QString colourHtml(const QColor &c)
{
    // Gives "#rrggbb" without alpha, the form the tooltip's style attribute needs.
    return c.name(QColor::HexRgb);
}
} // namespace

SaleTableBoxWidget::SaleTableBoxWidget(Params params, QWidget *parent) : TapSurface(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("saleTableBox"));
    setFixedSize(m_params.size);
    Look look;
    look.margin = QMargins(3, 0, 3, 5);
    look.ripple = QColor(255, 255, 255, 60);
    setLook(look);
    // A disabled tile never gets the tap handler, nor does one whose callback is empty.
    if (!m_params.disabled && m_params.onPressed)
        setOnTap(m_params.onPressed);
    recompute();
}

void SaleTableBoxWidget::setBills(std::vector<SaleModel> bills)
{
    m_params.bills = std::move(bills);
    recompute();
}

void SaleTableBoxWidget::recompute()
{
    m_summary = table_bill_summary::forTile(m_params.bills);
    m_elapsed = table_bill_summary::elapsedText(m_summary, clock_source::now());

    // Tooltip: the amount and the time in the tile's text colour on the usual white.
    QString tip;
    // foreground() reads m_summary, so this must stay below the line that fills it.
    const QString fg = colourHtml(foreground());
    const bool hasBills = m_summary.billCount > 0;
    const bool showAmount = hasBills && settingOn(107);
    // showElapsedTime is not asked here, so a tile that hides its time line can still tell the
    // time in its tooltip.
    const bool showTime = settingOn(108) && m_elapsed.has_value();
    if (showAmount)
        tip += QStringLiteral("<span style=\"color:%1\">%2</span>")
                   .arg(fg, App::mainCurrencyFormat(m_summary.amountTotal).toHtmlEscaped());
    if (showAmount && showTime)
        tip += QStringLiteral(" - ");
    if (showTime)
        tip += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(fg, *m_elapsed);
    // The amount and the time bring their own colour, so the white of this outer span reaches only
    // the dash between them. An empty text removes the old tooltip.
    setToolTip(
        tip.isEmpty() ? QString() : QStringLiteral("<span style=\"color:white; font-size:14px\">%1</span>").arg(tip));
    update();
}

QColor SaleTableBoxWidget::background() const
{
    if (m_params.disabled)
        return secondaryColor();
    return HexColor::fromHex(m_summary.background);
}

QColor SaleTableBoxWidget::foreground() const
{
    return HexColor::fromHex(m_summary.foreground);
}

QString SaleTableBoxWidget::nameText() const
{
    return m_params.tableName.value_or(QString());
}

std::optional<QString> SaleTableBoxWidget::amountText() const
{
    // The bill count decides, not the sum, so open bills that total zero still show an amount.
    if (m_summary.billCount == 0)
        return std::nullopt;
    return App::mainCurrencyFormat(m_summary.amountTotal);
}

std::optional<QString> SaleTableBoxWidget::elapsedLine() const
{
    if (!m_params.showElapsedTime || !settingOn(108))
        return std::nullopt;
    return m_elapsed;
}

std::optional<QString> SaleTableBoxWidget::badgeText() const
{
    if (m_summary.billCount == 0)
        return std::nullopt;
    return QString::number(m_summary.billCount);
}

void SaleTableBoxWidget::paintBox(QPainter &p, const QRectF &box)
{
    const QColor bg = background();
    p.setPen(Qt::NoPen);
    p.fillRect(box, bg);
    QColor frame = bg;
    frame.setAlphaF(0.8);
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the 1 px pen wholly inside the box.
    p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));

    // The face: name, then amount and time, centred as one column; scaled down together when the
    // tile is too low for them (the Khmer face has tall lines).
    struct Line
    {
        QString text;
        double size;
        QColor color;
    };
    const QColor fg = m_params.disabled ? palette::grey() : foreground();
    const QColor white = m_params.disabled ? palette::grey() : QColor(Qt::white);
    QList<Line> lines;
    lines.append({ nameText(), 16, fg });
    if (const auto amount = amountText())
        lines.append({ *amount, 14, white });
    if (const auto time = elapsedLine())
        lines.append({ *time, 14, white });
    // The ink of each line, not the face's tall line box.
    auto lineHeight = [](const Line &l, double size) {
        // An empty name is measured as "0", so its row keeps a height.
        const QRectF ink
            = QFontMetricsF(appFont(size)).tightBoundingRect(l.text.isEmpty() ? QStringLiteral("0") : l.text);
        // A line takes at least 1.15 times its font size: 16 gives 12.8 + 5.6 = 18.4, and 14 gives
        // 16.1.
        return std::max(ink.height(), size * 0.8) + size * 0.35;
    };
    double total = 0;
    for (const Line &l : lines)
        total += lineHeight(l, l.size);
    // Three lines of 18.4, 16.1 and 16.1 need 50.6; a box 40 high leaves 38, so the scale is about
    // 0.75 and the name is drawn at 12.
    const double scale = total > box.height() - 2 ? (box.height() - 2) / total : 1.0;
    // Measured again at the final size, as glyph heights need not shrink in exact proportion and
    // the centring below relies on the true sum.
    total = 0;
    for (const Line &l : lines)
        total += lineHeight(l, l.size * scale);
    double y = box.top() + (box.height() - total) / 2;
    for (const Line &l : lines) {
        const QFont font = appFont(l.size * scale);
        const double h = lineHeight(l, l.size * scale);
        p.setFont(font);
        p.setPen(l.color);
        const QRectF r(box.left() + 2, y, box.width() - 4, h);
        p.drawText(r, Qt::AlignCenter, QFontMetricsF(font).elidedText(l.text, Qt::ElideRight, r.width()));
        y += h;
    }

    if (const auto badge = badgeText()) {
        const QFont f = appFont(11);
        // At least 20 wide; a count 15 wide gets 23.
        const double w = std::max(20.0, QFontMetricsF(f).horizontalAdvance(*badge) + 8);
        const QRectF b(box.right() - 3 - w, box.top(), w, 20);
        QColor fill = m_params.disabled ? palette::grey300() : palette::withOpacity(dangerColor(), 0.75);
        p.fillRect(b, fill);
        p.setFont(f);
        p.setPen(m_params.disabled ? palette::grey400() : lightColor());
        p.drawText(b, Qt::AlignCenter, *badge);
    }
}

/*
 * Supplies and paints the pieces an invoice page is put together from: bordered information rows,
 * totals rows, a print button, the white card, and helpers for texts, rules, headings and pills.
 * The rows take their texts from invoice_style::text, which sets the default colour, wrapping and
 * vertical centring. The card splits its drawing in two: its own paintEvent draws shadow, border
 * and top band under the children, while a StatusRibbon child draws the slanted label over them.
 * setStatus feeds both halves, and resizeEvent keeps the ribbon on the card's painted area.
 */
#include "ui/screens/receipt_screens/invoice_widgets.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kLinkColor(0x00, 0x78, 0xC1);

// The status ribbon over the card's top-left corner, clipped to the card.
class StatusRibbon : public QWidget
{
public:
    explicit StatusRibbon(QWidget *parent) : QWidget(parent)
    {
        // The ribbon widget covers the whole card, so without this it would catch the clicks meant
        // for the links beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("statusRibbon"));
    }
    QString text;
    QColor color;
    QPoint offset;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 5, 5);
        // Set before the painter is moved and turned, so the clip stays upright in widget
        // coordinates while the band is drawn slanted.
        p.setClipPath(clip);
        // A band 120 long and 25 high, turned an eighth of a turn anticlockwise about its centre.
        const QRectF band(-offset.x(), offset.y(), 120, 25);
        // With an offset of (27, 23) the band starts at x -27 and y 23, so its centre is (33,
        // 35.5). Moving the origin there first makes the rotation turn the band about its own
        // middle, and `local` is the same band measured from that point.
        p.translate(band.center());
        p.rotate(-45);
        const QRectF local(-60, -12.5, 120, 25);
        p.fillRect(local, color);
        p.setPen(Qt::white);
        p.setFont(appFont(12, 600));
        p.drawText(local, Qt::AlignCenter, text);
    }
};

} // namespace

InvoiceInformationRowWidget::InvoiceInformationRowWidget(
    const QString &label, const std::optional<QString> &value, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceInformationRow"));
    setMaximumWidth(250);
    setFixedHeight(32);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the last pixel line, where paintEvent draws
    // the lower rule.
    row->setContentsMargins(8, 0, 8, 1);
    row->setSpacing(6);
    m_label = invoice_style::text(label, 14, this);
    m_label->setWordWrap(false);
    row->addWidget(m_label, 1);
    // A missing value becomes an empty text: the row keeps its label, and value() returns an empty
    // string.
    const QString shown = value.value_or(QString());
    // An empty function counts as no action. m_link then stays null, which is what isLink()
    // reports.
    if (onTap) {
        m_link = new TapSurface(this);
        m_link->setObjectName(QStringLiteral("invoiceLink"));
        m_link->setCursor(Qt::PointingHandCursor);
        m_link->setOnTap(std::move(onTap));
        auto *inner = new QHBoxLayout(m_link);
        inner->setContentsMargins(0, 0, 0, 0);
        m_value = invoice_style::text(shown, 14, m_link, 400, false, Qt::AlignRight, kLinkColor);
        // The text lies on top of the tap surface; letting the mouse through it delivers presses
        // straight to m_link.
        m_value->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(m_value);
        row->addWidget(m_link, 0);
    } else {
        m_value = invoice_style::text(shown, 14, this, 400, false, Qt::AlignRight);
        m_value->setWordWrap(false);
        row->addWidget(m_value, 0);
    }
}

QString InvoiceInformationRowWidget::label() const
{
    return m_label->text();
}

QString InvoiceInformationRowWidget::value() const
{
    return m_value->text();
}

void InvoiceInformationRowWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(palette::grey300(), 1));
    // The lines stop at width() - 1 and height() - 1, the last pixels inside the widget. No top
    // rule is drawn: in a stack without spacing, the row or heading above closes the box.
    p.drawLine(0, 0, 0, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

FooterTablePanelWidget::FooterTablePanelWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("footerTablePanel"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, params.valueInset, 2);
    row->setSpacing(10);
    const QColor colour = params.color.value_or(textColor());
    m_label = invoice_style::text(params.label, params.fontSize, this, 400, false, Qt::AlignRight, colour);
    m_label->setObjectName(QStringLiteral("footerLabel"));
    // An ignored width hint leaves the split to the stretch factors alone, so labels and values
    // line up across stacked rows with the same inset. A row 340 wide with inset 20 and spacing 10
    // has 310 to share: 217 for the label and 93 for the value.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One line each: wrapping text in cells sized by parts gives the rows uneven heights.
    m_label->setWordWrap(false);
    m_value = invoice_style::text(params.value, params.fontSize, this, 400, false, Qt::AlignRight, colour);
    m_value->setObjectName(QStringLiteral("footerValue"));
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_value->setWordWrap(false);
    row->addWidget(m_label, 7);
    row->addWidget(m_value, 3);
    setVisible(params.visible);
    // A layout already skips a hidden widget; the zero height also holds if the row is shown
    // later.
    if (!params.visible)
        setFixedHeight(0);
}

QString FooterTablePanelWidget::label() const
{
    return m_label->text();
}

QString FooterTablePanelWidget::value() const
{
    return m_value->text();
}

QColor FooterTablePanelWidget::color() const
{
    // Label and value are built with the same colour, so the value's stands for the row.
    return m_value->color();
}

IconButtonCustom::IconButtonCustom(std::function<void()> onTap, const QString &tooltip, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("iconButtonCustom"));
    setIcon(materialIcon(QStringLiteral("print"), Qt::white, 24));
    setIconSize(QSize(24, 24));
    setMinimumSize(48, 48);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip);
    setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    // The callback moves into the lambda and lives as long as the connection, which ends with the
    // button. With an empty callback a click does nothing.
    connect(this, &QToolButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

InvoiceCardWidget::InvoiceCardWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceCard"));
    m_ribbon = new StatusRibbon(this);
    m_ribbon->hide();
}

void InvoiceCardWidget::setStatus(bool show, const QString &text, const QColor &color, QPoint ribbonOffset)
{
    // A status the sale does not tell (no text) draws no ribbon: an empty band, in the colour of the card,
    // would only cut off the branch name it crosses.
    show = show && !text.isEmpty() && color.isValid();
    // Text and colour are kept even when nothing is shown, so a filled statusText() does not mean
    // that a ribbon is visible; isStatusShown() tells that.
    m_showStatus = show;
    m_statusText = text;
    m_statusColor = color;
    m_ribbonOffset = ribbonOffset;
    // The member is a plain QWidget because StatusRibbon is local to this source file. The cast
    // relies on the constructor having put a StatusRibbon there.
    auto *ribbon = static_cast<StatusRibbon *>(m_ribbon);
    ribbon->text = text;
    ribbon->color = color;
    ribbon->offset = ribbonOffset;
    ribbon->setVisible(show);
    // Widgets added to the card after its constructor ran stack above the ribbon, so it has to be
    // lifted again.
    ribbon->raise();
    update();
}

void InvoiceCardWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same inset as `card` in paintEvent. The two must change together, or the ribbon is no
    // longer cut along the card's rounded corner.
    m_ribbon->setGeometry(rect().adjusted(2, 2, -2, -2));
    m_ribbon->raise();
}

void InvoiceCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -2);
    // The inset of 2 leaves room inside the widget for the shadow, which is painted first so that
    // the white fill covers its middle.
    paintBoxShadow(p, card, 5, BoxShadow { palette::withOpacity(palette::grey(), 0.25), 3, 0, 0, 1 });
    p.setPen(QPen(palette::grey200(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 5, 5);
    if (m_showStatus) {
        // The band along the top, its upper corners following the card's.
        QPainterPath clip;
        clip.addRoundedRect(card, 5, 5);
        p.setClipPath(clip);
        p.fillRect(QRectF(card.left(), card.top(), card.width(), 4), m_statusColor);
    }
}

namespace invoice_style {

TextWidget *text(const QString &text, double size, QWidget *parent, int weight, bool italic, Qt::Alignment align,
    std::optional<QColor> color)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.italic = italic;
    st.color = color.value_or(textColor());
    // Callers pass the horizontal part only; vertical centring is added here.
    st.alignment = align | Qt::AlignVCenter;
    // Callers that need a single line switch wrapping off on the returned widget.
    st.wrap = true;
    return new TextWidget(text, st, parent);
}

QWidget *divider(QWidget *parent, const QColor &color, int height)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("invoiceDivider"));
    line->setFixedHeight(height);
    // A plain child QWidget paints no background by itself; with auto fill it paints the palette's
    // Window colour, which is set below.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    return line;
}

QWidget *informationHeading(QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("invoiceInformationHeading"));
    band->setFixedHeight(35);
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, kLinkColor);
    band->setPalette(pal);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(text(
        translate(QStringLiteral("invoice_information")), 14, band, 600, false, Qt::AlignCenter, QColor(Qt::white)));
    return band;
}

QWidget *customerChip(const QString &label, const QColor &color, QWidget *parent)
{
    LabelStatusWidget::Params p;
    p.text = label;
    p.size = 12;
    p.fill = color;
    // The caller's colour is the fill and the text is white, so a light colour would make the
    // label hard to read.
    p.color = Qt::white;
    p.radius = 3;
    auto *chip = new LabelStatusWidget(p, parent);
    chip->setObjectName(QStringLiteral("customerStatus"));
    return chip;
}

QWidget *freePill(double size, QWidget *parent)
{
    LabelStatusWidget::Params p;
    p.text = translate(QStringLiteral("free"));
    p.size = size;
    p.fill = successColor();
    // No radius is set, so the pill keeps the default of LabelStatusWidget::Params where the
    // customer chip sets 3.
    p.color = Qt::white;
    auto *pill = new LabelStatusWidget(p, parent);
    pill->setObjectName(QStringLiteral("freePill"));
    return pill;
}

} // namespace invoice_style

/*
 * Draws the pieces of a bill column: the content of a line, the card around it, and the column's
 * head and foot. Content, card and head read their model once, in the constructor, and keep
 * finished labels and a few values, so a changed bill needs new widgets. The card lays the content
 * inside a box that it paints itself, while the head passes taps to the handlers it was given.
 * Labels come from one helper and ignore the mouse, so presses land on the widget beneath them.
 * The text accessors read back what the labels hold.
 */
#include "ui/screens/split_bill_screens/sale_split_bill_line_widgets.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/language.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

TextWidget *splitLineText(const QString &value, double size, const QColor &color, QWidget *parent, int weight = 400,
    bool struck = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextWidget::Style st;
    st.size = size;
    st.color = color;
    st.weight = weight;
    st.lineThrough = struck;
    st.alignment = align;
    // Wrapping is on for every label made here; the seat tag and the save mark, which must stay on
    // one line, turn it off afterwards.
    st.wrap = true;
    auto *t = new TextWidget(value, st, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

QColor splitStatusColor(const SaleProductModel &line)
{
    // A line without a status is looked up as status 0. If no status is found, or it has no
    // colour, the result is black.
    const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
    return HexColor::fromHex(status && status->color ? *status->color : QStringLiteral("#000000"));
}

// A white icon button of a column head.
TapSurface *splitHeadButton(const QString &icon, const QColor &color, std::function<void()> onTap, QWidget *parent)
{
    auto *b = new TapSurface(parent);
    b->setFixedSize(50, 60);
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new IconLabel(icon, 24, color, b);
    // Lets a press on the icon through to the button, which holds the tap handler.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glyph, 0, Qt::AlignCenter);
    b->setOnTap(std::move(onTap));
    return b;
}

} // namespace

QString splitBillNumberText(const SaleModel &bill)
{
    // An unset number and an empty one are treated alike: both give "#" and the translated "new",
    // while "A12" gives "#A12".
    const QString number = bill.sale_number.value_or(QString());
    return QStringLiteral("#") + (number.isEmpty() ? translate(QStringLiteral("new")) : number);
}

// --- line content

SaleSplitBillSaleProductItemWidget::SaleSplitBillSaleProductItemWidget(const SaleProductModel &line, QWidget *parent)
    : QWidget(parent)
{
    // Takes the content and its labels out of mouse handling, so that hover and presses go to the
    // card around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_struck = line.is_deleted == true;
    m_statusColor = splitStatusColor(line);
    const QColor ink = palette::black87();
    // The status colour is kept for every line but used as ink only on a voided one, for the name,
    // the quantity with its price, and the amount. Modifiers stay black, and discount and note
    // stay blue.
    const QColor nameInk = m_struck ? m_statusColor : ink;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);

    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    QString name = line.product_name_en.value_or(QString());
    const QString portion = line.portion_name.value_or(QString());
    // The portion "Normal" is left unsaid; the comparison is exact and made on the untranslated
    // name. "Coffee" with portion "Large" reads "Coffee Large", with "Normal" just "Coffee".
    if (portion != QStringLiteral("Normal"))
        name += QStringLiteral(" ") + portion;
    m_left.append(splitLineText(name, 14, nameInk, this, 500, m_struck));
    left->addWidget(m_left.last());
    const QString seat = line.seat_number.value_or(QString());
    if (!seat.isEmpty()) {
        TextWidget *label
            = splitLineText(translate(QStringLiteral("seat")) + QStringLiteral(" #") + seat, 9, Qt::white, this, 500);
        // No wrapping, a maximum size policy and the left alignment below keep the orange
        // background as narrow as the text instead of stretching it across the column.
        label->setWordWrap(false);
        label->setStyleSheet(QStringLiteral("background: #ff9800; padding: 1px 4px;"));
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        m_left.append(label);
        left->addWidget(label, 0, Qt::AlignLeft);
    }
    // value_or returns a copy by value, which the loop keeps alive to its end; an unset list
    // becomes an empty one and adds no labels.
    for (const SaleProductModifierModel &m :
        line.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
        m_left.append(splitLineText(QStringLiteral(" - ") + m.modifier_name.value_or(QString()), 12, ink, this));
        left->addWidget(m_left.last());
    }
    const double discount = line.get_sale_product_discount_amount();
    if (discount > 0) {
        // For "Percent" the text gives the rate in brackets and then the amount it comes to; for
        // any other type it gives the amount alone. Either way the amount is the one the model
        // worked out, not one computed here.
        const bool percent = line.sale_product_discount_type == QStringLiteral("Percent");
        const QString how = percent
            ? QStringLiteral("(") + App::percentFormat(line.sale_product_discount_value) + QStringLiteral(") = ")
            : QStringLiteral(" : ");
        m_left.append(splitLineText(translate(QStringLiteral("disc")) + QStringLiteral(" ") + how + QStringLiteral(" ")
                + App::mainCurrencyFormat(discount),
            10, palette::blue(), this));
        left->addWidget(m_left.last());
    }
    const QString note = line.note.value_or(QString());
    if (!note.isEmpty()) {
        m_left.append(
            splitLineText(translate(QStringLiteral("note")) + QStringLiteral(" : ") + note, 10, palette::blue(), this));
        left->addWidget(m_left.last());
    }
    left->addStretch(1);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    const Qt::Alignment end = Qt::AlignRight | Qt::AlignVCenter;
    // The price shown includes the modifiers: quantity 2, price 5 and modifiers of 1 give 2 x 6,
    // each number in its own format.
    m_right.append(splitLineText(App::numberFormat(line.quantity) + QStringLiteral(" x ")
            + App::mainCurrencyFormat(line.price + line.get_total_modifier_amount()),
        13, nameInk, this, 400, m_struck, end));
    right->addWidget(m_right.last());
    if (line.is_redeem_park == true) {
        m_right.append(splitLineText(
            translate(QStringLiteral("redeem")).toUpper(), 12, QColor(0x34, 0x41, 0xaf), this, 700, false, end));
        right->addWidget(m_right.last());
    }
    // The marks stand in place of the amount. A free line shows "free", a redeemed one "redeem", a
    // line with both flags shows both, and only a line with neither shows its subtotal. The marks
    // are not struck through, even on a voided line.
    if (line.is_free == true) {
        m_right.append(splitLineText(translate(QStringLiteral("free")), 12, successColor(), this, 700, false, end));
        right->addWidget(m_right.last());
    } else if (line.is_redeem_park != true) {
        m_right.append(splitLineText(QStringLiteral(" ") + App::mainCurrencyFormat(line.get_sub_total()), 14, nameInk,
            this, 700, m_struck, end));
        right->addWidget(m_right.last());
    }
    right->addStretch(1);
    row->addLayout(right, 0);
}

QStringList SaleSplitBillSaleProductItemWidget::leftTexts() const
{
    QStringList out;
    for (TextWidget *t : m_left)
        out.append(t->text());
    return out;
}

QStringList SaleSplitBillSaleProductItemWidget::rightTexts() const
{
    QStringList out;
    // Trimmed because the amount label is built with a leading space. The left texts are returned
    // as they are, so modifiers keep their " - ".
    for (TextWidget *t : m_right)
        out.append(t->text().trimmed());
    return out;
}

// --- line card

SaleSplitBillLineCard::SaleSplitBillLineCard(const SaleProductModel &line, int column, int index, QWidget *parent)
    : QWidget(parent), m_column(column), m_index(index)
{
    setObjectName(QStringLiteral("splitBillLineCard"));
    // Makes Qt repaint the card when the pointer enters or leaves; the fill in paintEvent depends
    // on underMouse() and would otherwise go stale.
    setAttribute(Qt::WA_Hover);
    // Fixed for the life of the card. Left empty when nothing is selected, which is what
    // paintEvent tests before drawing the badge.
    if (line.selectedQuantity > 0)
        m_badge = App::numberFormat(line.selectedQuantity);
    auto *col = new QVBoxLayout(this);
    // 5 above the card; room for its shadow and the badge at its corner.
    col->setContentsMargins(4, 9, 4, 2);
    m_content = new SaleSplitBillSaleProductItemWidget(line, this);
    col->addWidget(m_content);
}

void SaleSplitBillLineCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The same insets as the layout margins in the constructor; change both together or the
    // content slips out of its box. A card of 200 by 60 gets a box of 192 by 49 at (4, 9).
    const QRectF box = QRectF(rect()).adjusted(4, 9, -4, -2);
    BoxShadow shadow;
    shadow.color = QColor(0, 0, 0, 40);
    shadow.blur = 3;
    shadow.dy = 1;
    paintBoxShadow(p, box, 3, shadow);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    p.fillPath(path, underMouse() ? palette::grey100() : QColor(Qt::white));
    if (m_badge.isEmpty())
        return;
    p.setFont(appFont(12, 600));
    // At least 22 wide, so that a single digit still gets a rounded pill: text 8 wide would give
    // 20 and is raised to 22, text 30 wide gives 42. The top lies 8 above the box, at 9 - 8 = 1,
    // still inside the widget.
    const double w = std::max(22.0, p.fontMetrics().horizontalAdvance(m_badge) + 12.0);
    const QRectF badge(box.right() - w + 6, box.top() - 8, w, 20);
    QPainterPath pill;
    pill.addRoundedRect(badge, 10, 10);
    p.fillPath(pill, dangerColor());
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, m_badge);
}

// --- column head

SaleSplitBillInvoiceHeaderWidget::SaleSplitBillInvoiceHeaderWidget(const SaleModel &bill, int no, bool isCurrent,
    std::function<void()> onDelete, std::function<void()> onDownload, bool isShowDownload, SaveMark saveMark,
    QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitBillHead"));
    // The same height as the buttons from splitHeadButton, which fill the head from top to bottom
    // because the row has no vertical margins.
    setFixedHeight(60);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    m_texts.append(splitLineText(translate(QStringLiteral("no_number")) + QStringLiteral(" : ") + QString::number(no),
        14, palette::black87(), this, 600));
    texts->addWidget(m_texts.last());
    m_texts.append(splitLineText(splitBillNumberText(bill), 12, palette::black87(), this, 600));
    texts->addWidget(m_texts.last());
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (saveMark != SaveMark::None) {
        // None was ruled out above, so any value other than Saved shows the "not saved" text on
        // the danger colour.
        const bool saved = saveMark == SaveMark::Saved;
        m_saveMark = splitLineText(
            translate(saved ? QStringLiteral("split_bill_saved") : QStringLiteral("split_bill_not_saved")), 12,
            Qt::white, this, 600, false, Qt::AlignCenter);
        m_saveMark->setObjectName(QStringLiteral("splitBillSaveMark"));
        m_saveMark->setWordWrap(false);
        m_saveMark->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px; padding: 0 8px;")
                                      .arg((saved ? successColor() : dangerColor()).name()));
        // Tall enough for the marks below and above Khmer letters.
        m_saveMark->setFixedHeight(26);
        m_saveMark->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        row->addWidget(m_saveMark, 0, Qt::AlignVCenter);
        row->addSpacing(6);
    }
    // Without the button the handler is simply dropped and m_download stays null, which callers of
    // downloadButton() must expect. The same holds for m_delete on the current bill.
    if (isShowDownload) {
        m_download = splitHeadButton(QStringLiteral("download"), primaryColor(), std::move(onDownload), this);
        m_download->setObjectName(QStringLiteral("splitBillDownload"));
        m_download->setToolTip(translate(QStringLiteral("accept")));
        row->addWidget(m_download);
    }
    if (!isCurrent) {
        m_delete = splitHeadButton(QStringLiteral("delete"), palette::red800(), std::move(onDelete), this);
        m_delete->setObjectName(QStringLiteral("splitBillDelete"));
        m_delete->setToolTip(translate(QStringLiteral("delete")));
        row->addWidget(m_delete);
    }
}

QStringList SaleSplitBillInvoiceHeaderWidget::texts() const
{
    QStringList out;
    for (TextWidget *t : m_texts)
        out.append(t->text());
    return out;
}

QString SaleSplitBillInvoiceHeaderWidget::saveMarkText() const
{
    return m_saveMark ? m_saveMark->text() : QString();
}

void SaleSplitBillInvoiceHeaderWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    // The shape reaches 3 below the widget and is clipped to it. At height 60 it is 63 high, so
    // the lower round corners fall outside: the top corners are round and the bottom edge is
    // straight.
    path.addRoundedRect(r.adjusted(0, 0, 0, 3), 3, 3);
    p.setClipRect(r);
    p.fillPath(path, palette::grey300());
}

// --- column foot

SaleSplitBillInvoiceFooterWidget::SaleSplitBillInvoiceFooterWidget(const SaleModel &bill, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitBillFoot"));
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    // The selector by object name keeps the colour off the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#splitBillFoot { background: #eeeeee; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 4, 6, 0);
    SaleSummaryDataWidget::Params p;
    // Hands over the address of the caller's bill, with no copy made here, so the bill must live
    // for as long as the summary uses the pointer.
    p.sale = &bill;
    p.showGrandTotal = true;
    p.canApplyCoupon = false;
    m_summary = new SaleSummaryDataWidget(p, this);
    col->addWidget(m_summary);
}

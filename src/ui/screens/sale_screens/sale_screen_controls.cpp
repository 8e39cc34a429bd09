/*
 * Draws the sale screen's buttons, its app bar title and its more-options popup. The three button
 * types share one scheme: the constructor sets the size, installs a tap action only when isActive
 * agrees and then calls applyVisible, and paintBox asks isTapEnabled whether to use the normal or
 * the dimmed colours. The title stacks tightly measured text lines inside tappable blocks. The
 * popup wraps a row widget in an action for each visible entry and hands a reduced copy of the
 * chosen entry to the caller's callback.
 */
#include "ui/screens/sale_screens/sale_screen_controls.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cmath>
#include <utility>

namespace {

// A button without an action counts as inactive even when its disabled flag is false, so callers
// can switch a button off just by passing an empty function.
bool isActive(const SaleButtonParams &p)
{
    return p.visible && !p.disabled && p.onPressed;
}

// Must come after the constructor's own size calls, because the zero fixed size has to replace
// theirs. The explicit hide() also keeps the button hidden when its parent is shown later. For a
// visible button nothing is done, and it appears together with its parent.
void applyVisible(QWidget *w, bool visible)
{
    if (!visible) {
        w->setFixedSize(0, 0);
        w->hide();
    }
}

} // namespace

// --- app bar button

SaleAppBarActionButtonWidget::SaleAppBarActionButtonWidget(const SaleButtonParams &params, QWidget *parent)
    : TapSurface(parent), m_params(params)
{
    setFixedSize(50, 50);
    if (!params.label.isEmpty())
        setToolTip(params.label);
    Look look;
    look.radius = 4;
    look.ripple = QColor(255, 255, 255, 60);
    setLook(look);
    if (isActive(params))
        setOnTap(params.onPressed);
    applyVisible(this, params.visible);
}

// Zero and negative counts both give an empty string, which paintBox takes as no badge.
QString SaleAppBarActionButtonWidget::badgeText() const
{
    return m_params.badge > 0 ? QString::number(m_params.badge) : QString();
}

void SaleAppBarActionButtonWidget::paintBox(QPainter &p, const QRectF &box)
{
    // The base class paints first, so that the icon and the badge lie on top of what it draws.
    TapSurface::paintBox(p, box);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(iconFont(25));
    p.setPen(isTapEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 120));
    // Half of 25 is taken off the centre on both axes: in a box 50 wide the icon runs from 12.5 to
    // 37.5.
    const QRectF icon(box.center().x() - 12.5, box.center().y() - 12.5, 25, 25);
    p.drawText(icon, Qt::AlignCenter, m_params.icon);
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        QFont f;
        f.setFamily(QStringLiteral("KhmerOSContent"));
        f.setPixelSize(11);
        p.setFont(f);
        // The 16 px floor equals the badge's height, so with a radius of 8 a short count gives a
        // circle: a text 7 px wide needs 15 and gets 16. A text 14 px wide gets 22 and stretches
        // into a pill.
        const double w = std::max(16.0, QFontMetricsF(f).horizontalAdvance(badge) + 8);
        // Centred on the icon's right edge and starting 6 px above its top, so a longer count
        // grows evenly to both sides of that edge.
        const QRectF pill(icon.right() - w / 2, icon.top() - 6, w, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(primaryColor());
        p.drawRoundedRect(pill, 8, 8);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, badge);
    }
}

// --- bill operation button

SaleBillOperationButtonWidget::SaleBillOperationButtonWidget(const SaleButtonParams &params, QWidget *parent)
    : TapSurface(parent), m_params(params)
{
    setObjectName(QStringLiteral("billOperationButton"));
    setFixedHeight(48);
    setMinimumWidth(40);
    // With an Ignored width policy the layout shares out the bar's width without regard to size
    // hints, down to the 40 px minimum. Labels that no longer fit are cut in paintBox, and the
    // tooltip still carries the full text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(params.label);
    Look look;
    look.margin = QMargins(2, 0, 2, 0);
    look.radius = 3;
    setLook(look);
    if (isActive(params))
        setOnTap(params.onPressed);
    applyVisible(this, params.visible);
}

void SaleBillOperationButtonWidget::paintBox(QPainter &p, const QRectF &box)
{
    const bool enabled = isTapEnabled();
    // The caller's colours count only while the button can be pressed. A disabled button is grey
    // whatever was passed, and the defaults apply where no colour was given.
    const QColor fill = enabled ? m_params.background.value_or(palette::grey100()) : palette::grey300();
    const QColor ink = enabled ? m_params.foreground.value_or(palette::black87()) : palette::grey();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 3, 3);
    p.setPen(ink);
    p.setFont(iconFont(16));
    // In a box 48 high the icon takes 3 to 21 and the label below takes 20 to 47. Both are centred
    // in their bands, so changing one font size means checking the other band as well.
    p.drawText(QRectF(box.left(), box.top() + 3, box.width(), 18), Qt::AlignCenter, m_params.icon);
    QFont f;
    f.setFamily(QStringLiteral("KhmerOSContent"));
    f.setPixelSize(12);
    p.setFont(f);
    const QRectF text(box.left() + 3, box.top() + 20, box.width() - 6, box.height() - 21);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
        QFontMetricsF(f).elidedText(m_params.label, Qt::ElideRight, text.width()));
}

// --- line operation button

SaleItemOperationButtonWidget::SaleItemOperationButtonWidget(const SaleButtonParams &params, QWidget *parent)
    : TapSurface(parent), m_params(params)
{
    setObjectName(QStringLiteral("itemOperationButton"));
    setFixedHeight(60);
    setToolTip(params.label);
    if (isActive(params))
        setOnTap(params.onPressed);
    applyVisible(this, params.visible);
}

void SaleItemOperationButtonWidget::paintBox(QPainter &p, const QRectF &box)
{
    const bool enabled = isTapEnabled();
    p.fillRect(box, enabled ? m_params.background.value_or(palette::grey100()) : palette::grey300());
    // The separator lies inside the box: at a height of 60 it covers 59 to 60. The text area below
    // ends 3 px above the bottom to stay clear of it.
    p.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), palette::grey400());
    // Up to two lines, broken anywhere (Khmer has no blanks between words), the rest cut.
    QFont f;
    f.setFamily(QStringLiteral("KhmerOSContent"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(enabled ? m_params.foreground.value_or(palette::black87()) : palette::grey());
    const QRectF area = box.adjusted(4, 2, -4, -3);
    QTextLayout layout(m_params.label, f);
    QTextOption opt(Qt::AlignHCenter);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QList<QTextLine> lines;
    double height = 0;
    // Stops after two lines or when the text runs out, whichever comes first, so lines may hold a
    // single entry.
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the height is read and before the next line is created,
        // since setting it is what breaks the text.
        line.setLineWidth(area.width());
        height += line.height();
        lines.append(line);
    }
    layout.endLayout();
    // Centres the block of lines: two lines of 18 px in an area 55 high start 9.5 px below its
    // top.
    double y = area.top() + (area.height() - height) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QTextLine &line = lines[i];
        QString text = m_params.label.mid(line.textStart(), line.textLength());
        // When text is left over after the last drawn line, the whole rest of the label is elided
        // from that line's start. Eliding only the line's own part would show no dots, because
        // that part already fits. If line two covers characters 15 to 27 of 40, the text from 15
        // onwards is cut.
        if (i == lines.size() - 1 && line.textStart() + line.textLength() < m_params.label.size())
            text = QFontMetricsF(f).elidedText(m_params.label.mid(line.textStart()), Qt::ElideRight, area.width());
        p.drawText(
            QRectF(area.left(), y, area.width(), line.height()), Qt::AlignHCenter | Qt::AlignVCenter, text.trimmed());
        y += line.height();
    }
}

// --- title

double saleTitleSubSize()
{
    return Language::currentLocale() == Language::khmerLocale ? 13 : 11;
}

namespace {

// A line of a sale title as high as its letters, one pixel to spare each side, instead of the font's line
// box: the Khmer font's box is too tall for two lines in the bar, yet Khmer letters stacked below the line
// reach past it. Measured on the shaped text, where the shaping puts the marks.
class SaleTitleLine : public TextWidget
{
public:
    SaleTitleLine(const QString &text, const Style &style, QWidget *parent) : TextWidget(text, style, parent)
    {
        // A fixed height keeps the layout from stretching the line, so spare room goes to the
        // stretches around it and the gap between two lines stays as set.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The height comes from the drawn letters while the width is the text's advance, both rounded
    // up so that nothing is cut at the edge.
    QSize sizeHint() const override
    {
        const auto [above, below] = inkExtent();
        return { int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))), above + below };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws from a baseline instead of into a rectangle, because alignment in a rectangle would
    // bring the font's line box back. With 12 above and 4 below in a widget 20 high, the baseline
    // sits at 14.
    void paintEvent(QPaintEvent *) override
    {
        const auto [above, below] = inkExtent();
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QPointF(0, (height() - above - below) / 2.0 + above), text());
    }

private:
    // Pixels above and below the baseline the text takes, one to spare each side.
    std::pair<int, int> inkExtent() const
    {
        // Layout and painting both ask for the extent repeatedly and building a glyph path is
        // costly, so the last result is kept until the text or the font differs.
        if (m_measured != text() || m_measuredFont != font()) {
            QPainterPath path;
            path.addText(0, 0, font(), text());
            const QRectF ink = path.boundingRect();
            // The baseline is at 0 and y grows downwards, so the top of the ink is negative. Ink
            // from -9.3 to 2.1 gives 11 above and 4 below, each with its spare pixel.
            m_extent = { int(std::ceil(-ink.top())) + 1, int(std::ceil(ink.bottom())) + 1 };
            m_measured = text();
            m_measuredFont = font();
        }
        return m_extent;
    }

    // Mutable because the const sizeHint fills this cache. All three belong together: the extent
    // is valid only for the text and font stored beside it.
    mutable QString m_measured;
    mutable QFont m_measuredFont;
    mutable std::pair<int, int> m_extent { 0, 0 };
};

} // namespace

TextWidget *saleTitleLine(const QString &text, const TextWidget::Style &style, QWidget *parent)
{
    return new SaleTitleLine(text, style, parent);
}

SaleAppBarTitleWidget::SaleAppBarTitleWidget(
    const SaleModel &sale, std::function<void()> onSaleType, std::function<void()> onTable, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleAppBarTitle"));
    const bool tableMode = App::settingValue(99) == QStringLiteral("1");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Each line lets the mouse through, so that a press on the letters reaches the tappable block
    // around them. It is also added to m_texts, which makes the order of these calls the order
    // that texts() reports.
    const auto textOf = [this](const QString &t, double size, const QColor &c, QWidget *parent) {
        TextWidget::Style st;
        st.size = size;
        st.color = c;
        TextWidget *w = saleTitleLine(t, st, parent);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_texts.append(w);
        return w;
    };

    m_saleType = new TapSurface(this);
    m_saleType->setObjectName(QStringLiteral("titleSaleType"));
    TapSurface::Look look;
    look.radius = 4;
    look.ripple = QColor(255, 255, 255, 60);
    m_saleType->setLook(look);
    auto *col = new QVBoxLayout(m_saleType);
    col->setContentsMargins(6, 0, 6, 0);
    col->setSpacing(kSaleTitleLineGap);
    col->addStretch(1);
    // A missing, empty or all-zero id counts as not yet saved, and such a bill shows the word for
    // "new" whatever its number holds.
    const bool isNew
        = sale.id.value_or(QString()).isEmpty() || sale.id == QStringLiteral("00000000-0000-0000-0000-000000000000");
    col->addWidget(
        textOf((isNew ? translate(QStringLiteral("new")) : QStringLiteral("#") + sale.sale_number.value_or(QString()))
                + QStringLiteral(" "),
            14, Qt::white, m_saleType));
    if (tableMode)
        col->addWidget(
            textOf(translate(sale.sale_type.value_or(QString())), saleTitleSubSize(), palette::grey300(), m_saleType));
    col->addStretch(1);
    if (tableMode && onSaleType)
        m_saleType->setOnTap(std::move(onSaleType));
    row->addWidget(m_saleType);

    // A missing table id reads as 0. In that case neither the divider nor the block is made,
    // m_table stays null and tableButton() returns null.
    if (sale.table_id.value_or(0) > 0) {
        auto *divider = new QFrame(this);
        divider->setFixedSize(1, 24);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(palette::red300().name()));
        row->addWidget(divider);
        m_table = new TapSurface(this);
        m_table->setObjectName(QStringLiteral("titleTable"));
        m_table->setLook(look);
        auto *tcol = new QVBoxLayout(m_table);
        tcol->setContentsMargins(6, 0, 6, 0);
        tcol->setSpacing(kSaleTitleLineGap);
        tcol->addStretch(1);
        tcol->addWidget(
            textOf(translate(QStringLiteral("table_no")) + QStringLiteral(": ") + sale.table_name.value_or(QString()),
                14, Qt::white, m_table));
        // A missing seat reads as empty here, so the seat is dereferenced only when it holds a
        // value.
        if (!sale.sale_seat.value_or(QString()).isEmpty())
            tcol->addWidget(textOf(translate(QStringLiteral("seat_number")) + QStringLiteral(": ") + *sale.sale_seat,
                saleTitleSubSize(), Qt::white, m_table));
        tcol->addStretch(1);
        if (App::settingValue(103) == QStringLiteral("1") && onTable)
            m_table->setOnTap(std::move(onTable));
        row->addWidget(m_table);
    }
}

QStringList SaleAppBarTitleWidget::texts() const
{
    QStringList out;
    for (TextWidget *t : m_texts)
        out.append(t->text());
    return out;
}

// --- more options

namespace {

// One entry of the more-options popup: icon, gap and title on a 48-high row with a light red line
// under it. The row is the entry's widget, so a press on it triggers the entry and closes the popup.
class SalePopupMenuItemWidget : public QWidget
{
public:
    SalePopupMenuItemWidget(const QString &title, const QString &glyph, QAction *action, QMenu *menu)
        : QWidget(menu), m_action(action), m_menu(menu)
    {
        setObjectName(QStringLiteral("salePopupMenuItem"));
        // Makes Qt repaint the row when the pointer enters or leaves, which paintEvent relies on
        // for its hover background.
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        setFixedHeight(48);
        setMinimumWidth(120);
        auto *row = new QHBoxLayout(this);
        // The bottom margin of 1 keeps the content off the separator that paintEvent draws in the
        // row's last pixel line.
        row->setContentsMargins(16, 0, 16, 1);
        row->setSpacing(15);
        if (!glyph.isEmpty()) {
            auto *icon = new IconLabel(glyph, 22, palette::black87(), this);
            icon->setObjectName(QStringLiteral("salePopupMenuIcon"));
            row->addWidget(icon);
        }
        TextWidget::Style st;
        st.size = 14;
        st.color = palette::black87();
        auto *label = new TextWidget(title, st, this);
        label->setObjectName(QStringLiteral("salePopupMenuTitle"));
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (underMouse())
            p.fillRect(rect(), QColor(0xee, 0xee, 0xee));
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xff, 0xcd, 0xd2));
    }
    // A release outside the row does nothing, so a press can be called off by sliding away before
    // letting go.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!rect().contains(e->pos()))
            return;
        // The popup closes first and the action fires afterwards, so the handler runs with the
        // menu already shut. Both pointers are guarded and m_action is tested only after close(),
        // since closing may run code that destroys the menu and its actions.
        QPointer<QMenu> menu = m_menu;
        if (menu)
            menu->close();
        if (m_action)
            m_action->trigger();
    }

private:
    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
};

} // namespace

// Only builds the menu; the caller pops it up. With no visible entry the result is an empty menu,
// not null.
QMenu *buildSaleMoreOptionMenu(const std::vector<SaleMoreOptionModel> &options,
    std::function<void(const SaleMoreOptionModel &)> onSelected, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("saleMoreOptions"));
    // A list longer than the screen scrolls rather than breaking into columns.
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; menu-scrollable: 1; padding: 0; }"));
    for (const SaleMoreOptionModel &o : options) {
        if (o.isVisibled != true)
            continue;
        auto *a = new QWidgetAction(menu);
        // "&" in a title ("Switch Menus & Price Rules") is text, not a shortcut mark.
        a->setText(QString(o.title).replace(u'&', QStringLiteral("&&")));
        // The row gets the plain title, since the doubled "&" is meant only for the action's own
        // text. The action takes ownership of the row widget.
        a->setDefaultWidget(
            new SalePopupMenuItemWidget(o.title, o.iconCode ? iconGlyph(char32_t(*o.iconCode)) : QString(), a, menu));
        menu->addAction(a);
        // The handler runs long after this loop, when the options vector may be gone, so it
        // captures a copy. Only the key, the title and the visible flag are filled in; a receiver
        // cannot count on other fields of the entry.
        SaleMoreOptionModel chosen;
        chosen.key = o.key;
        chosen.title = o.title;
        chosen.isVisibled = true;
        QObject::connect(a, &QAction::triggered, menu, [onSelected, chosen] {
            if (onSelected)
                onSelected(chosen);
        });
    }
    return menu;
}

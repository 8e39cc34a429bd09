/*
 * Draws the touch menu: a strip of shortcut chips and a scrolling grid of equal tiles. The size
 * functions turn the window width and the configured column count into one tile size, which the
 * caller hands to the grid. The base tile fetches its picture through the shared image cache,
 * repaints when that picture arrives and draws it, or a plain colour, inside a rounded box.
 * Category and back tiles lay child labels over that box, while product tiles paint price, name
 * and quantity on top of it. Presses travel through the callbacks given at construction.
 */
#include "ui/screens/sale_screens/sale_menu_widgets.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/extensions/hex_color.h"
#include "core/languages/khmer_word_breaks.h"
#include "core/languages/language.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/scroll_bar_style.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Space on each side between a tile's edge and its drawn box. sizeHint adds it twice, so a tile is
// 8 pixels wider and higher than the size it is given.
constexpr int kMargin = 4;
constexpr double kRadius = 5;

// The fallback is used only when the colour is absent; text that is present goes to the parser as
// it is.
QColor colorOr(const std::optional<QString> &text, const QString &fallback)
{
    return HexColor::fromHex(text.value_or(fallback));
}

// A menu's name as its grid button and chip show it: in the menu language.
QString menuName(const MenuModel &menu)
{
    // Any setting other than "en" picks the Khmer name. A missing name gives an empty label and
    // not the name in the other language.
    return App::menuLang == QStringLiteral("en") ? menu.menu_name_en.value_or(QString())
                                                 : menu.menu_name_kh.value_or(QString());
}

// Fills the box with the middle of the picture, keeping its proportions and cutting off what
// sticks out. The pixmap must not be null, because its size is a divisor.
void paintCover(QPainter &p, const QRectF &box, const QPixmap &pixmap)
{
    const QSizeF source = pixmap.size();
    // The larger ratio wins, so both sides are covered. A 400 x 400 picture in a 200 x 100 box
    // gives max(0.5, 0.25) = 0.5; the part used is 400 x 200, starting at (0, 100).
    const double scale = std::max(box.width() / source.width(), box.height() / source.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF from(
        (source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2, shown.width(), shown.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(box, pixmap, from);
}

} // namespace

QSizeF saleMenuButtonSize(double windowWidth)
{
    // At a window width of 1366 with 4 columns this is (1366 - 490) / 4 - 11 = 208. The tile's
    // margins add 8 again, which leaves 3 pixels a column for gaps and edges. The lower bound of 1
    // prevents a division by zero.
    const double width = (windowWidth - saleBillSideWidth(windowWidth)) / std::max(1, App::menuGridCount) - 11;
    // A configured height below 100 is replaced by 141; 100 and above are used unchanged.
    const double height = App::menuButtonHeight < 100 ? 141 : App::menuButtonHeight;
    return QSizeF(width, height);
}

int saleBillSideWidth(double windowWidth)
{
    // The limit itself belongs to the wide case: 1366 gives 490 and 1365 gives 420.
    // SaleLargeScreen::resizeEvent tests the same limit.
    return windowWidth >= 1366 ? 490 : 420;
}

QSizeF saleSmallMenuButtonSize(double windowWidth)
{
    // Here the tiles share the whole window, with no bill side taken off: 800 wide with 4 columns
    // gives 200 - 11 = 189.
    const double width = windowWidth / std::max(1, App::menuGridCount) - 11;
    const double height = App::menuButtonHeight < 100 ? 120 : App::menuButtonHeight;
    return QSizeF(width, height);
}

// --- the frame

SaleMenuButtonWidget::SaleMenuButtonWidget(const Params &params, QWidget *parent) : TapSurface(parent), m_params(params)
{
    // Without a photo m_url stays invalid, and paintBox then falls back to the background colour.
    if (params.photo && !params.photo->isEmpty()) {
        m_url = serverImageUrl(*params.photo);
        auto &cache = NetworkImageCache::instance();
        // The cache announces each picture it loads, so a tile repaints only for its own address.
        // The connection is made before the load is started, so that even an immediate answer is
        // noticed.
        connect(&cache, &NetworkImageCache::loaded, this, [this](const QUrl &u) {
            if (u == m_url)
                update();
        });
        if (!cache.cached(m_url))
            cache.load(m_url);
    }
    Look look;
    // The surface's own fill is transparent because paintBox supplies the picture or the colour.
    look.fill = Qt::transparent;
    look.radius = kRadius;
    look.margin = QMargins(kMargin, kMargin, kMargin, kMargin);
    look.shadow = BoxShadow { QColor(0, 0, 0, 40), 2, 0, 0, 1 };
    setLook(look);
    // During construction this call resolves to the sizeHint of this class, so an override in a
    // subclass would have no effect on the fixed size.
    setFixedSize(sizeHint());
    if (params.onPressed)
        setOnTap(params.onPressed);
}

QSize SaleMenuButtonWidget::sizeHint() const
{
    // The cast drops the fraction, so a row never grows wider than calculated: 164.2 becomes 164 +
    // 8 = 172.
    return QSize(int(m_params.size.width()) + 2 * kMargin, int(m_params.size.height()) + 2 * kMargin);
}

void SaleMenuButtonWidget::paintBox(QPainter &p, const QRectF &box)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    // The saved state confines the rounded clip to the picture and its veil; the outline below is
    // drawn without it.
    p.save();
    p.setClipPath(clip);
    // The cache is asked on each paint, so the tile shows its plain colour first and the picture
    // once it has come in.
    const auto pixmap = m_url.isValid() ? NetworkImageCache::instance().cached(m_url) : std::nullopt;
    if (pixmap && !pixmap->isNull()) {
        paintCover(p, box, *pixmap);
        // The veil is an opacity from 0 to 1: 0.4 becomes an alpha of 102, darkening the picture
        // so that text on it can be read.
        if (m_params.pictureVeil > 0)
            p.fillRect(box, QColor(0, 0, 0, int(255 * m_params.pictureVeil)));
    } else {
        p.fillRect(box, m_params.background.isValid() ? m_params.background : palette::grey300());
    }
    p.restore();
    if (m_params.quantity > 0) {
        p.setPen(QPen(QColor(0xF4, 0x43, 0x36), 0.5));
        p.setBrush(Qt::NoBrush);
        // The inset of 0.25 is half the pen width, which keeps the whole stroke inside the box.
        p.drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), kRadius, kRadius);
    }
}

// --- sub-menu

SaleMenuButtonWidget::Params SaleMenuCategoryButtonWidget::paramsOf(
    const MenuModel &menu, std::function<void(const MenuModel &)> onPressed, const QSizeF &size)
{
    // Runs while the base class is still waiting for its arguments, so it may use only its
    // parameters and no member of the tile.
    Params p;
    p.background = colorOr(menu.background_color, QStringLiteral("#eeeeee"));
    p.photo = menu.photo;
    p.size = size;
    p.pictureVeil = 0.4;
    // The menu is captured by value because the tile lives longer than the list it was built from.
    p.onPressed = [menu, onPressed] {
        if (onPressed)
            onPressed(menu);
    };
    return p;
}

SaleMenuCategoryButtonWidget::SaleMenuCategoryButtonWidget(
    const MenuModel &menu, std::function<void(const MenuModel &)> onPressed, const QSizeF &size, QWidget *parent)
    : SaleMenuButtonWidget(paramsOf(menu, std::move(onPressed), size), parent), m_menu(menu)
{
    setObjectName(QStringLiteral("menuCategoryButton"));
    auto *col = new QVBoxLayout(this);
    // The margins start from kMargin so that the name stays within the drawn box, not merely
    // within the widget.
    col->setContentsMargins(kMargin + 10, kMargin, kMargin + 10, kMargin);
    TextWidget::Style st;
    st.size = 16;
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    // The menu's own text colour is meant for its plain background; over a veiled picture the name
    // is white instead.
    st.color = hasPicture() ? QColor(Qt::white) : colorOr(menu.text_color, QStringLiteral("#111111"));
    m_name = new TextWidget(menuName(menu), st, this);
    // Lets a press on the label fall through to the tile, which would otherwise miss taps on its
    // own name.
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(m_name);
}

QString SaleMenuCategoryButtonWidget::name() const
{
    return m_name->text();
}

// --- product

namespace {
SaleMenuButtonWidget::Params productParams(const SaleMenuProductButton &b, const QSizeF &size)
{
    SaleMenuButtonWidget::Params p;
    p.background = palette::grey200();
    p.photo = b.photo;
    p.size = size;
    // Passing 0 when quantities are not shown also suppresses the outline that the base class
    // draws for a positive quantity.
    p.quantity = b.isShowQuantity ? b.quantity : 0;
    p.onPressed = b.onPressed;
    return p;
}
} // namespace

SaleMenuProductButtonWidget::SaleMenuProductButtonWidget(
    const SaleMenuProductButton &button, const QSizeF &size, QWidget *parent)
    : SaleMenuButtonWidget(productParams(button, size), parent), m_button(button)
{
    setObjectName(QStringLiteral("menuProductButton"));
    // Gives the full name, since the painted one may be shortened.
    setToolTip(button.displayName);
}

QString SaleMenuProductButtonWidget::badgeText() const
{
    // An empty result tells paintBox to leave out the badge.
    if (!m_button.isShowQuantity || m_button.quantity <= 0)
        return QString();
    return App::numberFormat(m_button.quantity);
}

void SaleMenuProductButtonWidget::paintBox(QPainter &p, const QRectF &box)
{
    // The base goes first, because the tag, name band and badge are painted over its picture.
    SaleMenuButtonWidget::paintBox(p, box);
    if (!hasPicture() || !NetworkImageCache::instance().cached(serverImageUrl(m_button.photo))) {
        // No picture (or none yet): a quiet dish glyph stands in.
        p.setFont(iconFont(std::min(box.width(), box.height()) * 0.35));
        p.setPen(palette::grey400());
        // The lowest quarter of the box is left out, so the glyph is centred above the name band.
        p.drawText(box.adjusted(0, 0, 0, -box.height() * 0.25), Qt::AlignCenter, QStringLiteral("restaurant"));
    }
    // The painter may still hold the icon font from the glyph above, so family, size and weight
    // are set again before any text is measured.
    QFont font = p.font();
    font.setFamily(QStringLiteral("KhmerOSContent"));

    // The price tag, top right.
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF pm(font);
    // The text gets 6 pixels on each side but the tag never comes closer than 8 to the box width:
    // in a 208 box a 50 pixel price gives 62, and a very long one stops at 200.
    const double tagW = std::min(box.width() - 8, pm.horizontalAdvance(m_button.priceText) + 12);
    const QRectF tag(box.right() - tagW, box.top(), tagW, pm.height() + 4);
    QPainterPath tagPath;
    tagPath.addRoundedRect(tag, 4, 4);
    p.fillPath(tagPath, QColor(0, 0, 0, 140));
    p.setPen(Qt::white);
    p.drawText(tag.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, m_button.priceText);

    // The name band at the foot: at most two lines.
    font.setPixelSize(13.5);
    font.setBold(false);
    p.setFont(font);
    const QFontMetricsF nm(font);
    // Two lines plus 8 pixels, but never over half the box: with 18 pixel lines and a box height
    // of 141 this is min(70.5, 44) = 44.
    const double bandH = std::min(box.height() * 0.5, nm.lineSpacing() * 2 + 8);
    const QRectF band(box.left(), box.bottom() - bandH, box.width(), bandH);
    QPainterPath bandPath;
    bandPath.addRoundedRect(band, kRadius, kRadius);
    p.fillPath(bandPath, QColor(0, 0, 0, 150));
    QTextOption opt(Qt::AlignCenter);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString name = khmerWordBreaks(m_button.displayName);
    const QRectF textBox = band.adjusted(4, 2, -4, -2);
    // A name that wraps to more than the band can hold is cut to about two line widths less 10
    // pixels: a 200 wide text box allows 390.
    if (nm.boundingRect(textBox, Qt::AlignCenter | Qt::TextWordWrap, name).height() > textBox.height() + 1)
        name = nm.elidedText(name, Qt::ElideRight, textBox.width() * 2 - 10);
    p.drawText(textBox, name, opt);

    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        font.setPixelSize(10);
        p.setFont(font);
        // Short numbers get a circle 20 across; wider ones stretch it into a pill, so a text of 18
        // pixels gives 26.
        const double d = std::max(20.0, QFontMetricsF(font).horizontalAdvance(badge) + 8);
        const QRectF circle(box.center().x() - d / 2, box.top() + 2, d, 20);
        p.setBrush(palette::blue());
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(circle, 10, 10);
        // The shape was filled with no pen, and text needs one, so it is set again here.
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, badge);
    }
}

// --- back

SaleMenuBackButtonWidget::SaleMenuBackButtonWidget(std::function<void()> onBack, const QSizeF &size, QWidget *parent)
    : SaleMenuButtonWidget(Params { palette::grey300(), std::nullopt, std::move(onBack), size, 0, 0 }, parent)
{
    setObjectName(QStringLiteral("menuBackButton"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // Equal stretches above and below keep the icon and its word in the middle of the tile.
    col->addStretch(1);
    auto *icon = new IconLabel(QStringLiteral("reply"), 24, palette::black87(), this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    TextWidget::Style st;
    st.size = 16;
    st.color = palette::black87();
    st.alignment = Qt::AlignCenter;
    auto *text = new TextWidget(translate(QStringLiteral("back")), st, this);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(text);
    col->addStretch(1);
}

// --- the grid

SaleMenuListWidget::SaleMenuListWidget(std::function<void()> onBack, bool showBack,
    const std::vector<SaleMenuCategoryButton> &categories, const std::vector<SaleMenuProductButton> &products,
    const QSizeF &size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleMenuList"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The buttons are sized for the whole width: a bar beside them would leave room for one column less.
    floatVerticalScrollBar(m_scroll);
    setScrollAreaSeeThrough(m_scroll);
    enableDragScroll(m_scroll);
    // Has no parent until setWidget hands it to the scroll area. Its layout has to be in place by
    // then, or the area would not size it properly.
    auto *content = new QWidget;
    auto *flow = new FlowLayout(content, 1, 1);
    flow->setContentsMargins(2, 2, 2, 2);
    // The order of insertion is the order on screen: the back tile, then categories, then
    // products.
    if (showBack) {
        m_back = new SaleMenuBackButtonWidget(std::move(onBack), size, content);
        flow->addWidget(m_back);
    }
    for (const SaleMenuCategoryButton &c : categories) {
        auto *b = new SaleMenuCategoryButtonWidget(c.menu, c.onPressed, size, content);
        m_categories.append(b);
        flow->addWidget(b);
    }
    for (const SaleMenuProductButton &p : products) {
        auto *b = new SaleMenuProductButtonWidget(p, size, content);
        m_products.append(b);
        flow->addWidget(b);
    }
    m_scroll->setWidget(content);
    col->addWidget(m_scroll);
}

// --- shortcuts

SaleMenuShortcurtWidget::SaleMenuShortcurtWidget(
    const std::vector<MenuModel> &shortcuts, std::function<void(const MenuModel &)> onPressed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleMenuShortcuts"));
    std::vector<MenuModel> chips = shortcuts;
    // Groups the chips by parent while keeping the given order inside each group. A missing parent
    // counts as 0: parents 3, none, 3, 1 come out as none, 1, 3, 3.
    std::stable_sort(chips.begin(), chips.end(),
        [](const MenuModel &a, const MenuModel &b) { return a.parent_id.value_or(0) < b.parent_id.value_or(0); });
    // With nothing to show, the strip takes no height and gets no layout, so the grid starts at
    // the very top.
    if (chips.empty()) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto *flow = new FlowLayout(this, 5, 5);
    flow->setRowAlignment(Qt::AlignHCenter);
    flow->setContentsMargins(6, 6, 6, 7);
    for (const MenuModel &m : chips) {
        auto *chip = new TapSurface(this);
        chip->setObjectName(QStringLiteral("shortcutChip"));
        TapSurface::Look look;
        look.fill = HexColor::fromHex(m.background_color.value_or(QString()));
        // Half the chip's fixed height of 25, which makes its ends fully round; change the two
        // together.
        look.radius = 12.5;
        chip->setLook(look);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 0, 8, 0);
        TextWidget::Style st;
        st.size = 14;
        st.alignment = Qt::AlignCenter;
        st.color = m.text_color ? HexColor::fromHex(*m.text_color) : HexColor::fromHex(QStringLiteral("#111111"));
        auto *text = new TextWidget(QStringLiteral(" ") + menuName(m) + QStringLiteral(" "), st, chip);
        text->setObjectName(QStringLiteral("shortcutText"));
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
        chip->setFixedHeight(25);
        // The menu and the callback are copied into the chip, because the local list ends with
        // this constructor.
        chip->setOnTap([m, onPressed] {
            if (onPressed)
                onPressed(m);
        });
        m_chips.append(chip);
        flow->addWidget(chip);
    }
}

QStringList SaleMenuShortcurtWidget::chipTexts() const
{
    QStringList out;
    for (TapSurface *c : m_chips) {
        // Finds the label by the object name given to it in the constructor, so the two strings
        // must stay the same.
        if (auto *t = c->findChild<TextWidget *>(QStringLiteral("shortcutText")))
            out.append(t->text());
    }
    return out;
}

void SaleMenuShortcurtWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Drawn after the white fill, along the bottom edge, as the border between the chips and the
    // grid.
    p.fillRect(QRectF(0, height() - 1.5, width(), 1.5), palette::red100());
}

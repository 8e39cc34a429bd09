/*
 * Draws icons as text in an icon font, either as a label or painted into a QIcon. The font has to
 * be registered first, which needs an application object. Each icon text passed to the label or
 * the painter is shaped once to see whether the font really has it; texts that fail are logged and
 * collected in a list that a caller can fetch and empty. Results are cached per text in function
 * statics without locking, so all this belongs on the GUI thread.
 */
#include "ui/widgets/icons.h"

#include "core/constants/app_fonts.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

bool registerWidgetFonts()
{
    static bool iconLoaded = false;
    const bool appFamily = registerAppFonts();
    // A successful load is not repeated; a failed one is tried again at the next call.
    if (!iconLoaded)
        iconLoaded = QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFontResource)) >= 0;
    const auto families = QFontDatabase::families();
    // Looks at the known families rather than the load result, so an icon font already installed
    // on the system counts too.
    const bool iconFamily = std::any_of(families.cbegin(), families.cend(),
        [](const QString &f) { return f.compare(QString::fromLatin1(kIconFontFamily), Qt::CaseInsensitive) == 0; });
    return appFamily && iconFamily;
}

QFont iconFont(double pixelSize)
{
    QFont f(QString::fromLatin1(kIconFontFamily));
    // Rounds to whole pixels and keeps at least 1, as Qt rejects a pixel size of 0: 14.6 gives 15,
    // 0.3 gives 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    // Without this Qt would fill a missing glyph from another font and hide that the icon is
    // absent.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString iconGlyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

namespace {

QStringList &undrawnIcons()
{
    static QStringList seen;
    return seen;
}

// Notes an icon text the font cannot draw.
void checkDrawn(const QString &glyph)
{
    // A text already in the list is not logged again until takeUndrawnIcons() has emptied it.
    if (!glyph.isEmpty() && !iconFontDraws(glyph) && !undrawnIcons().contains(glyph)) {
        undrawnIcons().append(glyph);
        qWarning("the icon font has no glyph for \"%s\"", qPrintable(glyph));
    }
}

} // namespace

bool iconFontDraws(const QString &glyph)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(glyph);
    if (it != known.constEnd())
        return *it;
    // Before the font is registered nothing can be told.
    static bool registered = false;
    if (!registered) {
        registered = QFontDatabase::families().contains(QString::fromLatin1(kIconFontFamily), Qt::CaseInsensitive);
        // This optimistic answer is not cached, so the same text is examined properly once the
        // font is there.
        if (!registered)
            return true;
    }
    // Shaped as a label shapes it: a name becomes one glyph through the font's ligatures; a missing code
    // point becomes the font's empty glyph (index 0), as the icon font takes no glyph from another.
    QTextLayout layout(glyph, iconFont(24));
    layout.beginLayout();
    // Wide enough that no name is broken over two lines.
    layout.createLine().setLineWidth(100000);
    layout.endLayout();
    int glyphs = 0;
    bool drawn = true;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        drawn = drawn && run.rawFont().familyName() == QString::fromLatin1(kIconFontFamily);
        for (quint32 index : run.glyphIndexes()) {
            drawn = drawn && index != 0;
            ++glyphs;
        }
    }
    // A known name such as "search" is joined into one glyph; an unknown one stays a row of
    // letters and fails on the count. An empty text has no glyph and fails as well.
    drawn = drawn && glyphs == 1;
    known.insert(glyph, drawn);
    return drawn;
}

QStringList takeUndrawnIcons()
{
    return std::exchange(undrawnIcons(), QStringList {});
}

IconLabel::IconLabel(const QString &name, double size, const QColor &color, QWidget *parent) : QLabel(name, parent)
{
    checkDrawn(name);
    setFont(iconFont(size));
    setAlignment(Qt::AlignCenter);
    const int side = int(std::lround(size));
    setFixedSize(side, side);
    setColor(color);
}

void IconLabel::setColor(const QColor &color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    // A button that cannot be pressed shows it: its glyph is faded.
    QColor faded = color;
    // Scales the colour's own alpha, so an opaque colour drops to 0.4 and a half transparent one
    // to 0.2. color() still returns the unfaded colour.
    faded.setAlphaF(color.alphaF() * 0.4f);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, faded);
    setPalette(pal);
}

void IconLabel::setIcon(const QString &name)
{
    checkDrawn(name);
    setText(name);
}

QIcon materialIcon(const QString &name, const QColor &color, int size)
{
    checkDrawn(name);
    // Twice the pixels at a device pixel ratio of 2 keep the glyph sharp on dense screens: size 24
    // makes a 48 pixel pixmap, still addressed as 24 by 24 when drawing.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(iconFont(size));
    p.setPen(color);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    // Painting has to be finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

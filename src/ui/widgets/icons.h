#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QString>

// Glyphs of the Material Icons font. A name is the font's ligature ("task_alt", "more_vert"); a code
// point (as the window menus give them) is turned into its one-character text by iconGlyph.
inline constexpr char kIconFontFamily[] = "Material Icons";
// The icon font travels in the program's resources.
inline constexpr char kIconFontResource[] = ":/fonts/MaterialIcons-Regular.ttf";

// Registers the icon font and the application font family. The application's main and every widget
// test call it once after the application object exists. Returns whether both families are known.
bool registerWidgetFonts();

QFont iconFont(double pixelSize);
// The text that draws the glyph of a code point (for example 58646).
QString iconGlyph(char32_t codePoint);

// Whether the icon font draws the text as one glyph of its own: a code point it has, or the name of one of its
// glyphs. Anything else draws an empty box or the name's letters.
bool iconFontDraws(const QString &glyph);
// The icon texts given to IconLabel or materialIcon since the last call that the icon font cannot draw, each
// once; a test looks at them after each screen.
QStringList takeUndrawnIcons();

// A label drawing one glyph, centred in a square of the glyph size.
class IconLabel : public QLabel
{
public:
    explicit IconLabel(
        const QString &name, double size = 24, const QColor &color = QColor(0, 0, 0, 222), QWidget *parent = nullptr);
    void setIcon(const QString &name);
    QString iconName() const { return text(); }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

// The glyph painted into an icon of the given size (for menus and tool buttons).
QIcon materialIcon(const QString &name, const QColor &color, int size = 24);

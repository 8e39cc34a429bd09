#include "ui/widgets/icons.h"

#include "core/constants/app_fonts.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

bool registerWidgetFonts()
{
    static bool iconLoaded = false;
    const bool appFamily = registerAppFonts();
    if (!iconLoaded)
        iconLoaded = QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFontResource)) >= 0;
    const auto families = QFontDatabase::families();
    const bool iconFamily = std::any_of(families.cbegin(), families.cend(),
        [](const QString &f) { return f.compare(QString::fromLatin1(kIconFontFamily), Qt::CaseInsensitive) == 0; });
    return appFamily && iconFamily;
}

QFont iconFont(double pixelSize)
{
    QFont f(QString::fromLatin1(kIconFontFamily));
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString iconGlyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

IconLabel::IconLabel(const QString &name, double size, const QColor &color, QWidget *parent) : QLabel(name, parent)
{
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
    faded.setAlphaF(color.alphaF() * 0.4f);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, faded);
    setPalette(pal);
}

QIcon materialIcon(const QString &name, const QColor &color, int size)
{
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(iconFont(size));
    p.setPen(color);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    p.end();
    return QIcon(pm);
}

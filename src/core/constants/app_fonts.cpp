#include "core/constants/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <algorithm>

bool registerAppFonts()
{
    static bool loaded = false;
    // a font only needs loading once per process
    if (!loaded)
        loaded = QFontDatabase::addApplicationFont(QString::fromLatin1(kKhmerFontResource)) >= 0;
    // a font cannot be registered under another family name, so map the name instead
    QFont::insertSubstitution(QString::fromLatin1(kAppFontFamily), QString::fromLatin1(kKhmerFontFamily));

    const QString khmer = QString::fromLatin1(kKhmerFontFamily);
    const auto families = QFontDatabase::families();
    return std::any_of(families.cbegin(), families.cend(),
        [&](const QString &f) { return f.compare(khmer, Qt::CaseInsensitive) == 0; });
}

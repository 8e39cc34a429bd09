/*
 * Text helpers for the drawer: one derives a translation key from a title, the other joins an
 * untranslated currency name with two translated phrases.
 */
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"

#include "core/languages/language.h"

namespace cash_drawer {

QString titleKey(const QString &title)
{
    return title.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString rateNotSetMessage(const QString &currencyName)
{
    return currencyName + QStringLiteral(": ") + translate(QStringLiteral("base_currency_amount")) + QLatin1Char(' ')
        + translate(QStringLiteral("not_set"));
}

} // namespace cash_drawer

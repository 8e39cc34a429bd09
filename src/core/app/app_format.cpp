/*
 * Turns amounts, dates and codes into display text by joining App's global state to the formatting
 * namespace, which lays out the text. The currency methods look up a row of App::currencyList at
 * each call and pass on a pointer to it, or null when no row matches. Other methods add a numbered
 * setting as the pattern or option for the text.
 */
#include "core/app/app.h"

#include "core/extensions/formatting.h"
#include "core/models/clock.h"

namespace {
// The pointer leads into App::currencyList itself, so it holds only until that list changes; the
// callers here use it within a single expression.
const CurrencyModel *findCurrency(int id)
{
    for (const auto &c : App::currencyList) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

const CurrencyModel *findMainCurrency()
{
    for (const auto &c : App::currencyList) {
        if (c.is_main == true)
            return &c;
    }
    return nullptr;
}
} // namespace

QString App::currencyFormat(int currencyId, std::optional<double> amount)
{
    return formatting::currencyAmountText(findCurrency(currencyId), amount);
}

QString App::mainCurrencyFormat(std::optional<double> amount)
{
    return formatting::currencyAmountText(findMainCurrency(), amount);
}

QString App::getCurrencyFormat(int currencyId)
{
    return formatting::currencyPatternText(findCurrency(currencyId));
}

QString App::getMainCurrencyFormat()
{
    return formatting::currencyPatternText(findMainCurrency());
}

QString App::numberFormat(double value, const std::optional<QString> &format)
{
    return formatting::numberText(value, format, settingValue(52));
}

QString App::percentFormat(double value)
{
    return formatting::percentText(value);
}

QString App::dateTimeFormat(std::optional<DateTime> value)
{
    // No value means the present moment. The clock is read even when a value is given, since
    // value_or takes its argument already evaluated.
    return formatting::dateTimeText(value.value_or(clock_source::now()), settingValue(53));
}

QString App::dateFormat(std::optional<DateTime> value)
{
    return formatting::dateText(value.value_or(clock_source::now()), settingValue(53));
}

QString App::timeFormat(std::optional<DateTime> value)
{
    return formatting::timeText(value.value_or(clock_source::now()));
}

QString App::systemDateFormat(const DateTime &value)
{
    return formatting::systemDateText(value);
}

DateTime App::getDate(const DateTime &value)
{
    return formatting::dayOf(value);
}

QString App::getValueCouponCodeFormat(const std::optional<QString> &code)
{
    return formatting::couponCodeText(settingValue(119), code);
}

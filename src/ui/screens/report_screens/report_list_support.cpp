/*
 * Gives the report lists a window width to choose a layout by and the lines that tell who opened
 * and closed a report. Both line builders return one line for an open report and two for a closed
 * one, opening first, with empty text for an absent user.
 */
#include "ui/screens/report_screens/report_list_support.h"

#include "core/app/app.h"
#include "core/languages/language.h"

#include <QWidget>

namespace report_list {

int windowWidth(const QWidget *widget)
{
    // QWidget::window() returns the widget itself when it is top level. The pointer is used
    // unchecked, so it must not be null.
    const QWidget *top = widget->window();
    return top && top != widget ? top->width() : widget->width();
}

QStringList byOnLines(const std::optional<QString> &createdBy, const std::optional<DateTime> &createdDate,
    const std::optional<QString> &closedBy, const std::optional<DateTime> &closedDate, bool isClosed)
{
    QStringList lines { translate(QStringLiteral("opened_by_on"),
        { { QStringLiteral("by"), createdBy.value_or(QString()) },
            { QStringLiteral("on"), App::dateTimeFormat(createdDate) } }) };
    if (isClosed)
        lines << translate(QStringLiteral("closed_by_on"),
            { { QStringLiteral("by"), closedBy.value_or(QString()) },
                { QStringLiteral("on"), App::dateTimeFormat(closedDate) } });
    return lines;
}

QStringList compactLines(const std::optional<QString> &createdBy, const std::optional<DateTime> &createdDate,
    const std::optional<QString> &closedBy, const std::optional<DateTime> &closedDate, bool isClosed)
{
    // Only the words are translated here; their order is fixed, unlike in byOnLines, which hands
    // the whole sentence to translate with named values.
    auto line = [](const QString &key, const std::optional<QString> &by, const std::optional<DateTime> &on) -> QString {
        return translate(key) + QStringLiteral(" : ") + by.value_or(QString()) + QLatin1Char(' ')
            + translate(QStringLiteral("on")) + QLatin1Char(' ') + App::dateTimeFormat(on);
    };
    QStringList lines { line(QStringLiteral("opened"), createdBy, createdDate) };
    if (isClosed)
        lines << line(QStringLiteral("closed"), closedBy, closedDate);
    return lines;
}

} // namespace report_list

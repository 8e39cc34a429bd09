#pragma once

#include "core/models/date_time.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// What the rows of the two report lists share.
namespace report_list {

// The width of the window the widget shows in (the widget's own before it has one).
int windowWidth(const QWidget *widget);
// "opened_by_on" and, for a closed day or shift, "closed_by_on".
QStringList byOnLines(const std::optional<QString> &createdBy, const std::optional<DateTime> &createdDate,
    const std::optional<QString> &closedBy, const std::optional<DateTime> &closedDate, bool isClosed);
// "opened : <user> on <date>" and, when closed, the same with "closed".
QStringList compactLines(const std::optional<QString> &createdBy, const std::optional<DateTime> &createdDate,
    const std::optional<QString> &closedBy, const std::optional<DateTime> &closedDate, bool isClosed);

} // namespace report_list

#pragma once

// The taxes the bill computation reads from App: the site's tax rule and the rates of the station's row of the tax
// configuration list, set as the reference data are loaded.

#include <QString>
#include <optional>

namespace station_taxes {

// The tax rule of its setting's text (absent: none); throws JsonError when the text does not read as one.
void useTaxRule(const std::optional<QString> &ruleText);
// The rates of the station's row of App's tax configuration list; a station without one has no tax on a fully
// taxable base.
void useStationTax(const QString &stationId);

} // namespace station_taxes

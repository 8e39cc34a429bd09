/*
 * Declares a page that displays the branch, outlet and station it is given and passes picks on
 * through two callbacks. It keeps no record of the choice, so its owner must store it and build a
 * new page to show the result.
 */
#pragma once

#include "core/models/organisation_models/business_branch_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"

#include <QWidget>
#include <functional>
#include <optional>

class DropdownBase;

// Step 1: the business branch, then the outlet and one of its stations not configured yet.
class SecondStepScreen : public QWidget
{
    Q_OBJECT
public:
    // An empty outlet also means an empty station list, whatever station is passed.
    SecondStepScreen(const BusinessBranchModel &businessBranch, const std::optional<OutletModel> &outlet,
        const std::optional<StationModel> &station, std::function<void(const OutletModel &)> onOutletChanged,
        std::function<void(const StationModel &)> onStationChanged, QWidget *parent = nullptr);

    DropdownBase *outletList() const { return m_outlets; }
    DropdownBase *stationList() const { return m_stations; }

private:
    DropdownBase *m_outlets = nullptr;
    DropdownBase *m_stations = nullptr;
};

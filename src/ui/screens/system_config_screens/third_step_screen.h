#pragma once

#include "core/models/organisation_models/business_branch_model.h"
#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"

#include <QWidget>
#include <optional>

// Step 2: what will be stored, for a last look: the branch, the outlet, the station and the server.
class ThirdStepScreen : public QWidget
{
    Q_OBJECT
public:
    ThirdStepScreen(const BusinessBranchModel &businessBranch, const std::optional<OutletModel> &outlet,
        const std::optional<StationModel> &station, bool isStacked, QWidget *parent = nullptr);
};

// Step 3: "Configure Successfully." on a card.
class FourthStepScreen : public QWidget
{
    Q_OBJECT
public:
    explicit FourthStepScreen(QWidget *parent = nullptr);
};

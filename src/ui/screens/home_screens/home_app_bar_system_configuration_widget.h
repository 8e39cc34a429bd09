#pragma once

#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"

#include <QWidget>

// One line naming the outlet and the station in the interface language: "Outlet : <name> / Station :
// <name>". Shown under the titles of the sign-in screen and of the system app bars.
class HomeAppBarSystemConfigurationWidget : public QWidget
{
    Q_OBJECT
public:
    HomeAppBarSystemConfigurationWidget(const OutletModel &outlet, const StationModel &station,
        Qt::Alignment alignment = Qt::AlignLeft, const QColor &color = Qt::white, QWidget *parent = nullptr);

    // The line as a reader sees it.
    QString text() const { return m_text; }

private:
    QString m_text;
};

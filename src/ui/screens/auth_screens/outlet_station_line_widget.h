#pragma once

#include "core/models/organisation_models/outlet_model.h"
#include "core/models/organisation_models/station_model.h"

#include <QWidget>

class TextWidget;

// The outlet-and-station line of the sign-in screen: "outlet : " and the outlet's name, " / station : "
// and the station's name, both names in the current language.
class OutletStationLineWidget : public QWidget
{
    Q_OBJECT
public:
    OutletStationLineWidget(const OutletModel &outlet, const StationModel &station,
        Qt::Alignment alignment = Qt::AlignLeft, QWidget *parent = nullptr);

    QString text() const;

private:
    QList<TextWidget *> m_parts;
};

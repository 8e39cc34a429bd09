#pragma once

#include <QColor>
#include <QWidget>

// The title of an app bar over the outlet-and-station line. The line is the home page's
// `HomeAppBarSystemConfigurationWidget`, built by the caller for its outlet and station.
class SystemAppBarTitleWidget : public QWidget
{
    Q_OBJECT
public:
    SystemAppBarTitleWidget(
        const QString &title, QWidget *outletStationLine, const QColor &color = Qt::white, QWidget *parent = nullptr);
};

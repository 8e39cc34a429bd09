#pragma once

#include "core/app/observable.h"
#include "core/models/working_period_models/working_day_model.h"
#include "ui/screens/report_screens/report_row_widget.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

// The wide row of a working day: weekday circle, number and status, who opened and closed it, its date
// and its number of shifts.
class WorkingDayReportCardWidget : public ReportRowWidget
{
    Q_OBJECT
public:
    WorkingDayReportCardWidget(std::function<void()> onTap, const WorkingDayModel &day, QWidget *parent = nullptr);
};

// The compact row of a working day, with a thin red line under it.
class ItemWorkingDaySmallWidget : public ReportRowWidget
{
    Q_OBJECT
public:
    ItemWorkingDaySmallWidget(const WorkingDayModel &day, std::function<void()> onTap, QWidget *parent = nullptr);
};

// The working-day tab: "empty_record" for an empty list, else one row per day (wide rows on a window
// wider than 800); a tap opens that day's report. Redraws when the list or the window's width class
// changes.
class WorkingDayReportWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WorkingDayReportWidget(Observable<std::vector<WorkingDayModel>> &list, QWidget *parent = nullptr);

    QList<ReportRowWidget *> rows() const;
    bool isEmptyShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    Observable<std::vector<WorkingDayModel>> &m_list;
    QVBoxLayout *m_layout = nullptr;
    int m_drawnWide = -1;
};

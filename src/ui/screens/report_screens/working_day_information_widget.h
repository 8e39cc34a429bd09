#pragma once

#include "core/app/observable.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QVBoxLayout;
class ReportDetailController;

// The summary tab of the report detail: the panel of the day's or shift's record, then one panel per
// group of the server's summary rows, in the server's order; a row titled "separator" is a rule.
class WorkingDayInformationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WorkingDayInformationWidget(QWidget *parent = nullptr);

    // The record panel's lines as "label: value".
    QStringList recordLines() const;
    // The titles of the summary panels, in order.
    QStringList groupTitles() const;

private:
    void redraw();

    QPointer<ReportDetailController> m_controller;
    QVBoxLayout *m_layout = nullptr;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

// The cashier-shift tab of a working-day report: "empty_record", or one shift card per shift; a tap turns
// the report into that shift's report.
class CashierShiftOnWorkingDayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CashierShiftOnWorkingDayWidget(
        Observable<std::vector<CashierShiftModel>> &list, QWidget *parent = nullptr);

    bool isEmptyShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    Observable<std::vector<CashierShiftModel>> &m_list;
    QPointer<ReportDetailController> m_controller;
    QVBoxLayout *m_layout = nullptr;
    int m_drawnWidth = -1;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

#pragma once

#include "core/app/observable.h"
#include "core/models/working_period_models/cashier_shift_model.h"
#include "ui/screens/report_screens/report_row_widget.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;
class ReportController;

// The compact row of a cashier shift; the red line under it only with the line flag.
class ItemCashierShiftSmallWidget : public ReportRowWidget
{
    Q_OBJECT
public:
    ItemCashierShiftSmallWidget(
        const CashierShiftModel &shift, std::function<void()> onTap, bool line, QWidget *parent = nullptr);
};

// A cashier shift: below a window 800 wide the compact row (line flag true when not given), else the
// wide card numbered position + 1, with a divider under it unless the line flag is set. At exactly 800
// the opening and closing texts are split over two lines each.
class CashierShiftReportCardWidget : public ReportRowWidget
{
    Q_OBJECT
public:
    CashierShiftReportCardWidget(std::function<void()> onTap, const CashierShiftModel &shift, int position,
        int windowWidth, std::optional<QMargins> margin = std::nullopt, std::optional<bool> line = std::nullopt,
        QWidget *parent = nullptr);
};

// The shifts of one working day under a blue header.
class CashierShiftGroup : public QWidget
{
    Q_OBJECT
public:
    CashierShiftGroup(const QString &title, const QList<QWidget *> &children, QWidget *parent = nullptr);

    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QWidget *m_header = nullptr;
};

// The cashier-shift tab: "empty_record" for an empty list, else the shifts grouped by working day, each
// group titled with the day's number from the report controller's working days; a tap opens that
// shift's report.
class CashierShiftReportWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CashierShiftReportWidget(Observable<std::vector<CashierShiftModel>> &list, QWidget *parent = nullptr);

    QList<CashierShiftGroup *> groups() const;
    bool isEmptyShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void redraw(bool force);

    Observable<std::vector<CashierShiftModel>> &m_list;
    QPointer<ReportController> m_controller;
    QVBoxLayout *m_layout = nullptr;
    int m_drawnWidth = -1;
};

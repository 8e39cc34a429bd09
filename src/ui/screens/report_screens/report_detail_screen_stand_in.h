#pragma once

#include "core/controllers/report_controllers/report_detail_controller.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class BackAppBarWidget;
class QVBoxLayout;
class TextWidget;

// Stands in for the report detail screen until it is built: the title of the day or shift report the
// live controller points at, a busy notice while its summary loads, then the summary rows. The
// controller lives as long as the route.
class ReportDetailScreenStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit ReportDetailScreenStandIn(QWidget *parent = nullptr);
    ~ReportDetailScreenStandIn() override;

    ReportDetailController *controller() const { return m_controller; }
    QString title() const;
    QStringList rows() const;

private:
    void redraw();

    QPointer<ReportDetailController> m_controller;
    BackAppBarWidget *m_appBar = nullptr;
    TextWidget *m_title = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    CoalescedCall m_redrawCall { this, [this] { redraw(); } };
};

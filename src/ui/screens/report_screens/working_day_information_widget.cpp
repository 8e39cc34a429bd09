/*
 * Shows the record and the grouped summary of a working day or cashier shift and, in a second
 * widget, a list of shifts as cards. Both draw once on construction and ask for a redraw when
 * their observables change, clearing the layout before they rebuild it. The shift list also asks
 * on resize, but rebuilds then only if the window width has moved to another class. Tapping a
 * shift card makes the controller load that shift, and the information widget follows through the
 * observables it watches.
 */
#include "ui/screens/report_screens/working_day_information_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/cashier_shift_report_widget.h"
#include "ui/screens/report_screens/panel_information_widget.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/empty_content_widget.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {

// Both braced lists in recordFields() fill this by position, so a field moved or added here must
// be matched in each. Neighbours often share a type, so a swap would compile and show the wrong
// text.
struct RecordFields
{
    std::optional<QString> number;
    std::optional<QString> outletEn, outletKh, stationEn, stationKh;
    std::optional<DateTime> createdDate, closedDate;
    std::optional<QString> createdBy, closedBy;
    bool isClosed = false;
};

// Each record with its own keys; a record not loaded gives empty fields.
RecordFields recordFields(const ReportDetailController &c)
{
    RecordFields f;
    // The id decides which record counts. With an id set but the shift not loaded, the fields stay
    // empty and do not fall back to the working day.
    if (c.cashierShiftId()) {
        if (const auto &s = c.cashierShift()) {
            f = { s->cashier_shift_number, s->outlet_name_en, s->outlet_name_kh, s->opened_station_name_en,
                s->opened_station_name_kh, s->created_date, s->closed_date, s->created_by, s->closed_by,
                s->is_closed.value_or(false) };
        }
    } else if (const auto &d = c.workingDay()) {
        f = { d->working_day_number, d->outlet_name_en, d->outlet_name_kh, d->opended_station_name_en,
            d->opended_station_name_kh, d->created_date, d->closed_date, d->created_by, d->closed_by,
            d->is_closed.value_or(false) };
    }
    return f;
}

} // namespace

WorkingDayInformationWidget::WorkingDayInformationWidget(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ReportDetailController>())
{
    setObjectName(QStringLiteral("workingDayInformationWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->workingDay),
             static_cast<ObservableBase *>(&m_controller->cashierShift),
             static_cast<ObservableBase *>(&m_controller->cashierShiftId),
             static_cast<ObservableBase *>(&m_controller->summaryList) })
        connect(o, &ObservableBase::changed, this, [this] { m_redraw.request(); });
    redraw();
}

QStringList WorkingDayInformationWidget::recordLines() const
{
    QStringList out;
    // The panel is found by the object name redraw() gives it; groupTitles() uses the same name to
    // leave it out.
    if (auto *panel = findChild<PanelInformationWidget *>(QStringLiteral("recordPanel")))
        for (const WorkingDayInformationText *t : panel->findChildren<WorkingDayInformationText *>())
            out << t->label() + QStringLiteral(": ") + t->value();
    return out;
}

QStringList WorkingDayInformationWidget::groupTitles() const
{
    QStringList out;
    for (const PanelInformationWidget *p :
        findChildren<PanelInformationWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (p->objectName() != QStringLiteral("recordPanel"))
            out << p->title();
    return out;
}

void WorkingDayInformationWidget::redraw()
{
    if (!m_controller)
        return;
    clearLayout(m_layout);
    const RecordFields f = recordFields(*m_controller);
    auto line = [](const char *key, const QString &value) -> QWidget * {
        return new WorkingDayInformationText(translate(QLatin1String(key)), value);
    };
    PanelInformationWidget::Params record;
    // The title follows the same test as recordFields(), so it names the right kind of record even
    // while that record is not loaded.
    record.title = translate(m_controller->cashierShiftId() ? QStringLiteral("cashier_shift_information")
                                                            : QStringLiteral("working_day_information"));
    record.children = { line("document_number", f.number.value_or(QString())),
        line("outlet", App::textTranslate(f.outletEn, f.outletKh)),
        line("station", App::textTranslate(f.stationEn, f.stationKh)),
        // An absent date shows the current time.
        line("opened", App::dateTimeFormat(f.createdDate)), line("opened_by", f.createdBy.value_or(QString())) };
    // An open record has no closing to show, and an absent date would appear as the current time.
    if (f.isClosed)
        record.children << line("closed", App::dateTimeFormat(f.closedDate))
                        << line("closed_by", f.closedBy.value_or(QString()));
    auto *recordPanel = new PanelInformationWidget(record, this);
    recordPanel->setObjectName(QStringLiteral("recordPanel"));
    m_layout->addWidget(recordPanel);

    // Groups in the order of their first rows; rows in the server's order.
    const std::vector<TransactionModel> &rows = m_controller->summaryList();
    // Groups are gathered before their panels are made because rows of one group need not be
    // adjacent: rows in groups A, B, A give panel A with the first and third row, then panel B.
    // Rows without a group share a panel with an empty title.
    std::vector<QString> groups;
    for (const TransactionModel &row : rows) {
        const QString g = row.group.value_or(QString());
        if (std::find(groups.begin(), groups.end(), g) == groups.end())
            groups.push_back(g);
    }
    for (const QString &g : groups) {
        PanelInformationWidget::Params p;
        p.title = g;
        for (const TransactionModel &row : rows) {
            if (row.group.value_or(QString()) != g)
                continue;
            // A row titled "separator" is a marker: it becomes a rule, and its value is not shown.
            if (row.title == QStringLiteral("separator"))
                p.children << report_detail_style::divider(nullptr);
            else
                p.children << new WorkingDayInformationText(
                    row.title.value_or(QString()), row.value.value_or(QString()));
        }
        m_layout->addWidget(new PanelInformationWidget(p, this));
    }
}

// The list is used by reference, for its signal and again in each rebuild, so it must outlive this
// widget.
CashierShiftOnWorkingDayWidget::CashierShiftOnWorkingDayWidget(
    Observable<std::vector<CashierShiftModel>> &list, QWidget *parent)
    : QWidget(parent), m_list(list), m_controller(Registry::instance().put<ReportDetailController>())
{
    setObjectName(QStringLiteral("cashierShiftOnWorkingDayWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&m_list, &ObservableBase::changed, this, [this] {
        // -1 matches no width class, so a changed list is drawn even at an unchanged width.
        m_drawnWidth = -1;
        m_redraw.request();
    });
    redraw();
}

bool CashierShiftOnWorkingDayWidget::isEmptyShown() const
{
    return findChild<EmptyContentWidget *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void CashierShiftOnWorkingDayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_redraw.request();
}

void CashierShiftOnWorkingDayWidget::redraw()
{
    const int width = report_list::windowWidth(this);
    // The card's look changes below 800, at 800 and above it.
    const int widthClass = width < 800 ? 0 : (width == 800 ? 1 : 2);
    // m_drawnWidth holds the class, not a width: 799 gives 0, 800 gives 1 and 801 gives 2, so
    // going from 900 to 1000 rebuilds nothing.
    if (widthClass == m_drawnWidth)
        return;
    m_drawnWidth = widthClass;
    clearLayout(m_layout);
    const std::vector<CashierShiftModel> &shifts = m_list();
    if (shifts.empty()) {
        m_layout->addWidget(new EmptyContentWidget(35, this), 0, Qt::AlignHCenter);
        return;
    }
    QPointer<ReportDetailController> c = m_controller;
    for (const CashierShiftModel &shift : shifts) {
        // The tap comes after redraw() has ended, so the callback holds its own copy of the shift
        // and checks that the controller still exists.
        auto onTap = [c, shift] {
            if (!c)
                return;
            // The screen stays and becomes the shift's report.
            c->onLoadInitState(shift.working_day_id, shift.id); // not awaited
            c->onOverrideValue(shift.cashier_shift_number, shift.working_day_id, shift.id);
        };
        m_layout->addWidget(new CashierShiftReportCardWidget(onTap, shift, 0, width, std::nullopt, std::nullopt, this));
    }
    // The stretch takes up spare height, which keeps the cards together at the top.
    m_layout->addStretch(1);
}

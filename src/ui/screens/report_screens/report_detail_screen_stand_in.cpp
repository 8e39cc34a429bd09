/*
 * Builds a placeholder page for a day or shift report, with an app bar, a bold title, a notice and
 * a column of summary rows. The constructor puts the controller in the registry, lays out the
 * fixed parts once and then listens to four of the controller's observables. A change in one of
 * them requests a redraw through m_redrawCall, and the redraw rewrites the title and rebuilds the
 * rows from nothing. The destructor takes the controller out of the registry again.
 */
#include "ui/screens/report_screens/report_detail_screen_stand_in.h"

#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TextWidget::Style textStyle(double size, int weight = 400, QColor color = textColor())
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = color;
    st.wrap = true;
    return st;
}

// The presence of a shift id picks the shift wording. With number "12" and no shift id the result
// is the translated working day title followed by " #12"; without a number it ends in " #".
QString reportTitle(const ReportDetailController &c)
{
    const bool shift = c.reportCashierShiftId().has_value();
    return translate(
               shift ? QStringLiteral("cashier_shift_report_detail") : QStringLiteral("working_day_report_detail"))
        + QStringLiteral(" #") + c.reportNumber().value_or(QString());
}

} // namespace

ReportDetailScreenStandIn::ReportDetailScreenStandIn(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<ReportDetailController>())
{
    setObjectName(QStringLiteral("reportDetailScreenStandIn"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, lightColor());
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_appBar = new BackAppBarWidget(
        reportTitle(*m_controller),
        [] {
            if (ui_port::isInstalled())
                ui_port::get().back();
        },
        this);
    col->addWidget(m_appBar);

    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(8);
    m_title = new TextWidget(reportTitle(*m_controller), textStyle(20, 700), content);
    m_title->setObjectName(QStringLiteral("reportDetailTitle"));
    inner->addWidget(m_title);
    auto *notice = new TextWidget(QStringLiteral("Coming soon: the report's tabs, filters and printing"),
        textStyle(13, 400, textSecondColor()), content);
    notice->setObjectName(QStringLiteral("reportDetailNotice"));
    inner->addWidget(notice);
    m_rows = new QWidget(content);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 10, 0, 0);
    m_rowsLayout->setSpacing(4);
    inner->addWidget(m_rows);
    inner->addStretch(1);

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = content;
    p.background = QColor(Qt::white);
    col->addWidget(new UIPageCenterWidget(p, this), 1);

    // The observables hold different value types, so each is cast to the common base to let one
    // loop connect them. With this as the context object, Qt drops the connections when the screen
    // goes.
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->isLoading),
             static_cast<ObservableBase *>(&m_controller->summaryList),
             static_cast<ObservableBase *>(&m_controller->reportNumber),
             static_cast<ObservableBase *>(&m_controller->reportCashierShiftId) })
        connect(o, &ObservableBase::changed, this, [this] { m_redrawCall.request(); });
    // No change has been signalled yet, so the first fill is a direct call.
    redraw();
}

ReportDetailScreenStandIn::~ReportDetailScreenStandIn()
{
    Registry::instance().remove<ReportDetailController>();
}

QString ReportDetailScreenStandIn::title() const
{
    return m_title->text();
}

QStringList ReportDetailScreenStandIn::rows() const
{
    QStringList out;
    // The search is recursive, so it also reaches the texts inside the line widgets: a summary row
    // gives two entries, its title and its value, and a group heading gives one.
    for (const TextWidget *t : m_rows->findChildren<TextWidget *>())
        out << t->text();
    return out;
}

void ReportDetailScreenStandIn::redraw()
{
    // The QPointer is null once the controller is destroyed, and a requested redraw may still
    // arrive after that.
    if (!m_controller)
        return;
    m_title->setText(reportTitle(*m_controller));
    // takeAt hands over the layout item but not the widget in it, so the two are disposed of
    // separately.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            // deleteLater waits for the event loop; detaching at once keeps rows() from finding
            // the old texts beside the new ones.
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    if (m_controller->isLoading()) {
        m_rowsLayout->addWidget(new TextWidget(translate(QStringLiteral("processing")), textStyle(14), m_rows));
        return;
    }
    // A heading is added wherever the group differs from the row before, so groups A, A, B, A give
    // three headings. The empty start value means that leading rows without a group get none.
    std::optional<QString> group;
    for (const TransactionModel &row : m_controller->summaryList()) {
        if (row.group != group) {
            group = row.group;
            m_rowsLayout->addWidget(new TextWidget(group.value_or(QString()), textStyle(15, 700), m_rows));
        }
        auto *line = new QWidget(m_rows);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(10, 0, 0, 0);
        h->addWidget(new TextWidget(row.title.value_or(QString()), textStyle(14), line), 1);
        TextWidget::Style right = textStyle(14, 700);
        right.alignment = Qt::AlignRight | Qt::AlignVCenter;
        h->addWidget(new TextWidget(row.value.value_or(QString()), right, line));
        m_rowsLayout->addWidget(line);
    }
}

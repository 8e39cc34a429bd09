/*
 * Turns cashier shifts into report rows and stacks them in framed groups, one per working day.
 * smallContent and cardContent fill a ReportRowWidget::Content from a shift, and the row classes
 * only hand that content to their base. CashierShiftReportWidget::redraw discards the whole layout
 * and builds it again. A change of the shift list or the working days forces that, while a resize
 * or show does it only when the width class has changed.
 */
#include "ui/screens/report_screens/cashier_shift_report_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/report_controllers/report_controller.h"
#include "core/languages/language.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/text_widget.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kGroupColor(0x19, 0x6e, 0xc5);

// The wide class a window width falls in: narrow, exactly 800, wider.
int widthClass(int width)
{
    // 799 gives 0, 800 gives 1 and 801 gives 2. These are the limits cardContent chooses its form
    // by, so both must change together, or a resize would leave cards in the wrong form.
    return width < 800 ? 0 : (width == 800 ? 1 : 2);
}

ReportRowWidget::Content smallContent(const CashierShiftModel &shift, bool line)
{
    ReportRowWidget::Content c;
    c.number = QStringLiteral("#") + shift.cashier_shift_number.value_or(QString());
    c.isClosed = shift.is_closed.value_or(false);
    // Reads c.isClosed, so the flag has to be set before this call.
    c.lines = report_list::compactLines(
        shift.created_by, shift.created_date, shift.closed_by, shift.closed_date, c.isClosed);
    c.endLines = { App::dateFormat(shift.working_date) };
    c.wide = false;
    c.redLine = line;
    return c;
}

// The line flag works in opposite ways: in the compact row true draws the red line, in the wide
// card true removes the divider. Its default differs too, true when compact and false when wide.
// The margin and the position are used by the wide card only.
ReportRowWidget::Content cardContent(const CashierShiftModel &shift, int position, int windowWidth,
    std::optional<QMargins> margin, std::optional<bool> line)
{
    if (windowWidth < 800)
        return smallContent(shift, line.value_or(true));
    ReportRowWidget::Content c;
    // Positions count from zero, so the first card shows 1.
    c.circleText = QString::number(position + 1);
    c.number = QStringLiteral("# ") + shift.cashier_shift_number.value_or(QString());
    c.isClosed = shift.is_closed.value_or(false);
    if (windowWidth > 800) {
        c.lines = report_list::byOnLines(
            shift.created_by, shift.created_date, shift.closed_by, shift.closed_date, c.isClosed);
    } else {
        // Adds two entries per event, one with the name and one with the time. An open shift
        // therefore gets two lines and a closed one four. A missing name leaves the text after
        // "by" empty.
        auto twoLines = [&c](const QString &key, const std::optional<QString> &by, const std::optional<DateTime> &on) {
            c.lines << translate(key) + QStringLiteral(" : ") + translate(QStringLiteral("by")) + QLatin1Char(' ')
                    + by.value_or(QString());
            c.lines << translate(QStringLiteral("on")) + QLatin1Char(' ') + App::dateTimeFormat(on);
        };
        twoLines(QStringLiteral("opened"), shift.created_by, shift.created_date);
        if (c.isClosed)
            twoLines(QStringLiteral("closed"), shift.closed_by, shift.closed_date);
    }
    c.endLines = { App::dateFormat(shift.working_date) };
    c.wide = true;
    c.divider = !line.value_or(false);
    // A margin that is given replaces the default even when it is all zero, which is how the
    // grouped list loses the gaps of 2 above and below.
    c.margin = margin.value_or(QMargins(0, 2, 0, 2));
    return c;
}

} // namespace

ItemCashierShiftSmallWidget::ItemCashierShiftSmallWidget(
    const CashierShiftModel &shift, std::function<void()> onTap, bool line, QWidget *parent)
    : ReportRowWidget(smallContent(shift, line), std::move(onTap), parent)
{
    setObjectName(QStringLiteral("itemCashierShiftSmall"));
}

CashierShiftReportCardWidget::CashierShiftReportCardWidget(std::function<void()> onTap, const CashierShiftModel &shift,
    int position, int windowWidth, std::optional<QMargins> margin, std::optional<bool> line, QWidget *parent)
    : ReportRowWidget(cardContent(shift, position, windowWidth, margin, line), std::move(onTap), parent)
{
    setObjectName(QStringLiteral("cashierShiftReportCard"));
}

// The group becomes the parent of the children and shows them in list order, so they must not be
// null or owned elsewhere.
CashierShiftGroup::CashierShiftGroup(const QString &title, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("cashierShiftGroup"));
    auto *col = new QVBoxLayout(this);
    // The 1 at each side leaves room for the frame's vertical lines, and paintEvent relies on the
    // 13 at the bottom to find where the children end.
    col->setContentsMargins(1, 0, 1, 13);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = 14;
    st.weight = 600;
    st.color = Qt::white;
    auto *header = new TextWidget(title, st, this);
    header->setObjectName(QStringLiteral("cashierShiftGroupTitle"));
    header->setContentsMargins(10, 8, 10, 8);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, kGroupColor);
    header->setPalette(pal);
    m_header = header;
    col->addWidget(header);
    for (QWidget *child : children) {
        child->setParent(this);
        col->addWidget(child);
    }
}

void CashierShiftGroup::paintEvent(QPaintEvent *)
{
    // The frame of the children: left, right and bottom, under the header.
    QPainter p(this);
    p.setPen(QPen(kGroupColor, 1));
    // The 13 is the layout's bottom margin. At a height of 113 the children end at row 99 and the
    // line is drawn at row 100, just below them.
    const int bottom = height() - 13;
    const int top = m_header->geometry().bottom();
    p.drawLine(0, top, 0, bottom);
    p.drawLine(width() - 1, top, width() - 1, bottom);
    p.drawLine(0, bottom, width() - 1, bottom);
}

// The list is kept by reference and must outlive this widget.
CashierShiftReportWidget::CashierShiftReportWidget(Observable<std::vector<CashierShiftModel>> &list, QWidget *parent)
    : QWidget(parent), m_list(list), m_controller(Registry::instance().put<ReportController>())
{
    setObjectName(QStringLiteral("cashierShiftReportWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&m_list, &ObservableBase::changed, this, [this] { redraw(true); });
    // The group titles come from the working days, so days that arrive after the shifts need a
    // forced redraw as well.
    connect(&m_controller->workingDayList, &ObservableBase::changed, this, [this] { redraw(true); });
    redraw(true);
}

// The groups are created as direct children of this widget, so the child list serves as the record
// and no second one has to be kept in step.
QList<CashierShiftGroup *> CashierShiftReportWidget::groups() const
{
    return findChildren<CashierShiftGroup *>(Qt::FindDirectChildrenOnly);
}

bool CashierShiftReportWidget::isEmptyShown() const
{
    return findChild<EmptyContentWidget *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void CashierShiftReportWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redraw(false);
}

// The widget may enter its window only after the constructor has drawn it, so the width class is
// checked again here.
void CashierShiftReportWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    redraw(false);
}

void CashierShiftReportWidget::redraw(bool force)
{
    const int width = report_list::windowWidth(this);
    // Going from 820 to 900 stays in class 2 and keeps the cards, while going from 820 to 800
    // rebuilds them.
    if (!force && widthClass(width) == m_drawnWidth)
        return;
    // Stored before the return for an empty list, so that resizing an empty tab does not rebuild
    // it each time.
    m_drawnWidth = widthClass(width);
    clearLayout(m_layout);
    const std::vector<CashierShiftModel> &shifts = m_list();
    if (shifts.empty()) {
        m_layout->addWidget(new EmptyContentWidget(35, this), 0, Qt::AlignHCenter);
        return;
    }
    // Stands in for the working days when the controller is gone; the shifts are then still
    // grouped and shown.
    const std::vector<WorkingDayModel> noDays;
    const auto groups
        = ReportController::groupCashierShifts(shifts, m_controller ? m_controller->workingDayList() : noDays);
    for (const auto &group : groups) {
        QList<QWidget *> cards;
        for (std::size_t i = 0; i < group.shifts.size(); ++i) {
            // The tap handler captures this copy by value, since the groups are destroyed when
            // redraw returns.
            const CashierShiftModel shift = group.shifts[i];
            // The position starts again at zero in each group, so the numbering does too. The
            // false line flag means no red line when compact and a divider when wide.
            cards << new CashierShiftReportCardWidget(
                [shift] { ReportController::onCashierShiftPressed(shift); }, shift, int(i), width, QMargins(), false);
        }
        m_layout->addWidget(new CashierShiftGroup(group.title, cards, this));
    }
}

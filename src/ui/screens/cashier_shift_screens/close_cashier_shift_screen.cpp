/*
 * Shows the shift being closed, the pending bills, the drawer balance and the counted amounts with
 * their total and difference. The constructor sets up the footer, follows the controller's values
 * through m_syncCall and builds the body. sync() compares layoutKey() with the key saved by
 * buildBody(): if they differ the whole body is rebuilt, otherwise only the texts of the existing
 * fields are updated. Whatever decides which widgets exist therefore belongs in the key.
 */
#include "ui/screens/cashier_shift_screens/close_cashier_shift_screen.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/screens/period_screens/period_entry_fields.h"
#include "ui/screens/period_screens/period_summary_rows.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QVBoxLayout>

namespace {

// Decides on the balance figure, its deposit button and the difference field together; any value
// other than "1" leaves all three out.
bool balanceShown()
{
    return App::settingValue(36) == QStringLiteral("1");
}

// Takes a value that is already formatted and does no formatting itself. The caller sets the
// object name and adds the field to a layout.
TextFieldWidget *readOnlyField(const QString &label, const QString &value, QWidget *parent)
{
    TextFieldWidget::Options o;
    o.label = label;
    o.readyOnly = true;
    o.textAlign = Qt::AlignRight;
    o.margin = QMargins(0, 4, 0, 4);
    return new TextFieldWidget(value, o, parent);
}

} // namespace

// A difference of 5 adds the word for over in brackets, -5 the word for short, and an amount that
// counts as nothing adds no word.
QString CloseCashierShiftLargeScreen::differentialLabel(double difference)
{
    // Under half a cent either way is an exact count, as the close saves it.
    QString label = translate(QStringLiteral("differential_amount")) + QLatin1Char(' ');
    if (!money_precision::isNothingInMain(difference)) {
        label += QLatin1Char('(') + translate(difference > 0 ? QStringLiteral("over") : QStringLiteral("short"))
            + QLatin1Char(')');
    }
    return label + QStringLiteral(" : ");
}

// Uses the same test as the label, so the two agree: a remainder such as -0.003 is shown as plain
// zero and brings no minus sign with it.
QString CloseCashierShiftLargeScreen::differentialText(double difference)
{
    return App::mainCurrencyFormat(money_precision::isNothingInMain(difference) ? 0.0 : difference);
}

CloseCashierShiftLargeScreen::CloseCashierShiftLargeScreen(QWidget *parent)
    : PeriodPage(QStringLiteral("closeCashierShift"), QStringLiteral("close_cashier_shift"), parent)
{
    closingFooter(QStringLiteral("close"), QStringLiteral("view_shift_report"),
        &CloseCashierShiftController::onViewShiftReportPressed, QStringLiteral("off_shift"),
        &CloseCashierShiftController::onOffShiftPressed, QStringLiteral("Off"));
    QList<ObservableBase *> followed { &m_controller->cashierShift, &m_controller->closedAmounts,
        &m_controller->totalAmount, &m_controller->differentialAmount, &m_controller->isClosedAmountStored };
    // The drawer and pending-order controllers may be absent. That is settled once, here: one that
    // turned up later would not be followed.
    if (m_controller->cashDrawerController)
        followed << &m_controller->cashDrawerController->cashDrawerAmountInfos;
    if (m_controller->pendingOrderController)
        followed << &m_controller->pendingOrderController->saleList;
    follow(followed, m_syncCall);
    rebuild();
}

// The field belongs to the current body, and a rebuild puts a new one in its place, so callers
// should ask again instead of keeping the pointer.
TextFieldWidget *CloseCashierShiftLargeScreen::totalField() const
{
    return m_total;
}

// Null while the balance is not shown, because buildCount() then makes no such field.
TextFieldWidget *CloseCashierShiftLargeScreen::differentialField() const
{
    return m_differential;
}

PeriodFigureWidget *CloseCashierShiftLargeScreen::balance() const
{
    return pageChild<PeriodFigureWidget>(QStringLiteral("balanceFigure"));
}

PeriodFigureWidget *CloseCashierShiftLargeScreen::pendingOrder() const
{
    return pageChild<PeriodFigureWidget>(QStringLiteral("pendingOrderFigure"));
}

// Joins all that shapes the body: an open shift, two amounts, three pending bills, a hidden but
// positive balance and amounts not stored give "1|2|3||1|0". The total and the difference are left
// out on purpose. They change as amounts are entered, and a rebuild then would replace the field
// being typed in.
QString CloseCashierShiftLargeScreen::layoutKey() const
{
    const CloseCashierShiftController *s = m_controller;
    const int pending = s->pendingOrderController ? int(s->pendingOrderController->saleList().size()) : 0;
    const double balance = s->getTotalBalance();
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(s->cashierShift().has_value())
        .arg(int(s->closedAmounts().size()))
        .arg(pending)
        .arg(balanceShown() ? App::mainCurrencyFormat(balance) : QString())
        .arg(money_precision::isPositiveInMain(balance))
        .arg(s->isClosedAmountStored());
}

QWidget *CloseCashierShiftLargeScreen::buildBody()
{
    CloseCashierShiftController *s = m_controller;
    // The key is saved with the body it describes, so the next sync() compares against what is
    // really on screen.
    m_builtKey = layoutKey();
    QVBoxLayout *col = newBody(10);
    QWidget *body = col->parentWidget();
    col->addWidget(periodBranchName(closingBranchName(s->homeController), body));

    // Without a shift both the opening and the closing block are left out, while the rest of the
    // page is still built.
    if (const std::optional<CashierShiftModel> &shift = s->cashierShift()) {
        const QString openNote = shift->open_note.value_or(QString());
        addPeriodBlock(col, QStringLiteral("start_cashier_shift"),
            { periodLine(QStringLiteral("outlet"), App::textTranslate(shift->outlet_name_en, shift->outlet_name_kh)),
                periodLine(QStringLiteral("station"),
                    App::textTranslate(shift->opened_station_name_en, shift->opened_station_name_kh)),
                periodLine(QStringLiteral("shift"), shift->shift_name.value_or(QString())) },
            { periodWhen(shift->created_date), periodBy(shift->created_by) + QLatin1Char(' ') },
            openNote.isEmpty() ? nullptr : openNoteLine(openNote), QStringLiteral("openedBlock"));

        // The opening block names the station of the shift being closed, this one the station of
        // App::currentCashierShift, so the two can differ. The closing time is read while building
        // and stays as it is until the next rebuild.
        const CashierShiftModel &current = App::currentCashierShift;
        addPeriodBlock(col, QStringLiteral("close_cashier_shift"),
            { periodLine(QStringLiteral("station"),
                App::textTranslate(current.opened_station_name_en, current.opened_station_name_kh)) },
            { periodWhen(clock_source::now()), periodBy(shift->closed_by) + QLatin1Char(' ') }, nullptr,
            QStringLiteral("closingBlock"));
    }

    // An empty list shows no figure at all instead of a zero. The number of bills is part of the
    // key, so the figure comes and goes by a rebuild.
    if (s->pendingOrderController && !s->pendingOrderController->saleList().empty()) {
        col->addWidget(pendingOrderFigure(double(s->pendingOrderController->saleList().size()),
            whileAlive(s, &CloseCashierShiftController::onPendingOrderPressed), body));
    }

    if (balanceShown()) {
        const double balance = s->getTotalBalance();
        // When the balance is not positive the button is still shown but gets an empty function,
        // so it has no action. The same test is in layoutKey(), so crossing zero rebuilds the
        // button with the right one.
        auto *button = new ButtonInfoWidget(translate(QStringLiteral("add_cash_deposit")),
            money_precision::isPositiveInMain(balance)
                ? whileAlive(s, &CloseCashierShiftController::onAddCashDrawerAmount)
                : std::function<void()>());
        button->setObjectName(QStringLiteral("addCashDepositButton"));
        button->setFixedWidth(150);
        auto *figure = new PeriodFigureWidget(
            App::mainCurrencyFormat(balance), translate(QStringLiteral("current_cash_drawer_balance")), button, body);
        figure->setObjectName(QStringLiteral("balanceFigure"));
        col->addWidget(figure);
    }

    addPeriodBlock(col, QStringLiteral("closed_amount"), {}, {}, buildCount(), QStringLiteral("closedAmountBlock"));
    col->addStretch(1);
    return body;
}

// Builds the count block and refreshes the field pointers that sync() writes through: m_amounts,
// m_total and m_differential.
QWidget *CloseCashierShiftLargeScreen::buildCount()
{
    CloseCashierShiftController *s = m_controller;
    auto *count = new QWidget;
    auto *countCol = new QVBoxLayout(count);
    countCol->setContentsMargins(0, 0, 0, 0);
    countCol->setSpacing(4);
    m_amounts
        = addAmountFields(countCol, s->closedAmounts(), QStringLiteral("closedAmount_"), s->isClosedAmountStored(), s);
    countCol->addWidget(periodDivider(count));
    m_total = readOnlyField(translate(QStringLiteral("total_amount")) + QStringLiteral(" : "),
        App::mainCurrencyFormat(s->totalAmount()), count);
    m_total->setObjectName(QStringLiteral("closedAmountTotal"));
    countCol->addWidget(m_total);
    // Cleared first, because with the balance hidden no new field is made and the pointer would
    // still refer to the previous body's field. sync() relies on null to skip it.
    m_differential = nullptr;
    if (balanceShown()) {
        m_differential = readOnlyField(
            differentialLabel(s->differentialAmount()), differentialText(s->differentialAmount()), count);
        m_differential->setObjectName(QStringLiteral("differentialAmount"));
        countCol->addWidget(m_differential);
    }
    countCol->addWidget(periodDivider(count));
    TextFieldWidget::Options n = periodNoteOptions(s, &CloseCashierShiftController::onCloseNoteValueChanged);
    n.margin = QMargins(0, 8, 0, 4);
    // The text comes from the controller, so a rebuilt body starts with s->noteText and not with
    // an empty note.
    countCol->addWidget(newNote(s->noteText, n, count));
    return count;
}

// Brings the page up to date with the controller at the lowest cost: a rebuild only if the
// structure changed, otherwise new texts in place, so the fields themselves survive.
void CloseCashierShiftLargeScreen::sync()
{
    if (!m_controller)
        return;
    // A missing total field means there is no count block to update, so the body is built even
    // when the key matches.
    if (layoutKey() != m_builtKey || !m_total) {
        rebuild();
        return;
    }
    showAmounts(m_amounts, m_controller->closedAmounts());
    showText(m_total, App::mainCurrencyFormat(m_controller->totalAmount()));
    if (m_differential) {
        const double difference = m_controller->differentialAmount();
        showText(m_differential, differentialText(difference));
        // The label changes along with the value, since a new amount can turn short into over or
        // make the count exact.
        if (QLabel *label = m_differential->labelWidget())
            label->setText(differentialLabel(difference));
    }
}

// Adds only the route's name; the rest of its behaviour comes from PeriodRoute.
CloseCashierShiftScreen::CloseCashierShiftScreen(QWidget *parent)
    : PeriodRoute(QStringLiteral("closeCashierShiftScreen"), parent)
{
}

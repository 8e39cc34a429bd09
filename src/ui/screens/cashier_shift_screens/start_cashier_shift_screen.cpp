/*
 * Builds the page that opens a cashier shift and keeps it in step with its controller. The body is
 * made from the controller's cashierShift and selectedShift; when either changes, sync() rebuilds
 * the page or only moves the dropdown's selection. Input goes the other way, through callbacks
 * that hand the picked shift and the note to the controller. The dropdown works with positions in
 * App::shiftList, which shiftIndex() finds again from the chosen shift.
 */
#include "ui/screens/cashier_shift_screens/start_cashier_shift_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "core/languages/language.h"
#include "ui/screens/period_screens/period_entry_fields.h"
#include "ui/screens/period_screens/period_summary_rows.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

// The chosen shift's place in the list, -1 for none: two shifts may share a name.
int shiftIndex(const std::optional<ShiftModel> &chosen)
{
    if (chosen) {
        for (int i = 0; i < int(App::shiftList.size()); ++i) {
            const ShiftModel &each = App::shiftList[size_t(i)];
            // Id and name must both match, so a shift renamed or dropped from the list since it
            // was chosen counts as none.
            if (each.id == chosen->id && each.shift_name == chosen->shift_name)
                return i;
        }
    }
    return -1;
}

} // namespace

StartCashierShiftLargeScreen::StartCashierShiftLargeScreen(QWidget *parent)
    : PeriodPage(QStringLiteral("startCashierShift"), QStringLiteral("start_cashier_shift"), parent)
{
    openingFooter(QStringLiteral("start_shift"), &StartCashierShiftController::onStartCashierPressed);
    follow({ &m_controller->cashierShift, &m_controller->selectedShift }, m_syncCall);
    // The first build waits for this constructor's body, because the buildBody() override cannot
    // be reached while the base class is still being constructed.
    rebuild();
}

DropdownBase *StartCashierShiftLargeScreen::shiftDropdown() const
{
    return pageChild<DropdownBase>(QStringLiteral("shiftDropdown"));
}

QWidget *StartCashierShiftLargeScreen::buildBody()
{
    StartCashierShiftController *s = m_controller;
    QPointer<StartCashierShiftController> c = m_controller;
    QVBoxLayout *col = newBody(10);
    QWidget *body = col->parentWidget();

    const std::optional<CashierShiftModel> &shift = s->cashierShift();
    // Remembers which variant was built, so that sync() can tell when the header has to appear or
    // go.
    m_builtWithShift = shift.has_value();
    if (shift) {
        const BusinessBranchModel &branch = App::businessBranch;
        col->addWidget(new PeriodHeaderWidget(
            App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh),
            { periodLine(QStringLiteral("outlet"), App::textTranslate(shift->outlet_name_en, shift->outlet_name_kh)),
                periodLine(QStringLiteral("station"),
                    App::textTranslate(shift->opened_station_name_en, shift->opened_station_name_kh)),
                periodLine(QStringLiteral("cash_drawer_name"), shift->cash_drawer_name.value_or(QString())) },
            { periodWhen(shift->created_date), periodBy(shift->created_by) + QLatin1Char(' ') }, body));
    }

    DropdownButtonFormFieldWidget<int>::Options o;
    o.label = translate(QStringLiteral("shift"));
    o.hint = translate(QStringLiteral("choose_a_shift"));
    for (int i = 0; i < int(App::shiftList.size()); ++i)
        o.items.append({ i, App::shiftList[size_t(i)].shift_name.value_or(QString()) });
    if (const int chosen = shiftIndex(s->selectedShift()); chosen >= 0)
        o.value = chosen;
    o.onChanged = [c](const int &i) {
        // The list is global and may have shrunk since the items were made, so the position is
        // checked against its present size.
        if (c && i >= 0 && i < int(App::shiftList.size()))
            c->onShiftSelectValueChanged(App::shiftList[size_t(i)]);
    };
    o.margin = QMargins(0, 8, 0, 4);
    auto *dropdown = new DropdownButtonFormFieldWidget<int>(o, body);
    dropdown->setObjectName(QStringLiteral("shiftDropdown"));
    col->addWidget(dropdown);

    col->addWidget(
        newNote(s->noteText, periodNoteOptions(s, &StartCashierShiftController::onStartNoteValueChanged), body));
    col->addStretch(1);
    return body;
}

void StartCashierShiftLargeScreen::sync()
{
    if (!m_controller)
        return;
    // Only a shift that came or went, or a page without its note field, needs a rebuild; otherwise
    // the note being typed is left alone.
    if (m_controller->cashierShift().has_value() != m_builtWithShift || !noteField()) {
        rebuild();
        return;
    }
    DropdownBase *d = shiftDropdown();
    const int index = shiftIndex(m_controller->selectedShift());
    // After the user's own pick the index already matches, so the selection is not set a second
    // time. An index of -1 clears the combo box.
    if (d && d->comboBox()->currentIndex() != index)
        d->comboBox()->setCurrentIndex(index);
}

StartCashierShiftScreen::StartCashierShiftScreen(QWidget *parent)
    : PeriodRoute(QStringLiteral("startCashierShiftScreen"), parent)
{
}

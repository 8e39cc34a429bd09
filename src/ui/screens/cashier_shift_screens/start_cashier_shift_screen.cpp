#include "ui/screens/cashier_shift_screens/start_cashier_shift_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QComboBox>
#include <QVBoxLayout>

StartCashierShiftLargeScreen::StartCashierShiftLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<StartCashierShiftController>())
{
    setObjectName(QStringLiteral("startCashierShiftLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<StartCashierShiftController> c = m_controller;
    m_appBar = windowAppBar(
        translate(QStringLiteral("start_cashier_shift")),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        m_controller->popupMenuItems,
        [c](const PopupMenuItemModel &item) {
            if (c)
                c->onPopupSelected(item);
        },
        this);
    col->addWidget(m_appBar);
    m_overlay = new LoadingOverlayWidget(nullptr, m_controller->isLoading(), this);
    col->addWidget(m_overlay, 1);

    connect(&m_controller->isLoading, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_overlay->setBusy(m_controller->isLoading());
    });
    connect(&m_controller->cashierShift, &ObservableBase::changed, this, [this] { m_syncCall.request(); });
    connect(&m_controller->selectedShift, &ObservableBase::changed, this, [this] { m_syncCall.request(); });
    // The field holds what is typed; only a text from the on-screen keyboard is put into it.
    connect(&m_controller->note, &ObservableBase::changed, this, [this] {
        if (m_controller && m_note && m_note->text() != m_controller->note())
            m_note->setControllerInput(m_controller->note());
    });
    rebuild();
}

WindowMenuButtonWidget *StartCashierShiftLargeScreen::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

TextFieldWidget *StartCashierShiftLargeScreen::noteField() const
{
    return m_note;
}

DropdownBase *StartCashierShiftLargeScreen::shiftDropdown() const
{
    return m_page ? m_page->findChild<DropdownBase *>(QStringLiteral("shiftDropdown")) : nullptr;
}

ButtonWidget *StartCashierShiftLargeScreen::startButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("startCashierShiftStart")) : nullptr;
}

ButtonWidget *StartCashierShiftLargeScreen::cancelButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("startCashierShiftCancel")) : nullptr;
}

void StartCashierShiftLargeScreen::rebuild()
{
    if (!m_controller)
        return;
    QPointer<StartCashierShiftController> c = m_controller;
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        5);
    cancel->setObjectName(QStringLiteral("startCashierShiftCancel"));
    cancel->setFixedWidth(160);
    auto *start = new ButtonSuccessWidget(
        translate(QStringLiteral("start_shift")),
        [c] {
            if (c)
                c->onStartCashierPressed();
        },
        5);
    start->setObjectName(QStringLiteral("startCashierShiftStart"));
    start->setFixedWidth(200);

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = buildBody();
    p.footerItems = { cancel, start };
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("startCashierShiftPage"));
    m_overlay->setChild(page);
    m_page = page;
    m_overlay->setBusy(m_controller->isLoading());
}

QWidget *StartCashierShiftLargeScreen::buildBody()
{
    StartCashierShiftController *s = m_controller;
    QPointer<StartCashierShiftController> c = m_controller;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("startCashierShiftBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);

    const std::optional<CashierShiftModel> &shift = s->cashierShift();
    m_builtWithShift = shift.has_value();
    if (shift) {
        const BusinessBranchModel &branch = App::businessBranch;
        col->addWidget(new PeriodHeaderWidget(
            App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh),
            { periodLine(QStringLiteral("outlet"), App::textTranslate(shift->outlet_name_en, shift->outlet_name_kh)),
                periodLine(QStringLiteral("station"),
                    App::textTranslate(shift->opened_station_name_en, shift->opened_station_name_kh)),
                periodLine(QStringLiteral("cash_drawer_name"), shift->cash_drawer_name.value_or(QString())) },
            { App::dateFormat(shift->created_date) + QLatin1Char(' ') + App::timeFormat(shift->created_date),
                translate(QStringLiteral("by")) + QStringLiteral(" :") + QLatin1Char(' ')
                    + shift->created_by.value_or(QString()) + QLatin1Char(' ') },
            body));
    }

    // The shifts by their place in the list: two shifts may share a name.
    DropdownButtonFormFieldWidget<int>::Options o;
    o.label = translate(QStringLiteral("shift"));
    o.hint = translate(QStringLiteral("choose_a_shift"));
    for (int i = 0; i < int(App::shiftList.size()); ++i)
        o.items.append({ i, App::shiftList[size_t(i)].shift_name.value_or(QString()) });
    if (const auto &chosen = s->selectedShift()) {
        for (int i = 0; i < int(App::shiftList.size()); ++i) {
            const ShiftModel &each = App::shiftList[size_t(i)];
            if (each.id == chosen->id && each.shift_name == chosen->shift_name) {
                o.value = i;
                break;
            }
        }
    }
    o.onChanged = [c](const int &i) {
        if (c && i >= 0 && i < int(App::shiftList.size()))
            c->onShiftSelectValueChanged(App::shiftList[size_t(i)]);
    };
    o.margin = QMargins(0, 8, 0, 4);
    auto *dropdown = new DropdownButtonFormFieldWidget<int>(o, body);
    dropdown->setObjectName(QStringLiteral("shiftDropdown"));
    col->addWidget(dropdown);

    TextFieldWidget::Options n;
    n.hintText = translate(QStringLiteral("note"));
    n.isUseLabelText = true;
    n.maxLines = 3;
    n.textInputType = TextInputType::Multiline;
    n.icon = IconGlyph { QStringLiteral("keyboard") };
    n.onIconPressed = [c](const QString &) {
        if (c)
            c->onKeyboardIconPressed(translate(QStringLiteral("note")));
    };
    n.onValueChanged = [c](const QString &t) {
        if (c)
            c->onStartNoteValueChanged(t);
    };
    n.margin = QMargins(0, 8, 0, 8);
    m_note = new TextFieldWidget(s->noteText, n, body);
    m_note->setObjectName(QStringLiteral("startCashierShiftNote"));
    col->addWidget(m_note);
    col->addStretch(1);
    return body;
}

void StartCashierShiftLargeScreen::sync()
{
    if (!m_controller)
        return;
    if (m_controller->cashierShift().has_value() != m_builtWithShift || !m_note) {
        rebuild();
        return;
    }
    DropdownBase *d = shiftDropdown();
    const auto &chosen = m_controller->selectedShift();
    int index = -1;
    if (chosen) {
        for (int i = 0; i < int(App::shiftList.size()); ++i) {
            if (App::shiftList[size_t(i)].id == chosen->id
                && App::shiftList[size_t(i)].shift_name == chosen->shift_name) {
                index = i;
                break;
            }
        }
    }
    if (d && d->comboBox()->currentIndex() != index)
        d->comboBox()->setCurrentIndex(index);
}

StartCashierShiftScreen::StartCashierShiftScreen(QWidget *parent)
    : BodyResponsiveLayout(
        [] { return new StartCashierShiftLargeScreen; }, [] { return new StartCashierShiftLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("startCashierShiftScreen"));
}

StartCashierShiftScreen::~StartCashierShiftScreen()
{
    Registry::instance().remove<StartCashierShiftController>();
}

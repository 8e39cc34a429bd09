#include "ui/screens/working_day_screens/start_working_day_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    return line;
}

TextFieldWidget *noteArea(const QString &text, TextHandler onIcon, TextHandler onChanged, QWidget *parent)
{
    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("note"));
    o.isUseLabelText = true;
    o.maxLines = 3;
    o.textInputType = TextInputType::Multiline;
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    o.onIconPressed = std::move(onIcon);
    o.onValueChanged = std::move(onChanged);
    o.margin = QMargins(0, 8, 0, 8);
    return new TextFieldWidget(text, o, parent);
}
} // namespace

StartWorkingDayLargeScreen::StartWorkingDayLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<StartWorkingDayController>())
{
    setObjectName(QStringLiteral("startWorkingDayLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<StartWorkingDayController> c = m_controller;
    m_appBar = windowAppBar(
        translate(QStringLiteral("start_working_day")),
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
    for (ObservableBase *o : { static_cast<ObservableBase *>(&m_controller->workingDay),
             static_cast<ObservableBase *>(&m_controller->totalAmount) })
        connect(o, &ObservableBase::changed, this, [this] { m_syncCall.request(); });
    // The field holds what is typed; only a text from the on-screen keyboard is put into it.
    connect(&m_controller->note, &ObservableBase::changed, this, [this] {
        if (m_controller && m_note && m_note->text() != m_controller->note())
            m_note->setControllerInput(m_controller->note());
    });
    rebuild();
}

WindowMenuButtonWidget *StartWorkingDayLargeScreen::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

TextFieldWidget *StartWorkingDayLargeScreen::noteField() const
{
    return m_note;
}

TextFieldWidget *StartWorkingDayLargeScreen::totalField() const
{
    return m_total;
}

ButtonWidget *StartWorkingDayLargeScreen::startButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("startWorkingDayStart")) : nullptr;
}

ButtonWidget *StartWorkingDayLargeScreen::cancelButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("startWorkingDayCancel")) : nullptr;
}

void StartWorkingDayLargeScreen::rebuild()
{
    if (!m_controller)
        return;
    QPointer<StartWorkingDayController> c = m_controller;
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        5);
    cancel->setObjectName(QStringLiteral("startWorkingDayCancel"));
    cancel->setFixedWidth(160);
    auto *start = new ButtonSuccessWidget(
        translate(QStringLiteral("start_working_day")),
        [c] {
            if (c)
                c->onStartWorkingDayPressed();
        },
        5);
    start->setObjectName(QStringLiteral("startWorkingDayStart"));
    start->setFixedWidth(200);

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = buildBody();
    p.footerItems = { cancel, start };
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("startWorkingDayPage"));
    m_overlay->setChild(page);
    m_page = page;
    m_overlay->setBusy(m_controller->isLoading());
}

QWidget *StartWorkingDayLargeScreen::buildBody()
{
    StartWorkingDayController *s = m_controller;
    QPointer<StartWorkingDayController> c = m_controller;
    const WorkingDayModel &day = s->workingDay();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("startWorkingDayBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(8);

    const bool built = day.id.has_value();
    if (built) {
        col->addWidget(
            new PeriodHeaderWidget(App::textTranslate(day.business_branch_name_en, day.business_branch_name_kh),
                { periodLine(QStringLiteral("outlet"), App::textTranslate(day.outlet_name_en, day.outlet_name_kh)),
                    periodLine(QStringLiteral("station"),
                        App::textTranslate(day.opended_station_name_en, day.opended_station_name_kh)) },
                { App::dateFormat(day.created_date) + QLatin1Char(' ') + App::timeFormat(day.created_date),
                    translate(QStringLiteral("by")) + QStringLiteral(" :") + QLatin1Char(' ')
                        + day.created_by.value_or(QString()) },
                body));
    }

    m_note = noteArea(
        s->noteText.value_or(s->note()),
        [c](const QString &) {
            if (c)
                c->onKeyboardIconPressed(translate(QStringLiteral("note")));
        },
        [c](const QString &t) {
            if (c)
                c->onStartNoteChanged(t);
        },
        body);
    m_note->setObjectName(QStringLiteral("startWorkingDayNote"));
    col->addWidget(m_note);

    col->addWidget(divider(body));
    TextWidget::Style heading;
    heading.size = 16;
    heading.weight = 700;
    heading.color = textColor();
    auto *cashFloat = new TextWidget(translate(QStringLiteral("cash_float")), heading, body);
    cashFloat->setObjectName(QStringLiteral("cashFloatHeading"));
    col->addWidget(cashFloat);

    m_amounts.clear();
    const std::vector<CashDrawerAmountModel> rows = s->getCashDrawerAmountModel();
    for (int i = 0; i < int(rows.size()); ++i) {
        const CashDrawerAmountModel &row = rows[size_t(i)];
        TextFieldWidget::Options o;
        o.hintText = row.currency_name.value_or(QString());
        o.isUseLabelText = true;
        o.isAllowOnlyNumeric = true;
        o.textInputType = TextInputType::Number;
        o.icon = IconGlyph { QStringLiteral("dialpad") };
        o.onIconPressed = [c, i](const QString &) {
            if (c)
                c->onKeypadIconPress(i);
        };
        o.onValueChanged = [c, i](const QString &t) {
            if (c)
                c->onCurrencyValueChanged(i, t);
        };
        o.margin = QMargins(0, 4, 0, 4);
        auto *field = new TextFieldWidget(row.amount_text, o, body);
        field->setObjectName(QStringLiteral("cashFloat_") + QString::number(row.currency_id.value_or(0)));
        m_amounts.append(field);
        col->addWidget(field);
    }
    m_builtRows = built ? int(rows.size()) : -1;

    col->addWidget(divider(body));
    TextFieldWidget::Options t;
    t.hintText = translate(QStringLiteral("total_amount"));
    t.isUseLabelText = true;
    t.readyOnly = true;
    t.margin = QMargins(0, 4, 0, 4);
    m_total = new TextFieldWidget(App::mainCurrencyFormat(s->totalAmount()), t, body);
    m_total->setObjectName(QStringLiteral("startWorkingDayTotal"));
    col->addWidget(m_total);
    col->addStretch(1);
    return body;
}

void StartWorkingDayLargeScreen::sync()
{
    if (!m_controller)
        return;
    const WorkingDayModel &day = m_controller->workingDay();
    const std::vector<CashDrawerAmountModel> rows = m_controller->getCashDrawerAmountModel();
    const int wanted = day.id.has_value() ? int(rows.size()) : -1;
    if (wanted != m_builtRows || !m_total) {
        rebuild();
        return;
    }
    for (int i = 0; i < m_amounts.size() && i < int(rows.size()); ++i) {
        if (m_amounts[i]->text() != rows[size_t(i)].amount_text)
            m_amounts[i]->setControllerInput(rows[size_t(i)].amount_text);
    }
    const QString total = App::mainCurrencyFormat(m_controller->totalAmount());
    if (m_total->text() != total)
        m_total->setControllerInput(total);
}

StartWorkingDayScreen::StartWorkingDayScreen(QWidget *parent)
    : BodyResponsiveLayout(
        [] { return new StartWorkingDayLargeScreen; }, [] { return new StartWorkingDayLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("startWorkingDayScreen"));
}

StartWorkingDayScreen::~StartWorkingDayScreen()
{
    // The next opening builds a fresh day.
    Registry::instance().remove<StartWorkingDayController>();
}

#include "ui/screens/cashier_shift_screens/close_cashier_shift_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/screens/working_day_screens/period_header_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

bool balanceShown()
{
    return App::settingValue(36) == QStringLiteral("1");
}

QString dateAndTime(const std::optional<DateTime> &at)
{
    return App::dateFormat(at) + QLatin1Char(' ') + App::timeFormat(at);
}

QString byLine(const std::optional<QString> &user)
{
    return translate(QStringLiteral("by")) + QStringLiteral(" : ") + user.value_or(QString()) + QLatin1Char(' ');
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    return line;
}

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

QString CloseCashierShiftLargeScreen::differentialLabel(double difference)
{
    QString label = translate(QStringLiteral("differential_amount")) + QLatin1Char(' ');
    if (difference != 0.0) {
        label += QLatin1Char('(') + translate(difference > 0 ? QStringLiteral("over") : QStringLiteral("short"))
            + QLatin1Char(')');
    }
    return label + QStringLiteral(" : ");
}

CloseCashierShiftLargeScreen::CloseCashierShiftLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseCashierShiftController>())
{
    setObjectName(QStringLiteral("closeCashierShiftLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<CloseCashierShiftController> c = m_controller;
    m_appBar = windowAppBar(
        translate(QStringLiteral("close_cashier_shift")),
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
    QList<ObservableBase *> followed { &m_controller->cashierShift, &m_controller->closedAmounts,
        &m_controller->totalAmount, &m_controller->differentialAmount, &m_controller->isClosedAmountStored };
    if (m_controller->cashDrawerController)
        followed << &m_controller->cashDrawerController->cashDrawerAmountInfos;
    if (m_controller->pendingOrderController)
        followed << &m_controller->pendingOrderController->saleList;
    for (ObservableBase *o : followed)
        connect(o, &ObservableBase::changed, this, [this] { m_syncCall.request(); });
    // The field holds what is typed; only a text from the on-screen keyboard is put into it.
    connect(&m_controller->note, &ObservableBase::changed, this, [this] {
        if (m_controller && m_note && m_note->text() != m_controller->note())
            m_note->setControllerInput(m_controller->note());
    });
    rebuild();
}

WindowMenuButtonWidget *CloseCashierShiftLargeScreen::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

TextFieldWidget *CloseCashierShiftLargeScreen::totalField() const
{
    return m_total;
}

TextFieldWidget *CloseCashierShiftLargeScreen::differentialField() const
{
    return m_differential;
}

TextFieldWidget *CloseCashierShiftLargeScreen::noteField() const
{
    return m_note;
}

PeriodFigureWidget *CloseCashierShiftLargeScreen::balance() const
{
    return m_page ? m_page->findChild<PeriodFigureWidget *>(QStringLiteral("balanceFigure")) : nullptr;
}

PeriodFigureWidget *CloseCashierShiftLargeScreen::pendingOrder() const
{
    return m_page ? m_page->findChild<PeriodFigureWidget *>(QStringLiteral("pendingOrderFigure")) : nullptr;
}

ButtonWidget *CloseCashierShiftLargeScreen::cancelButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("closeCashierShiftCancel")) : nullptr;
}

ButtonWidget *CloseCashierShiftLargeScreen::reportButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("closeCashierShiftReport")) : nullptr;
}

ButtonWidget *CloseCashierShiftLargeScreen::offShiftButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("closeCashierShiftOff")) : nullptr;
}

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
        .arg(balance > 0)
        .arg(s->isClosedAmountStored());
}

void CloseCashierShiftLargeScreen::rebuild()
{
    if (!m_controller)
        return;
    QPointer<CloseCashierShiftController> c = m_controller;
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("close")),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        5);
    cancel->setObjectName(QStringLiteral("closeCashierShiftCancel"));
    auto *report = new ButtonInfoWidget(translate(QStringLiteral("view_shift_report")), [c] {
        if (c)
            c->onViewShiftReportPressed();
    });
    report->setObjectName(QStringLiteral("closeCashierShiftReport"));
    auto *off = new ButtonSuccessWidget(
        translate(QStringLiteral("off_shift")),
        [c] {
            if (c)
                c->onOffShiftPressed();
        },
        5);
    off->setObjectName(QStringLiteral("closeCashierShiftOff"));

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = buildBody();
    p.footerItems = { cancel, report, off };
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("closeCashierShiftPage"));
    m_overlay->setChild(page);
    m_page = page;
    m_builtKey = layoutKey();
    m_overlay->setBusy(m_controller->isLoading());
    fitFooter();
}

void CloseCashierShiftLargeScreen::fitFooter()
{
    fitFooterButtons({ cancelButton(), reportButton(), offShiftButton() }, width());
}

void CloseCashierShiftLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFooter();
}

QWidget *CloseCashierShiftLargeScreen::buildBody()
{
    CloseCashierShiftController *s = m_controller;
    QPointer<CloseCashierShiftController> c = m_controller;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("closeCashierShiftBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);

    BusinessBranchModel branch = App::businessBranch;
    if (s->homeController && s->homeController->appController)
        branch = s->homeController->appController->businessBranch();
    TextWidget::Style big;
    big.size = 24;
    big.weight = 700;
    big.color = textColor();
    big.wrap = true;
    auto *branchName
        = new TextWidget(App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), big, body);
    branchName->setObjectName(QStringLiteral("branchName"));
    col->addWidget(branchName);

    if (const std::optional<CashierShiftModel> &shift = s->cashierShift()) {
        col->addWidget(periodHeading(translate(QStringLiteral("start_cashier_shift")), body));
        TextWidget *openNote = nullptr;
        if (!shift->open_note.value_or(QString()).isEmpty()) {
            TextWidget::Style st;
            st.size = 14;
            st.color = textColor();
            st.wrap = true;
            openNote = new TextWidget(periodLine(QStringLiteral("note"), *shift->open_note), st);
            openNote->setObjectName(QStringLiteral("openNote"));
        }
        auto *opened = new PeriodBlockWidget(
            { periodLine(QStringLiteral("outlet"), App::textTranslate(shift->outlet_name_en, shift->outlet_name_kh)),
                periodLine(QStringLiteral("station"),
                    App::textTranslate(shift->opened_station_name_en, shift->opened_station_name_kh)),
                periodLine(QStringLiteral("shift"), shift->shift_name.value_or(QString())) },
            { dateAndTime(shift->created_date), byLine(shift->created_by) }, openNote, body);
        opened->setObjectName(QStringLiteral("openedBlock"));
        col->addWidget(opened);

        col->addWidget(periodHeading(translate(QStringLiteral("close_cashier_shift")), body));
        const CashierShiftModel &current = App::currentCashierShift;
        auto *closing = new PeriodBlockWidget(
            { periodLine(QStringLiteral("station"),
                App::textTranslate(current.opened_station_name_en, current.opened_station_name_kh)) },
            { dateAndTime(clock_source::now()), byLine(shift->closed_by) }, nullptr, body);
        closing->setObjectName(QStringLiteral("closingBlock"));
        col->addWidget(closing);
    }

    if (s->pendingOrderController && !s->pendingOrderController->saleList().empty()) {
        auto *button = new ButtonInfoWidget(translate(QStringLiteral("pending_order")), [] {
            if (ui_port::isInstalled())
                ui_port::get().navigate(pending_order_routes::screen, {});
        });
        button->setObjectName(QStringLiteral("pendingOrderButton"));
        auto *pending = new PeriodFigureWidget(App::numberFormat(double(s->pendingOrderController->saleList().size())),
            translate(QStringLiteral("pending_order")), button, body);
        pending->setObjectName(QStringLiteral("pendingOrderFigure"));
        col->addWidget(pending);
    }

    if (balanceShown()) {
        const double balance = s->getTotalBalance();
        std::function<void()> deposit;
        if (balance > 0) {
            deposit = [c] {
                if (c)
                    c->onAddCashDrawerAmount();
            };
        }
        auto *button = new ButtonInfoWidget(translate(QStringLiteral("add_cash_deposit")), deposit);
        button->setObjectName(QStringLiteral("addCashDepositButton"));
        button->setFixedWidth(150);
        auto *figure = new PeriodFigureWidget(
            App::mainCurrencyFormat(balance), translate(QStringLiteral("current_cash_drawer_balance")), button, body);
        figure->setObjectName(QStringLiteral("balanceFigure"));
        col->addWidget(figure);
    }

    col->addWidget(periodHeading(translate(QStringLiteral("closed_amount")), body));
    auto *count = new QWidget;
    auto *countCol = new QVBoxLayout(count);
    countCol->setContentsMargins(0, 0, 0, 0);
    countCol->setSpacing(4);
    m_amounts.clear();
    const std::vector<CashDrawerAmountModel> &rows = s->closedAmounts();
    for (int i = 0; i < int(rows.size()); ++i) {
        const CashDrawerAmountModel &row = rows[size_t(i)];
        TextFieldWidget::Options o;
        o.hintText = row.currency_name.value_or(QString());
        o.isUseLabelText = true;
        o.isAllowOnlyNumeric = true;
        o.textInputType = TextInputType::Number;
        o.readyOnly = s->isClosedAmountStored();
        if (!o.readyOnly) {
            o.icon = IconGlyph { QStringLiteral("dialpad") };
            o.onIconPressed = [c, i](const QString &) {
                if (c)
                    c->onKeypadIconPress(i);
            };
        }
        o.onValueChanged = [c, i](const QString &t) {
            if (c)
                c->onCurrencyValueChanged(i, t);
        };
        o.margin = QMargins(0, 4, 0, 4);
        auto *field = new TextFieldWidget(row.amount_text, o, count);
        field->setObjectName(QStringLiteral("closedAmount_") + QString::number(row.currency_id.value_or(0)));
        m_amounts.append(field);
        countCol->addWidget(field);
    }
    countCol->addWidget(divider(count));
    m_total = readOnlyField(translate(QStringLiteral("total_amount")) + QStringLiteral(" : "),
        App::mainCurrencyFormat(s->totalAmount()), count);
    m_total->setObjectName(QStringLiteral("closedAmountTotal"));
    countCol->addWidget(m_total);
    m_differential = nullptr;
    if (balanceShown()) {
        m_differential = readOnlyField(
            differentialLabel(s->differentialAmount()), App::mainCurrencyFormat(s->differentialAmount()), count);
        m_differential->setObjectName(QStringLiteral("differentialAmount"));
        countCol->addWidget(m_differential);
    }
    countCol->addWidget(divider(count));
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
            c->onCloseNoteValueChanged(t);
    };
    n.margin = QMargins(0, 8, 0, 4);
    m_note = new TextFieldWidget(s->noteText, n, count);
    m_note->setObjectName(QStringLiteral("closeCashierShiftNote"));
    countCol->addWidget(m_note);
    auto *counted = new PeriodBlockWidget({}, {}, count, body);
    counted->setObjectName(QStringLiteral("closedAmountBlock"));
    col->addWidget(counted);
    col->addStretch(1);
    return body;
}

void CloseCashierShiftLargeScreen::sync()
{
    if (!m_controller)
        return;
    if (layoutKey() != m_builtKey || !m_total) {
        rebuild();
        return;
    }
    const std::vector<CashDrawerAmountModel> &rows = m_controller->closedAmounts();
    for (int i = 0; i < m_amounts.size() && i < int(rows.size()); ++i) {
        if (m_amounts[i]->text() != rows[size_t(i)].amount_text)
            m_amounts[i]->setControllerInput(rows[size_t(i)].amount_text);
    }
    const QString total = App::mainCurrencyFormat(m_controller->totalAmount());
    if (m_total->text() != total)
        m_total->setControllerInput(total);
    if (m_differential) {
        const double difference = m_controller->differentialAmount();
        const QString text = App::mainCurrencyFormat(difference);
        if (m_differential->text() != text)
            m_differential->setControllerInput(text);
        if (QLabel *label = m_differential->labelWidget())
            label->setText(differentialLabel(difference));
    }
}

CloseCashierShiftScreen::CloseCashierShiftScreen(QWidget *parent)
    : BodyResponsiveLayout(
        [] { return new CloseCashierShiftLargeScreen; }, [] { return new CloseCashierShiftLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("closeCashierShiftScreen"));
}

CloseCashierShiftScreen::~CloseCashierShiftScreen()
{
    // The next opening reads the drawer and counts afresh.
    Registry::instance().remove<CloseCashierShiftController>();
}

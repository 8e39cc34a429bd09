#include "ui/screens/working_day_screens/close_working_day_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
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

#include <QVBoxLayout>

namespace {

QString dateAndTime(const std::optional<DateTime> &at)
{
    return App::dateFormat(at) + QLatin1Char(' ') + App::timeFormat(at);
}

QString byLine(const std::optional<QString> &user)
{
    return translate(QStringLiteral("by")) + QStringLiteral(" : ") + user.value_or(QString());
}

TextWidget *branchName(const QString &name, QWidget *parent)
{
    TextWidget::Style big;
    big.size = 24;
    big.weight = 700;
    big.color = textColor();
    big.wrap = true;
    auto *w = new TextWidget(name, big, parent);
    w->setObjectName(QStringLiteral("branchName"));
    return w;
}

} // namespace

CloseWorkingDayLargeScreen::CloseWorkingDayLargeScreen(QWidget *parent)
    : QWidget(parent), m_controller(Registry::instance().put<CloseWorkingDayController>())
{
    setObjectName(QStringLiteral("closeWorkingDayLargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<CloseWorkingDayController> c = m_controller;
    m_appBar = windowAppBar(
        translate(QStringLiteral("close_working_day")),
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
             static_cast<ObservableBase *>(&m_controller->pendingOrderCount) })
        connect(o, &ObservableBase::changed, this, [this] { m_rebuildCall.request(); });
    // The field holds what is typed; only a text from the on-screen keyboard is put into it.
    connect(&m_controller->note, &ObservableBase::changed, this, [this] {
        if (m_controller && m_note && m_note->text() != m_controller->note())
            m_note->setControllerInput(m_controller->note());
    });
    rebuild();
}

WindowMenuButtonWidget *CloseWorkingDayLargeScreen::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

TextFieldWidget *CloseWorkingDayLargeScreen::noteField() const
{
    return m_note;
}

PeriodFigureWidget *CloseWorkingDayLargeScreen::pendingOrder() const
{
    return m_page ? m_page->findChild<PeriodFigureWidget *>(QStringLiteral("pendingOrderFigure")) : nullptr;
}

ButtonWidget *CloseWorkingDayLargeScreen::cancelButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("closeWorkingDayCancel")) : nullptr;
}

ButtonWidget *CloseWorkingDayLargeScreen::reportButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("closeWorkingDayReport")) : nullptr;
}

ButtonWidget *CloseWorkingDayLargeScreen::closeButton() const
{
    return m_page ? m_page->findChild<ButtonWidget *>(QStringLiteral("closeWorkingDayClose")) : nullptr;
}

void CloseWorkingDayLargeScreen::rebuild()
{
    if (!m_controller)
        return;
    QPointer<CloseWorkingDayController> c = m_controller;
    auto *cancel = new ButtonErrorWidget(
        translate(QStringLiteral("cancel")),
        [c] {
            if (c)
                c->onCancelPressed();
        },
        5);
    cancel->setObjectName(QStringLiteral("closeWorkingDayCancel"));
    auto *report = new ButtonInfoWidget(translate(QStringLiteral("view_working_day_report")), [c] {
        if (c)
            c->onCloseWorkingReportPressed();
    });
    report->setObjectName(QStringLiteral("closeWorkingDayReport"));
    auto *close = new ButtonSuccessWidget(
        translate(QStringLiteral("off_working_day")),
        [c] {
            if (c)
                c->onCloseWorkingDayPressed();
        },
        5);
    close->setObjectName(QStringLiteral("closeWorkingDayClose"));

    UIPageCenterWidget::Params p;
    p.width = 800;
    p.child = buildBody();
    p.footerItems = { cancel, report, close };
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(QStringLiteral("closeWorkingDayPage"));
    m_overlay->setChild(page);
    m_page = page;
    m_overlay->setBusy(m_controller->isLoading());
    fitFooter();
}

void CloseWorkingDayLargeScreen::fitFooter()
{
    fitFooterButtons({ cancelButton(), reportButton(), closeButton() }, width());
}

void CloseWorkingDayLargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFooter();
}

QWidget *CloseWorkingDayLargeScreen::buildBody()
{
    CloseWorkingDayController *s = m_controller;
    QPointer<CloseWorkingDayController> c = m_controller;
    const WorkingDayModel &day = s->workingDay();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("closeWorkingDayBody"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);

    BusinessBranchModel branch = App::businessBranch;
    if (s->homeController && s->homeController->appController)
        branch = s->homeController->appController->businessBranch();
    col->addWidget(
        branchName(App::textTranslate(branch.business_branch_name_en, branch.business_branch_name_kh), body));

    const QString outlet
        = periodLine(QStringLiteral("outlet"), App::textTranslate(day.outlet_name_en, day.outlet_name_kh));
    col->addWidget(periodHeading(translate(QStringLiteral("start_working_day")), body));
    TextWidget::Style noteStyle;
    noteStyle.size = 14;
    noteStyle.color = textColor();
    noteStyle.wrap = true;
    auto *openNote = new TextWidget(
        translate(QStringLiteral("note")) + QStringLiteral(" : ") + day.open_note.value_or(QString()), noteStyle);
    openNote->setObjectName(QStringLiteral("openNote"));
    auto *opened
        = new PeriodBlockWidget({ outlet,
                                    periodLine(QStringLiteral("station"),
                                        App::textTranslate(day.opended_station_name_en, day.opended_station_name_kh)) },
            { dateAndTime(day.created_date), byLine(day.created_by) }, openNote, body);
    opened->setObjectName(QStringLiteral("openedBlock"));
    col->addWidget(opened);

    if (s->pendingOrderCount() != 0) {
        auto *button = new ButtonInfoWidget(translate(QStringLiteral("pending_order")), [c] {
            if (c)
                c->onPendingOrderPressed();
        });
        button->setObjectName(QStringLiteral("pendingOrderButton"));
        auto *pending = new PeriodFigureWidget(
            App::numberFormat(s->pendingOrderCount()), translate(QStringLiteral("pending_order")), button, body);
        pending->setObjectName(QStringLiteral("pendingOrderFigure"));
        col->addWidget(pending);
    }

    col->addWidget(periodHeading(translate(QStringLiteral("close_working_day")), body));
    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("note"));
    o.isUseLabelText = true;
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    o.onIconPressed = [c](const QString &) {
        if (c)
            c->onKeyboardIconPressed(translate(QStringLiteral("note")));
    };
    o.onValueChanged = [c](const QString &t) {
        if (c)
            c->onCloseNoteChanged(t);
    };
    o.onSubmited = [c](const QString &) {
        if (c)
            c->onCloseWorkingDayPressed();
    };
    o.margin = QMargins(0, 8, 0, 0);
    m_note = new TextFieldWidget(s->noteText.value_or(s->note()), o);
    m_note->setObjectName(QStringLiteral("closeWorkingDayNote"));
    auto *closing
        = new PeriodBlockWidget({ outlet,
                                    periodLine(QStringLiteral("station"),
                                        App::textTranslate(day.closed_station_name_en, day.closed_station_name_kh)) },
            { dateAndTime(day.closed_date), byLine(day.closed_by) + QLatin1Char(' ') }, m_note, body);
    closing->setObjectName(QStringLiteral("closingBlock"));
    col->addWidget(closing);
    col->addStretch(1);
    return body;
}

CloseWorkingDayScreen::CloseWorkingDayScreen(QWidget *parent)
    : BodyResponsiveLayout(
        [] { return new CloseWorkingDayLargeScreen; }, [] { return new CloseWorkingDayLargeScreen; }, parent)
{
    setObjectName(QStringLiteral("closeWorkingDayScreen"));
}

CloseWorkingDayScreen::~CloseWorkingDayScreen()
{
    // The next opening copies the day afresh.
    Registry::instance().remove<CloseWorkingDayController>();
}

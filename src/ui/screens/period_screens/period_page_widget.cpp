/*
 * Lays out a page with an app bar above a loading overlay that holds the body and footer.
 * placeFrame sets up the outer frame, while rebuild() replaces the whole inner page, using the
 * stored footer and the subclass's buildBody(). The frame must exist before rebuild() runs, and a
 * footer setter must have run for its buttons to appear. m_loading also tells whether the
 * controller still exists.
 */
#include "ui/screens/period_screens/period_page_widget.h"

#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/working_day_screens/period_block_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/window_menu_button_widget.h"

#include <QVBoxLayout>

PeriodPageWidget::PeriodPageWidget(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
{
    setObjectName(name + QStringLiteral("LargeScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
}

// The caller must set m_loading first, because it is called here for the overlay's starting state.
// The cast holds because the constructor installs a QVBoxLayout.
void PeriodPageWidget::placeFrame(BackAppBarWidget *appBar)
{
    m_appBar = appBar;
    auto *col = static_cast<QVBoxLayout *>(layout());
    col->addWidget(m_appBar);
    m_overlay = new LoadingOverlayWidget(nullptr, m_loading().value_or(false), this);
    col->addWidget(m_overlay, 1);
}

WindowMenuButtonWidget *PeriodPageWidget::windowMenu() const
{
    return m_appBar->findChild<WindowMenuButtonWidget *>();
}

ButtonWidget *PeriodPageWidget::cancelButton() const
{
    return pageButton(QStringLiteral("Cancel"));
}

ButtonWidget *PeriodPageWidget::pageButton(const QString &suffix) const
{
    return pageChild<ButtonWidget>(m_name + suffix);
}

void PeriodPageWidget::setOpeningFooter(PeriodAction leave, PeriodAction start)
{
    // The suffixes complete the object names, and cancelButton() depends on "Cancel" being used
    // here and in the closing footer.
    m_footer = { { Kind::Leave, std::move(leave), QStringLiteral("Cancel"), 160 },
        { Kind::Go, std::move(start), QStringLiteral("Start"), 200 } };
    m_fitsFooter = false;
}

void PeriodPageWidget::setClosingFooter(
    PeriodAction leave, PeriodAction report, PeriodAction close, const QString &closeName)
{
    m_footer = { { Kind::Leave, std::move(leave), QStringLiteral("Cancel"), 0 },
        { Kind::Side, std::move(report), QStringLiteral("Report"), 0 }, { Kind::Go, std::move(close), closeName, 0 } };
    m_fitsFooter = true;
}

void PeriodPageWidget::follow(const QList<ObservableBase *> &observed, CoalescedCall &call)
{
    // The call is captured by reference, so it must live as long as the page, for instance as its
    // member.
    for (ObservableBase *o : observed)
        connect(o, &ObservableBase::changed, this, [&call] { call.request(); });
}

QVBoxLayout *PeriodPageWidget::newBody(int spacing) const
{
    auto *body = new QWidget;
    body->setObjectName(m_name + QStringLiteral("Body"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(spacing);
    return col;
}

TextFieldWidget *PeriodPageWidget::newNote(
    const QString &text, const TextFieldWidget::Options &options, QWidget *parent)
{
    // A rebuilt body replaces this pointer, so later note changes from the controller go to the
    // newest field.
    m_note = new TextFieldWidget(text, options, parent);
    m_note->setObjectName(m_name + QStringLiteral("Note"));
    return m_note;
}

void PeriodPageWidget::rebuild()
{
    // This tests whether a value is present, not whether it is true: a controller that is not
    // loading still gets its page.
    if (!m_loading || !m_loading())
        return;
    UIPageCenterWidget::Params p;
    p.width = 800;
    m_footerButtons.clear();
    for (const FooterButton &f : m_footer) {
        ButtonWidget *button = nullptr;
        const QString text = translate(f.action.textKey);
        if (f.kind == Kind::Leave)
            button = new ButtonErrorWidget(text, f.action.onTap, 5);
        else if (f.kind == Kind::Side)
            button = new ButtonInfoWidget(text, f.action.onTap);
        else
            button = new ButtonSuccessWidget(text, f.action.onTap, 5);
        button->setObjectName(m_name + f.suffix);
        // A width of 0 leaves the button unfixed, for fitFooter() to handle.
        if (f.width > 0)
            button->setFixedWidth(f.width);
        p.footerItems.append(button);
        m_footerButtons.append(button);
    }
    // m_page still points to the previous page while the body is built, so pageChild() called from
    // buildBody() would find the old widgets.
    p.child = buildBody();
    p.background = QColor(Qt::white);
    auto *page = new UIPageCenterWidget(p);
    page->setObjectName(m_name + QStringLiteral("Page"));
    m_overlay->setChild(page);
    m_page = page;
    m_overlay->setBusy(m_loading().value_or(false));
    fitFooter();
}

void PeriodPageWidget::fitFooter()
{
    if (!m_fitsFooter)
        return;
    QList<ButtonWidget *> buttons;
    for (const QPointer<ButtonWidget> &b : m_footerButtons)
        buttons.append(b);
    fitFooterButtons(buttons, width());
}

// The closing footer depends on the page width, so it is fitted again after each resize.
void PeriodPageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFooter();
}

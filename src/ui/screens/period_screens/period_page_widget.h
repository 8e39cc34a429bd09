#pragma once

#include "core/app/registry.h"
#include "core/languages/language.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/while_alive.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class BackAppBarWidget;
class ButtonWidget;
class QVBoxLayout;
class WindowMenuButtonWidget;

// A footer button's caption (a translation key) and what a tap does.
struct PeriodAction
{
    QString textKey;
    std::function<void()> onTap;
};

// The frame of the pages that start or close a working day or a cashier shift: white, the window app
// bar over a loading overlay, and in the overlay a centred page 800 wide, body and footer, which
// rebuild() builds again as a whole. Its parts are named after the page: <name>LargeScreen, <name>Page,
// <name>Body, <name>Note and the footer's <name>Cancel, <name>Report and so on.
class PeriodPageWidget : public QWidget
{
    Q_OBJECT
public:
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    WindowMenuButtonWidget *windowMenu() const;
    TextFieldWidget *noteField() const { return m_note; }
    ButtonWidget *cancelButton() const;
    // Builds the page again from the controller now (tests; the page follows it by itself).
    void rebuild();

protected:
    explicit PeriodPageWidget(const QString &name, QWidget *parent = nullptr);

    // The app bar and the overlay follow the controller: back and the window menu go to it, the overlay
    // shows its loading, and a note it is given (from the on-screen keyboard) goes into the note field,
    // which otherwise holds what is typed. Nothing is built once the controller is gone.
    template <class Controller> void buildFrame(const QString &titleKey, Controller *controller)
    {
        QPointer<Controller> c = controller;
        m_loading = [c]() -> std::optional<bool> {
            if (!c)
                return std::nullopt;
            return c->isLoading();
        };
        placeFrame(windowAppBar(
            translate(titleKey), whileAlive(controller, &Controller::onCancelPressed), controller->popupMenuItems,
            [c](const PopupMenuItemModel &item) {
                if (c)
                    c->onPopupSelected(item);
            },
            this));
        connect(&controller->isLoading, &ObservableBase::changed, this, [this, c] {
            if (c)
                m_overlay->setBusy(c->isLoading());
        });
        connect(&controller->note, &ObservableBase::changed, this, [this, c] {
            if (c && m_note && m_note->text() != c->note())
                m_note->setControllerInput(c->note());
        });
    }

    // The opening pages' footer: the way out 160 wide and the start 200 wide (<name>Cancel, <name>Start).
    void setOpeningFooter(PeriodAction leave, PeriodAction start);
    // The closing pages' footer: the way out, the report and the close at their own widths, their
    // captions wrapping rather than widening the window (<name>Cancel, <name>Report, <name><closeName>).
    void setClosingFooter(PeriodAction leave, PeriodAction report, PeriodAction close, const QString &closeName);

    // A change of any of these asks the call (a sync or a rebuild) to run once things settle.
    void follow(const QList<ObservableBase *> &observed, CoalescedCall &call);

    // The body of the page rebuild() shows, from the controller.
    virtual QWidget *buildBody() = 0;
    // The body's column, 20 in from every side.
    QVBoxLayout *newBody(int spacing) const;
    // The page's note field, which the controller's note follows.
    TextFieldWidget *newNote(const QString &text, const TextFieldWidget::Options &options, QWidget *parent);

    // A widget of the page shown now, by its object name; none before the first page.
    template <class T> T *pageChild(const QString &objectName) const
    {
        return m_page ? m_page->findChild<T *>(objectName) : nullptr;
    }
    // A footer button by the end of its name (Cancel, Report, ...).
    ButtonWidget *pageButton(const QString &suffix) const;

    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Kind { Leave, Side, Go };
    struct FooterButton
    {
        Kind kind;
        PeriodAction action;
        QString suffix;
        int width;
    };

    void placeFrame(BackAppBarWidget *appBar);
    void fitFooter();

    QString m_name;
    std::function<std::optional<bool>()> m_loading;
    QList<FooterButton> m_footer;
    bool m_fitsFooter = false;
    BackAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<QWidget> m_page;
    QPointer<TextFieldWidget> m_note;
    QList<QPointer<ButtonWidget>> m_footerButtons;
};

// A period page over its controller, which the page puts into the registry (its route removes it).
template <class Controller> class PeriodPage : public PeriodPageWidget
{
public:
    Controller *controller() const { return m_controller; }

protected:
    PeriodPage(const QString &name, const QString &titleKey, QWidget *parent)
        : PeriodPageWidget(name, parent), m_controller(Registry::instance().put<Controller>())
    {
        buildFrame(titleKey, m_controller.data());
    }

    // A tap on one of the controller's handlers.
    template <class Result> std::function<void()> call(Result (Controller::*handler)()) const
    {
        return whileAlive(m_controller.data(), handler);
    }

    // "cancel" and the start, as setOpeningFooter() places them.
    template <class Result> void openingFooter(const QString &startKey, Result (Controller::*onStart)())
    {
        setOpeningFooter({ QStringLiteral("cancel"), call(&Controller::onCancelPressed) }, { startKey, call(onStart) });
    }

    // The way out, the report and the close, as setClosingFooter() places them.
    template <class R1, class R2>
    void closingFooter(const QString &leaveKey, const QString &reportKey, R1 (Controller::*onReport)(),
        const QString &closeKey, R2 (Controller::*onClose)(), const QString &closeName)
    {
        setClosingFooter({ leaveKey, call(&Controller::onCancelPressed) }, { reportKey, call(onReport) },
            { closeKey, call(onClose) }, closeName);
    }

    QPointer<Controller> m_controller;
};

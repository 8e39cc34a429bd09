#pragma once

#include "core/languages/language.h"
#include "ui/layouts/window_app_bar.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class BackAppBarWidget;
class ButtonWidget;
class WindowMenuButtonWidget;

// A tap that calls a controller's handler while the controller lives.
template <class Controller, class Result>
std::function<void()> controllerCall(Controller *controller, Result (Controller::*handler)())
{
    QPointer<Controller> c = controller;
    return [c, handler] {
        if (c)
            (c.data()->*handler)();
    };
}

// The frame of the pages that start or close a working day or a cashier shift: white, the window app
// bar over a loading overlay, and in the overlay a centred page 800 wide, body and footer, which the
// page builds again as a whole.
class PeriodPageWidget : public QWidget
{
    Q_OBJECT
public:
    LoadingOverlayWidget *overlay() const { return m_overlay; }
    BackAppBarWidget *appBar() const { return m_appBar; }
    WindowMenuButtonWidget *windowMenu() const;
    TextFieldWidget *noteField() const { return m_note; }

protected:
    explicit PeriodPageWidget(const QString &objectName, QWidget *parent = nullptr);

    // The app bar and the overlay follow the controller: back and the window menu go to it, the overlay
    // shows its loading, and a note it is given (from the on-screen keyboard) goes into the note field,
    // which otherwise holds what is typed.
    template <class Controller> void buildFrame(const QString &titleKey, Controller *controller)
    {
        QPointer<Controller> c = controller;
        placeFrame(windowAppBar(
                       translate(titleKey), controllerCall(controller, &Controller::onCancelPressed),
                       controller->popupMenuItems,
                       [c](const PopupMenuItemModel &item) {
                           if (c)
                               c->onPopupSelected(item);
                       },
                       this),
            controller->isLoading());
        connect(&controller->isLoading, &ObservableBase::changed, this, [this, c] {
            if (c)
                m_overlay->setBusy(c->isLoading());
        });
        connect(&controller->note, &ObservableBase::changed, this, [this, c] {
            if (c && m_note && m_note->text() != c->note())
                m_note->setControllerInput(c->note());
        });
    }

    // Shows a freshly built body and footer in place of the last ones. With fitFooter the footer's
    // captions wrap rather than push the page wider than the window.
    void setPage(const QString &objectName, QWidget *body, const QList<ButtonWidget *> &footer, bool busy,
        bool fitFooter = false);
    // A widget of the page shown now, by its object name; none before the first page.
    template <class T> T *pageChild(const QString &objectName) const
    {
        return m_page ? m_page->findChild<T *>(objectName) : nullptr;
    }
    bool hasPage() const { return m_page != nullptr; }

    void resizeEvent(QResizeEvent *event) override;

    QPointer<TextFieldWidget> m_note;

private:
    void placeFrame(BackAppBarWidget *appBar, bool busy);
    void fitFooter();

    BackAppBarWidget *m_appBar = nullptr;
    LoadingOverlayWidget *m_overlay = nullptr;
    QPointer<QWidget> m_page;
    QList<QPointer<ButtonWidget>> m_fittedFooter;
};

// The footer buttons of these pages, by their colour: red to leave, blue for a side action, green to go
// on. A width of 0 leaves the button its natural width.
ButtonWidget *periodLeaveButton(
    const QString &textKey, std::function<void()> onTap, const QString &objectName, int width = 0);
ButtonWidget *periodSideButton(const QString &textKey, std::function<void()> onTap, const QString &objectName);
ButtonWidget *periodGoButton(
    const QString &textKey, std::function<void()> onTap, const QString &objectName, int width = 0);

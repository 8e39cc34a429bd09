/*
 * Builds the PIN dialog that guards an action. The card holds a title row and an AuthorizeWidget,
 * which registers a controller and joins it to a keypad: the login key hands the option and
 * callback to the controller, and the controller's PIN changes flow back into the field. Closing
 * by the button or by Escape goes through App::onCloseDialog and does not call the callback here.
 */
#include "ui/screens/auth_screens/authorize_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/auth_controller/authorize_contrller.h"
#include "ui/screens/auth_screens/login_keypad_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

AuthorizeWidget::AuthorizeWidget(const QString &option, UiCallback callback, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("authorizeWidget"));
    m_controller = Registry::instance().put<AuthorizeContrller>();
    // The handler below captures this guarded pointer rather than the widget, so a press after the
    // controller is gone does nothing.
    QPointer<AuthorizeContrller> c = m_controller;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 0, 10, 10);
    m_keypad = pinKeypadFor(
        c,
        [c, option, callback] {
            if (c)
                c->onAuthorizePressed(option, callback);
        },
        60, 2, true, this); // the dialog takes typing straight away
    col->addWidget(m_keypad);
    // Carries the PIN from the controller to the field. setPinText skips text that already
    // matches, so typing that comes back through the controller does not rewrite the field.
    connect(&c->pinCode, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_keypad->setPinText(m_controller->pinCode());
    });
}

AuthorizeWidget::~AuthorizeWidget()
{
    // Only this dialog's own controller; a later dialog may already have registered its own.
    if (m_controller && Registry::instance().find<AuthorizeContrller>() == m_controller)
        Registry::instance().remove<AuthorizeContrller>();
}

// Qt offers a key to the parent when the focused child ignores it, so Escape can arrive here while
// the PIN field has the focus.
void AuthorizeWidget::keyPressEvent(QKeyEvent *event)
{
    // Escape dismisses: no authorization, no callback.
    if (event->key() == Qt::Key_Escape) {
        App::onCloseDialog();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The card has no parent, so whoever shows it must take ownership. Everything inside is its child,
// and deleting the card therefore also runs ~AuthorizeWidget, which drops the controller.
QWidget *buildAuthorizeDialog(const QString &title, const QString &option, UiCallback callback)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("authorizeDialog"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Limited by id so that the white and the rounded corners do not spread to the child widgets.
    card->setStyleSheet(QStringLiteral("#authorizeDialog { background: white; border-radius: 5px; }"));
    card->setFixedWidth(360);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setContentsMargins(14, 8, 6, 8);
    TextWidget::Style st;
    st.size = 18;
    st.weight = 700;
    st.color = textColor();
    auto *caption = new TextWidget(title, st, card);
    caption->setObjectName(QStringLiteral("authorizeTitle"));
    head->addWidget(caption, 1);
    auto *close = new QToolButton(card);
    close->setObjectName(QStringLiteral("authorizeClose"));
    close->setIcon(materialIcon(QStringLiteral("close"), textColor(), 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    QObject::connect(close, &QToolButton::clicked, card, [] { App::onCloseDialog(); });
    head->addWidget(close);
    col->addLayout(head);

    col->addWidget(new AuthorizeWidget(option, std::move(callback), card));
    return card;
}

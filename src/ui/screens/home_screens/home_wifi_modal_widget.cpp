/*
 * Builds the Wi-Fi password dialog from a map of arguments. buildHomeWifiDialog unpacks the
 * callbacks and stacks a title, the password body and the button row on one card. Text typed in
 * the field and text from the on-screen keyboard both leave through the body's onChanged callback,
 * while the buttons run their own callbacks and carry no text. Whoever opens the dialog must
 * therefore remember the last reported text if saving is to use it.
 */
#include "ui/screens/home_screens/home_wifi_modal_widget.h"

#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/constants/app_colors.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

HomeWifiModalWidget::HomeWifiModalWidget(
    const QString &password, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("homeWifiModal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    TextWidget::Style st;
    st.size = 14;
    st.italic = true;
    st.color = textColor();
    st.wrap = true;
    auto *current
        = new TextWidget(translate(QStringLiteral("wifi_password")) + QStringLiteral(": ") + password, st, this);
    current->setObjectName(QStringLiteral("homeWifiCurrent"));
    col->addWidget(current);

    TextFieldWidget::Options o;
    o.hintText = translate(QStringLiteral("change_wifi_password"));
    o.icon = IconGlyph { QStringLiteral("keyboard") };
    // Both lambdas hold a bare this, which works because the field is a child of this widget and
    // is deleted with it.
    o.onIconPressed = [this](const QString &) { onKeyboardPressed(); };
    o.onValueChanged = [this](const QString &text) {
        if (m_onChanged)
            m_onChanged(text);
    };
    m_field = new TextFieldWidget(QString(), o, this);
    m_field->setObjectName(QStringLiteral("homeWifiField"));
    col->addWidget(m_field);
}

QSize HomeWifiModalWidget::sizeHint() const
{
    // At least 450 wide where the window has room; a phone's window narrows it.
    QSize s = QWidget::sizeHint();
    // A layout hint of 300 becomes 450, while one of 520 stays 520.
    s.setWidth(std::max(450, s.width()));
    return s;
}

void HomeWifiModalWidget::onKeyboardPressed()
{
    // With no app service registered, the keyboard icon does nothing and typing still works.
    if (!locator().isRegistered<IAppService>())
        return;
    // The keyboard's answer may come after the dialog is gone. The QPointer is null by then and
    // the text is dropped, where a captured this would dangle.
    QPointer<HomeWifiModalWidget> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("wifi_password")),
        [self](const QString &text) {
            if (!self)
                return;
            self->m_field->setControllerInput(text);
            if (self->m_onChanged)
                self->m_onChanged(text);
        },
        m_field->text());
}

HomeWifiModalActionWidget::HomeWifiModalActionWidget(
    std::function<void()> onCancel, std::function<void()> onSave, std::function<void()> onPrint, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The key gives both the label and the object name: "save" is translated for the text and
    // yields "homeWifi_save". Changing a key therefore also changes the name the button is found
    // by.
    auto button = [this](const QString &key, const QColor &color, std::function<void()> onTap) {
        ButtonWidget::Options o;
        o.text = translate(key);
        o.fontSize = 14;
        o.background = color;
        o.radius = 5;
        o.height = 40;
        o.width = 100;
        o.onTap = std::move(onTap);
        auto *b = new ButtonWidget(o, this);
        b->setObjectName(QStringLiteral("homeWifi_") + key);
        return b;
    };
    row->addStretch(1);
    m_cancel = button(QStringLiteral("cancel"), dangerColor(), std::move(onCancel));
    m_save = button(QStringLiteral("save"), successColor(), std::move(onSave));
    m_print = button(QStringLiteral("print"), infoColor(), std::move(onPrint));
    row->addWidget(m_cancel);
    row->addWidget(m_save);
    row->addWidget(m_print);
}

namespace {
std::function<void()> callback(const QVariantMap &args, const QString &name)
{
    // A missing argument, or one of another type, yields a default-constructed UiCallback instead
    // of an error, so callers may leave out buttons' callbacks.
    const UiCallback cb = args.value(name).value<UiCallback>();
    return cb;
}
} // namespace

QWidget *buildHomeWifiDialog(const QVariantMap &args)
{
    // The card has no parent, so the caller takes ownership; the widgets below are its children
    // and go with it.
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("homeWifiDialog"));
    // The selector limits the style to the card; without it, the white background and rounded
    // corners would cascade to the child widgets.
    card->setStyleSheet(QStringLiteral("#homeWifiDialog { background: white; border-radius: 8px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(16);
    TextWidget::Style title;
    title.size = 18;
    title.weight = 700;
    title.color = textColor();
    col->addWidget(new TextWidget(translate(QStringLiteral("wifi_password")), title, card));

    const UiValueCallback onChanged = args.value(home_wifi_dialog::argOnChanged).value<UiValueCallback>();
    // The body always receives a non-empty function here, so its own check passes and the test for
    // a missing argument has to sit inside the lambda.
    auto *body = new HomeWifiModalWidget(
        args.value(home_wifi_dialog::argPassword).toString(),
        [onChanged](const QString &text) {
            if (onChanged)
                onChanged(text);
        },
        card);
    col->addWidget(body);
    col->addWidget(new HomeWifiModalActionWidget(callback(args, home_wifi_dialog::argOnCancel),
        callback(args, home_wifi_dialog::argOnSave), callback(args, home_wifi_dialog::argOnPrint), card));
    return card;
}

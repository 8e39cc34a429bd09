/*
 * Builds the address step from the controller's state at construction. The mode switch reports to
 * the controller, and below it stands either a list of found servers or a text field. The two
 * report differently: a pick in the list goes to the onChanged callback, while typed text goes
 * straight to the controller. Nothing here swaps one for the other later, so a change of mode
 * needs a new screen.
 */
#include "ui/screens/system_config_screens/first_step_screen.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "ui/screens/system_config_screens/toggle_switch_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FirstStepScreen::FirstStepScreen(
    const std::optional<QString> &apiUrl, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("firstStepScreen"));
    // The controller must exist before the widgets are made, since their initial values are read
    // from it without a null check.
    m_controller = Registry::instance().put<SystemConfigController>();
    QPointer<SystemConfigController> c = m_controller;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *modeRow = new QHBoxLayout;
    TextWidget::Style st;
    st.size = 14;
    st.color = textColor();
    modeRow->addWidget(new TextWidget(translate(QStringLiteral("mode")), st, this));
    // The callback holds a QPointer, so a toggle after the controller is destroyed is ignored.
    m_switch = new ToggleSwitchWidget(c->isScanMode(), [c](bool on) {
        if (c)
            c->onScanModeChanged(on);
    });
    m_switch->setObjectName(QStringLiteral("scanModeSwitch"));
    modeRow->addWidget(m_switch);
    modeRow->addStretch(1);
    col->addLayout(modeRow);
    col->addSpacing(10);

    // Only one branch runs, so exactly one of m_list and m_field is set and the other stays null;
    // callers of serverList() and addressField() must allow for that.
    if (c->isShowingFoundServers()) {
        DropdownButtonFormFieldWidget<QString>::Options o;
        o.label = translate(QStringLiteral("local_api_url"));
        o.value = apiUrl;
        // Each item pairs the full address, which is the value reported on a pick, with the bare
        // host as its caption. The preset value is therefore an address too, not a host.
        for (const QString &host : c->ipAddresses())
            o.items.append({ SystemConfigController::serverAddress(host), host });
        o.onChanged = [onChanged](const QString &address) {
            if (onChanged)
                onChanged(address);
        };
        auto *list = new DropdownButtonFormFieldWidget<QString>(o, this);
        list->setObjectName(QStringLiteral("serverList"));
        m_list = list;
        col->addWidget(list);
    } else {
        TextFieldWidget::Options o;
        o.hintText = translate(QStringLiteral("local_api_url"));
        o.isUseLabelText = true;
        o.fontSize = 12;
        o.contentPadding = QMargins(10, 10, 10, 10);
        o.onValueChanged = [c](const QString &text) {
            if (c)
                c->onApiUrlTextChanged(text);
        };
        m_field = new TextFieldWidget(c->apiUrlText(), o, this);
        m_field->setObjectName(QStringLiteral("addressField"));
        col->addWidget(m_field);
    }
}

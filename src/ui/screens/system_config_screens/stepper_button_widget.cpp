/*
 * Styles a TapSurface as a wizard button, using one colour for both the caption and the ripple.
 * The caption is translated once, at construction, so a language change needs a new button.
 */
#include "ui/screens/system_config_screens/stepper_button_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>

StepperButtonWidget::StepperButtonWidget(
    std::function<void()> onPressed, const QString &labelKey, bool isDanger, QWidget *parent)
    : TapSurface(parent)
{
    // Uses the untranslated key, for example "stepperButton_back", so the name is the same in
    // every language.
    setObjectName(QStringLiteral("stepperButton_") + labelKey);
    const QColor color = isDanger ? dangerColor() : primaryColor();
    Look look;
    look.fill = Qt::white;
    look.borderColor = palette::black12();
    look.borderWidth = 1;
    look.radius = 4;
    look.ripple = palette::withOpacity(color, 0.12);
    setLook(look);
    // The width comes to 112, with the caption centred in it.
    setFixedSize(80 + 32, 40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    TextWidget::Style st;
    st.size = 14;
    st.weight = 500;
    st.color = color;
    st.alignment = Qt::AlignCenter;
    m_caption = new TextWidget(translate(labelKey), st, this);
    row->addWidget(m_caption);
    setOnTap(std::move(onPressed));
}

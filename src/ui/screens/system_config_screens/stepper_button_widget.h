#pragma once

#include "ui/widgets/tap_surface.h"

#include <QString>
#include <functional>

class TextWidget;

// A wizard button: an outlined 80 x 40 box with its translated label, red for "back", blue otherwise.
class StepperButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    StepperButtonWidget(
        std::function<void()> onPressed, const QString &labelKey, bool isDanger, QWidget *parent = nullptr);
    TextWidget *caption() const { return m_caption; }

private:
    TextWidget *m_caption = nullptr;
};

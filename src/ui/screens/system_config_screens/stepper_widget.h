#pragma once

#include "ui/screens/system_config_screens/wizard_frame.h"

#include <QStringList>
#include <QWidget>

// The row of step circles and titles over the large wizard: a step is lit once reached, the last is
// drawn as complete.
class StepperHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    StepperHeaderWidget(const QStringList &titles, int currentStep, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The large wizard: app bar with the window buttons, then under the busy overlay the horizontal
// stepper, the current step with its buttons, and the language buttons. The landing screen covers it
// while the network scan runs.
class StepperWidget : public WizardFrame
{
    Q_OBJECT
public:
    StepperWidget(Qt::Orientation type, std::function<void(bool)> onFinished, QWidget *parent = nullptr);

private:
    void addHeader(QVBoxLayout *column, int step) override;
    QWidget *addStepScreen(QVBoxLayout *page, int step) override;
};

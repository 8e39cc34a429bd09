#pragma once

#include "ui/screens/system_config_screens/wizard_frame.h"

class CircularProgressWidget;

// The phone wizard: one step at a time under a circular progress of the steps, with its title, its
// screen, its buttons and the language buttons. The landing screen covers it while the scan runs.
class GettingStartSmallScreen : public WizardFrame
{
    Q_OBJECT
public:
    explicit GettingStartSmallScreen(std::function<void(bool)> onFinished, QWidget *parent = nullptr);

    CircularProgressWidget *progress() const { return m_progress; }

private:
    void addHeader(QVBoxLayout *column, int step) override;
    QWidget *addStepScreen(QVBoxLayout *page, int step) override;

    CircularProgressWidget *m_progress = nullptr;
};

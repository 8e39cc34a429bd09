#pragma once

#include "core/models/organisation_models/business_branch_model.h"

#include <QWidget>

class TextWidget;

// A label and its value, side by side 5 apart or the value under the label, both at one size.
class StepperTextLabelWidget : public QWidget
{
    Q_OBJECT
public:
    StepperTextLabelWidget(
        const QString &label, const QString &value, double size, bool isStacked, QWidget *parent = nullptr);
    QString text() const;

private:
    TextWidget *m_label = nullptr;
    TextWidget *m_value = nullptr;
};

// The wizard's header of the business branch: name, address, website, e-mail and telephone.
class StepperBusinessBranchInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StepperBusinessBranchInfoWidget(const BusinessBranchModel &businessBranch, QWidget *parent = nullptr);
    // Every line as shown, one per entry.
    QStringList lines() const;
};

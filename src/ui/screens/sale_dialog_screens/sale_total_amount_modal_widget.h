#pragma once

#include <QList>
#include <QVariantList>
#include <QWidget>

class TextWidget;

// The body of the total-only dialog: the bill's total in the main currency, larger, then in every other
// currency, each in its own bordered box. It only shows; nothing is chosen here.
class SaleTotalAmountModalWidget : public QWidget
{
    Q_OBJECT
public:
    // `totals`: the lines the sale engine hands over, each a map with the formatted text and the main flag.
    explicit SaleTotalAmountModalWidget(const QVariantList &totals, QWidget *parent = nullptr);

    const QList<TextWidget *> &amounts() const { return m_amounts; }

private:
    QList<TextWidget *> m_amounts;
};

#pragma once

#include <QColor>
#include <QWidget>

class TextWidget;

// The bill count and total under a table's bill list.
class FooterSaleSummaryWidget : public QWidget
{
    Q_OBJECT
public:
    FooterSaleSummaryWidget(
        int billCount, double totalAmount, const QColor &color = QColor(), QWidget *parent = nullptr);

    QString countText() const;
    QString totalText() const;

private:
    TextWidget *m_count = nullptr;
    TextWidget *m_total = nullptr;
};

#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class CashDrawerController;
class KpiCurrencyWidget;

// The six key figures of the drawer (starting amount, cash in, cash out, cash collected, cash deposit,
// current balance) in their full form: two rows of three from a screen width of 720, else three rows of
// two.
class CashDrawerKpiWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kThreeAcrossFrom = 720;

    explicit CashDrawerKpiWidget(int screenWidth, QWidget *parent = nullptr);

    QList<KpiCurrencyWidget *> tiles() const;
    int columns() const { return m_columns; }

private:
    int m_columns = 2;
};

// The same six figures as compact tiles, three rows of two (the phone page).
class CashDrawerSmallKpiWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CashDrawerSmallKpiWidget(QWidget *parent = nullptr);
    QList<KpiCurrencyWidget *> tiles() const;
};

namespace cash_drawer_kpi {
// One figure: its title key, colour and total.
struct Figure
{
    QString key;
    QColor color;
    QString symbol;
    double total = 0.0;
};
// The six figures in the order the pages pair them.
QList<Figure> figures(const CashDrawerController &controller);
} // namespace cash_drawer_kpi

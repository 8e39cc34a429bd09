#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class CashDrawerController;
class KpiCurrencyWidget;

// The key figures of the drawer (starting amount, cash in, cash out, the expenses paid in cash, cash collected,
// cash deposit, current balance), so that the balance adds up from the figures above it, in their full form: three
// across from a screen width of 720, else two; the balance takes the whole last row.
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

// The same figures as compact tiles, two across (the phone page).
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
// The figures in the order the pages show them, the balance last.
QList<Figure> figures(const CashDrawerController &controller);
} // namespace cash_drawer_kpi

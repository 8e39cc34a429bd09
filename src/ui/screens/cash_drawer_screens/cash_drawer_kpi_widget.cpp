/*
 * Turns the cash drawer controller's totals into a grid of currency tiles. figures() pairs each
 * total with its title key and colour, and fill() lays the result out for both widgets, which
 * differ only in tile size, title size and column count. The tiles are filled once, in the
 * constructor, and nothing here listens to the controller, so changed totals show only when a new
 * widget is built.
 */
#include "ui/screens/cash_drawer_screens/cash_drawer_kpi_widget.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/kpi_currency_widget.h"

#include <QGridLayout>

namespace cash_drawer_kpi {

// The order matters: fill() treats the last entry as the balance and stretches it, so a new figure
// belongs before current_balance.
QList<Figure> figures(const CashDrawerController &c)
{
    auto figure = [](const QString &key, const QColor &color, const CashDrawerAmountData &data) {
        return Figure { key, color, data.symbol, data.total };
    };
    return {
        figure(QStringLiteral("starting_amount"), startingAmountColor(), c.getTotalStartingAmount()),
        figure(QStringLiteral("cash_in"), cashInColor(), c.getTotalCashIn()),
        figure(QStringLiteral("cash_out"), cashOutColor(), c.getTotalCashOut()),
        figure(QStringLiteral("expense"), cashExpenseColor(), c.getTotalExpense()),
        figure(QStringLiteral("cash_collected"), cashCollectedColor(), c.getTotalCashCollected()),
        figure(QStringLiteral("cash_deposit"), cashDepositColor(), c.getTotalCashDeposit()),
        figure(QStringLiteral("current_balance"), currentBalanceColor(), c.getTotalCurrentBalance()),
    };
}

} // namespace cash_drawer_kpi

namespace {
void fill(QWidget *owner, bool small, int columns, double titleSize)
{
    auto *grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const CashDrawerController *c = Registry::instance().put<CashDrawerController>();
    const QList<cash_drawer_kpi::Figure> all = cash_drawer_kpi::figures(*c);
    for (int i = 0; i < all.size(); ++i) {
        const cash_drawer_kpi::Figure &f = all[i];
        KpiCurrencyWidget::Params p;
        p.title = translate(f.key);
        p.symbol = f.symbol;
        p.titleSize = titleSize;
        p.value = App::mainCurrencyFormat(f.total);
        p.color = f.color;
        p.isSmall = small;
        auto *tile = new KpiCurrencyWidget(p, owner);
        tile->setObjectName(QStringLiteral("kpi_") + f.key);
        // The balance closes the figures, across the row under them when it starts one.
        const bool last = i == all.size() - 1;
        // With three columns the seventh tile, i = 6, lands in row 2, column 0 and spans 3 - 0 = 3
        // columns. With two columns it lands in row 3, column 0 and spans 2.
        grid->addWidget(tile, i / columns, i % columns, 1, last ? columns - i % columns : 1);
    }
    for (int col = 0; col < columns; ++col)
        grid->setColumnStretch(col, 1);
}
} // namespace

// The column count comes from the width passed in, not from the widget's own size: 719 gives two
// columns, 720 three. A later resize does not change it.
CashDrawerKpiWidget::CashDrawerKpiWidget(int screenWidth, QWidget *parent)
    : QWidget(parent), m_columns(screenWidth >= kThreeAcrossFrom ? 3 : 2)
{
    setObjectName(QStringLiteral("cashDrawerKpi"));
    fill(this, false, m_columns, 15);
}

QList<KpiCurrencyWidget *> CashDrawerKpiWidget::tiles() const
{
    return findChildren<KpiCurrencyWidget *>();
}

CashDrawerSmallKpiWidget::CashDrawerSmallKpiWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cashDrawerSmallKpi"));
    fill(this, true, 2, 13);
}

QList<KpiCurrencyWidget *> CashDrawerSmallKpiWidget::tiles() const
{
    return findChildren<KpiCurrencyWidget *>();
}

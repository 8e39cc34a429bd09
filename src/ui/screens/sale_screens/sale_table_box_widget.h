#pragma once

#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/models/sale_models/sale_model.h"
#include "ui/widgets/tap_surface.h"

#include <QSize>
#include <functional>
#include <optional>
#include <vector>

// The tile of one table where tables are picked from a grid (the phone plan, the sale screen's table
// picker): name, total of the open bills, the time since the first bill and the bill count, coloured by
// the status with the lowest priority number. It reads only its inputs, the server settings and the
// reference data, and computes everything when given its bills.
class SaleTableBoxWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Params
    {
        std::vector<SaleModel> bills;
        std::function<void()> onPressed;
        std::optional<QString> tableName;
        QSize size { 195, 65 };
        bool disabled = false;
        bool showElapsedTime = true;
    };

    explicit SaleTableBoxWidget(Params params, QWidget *parent = nullptr);

    // New bills for the same table (the plan's once-a-second redraw).
    void setBills(std::vector<SaleModel> bills);

    const TableBillSummary &summary() const { return m_summary; }
    QColor background() const;
    QColor foreground() const;
    QString nameText() const;
    // The lines below the name; none when not shown.
    std::optional<QString> amountText() const;
    std::optional<QString> elapsedLine() const;
    // The count in the badge; none without bills.
    std::optional<QString> badgeText() const;
    bool isDisabled() const { return m_params.disabled; }

    QSize sizeHint() const override { return m_params.size; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    void recompute();

    Params m_params;
    TableBillSummary m_summary;
    std::optional<QString> m_elapsed; // exists only with a first date
};

#pragma once

#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

// One table of the floor plan as drawn: its shape in the status colour, the name, guests, amount and
// elapsed time as the server settings allow, a tooltip repeating them, and the bill count badge. A tap
// runs the tap action; with a move action every pointer move reports its movement (a drag of more than
// a touch slop is not a tap).
class TableBoxWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        TableModel table;
        std::function<void(const TableModel &)> onTap;
        int billCount = 0;
        int guestTotal = 0;
        double amountTotal = 0;
        bool isAllowDragTable = false;
        QColor textColor = Qt::black;
        QColor background;
        std::optional<DateTime> firstDate;
        std::optional<DateTime> checkOutDate;
    };

    explicit TableBoxWidget(Params params, QWidget *parent = nullptr);

    void setParams(Params params);
    const Params &params() const { return m_params; }
    void setOnMove(std::function<void(QPointF)> onMove) { m_onMove = std::move(onMove); }

    // The lines drawn under the name and the tooltip, as the settings make them now. A paint draws those of
    // the last update (the once-a-second pass updates the tile).
    QStringList lines() const;
    QString tooltipText() const;
    QColor borderColor() const;
    double cornerRadius() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // What the tile shows: a pass that changes none of it leaves the tile as it is.
    struct Drawn
    {
        QSize size;
        QString tooltip;
        QStringList lines;
        bool operator==(const Drawn &) const = default;
    };

    // The tile as painted: drawn once for its size, shape, texts, bill count and colours into a picture that a
    // paint copies. Laying the texts out again on every paint cost more than all the rest of the plan's repaint.
    struct Picture
    {
        QSize size;
        qreal ratio = 1;
        double radius = 0; // the shape's corner
        QString name;
        QStringList lines;
        int billCount = 0;
        QColor background;
        QColor text;
        bool border = false;
        QImage image;
        bool operator==(const Picture &o) const
        {
            return size == o.size && ratio == o.ratio && radius == o.radius && name == o.name && lines == o.lines
                && billCount == o.billCount && background == o.background && text == o.text && border == o.border;
        }
    };

    // The guests, the amount and the time as the settings and the clock make them now; the lines and the
    // tooltip are both made from one reading.
    struct Texts
    {
        std::optional<QString> guests;
        std::optional<QString> amount;
        std::optional<QString> time;
        QStringList lines() const;
        QString tooltip() const;
    };
    Texts texts() const;

    void refresh();
    // The corner of the drawn shape: the table's, at most half the tile's shorter side.
    double shapeRadius() const;
    // Draws the texts, the bill count and the drag border over the tile's ground.
    void drawTile(QPainter &p) const;
    std::optional<QString> elapsed() const;
    static bool sameLook(const Params &a, const Params &b);

    Params m_params;
    std::optional<Drawn> m_drawn;
    std::optional<Picture> m_picture;
    std::function<void(QPointF)> m_onMove;
    bool m_pressed = false;
    double m_travel = 0;
    QPointF m_last;
};

// Places a table's tile at its offset on the plan and feeds it the table's bills.
class TableViewWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::vector<SaleModel> bills;
        TableModel table;
        std::function<void(const TableModel &)> onTap;
        std::function<void(QPointF)> onMove; // only in drag mode
        QPointF offset;
        bool isAllowDragTable = false;
    };

    explicit TableViewWidget(Params params, QWidget *parent = nullptr);

    // A redraw with new bills, position or table record (the once-a-second pass, a drag update).
    void setParams(Params params);

    TableBoxWidget *box() const { return m_box; }
    const TableBillSummary &summary() const { return m_summary; }
    int tableId() const { return m_params.table.id.value_or(0); }

private:
    void apply();

    Params m_params;
    TableBillSummary m_summary;
    TableBoxWidget *m_box = nullptr;
};

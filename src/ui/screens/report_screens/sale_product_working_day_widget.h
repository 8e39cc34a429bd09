#pragma once

#include "core/controllers/report_controllers/sale_product_summary.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QVBoxLayout;
class ReportDetailController;
// The fonts of the painted lines and the widths of the texts measured in them, shared by the lists of one
// tab: a category listed under several groups, and the amounts, repeat.
struct SaleProductLineFonts;

// A total line: the label right-aligned in bold in the name column, the quantity when there is one (else
// the label takes its column too) and the amount right-aligned in bold.
class SaleProductTotalWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductTotalWidget(
        const QString &label, const QString &quantity, const QString &amount, QWidget *parent = nullptr);
};

// The lines under a product group (each category's name in bold, its items and its total line, then the
// group's total line) or the lines of the revenue-group panel, painted by one widget: a busy day lists
// thousands of items, and a widget for each of them took seconds to build. Only the lines in the exposed
// area are painted; the height of each line is worked out once per width.
class SaleProductLinesView : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { CategoryTitle, Item, CategoryTotal, GroupTotal, Revenue };
    struct Row
    {
        Kind kind = Kind::Item;
        QString name;
        QString quantity; // a total line without a quantity gives its column to the name
        QString amount;
    };

    SaleProductLinesView(
        std::vector<Row> rows, std::shared_ptr<SaleProductLineFonts> fonts = {}, QWidget *parent = nullptr);

    // The lines of a group: its categories in order, then its total.
    static std::vector<Row> groupRows(const sale_product_summary::Group &group);
    static std::vector<Row> revenueRows(const std::vector<sale_product_summary::Line> &lines);

    const std::vector<Row> &rows() const { return m_rows; }
    // Where a line lies at the widget's present width.
    QRect rowRect(int index) const;
    // The columns a line's texts are drawn in at this width: name, quantity (empty when the name takes its
    // place) and amount.
    std::vector<QRect> columnRects(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Placement
    {
        int width = -1;
        std::vector<int> tops; // one more than the rows: the last is the height
    };
    const Placement &placed(int width) const;

    std::vector<Row> m_rows;
    std::shared_ptr<SaleProductLineFonts> m_fonts;
    // The two widths a layout asks about in turn.
    mutable Placement m_placed[2];
    mutable int m_nextSlot = 0;
};

// A product group: its name in bold, then its categories and its total line.
class SaleProductGroupCardWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductGroupCardWidget(const sale_product_summary::Group &group,
        std::shared_ptr<SaleProductLineFonts> fonts = {}, QWidget *parent = nullptr);
};

// The sale-product tab of the report detail: the sold items by product group and category, the summary by
// revenue group, the FOC items and the free items, each panel with its footer. Cards from a window 800
// wide, flat panels below.
class SaleProductWorkingDayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleProductWorkingDayWidget(QWidget *parent = nullptr);

    // The panels drawn, by title key.
    QStringList panelKeys() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    QPointer<ReportDetailController> m_controller;
    QVBoxLayout *m_layout = nullptr;
    int m_drawnLarge = -1;
    CoalescedCall m_redraw { this, [this] { redraw(); } };
};

#pragma once

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/models/sale_models/group_sale_model.h"
#include "ui/widgets/tap_surface.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class SaleSplitBillDragTracker;
class SaleSplitBillInvoiceFooterWidget;
class SaleSplitBillInvoiceHeaderWidget;
class SaleSplitBillLineCard;
class TextWidget;

// The empty state of the split screen: a gap of 10, a light grey icon, then "Empty Record".
class BuildEmptyTemplate : public QWidget
{
    Q_OBJECT
public:
    BuildEmptyTemplate(const QString &icon, double textSize, double iconSize, QWidget *parent = nullptr);
    QString text() const;

private:
    TextWidget *m_text = nullptr;
};

// A card-like button holding a text.
class SaleSplitBillSaleListButton : public TapSurface
{
    Q_OBJECT
public:
    SaleSplitBillSaleListButton(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
    QString text() const;

private:
    TextWidget *m_text = nullptr;
};

// What the columns hand to the screen: the bill of a column by id, positions of drops counted over the
// shown columns.
struct SaleSplitBillStripHandlers
{
    std::function<void(const QString &billId, int itemIndex)> onLineTap;
    std::function<void(int oldItemIndex, int oldColumn, int newItemIndex, int newColumn)> onLineDrop;
    std::function<void(int oldColumn, int newColumn)> onColumnDrop;
    std::function<void(const QString &billId)> onDelete;
    std::function<void(const QString &billId)> onDownload;
    std::function<void()> onShowData;
};

// One bill: its head, its line cards (voided lines too) or an empty cart, and its totals; 320 wide on light
// grey with a grey border and rounded top corners.
class SaleSplitBillColumnWidget : public QWidget
{
    Q_OBJECT
public:
    SaleSplitBillColumnWidget(const GroupSaleModel &bill, int column, bool isCurrent,
        const SaleSplitBillStripHandlers &handlers,
        SaleSplitBillController::SaveMark saveMark = SaleSplitBillController::SaveMark::None,
        QWidget *parent = nullptr);

    QString billId() const { return m_billId; }
    int column() const { return m_column; }
    SaleSplitBillInvoiceHeaderWidget *head() const { return m_head; }
    const QList<SaleSplitBillLineCard *> &cards() const { return m_cards; }
    QScrollArea *lineArea() const { return m_lines; }
    SaleSplitBillInvoiceFooterWidget *foot() const { return m_foot; }
    BuildEmptyTemplate *emptyCart() const { return m_empty; }

    static constexpr int columnWidth = 320;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_billId;
    int m_column;
    SaleSplitBillInvoiceHeaderWidget *m_head = nullptr;
    QList<SaleSplitBillLineCard *> m_cards;
    QScrollArea *m_lines = nullptr;
    SaleSplitBillInvoiceFooterWidget *m_foot = nullptr;
    BuildEmptyTemplate *m_empty = nullptr;
};

// The sideways-scrolling strip of the shown bills. Lines and columns are dragged by press-and-hold; a tap on
// a line selects. With no column shown it offers "show_data" while some bill is hidden, else the empty state.
class SaleSplitBillColumnStrip : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSplitBillColumnStrip(SaleSplitBillStripHandlers handlers, QWidget *parent = nullptr);

    // Rebuilds the columns from the bills (kept by reference while shown: their totals are stored back).
    void setBills(const std::vector<GroupSaleModel> &bills,
        const std::function<bool(const GroupSaleModel &)> &isCurrent, bool isLoading,
        const std::function<SaleSplitBillController::SaveMark(const GroupSaleModel &)> &saveMark = {});

    const QList<SaleSplitBillColumnWidget *> &columns() const { return m_columns; }
    SaleSplitBillColumnWidget *column(const QString &billId) const;
    SaleSplitBillSaleListButton *showDataButton() const { return m_showData; }
    BuildEmptyTemplate *emptyTemplate() const { return m_empty; }
    QScrollArea *scrollArea() const { return m_scroll; }
    SaleSplitBillDragTracker *dragTracker() const { return m_drag; }
    const SaleSplitBillStripHandlers &handlers() const { return m_handlers; }

    // The shown column nearest to a point on screen; -1 when none shows.
    int columnAt(const QPoint &globalPos) const;
    // Where a line dropped at this point lands in a column: the number of its cards above the point, the
    // dragged card not counted.
    int lineIndexAt(int column, const QPoint &globalPos, const QWidget *dragged) const;

private:
    SaleSplitBillStripHandlers m_handlers;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QList<SaleSplitBillColumnWidget *> m_columns;
    SaleSplitBillSaleListButton *m_showData = nullptr;
    BuildEmptyTemplate *m_empty = nullptr;
    SaleSplitBillDragTracker *m_drag = nullptr;
};

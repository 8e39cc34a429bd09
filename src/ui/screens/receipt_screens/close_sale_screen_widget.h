#pragma once

#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class ClearAllWidget;
class CloseSaleController;
class FilterChipWidget;
class KPIWidget;
class PagedListWidget;
class ReceiptListController;
class SaleReceiptReportCardWidget;
class TextWidget;

// The chips of one tab's filters in force, wrapped from the top left, with clear all at the end.
class ReceiptFilterChipsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptFilterChipsWidget(ReceiptListController *controller, QWidget *parent = nullptr);
    QList<FilterChipWidget *> chips() const;
    FilterChipWidget *chip(const QString &name) const;
    ClearAllWidget *clearAll() const;
    void rebuild();

private:
    QPointer<ReceiptListController> m_controller;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};

// What both tab bodies share: a pull-to-refresh list of the tab's receipts, "empty_record" when none.
class ReceiptListBodyWidget : public QWidget
{
    Q_OBJECT
public:
    PagedListWidget *list() const { return m_list; }
    ReceiptFilterChipsWidget *chipRow() const { return m_chips; }
    QList<SaleReceiptReportCardWidget *> cards() const;
    TextWidget *emptyText() const;
    // Redraws now instead of on the next turn of the event loop (tests).
    void rebuildRows();

protected:
    ReceiptListBodyWidget(int tabIndex, QWidget *parent);

    QPointer<CloseSaleController> m_controller;
    ReceiptListController *m_tab = nullptr;
    ReceiptFilterChipsWidget *m_chips = nullptr;
    PagedListWidget *m_list = nullptr;
    // Set by the list's load more until the next change of the rows.
    bool m_loadingMore = false;
    CoalescedCall m_rowsCall { this, [this] { rebuildRows(); } };
};

// The closed tab: four key figures, the chips, then the list.
class CloseSaleSceenWidget : public ReceiptListBodyWidget
{
    Q_OBJECT
public:
    explicit CloseSaleSceenWidget(QWidget *parent = nullptr);
    QList<KPIWidget *> tiles() const;
    void rebuildTiles();

private:
    QWidget *m_tiles = nullptr;
    CoalescedCall m_tilesCall { this, [this] { rebuildTiles(); } };
};

// The void tab: one list holding the chips and the void receipts; it cannot be pulled down while it loads.
class VoidSaleSceenWidget : public ReceiptListBodyWidget
{
    Q_OBJECT
public:
    explicit VoidSaleSceenWidget(QWidget *parent = nullptr);

private:
    void syncPullDown();
};

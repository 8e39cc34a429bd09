#pragma once

#include "core/controllers/report_controllers/sale_product_summary.h"
#include "ui/app/coalesced_call.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class ReportDetailController;

// An item line of the sale-product tab: the name on the left, the quantity centred, the amount right.
class SaleProductItemWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductItemWidget(
        const QString &name, const QString &quantity, const QString &amount, QWidget *parent = nullptr);
};

// A total line: the label right-aligned in bold in the name column, the quantity when there is one (else
// the label takes its column too) and the amount right-aligned in bold.
class SaleProductTotalWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductTotalWidget(
        const QString &label, const QString &quantity, const QString &amount, QWidget *parent = nullptr);
};

// A category: its name in bold, its item lines and its total line, set in under its group.
class SaleProductGroupCategoryWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductGroupCategoryWidget(
        const QString &title, const QList<QWidget *> &children, QWidget *total, QWidget *parent = nullptr);
};

// A product group: its name in bold, its categories and its total line.
class SaleProductGroupCardWidget : public QWidget
{
    Q_OBJECT
public:
    SaleProductGroupCardWidget(
        const QString &title, const QList<QWidget *> &children, QWidget *total, QWidget *parent = nullptr);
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

#pragma once

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class TapSurface;
class TextWidget;
class SaleSummaryDataWidget;

// What a line card shows: name and portion, seat, modifiers, line discount and note on the left; quantity by
// unit price, the redeem or free mark and the amount before the line discount on the right. A voided line is
// struck through in its status colour.
class SaleSplitBillSaleProductItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSplitBillSaleProductItemWidget(const SaleProductModel &line, QWidget *parent = nullptr);

    QStringList leftTexts() const;
    QStringList rightTexts() const;
    bool isStruck() const { return m_struck; }
    QColor statusColor() const { return m_statusColor; }

private:
    QList<TextWidget *> m_left;
    QList<TextWidget *> m_right;
    bool m_struck = false;
    QColor m_statusColor;
};

// A line of a bill column: a raised card with the line's content and, while part of the line is selected,
// a badge with the selected quantity. Taps and drags are told apart by the column strip's drag tracker.
class SaleSplitBillLineCard : public QWidget
{
    Q_OBJECT
public:
    SaleSplitBillLineCard(const SaleProductModel &line, int column, int index, QWidget *parent = nullptr);

    int column() const { return m_column; }
    int index() const { return m_index; }
    // "" while nothing of the line is selected.
    QString badgeText() const { return m_badge; }
    SaleSplitBillSaleProductItemWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_column;
    int m_index;
    QString m_badge;
    SaleSplitBillSaleProductItemWidget *m_content = nullptr;
};

// The head of a bill column: "N° : no" over "#" and the bill number (or "New"), once a save has run whether
// the bill was saved, the download button while the bill may take the selected lines, and the delete button
// unless it is the current bill.
class SaleSplitBillInvoiceHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    using SaveMark = SaleSplitBillController::SaveMark;

    SaleSplitBillInvoiceHeaderWidget(const SaleModel &bill, int no, bool isCurrent, std::function<void()> onDelete,
        std::function<void()> onDownload, bool isShowDownload, SaveMark saveMark = SaveMark::None,
        QWidget *parent = nullptr);

    QStringList texts() const;
    // "" when the head shows no save mark.
    QString saveMarkText() const;
    // Null when not shown.
    TapSurface *deleteButton() const { return m_delete; }
    TapSurface *downloadButton() const { return m_download; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TextWidget *> m_texts;
    TextWidget *m_saveMark = nullptr;
    TapSurface *m_delete = nullptr;
    TapSurface *m_download = nullptr;
};

// The foot of a bill column: the bill's totals with the grand total and no coupon actions, on light grey.
class SaleSplitBillInvoiceFooterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleSplitBillInvoiceFooterWidget(const SaleModel &bill, QWidget *parent = nullptr);
    SaleSummaryDataWidget *summary() const { return m_summary; }

private:
    SaleSummaryDataWidget *m_summary = nullptr;
};

// "#" and the bill number, or "#" and "New" for a bill the server has not numbered.
QString splitBillNumberText(const SaleModel &bill);

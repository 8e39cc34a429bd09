#pragma once

#include "core/models/sale_models/sale_model.h"
#include "ui/widgets/tap_surface.h"

#include <QWidget>
#include <functional>

class TextWidget;

// The content of a bill card: a red strip, the number with its guest, printed and held badges, the
// seat, who opened it and when; on the right the total and the quantity.
class ItemCardContentSmallWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ItemCardContentSmallWidget(const SaleModel &sale, QWidget *parent = nullptr);

    // The badges shown, by translation key: "guest", "printed_invoice", "hold_bill".
    QStringList badges() const { return m_badges; }
    QString numberText() const;
    QString totalText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_badges;
    TextWidget *m_number = nullptr;
    TextWidget *m_total = nullptr;
};

// One bill as a card (the delivery list, the phone page of a table's bills, the switch-bill dialog):
// a bottom rule in the bill's status colour and, when marked, a thick left rule in that colour. A tap
// anywhere runs the callback.
class SaleDelieveryItemCardWidget : public TapSurface
{
    Q_OBJECT
public:
    SaleDelieveryItemCardWidget(
        const SaleModel &sale, std::function<void()> onTap, bool isMarked = false, QWidget *parent = nullptr);

    QColor statusColor() const { return m_statusColor; }
    bool isMarked() const { return m_marked; }
    ItemCardContentSmallWidget *content() const { return m_content; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    QColor m_statusColor;
    bool m_marked = false;
    ItemCardContentSmallWidget *m_content = nullptr;
};

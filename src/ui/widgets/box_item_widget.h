#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class TextWidget;

// A selectable choice box: a raised card with a light grey fill and a 1.5 wide frame in the given
// colour (the chosen box's colour, transparent for the others), its label and, when given, a price in the
// main currency under it. A tap anywhere on the box runs the handler.
class BoxItemWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Params
    {
        std::function<void()> onPressed;
        QColor borderColor = Qt::transparent;
        QString label;
        std::optional<double> price;
        int minWidth = 120;
        int minHeight = 80;
    };
    explicit BoxItemWidget(const Params &params, QWidget *parent = nullptr);

    QString label() const;
    // The formatted price; none without a price.
    std::optional<QString> priceText() const;
    QColor borderColor() const { return m_params.borderColor; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    Params m_params;
    TextWidget *m_label = nullptr;
    TextWidget *m_price = nullptr;
};

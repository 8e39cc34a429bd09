#pragma once

#include "core/models/customer_models/customer_card_model.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class TapSurface;
class TextWidget;

// Small drawing pieces the customer pages share.
namespace customer_style {

// A box filled with one colour (app bars, status marks).
class ColorBox : public QWidget
{
public:
    explicit ColorBox(const QColor &color, QWidget *parent = nullptr) : QWidget(parent), m_color(color) { }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

// A white card with a thin frame and a soft shadow.
class Card : public QWidget
{
public:
    explicit Card(QWidget *parent = nullptr, double radius = 6) : QWidget(parent), m_radius(radius) { }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_radius;
};

// The page ground of list pages: light grey with thin slanted lines.
class LinedBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

// The face of a membership card: red with a dot texture, or grey with slanted stripes when expired.
class CardFace : public QWidget
{
public:
    explicit CardFace(bool expired = false, QWidget *parent = nullptr) : QWidget(parent), m_expired(expired) { }
    bool isExpired() const { return m_expired; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_expired;
};

// A card's discount as its faces show it: the number and "%" for a percent (also when the type is
// absent), else the amount in the main currency.
QString cardDiscountText(const CustomerCardModel &card);

// A text in the page's text colour.
TextWidget *text(const QString &value, double size, QWidget *parent, int weight = 400, const QColor &color = {});

// The app bar of a customer page: a back arrow (optional), the title and room for actions.
QWidget *appBar(const QString &title, std::function<void()> onBack, QWidget *parent);

} // namespace customer_style

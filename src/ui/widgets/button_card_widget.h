/*
 * Turns a TapSurface into a card whose caption and colour are fixed at construction, overriding
 * paintBox() to add a layer over the base's drawing.
 */
#pragma once

#include "ui/widgets/tap_surface.h"

#include <QString>
#include <functional>

// A coloured card button with a short white caption.
class ButtonCardWidget : public TapSurface
{
    Q_OBJECT
public:
    ButtonCardWidget(
        const QString &text, std::function<void()> onTap, const QColor &cardColor, QWidget *parent = nullptr);

    QString text() const { return m_text; }

protected:
    void paintBox(QPainter &p, const QRectF &box) override;

private:
    QString m_text;
    QColor m_cardColor;
};

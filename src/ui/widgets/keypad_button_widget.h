#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class TextWidget;

// The key face of every keypad: a raised white card with a thin frame and the key's text (or a child).
// Every tap counts, fast repeats included; without a press handler the key is greyed and inert.
class KeypadButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Params
    {
        QString text;
        QWidget *child = nullptr;
        std::function<void()> onPressed;
        int minHeight = 50;
        double textSize = 20;
        std::optional<QColor> textColor; // black at 87% when absent
        std::optional<QColor> borderColor; // grey when absent
        QMargins margin = QMargins(2, 2, 2, 2);
        double radius = 3;
    };

    explicit KeypadButtonWidget(const Params &params, QWidget *parent = nullptr);

    TextWidget *caption() const { return m_caption; }
    QString text() const { return m_params.text; }

protected:
    void tapEnabledChanged(bool enabled) override;

private:
    void recolour();

    Params m_params;
    TextWidget *m_caption = nullptr;
};

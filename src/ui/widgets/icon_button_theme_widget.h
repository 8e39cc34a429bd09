#pragma once

#include "ui/widgets/button_widget.h"

class IconLabel;
class TextWidget;

// A button with a glyph over a short label, used in app bars and tool rows. Hidden and taking no
// space when its visible flag is off.
class IconButtonThemeWidget : public ButtonWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString icon;
        double iconSize = 18;
        QString label;
        double textSize = 12;
        std::function<void()> onTap;
        double radius = 0;
        std::optional<QColor> background; // grey 50 when absent
        std::optional<int> height;
        QMargins margin;
        bool visible = true;
        std::optional<QColor> color; // black when absent
        std::optional<Border> border;
    };

    explicit IconButtonThemeWidget(const Params &params, QWidget *parent = nullptr);

    IconLabel *iconLabel() const { return m_glyph; }
    TextWidget *label() const { return m_label; }

protected:
    void tapEnabledChanged(bool enabled) override;

private:
    static Options buttonOptions(const Params &params);
    void recolour();

    Params m_params;
    IconLabel *m_glyph = nullptr;
    TextWidget *m_label = nullptr;
};

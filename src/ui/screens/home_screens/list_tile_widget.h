#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class IconLabel;
class TextWidget;

// A row of the home drawer (and of other plain pick lists): an icon and a title. A disabled row is
// grey and ignores taps; a row with a colour of its own draws icon and title in it.
class ListTileWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Options
    {
        bool disabled = false;
        bool visible = true;
        QString icon; // glyph name of the icon font
        QString title;
        bool selected = false;
        std::function<void()> onTap;
        std::optional<QColor> color;
    };

    explicit ListTileWidget(Options options, QWidget *parent = nullptr);

    QString title() const { return m_options.title; }
    bool isDisabled() const { return m_options.disabled; }
    bool isSelected() const { return m_options.selected; }
    QColor contentColor() const;
    IconLabel *icon() const { return m_icon; }
    TextWidget *caption() const { return m_caption; }

private:
    Options m_options;
    IconLabel *m_icon = nullptr;
    TextWidget *m_caption = nullptr;
};

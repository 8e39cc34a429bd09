#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class IconLabel;
class TextWidget;

// A square tile of the home grid: the icon above the text. Smaller (100 instead of 110, closer margins)
// in narrow windows; hovering shows its own background, or light grey when it has none.
class HomeButtonMenuWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Options
    {
        QString text;
        bool visible = true;
        QString icon; // glyph name of the icon font
        QColor iconColor = QColor(0xf2, 0x90, 0x5f);
        std::optional<QColor> background; // white when none
        std::optional<QColor> textColor; // the shared text colour when none
        std::function<void()> onTap;
        int windowWidth = 1280; // decides the size
    };

    explicit HomeButtonMenuWidget(Options options, QWidget *parent = nullptr);

    QString text() const;
    int tileSize() const { return m_size; }
    IconLabel *icon() const { return m_icon; }
    TextWidget *caption() const { return m_caption; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyLook(bool hovered);

    Options m_options;
    int m_size = 110;
    int m_margin = 10;
    IconLabel *m_icon = nullptr;
    TextWidget *m_caption = nullptr;
};

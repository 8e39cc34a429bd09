#pragma once

#include "ui/widgets/tap_surface.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class IconLabel;
class TextWidget;

// The filled button of every screen. Without a tap handler it shows disabled (secondary fill, grey
// content, forbidden pointer) and ignores taps. A double tap runs nothing; a single tap runs the handler.
class ButtonWidget : public TapSurface
{
    Q_OBJECT
public:
    struct Border
    {
        QColor color;
        double width = 1;
    };
    struct Options
    {
        QWidget *child = nullptr; // replaces the icon and text row
        QString icon; // glyph name of the icon font
        std::optional<double> iconSize;
        QString text = QStringLiteral("Button");
        double fontSize = 13;
        std::function<void()> onTap;
        std::optional<QColor> color; // content colour while enabled
        std::optional<QColor> background;
        std::optional<QColor> disabledBackground;
        double radius = 0;
        std::optional<int> height;
        std::optional<int> width;
        QMargins padding = QMargins(15, 8, 15, 8);
        QMargins margin;
        std::optional<Border> border;
    };

    explicit ButtonWidget(Options options, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    // The colour the caption and glyph are drawn in now.
    QColor contentColor() const;
    QColor fillColor() const;
    const Options &options() const { return m_options; }
    TextWidget *caption() const { return m_caption; }
    IconLabel *glyph() const { return m_icon; }

    static QColor themeIconColor();

protected:
    void tapEnabledChanged(bool enabled) override;

private:
    void applyState();

    Options m_options;
    TextWidget *m_caption = nullptr;
    IconLabel *m_icon = nullptr;
};

// Fixed variants: white content, height 40, no margin.
class ButtonSuccessWidget : public ButtonWidget
{
    Q_OBJECT
public:
    ButtonSuccessWidget(const QString &text, std::function<void()> onTap, double radius, const QString &icon = {},
        QWidget *parent = nullptr);
};

class ButtonErrorWidget : public ButtonWidget
{
    Q_OBJECT
public:
    ButtonErrorWidget(const QString &text, std::function<void()> onTap, double radius, QWidget *parent = nullptr);
};

class ButtonInfoWidget : public ButtonWidget
{
    Q_OBJECT
public:
    ButtonInfoWidget(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
};

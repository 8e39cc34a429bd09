#pragma once

#include <QWidget>

class IconLabel;
class TextWidget;

// One entry of a window or options menu: the glyph of a code point of the icon font and the translated
// title, both in the theme's text colour.
class PopupMenuItemWidget : public QWidget
{
    Q_OBJECT
public:
    PopupMenuItemWidget(char32_t iconCodePoint, const QString &titleKey, QWidget *parent = nullptr);

    QString title() const;

private:
    TextWidget *m_title = nullptr;
};

#pragma once

#include "ui/widgets/text_input/icon_glyph.h"

#include <QWidget>
#include <functional>

class QAbstractButton;

// The end box of a field: a fixed-width box with a light grey line on its left holding an icon, a
// button when it has a handler.
class IconBox : public QWidget
{
    Q_OBJECT
public:
    IconBox(
        const IconGlyph &icon, int width, int minHeight, std::function<void()> onPressed, QWidget *parent = nullptr);
    QAbstractButton *button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QAbstractButton *m_button = nullptr;
};

// A flat button showing one icon glyph.
QAbstractButton *makeGlyphButton(const IconGlyph &icon, QWidget *parent);

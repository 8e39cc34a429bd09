/*
 * Builds the icon parts of the text inputs. makeGlyphButton turns an icon into a flat tool button
 * by setting the icon's name as text in the icon font; IconBox places such a button, or a plain
 * label when there is no handler, in a box of fixed width. The box paints its dividing line in the
 * pixel column its layout keeps free.
 */
#include "ui/widgets/text_input/icon_box.h"

#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

QAbstractButton *makeGlyphButton(const IconGlyph &icon, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(icon.name);
    b->setFont(IconGlyph::font(icon.size));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // Taking no focus, the button leaves it with the editor the user is typing in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: %1; padding: 0; }"
                                    "QToolButton:pressed { background: rgba(0, 0, 0, 20); border-radius: 4px; }")
                         .arg(text_input_style::rgba(icon.color)));
    return b;
}

IconBox::IconBox(const IconGlyph &icon, int width, int minHeight, std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    setMinimumHeight(minHeight);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(1, 0, 0, 0);
    // Only this branch sets m_button, so button() returns nullptr for a box without a handler.
    if (onPressed) {
        m_button = makeGlyphButton(icon, this);
        m_button->setObjectName(QStringLiteral("fieldIcon"));
        m_button->setMinimumSize(width - 1, minHeight);
        m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(m_button, &QAbstractButton::clicked, this, [onPressed] { onPressed(); });
        l->addWidget(m_button);
    } else {
        auto *glyph = new QLabel(icon.name, this);
        glyph->setObjectName(QStringLiteral("fieldIcon"));
        glyph->setFont(IconGlyph::font(icon.size));
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(text_input_style::rgba(icon.color)));
        l->addWidget(glyph);
    }
}

void IconBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(palette::grey400(), 1));
    // A 1 px pen centred on x = 0.5 covers exactly column 0, which the left margin of 1 keeps
    // clear.
    p.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
}

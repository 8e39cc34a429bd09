/*
 * Builds a tappable card around its own copy of a note and paints it in two layers. The
 * constructor lays out the text and gives TapSurface the look and the tap handler; paintBox then
 * adds a translucent grey fill and, for a selected note, a frame. The copy is not changed after
 * construction, so a new selection needs a new widget.
 */
#include "ui/widgets/note_box_item_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QPainter>

NoteBoxItemWidget::NoteBoxItemWidget(
    const NoteModel &note, std::function<void(const NoteModel &)> onTap, QWidget *parent)
    : TapSurface(parent), m_note(note)
{
    const QMargins card(3, 3, 3, 3); // room for the raised card's shadow
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(card + QMargins(20, 5, 20, 5));
    TextWidget::Style st;
    st.size = 14;
    // the card is light grey on a white page: white text would not show
    st.color = textColor();
    st.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    st.wrap = true;
    m_text = new TextWidget(note.note.value_or(QString()), st, this);
    m_text->setObjectName(QStringLiteral("noteText"));
    row->addWidget(m_text);
    // The shadow's margin comes on top: the minimum is 106 by 76, which leaves 100 by 70 for the
    // card.
    setMinimumSize(100 + card.left() + card.right(), 70 + card.top() + card.bottom());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    Look look;
    look.fill = Qt::white; // the raised card
    look.radius = 3;
    look.margin = card;
    look.shadow = BoxShadow { QColor(0, 0, 0, 50), 3, 0, 0, 1 };
    look.ripple = palette::withOpacity(palette::blue(), 30.0 / 255.0);
    setLook(look);
    if (onTap)
        setOnTap([this, onTap = std::move(onTap)] { onTap(m_note); });
}

QString NoteBoxItemWidget::text() const
{
    return m_text->text();
}

QColor NoteBoxItemWidget::frameColor() const
{
    return m_note.is_selected ? primaryColor() : QColor(Qt::transparent);
}

void NoteBoxItemWidget::paintBox(QPainter &p, const QRectF &box)
{
    TapSurface::paintBox(p, box);
    // The 1.5 pen is centred on its path, so an inset of half that keeps the frame inside the box.
    const QRectF inner = box.adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(palette::withOpacity(palette::grey100(), 0.6));
    p.setPen(m_note.is_selected ? QPen(primaryColor(), 1.5) : Qt::NoPen);
    p.drawRoundedRect(inner, 3, 3);
}

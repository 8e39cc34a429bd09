/*
 * Draws one chosen text as a pill with a remove glyph at its right end. The constructor lays out
 * label and glyph in a row, and paintEvent fills the rounded grey shape behind them.
 */
#include "ui/screens/note_screens/note_chip_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_input/icon_box.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

NoteChipWidget::NoteChipWidget(const QString &text, std::function<void()> onRemove, QWidget *parent) : QWidget(parent)
{
    // Maximum keeps the chip from growing past its content, so in a flow layout a short text gives
    // a short pill.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 5, 6, 5);
    row->setSpacing(4);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("noteChipText"));
    m_text->setFont(appFont(14));
    m_text->setStyleSheet(QStringLiteral("color: rgba(0,0,0,222); background: transparent;"));
    row->addWidget(m_text);
    m_remove = makeGlyphButton(IconGlyph { QStringLiteral("cancel"), palette::black54(), 18 }, this);
    m_remove->setObjectName(QStringLiteral("noteChipRemove"));
    m_remove->setFixedSize(22, 22);
    m_remove->setToolTip(translate(QStringLiteral("delete")));
    // Without a handler the glyph still shows, but a click does nothing.
    if (onRemove)
        connect(m_remove, &QAbstractButton::clicked, this, [onRemove] { onRemove(); });
    row->addWidget(m_remove);
}

QString NoteChipWidget::text() const
{
    return m_text->text();
}

void NoteChipWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    // Half the height as radius turns both ends into half circles: a chip 32 high gives r a height
    // of 31 and a radius of 15.5.
    p.setBrush(palette::grey300());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

/*
 * Draws one pill that reads "label: value", with a close button at its end when a remove handler
 * is given. The constructor lays out the label and the button as children, and paintEvent fills
 * the translucent pill behind them. The two share the same outer gap, so the layout margins and
 * the painted inset have to change together.
 */
#include "ui/widgets/text_input/filter_chip_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/text_input/icon_box.h"
#include "ui/widgets/text_input/text_input_style.h"
#include "ui/widgets/widget_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

FilterChipWidget::FilterChipWidget(
    const QString &label, const QString &value, std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // Each margin is the gap outside the pill plus the padding inside it: left 6 + 6 = 12, right 6
    // + 4 = 10, top and bottom 3 + 4 = 7.
    row->setContentsMargins(6 + 6, 3 + 4, 6 + 4, 3 + 4);
    row->setSpacing(4);
    m_text = new QLabel(label + QStringLiteral(": ") + value, this);
    m_text->setObjectName(QStringLiteral("chipText"));
    m_text->setFont(appFont(14));
    m_text->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(text_input_style::rgba(palette::black87())));
    row->addWidget(m_text);
    m_remove = makeGlyphButton(IconGlyph { QStringLiteral("close"), errorColor(), 16 }, this);
    m_remove->setObjectName(QStringLiteral("chipRemove"));
    m_remove->setFixedSize(20, 20);
    if (onRemove)
        connect(m_remove, &QAbstractButton::clicked, this, [onRemove] { onRemove(); });
    // A chip that cannot be removed shows no delete glyph.
    m_remove->setVisible(bool(onRemove));
    row->addWidget(m_remove);
}

void FilterChipWidget::paintEvent(QPaintEvent *)
{
    // a stadium-shaped chip inside 6 / 3 of space
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(6, 3, -6, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 20));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

/*
 * Lays out a row of dialog buttons, either the caller's widgets or a default pair, and positions
 * them with stretches before and after. FullDialogFooterWidget wraps such a row in padding and
 * paints the bar behind it.
 */
#include "ui/widgets/action_footer_widget.h"

#include "core/languages/language.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace {
// Called once before the buttons and once after them. Right alignment gets a stretch in front,
// left or no horizontal flag gets one behind, and AlignHCenter gets both, which keeps the buttons
// in the middle.
void alignRow(QHBoxLayout *row, Qt::Alignment alignment, bool before)
{
    const auto h = alignment & Qt::AlignHorizontal_Mask;
    if (before && (h & (Qt::AlignRight | Qt::AlignHCenter)))
        row->addStretch(1);
    if (!before && (h == 0 || (h & (Qt::AlignLeft | Qt::AlignHCenter))))
        row->addStretch(1);
}
} // namespace

ActionFooterWidget::ActionFooterWidget(std::optional<QList<QWidget *>> items, std::function<void()> onAccept,
    std::function<void()> onCancel, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    alignRow(row, alignment, true);
    // A present but empty list gives an empty row, not the default pair. With items given,
    // cancelButton() and acceptButton() return null.
    if (items) {
        for (QWidget *w : *items) {
            if (w)
                row->addWidget(w);
        }
    } else {
        m_cancel = new ButtonErrorWidget(translate(QStringLiteral("cancel")), std::move(onCancel), 3, this);
        m_cancel->setObjectName(QStringLiteral("footerCancel"));
        m_cancel->setMaximumWidth(120);
        m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_accept = new ButtonSuccessWidget(translate(QStringLiteral("accept")), std::move(onAccept), 3, {}, this);
        m_accept->setObjectName(QStringLiteral("footerAccept"));
        m_accept->setMaximumWidth(120);
        m_accept->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(m_cancel);
        row->addWidget(m_accept);
    }
    alignRow(row, alignment, false);
}

FullDialogFooterWidget::FullDialogFooterWidget(std::optional<QList<QWidget *>> items, std::function<void()> onAccept,
    std::function<void()> onCancel, Qt::Alignment alignment, const QMargins &padding, QWidget *parent)
    : QWidget(parent)
{
    // Read before items is moved into the row below. The default pair ignores the alignment
    // argument.
    const bool defaults = !items.has_value();
    auto *row = new QHBoxLayout(this);
    // 3 extra on top leave room for the shadow line
    row->setContentsMargins(padding.left(), padding.top() + 3, padding.right(), padding.bottom());
    m_actions = new ActionFooterWidget(
        std::move(items), std::move(onAccept), std::move(onCancel), defaults ? Qt::AlignHCenter : alignment, this);
    row->addWidget(m_actions);
}

void FullDialogFooterWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Fades to nothing at y = 3, the depth of the extra top margin, so the shadow stays clear of
    // the buttons.
    QLinearGradient g(0, 0, 0, 3);
    g.setColorAt(0, palette::grey300());
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, width(), 3), g);
}

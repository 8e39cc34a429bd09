/*
 * Provides the framed parts of the closing pages and the fitting of their footer buttons. Both
 * frames get their look from one style sheet helper and become the parent of the widget handed to
 * them, which may be null. The texts are kept as widgets, and the getters read them back from
 * there.
 */
#include "ui/screens/working_day_screens/period_block_widget.h"

#include "core/constants/app_colors.h"
#include "ui/screens/period_screens/period_summary_rows.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_widget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// The frame follows the class, so a block may be given any object name.
void frame(QFrame *f, const char *className)
{
    // The class name as selector keeps border and background off the child widgets, which would
    // take them on from a sheet without one.
    f->setStyleSheet(
        QStringLiteral("%1 { background: white; border: 1px solid #dee2e6; border-radius: 5px; }").arg(className));
}

} // namespace

PeriodBlockWidget::PeriodBlockWidget(const QStringList &left, const QStringList &right, QWidget *below, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("periodBlock"));
    frame(this, "PeriodBlockWidget");
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(15, 12, 15, 12);
    col->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(20);
    // The left column is made first, so its widgets come first in m_lines and in lines(). Equal
    // stretch shares the width between both columns.
    row->addLayout(periodLineColumn(left, Qt::AlignLeft, 6, this, m_lines), 1);
    row->addLayout(periodLineColumn(right, Qt::AlignRight, 6, this, m_lines), 1);
    // Until it is added to col the row has no owner, so it is deleted here along with its two
    // empty columns.
    if (left.isEmpty() && right.isEmpty())
        delete row;
    else
        col->addLayout(row);
    if (below) {
        below->setParent(this);
        col->addWidget(below);
    }
}

QStringList PeriodBlockWidget::lines() const
{
    QStringList out;
    for (const TextWidget *t : m_lines)
        out << t->text();
    return out;
}

PeriodFigureWidget::PeriodFigureWidget(
    const QString &value, const QString &label, ButtonWidget *action, QWidget *parent)
    : QFrame(parent), m_button(action)
{
    setObjectName(QStringLiteral("periodFigure"));
    frame(this, "PeriodFigureWidget");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 12, 15, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    TextWidget::Style big;
    big.size = 28;
    big.weight = 700;
    big.color = successColor();
    m_value = new TextWidget(value, big, this);
    m_value->setObjectName(QStringLiteral("periodFigureValue"));
    texts->addWidget(m_value);
    TextWidget::Style small = periodTextStyle();
    m_label = new TextWidget(label, small, this);
    m_label->setObjectName(QStringLiteral("periodFigureLabel"));
    texts->addWidget(m_label);
    row->addLayout(texts, 1);
    // Without an action the figure is just its texts, and button() returns null.
    if (action) {
        action->setParent(this);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
}

QString PeriodFigureWidget::value() const
{
    return m_value->text();
}

QString PeriodFigureWidget::label() const
{
    return m_label->text();
}

TextWidget *periodHeading(const QString &text, QWidget *parent)
{
    return periodBoldText(text, 16, QStringLiteral("periodHeading"), parent);
}

// Null entries and buttons without a caption are passed over, both in the sum and in the change.
// Captions of 100, 180 and 160 need 440 + 3 * 40 = 560: at width 560 they stay on one line, at 559
// all of them may wrap together.
void fitFooterButtons(const QList<ButtonWidget *> &buttons, int width)
{
    int needed = 0;
    for (const ButtonWidget *b : buttons) {
        if (b && b->caption())
            needed += QFontMetrics(b->caption()->font()).horizontalAdvance(b->caption()->text()) + 40;
    }
    const bool wrap = needed > width;
    for (ButtonWidget *b : buttons) {
        if (!b || !b->caption())
            continue;
        // Never wider than the window because of its caption: the wrap below is what makes it fit.
        b->setMinimumWidth(1);
        b->caption()->setWordWrap(wrap);
        // Wrapping trades margin for text: 12 pixels more in height and 10 in width. The other
        // branch restores the wide margins, so this can be called again whenever the width
        // changes.
        if (QLayout *row = b->layout())
            row->setContentsMargins(wrap ? 10 : 15, wrap ? 2 : 8, wrap ? 10 : 15, wrap ? 2 : 8);
    }
}

/*
 * Builds the header of the opening pages, with the branch name above two columns of lines, and
 * formats the labelled values shown in such lines. The getters read the texts back from the label
 * widgets.
 */
#include "ui/screens/working_day_screens/period_header_widget.h"

#include "core/languages/language.h"
#include "ui/screens/period_screens/period_summary_rows.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Only the label is translated; the value is appended as given, so it must already be in the
// wanted language.
QString periodLine(const QString &labelKey, const QString &value)
{
    return translate(labelKey) + QStringLiteral(" : ") + value;
}

PeriodHeaderWidget::PeriodHeaderWidget(
    const QString &branchName, const QStringList &where, const QStringList &when, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("periodHeader"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_branch = periodBranchName(branchName, this);
    col->addWidget(m_branch);

    auto *row = new QHBoxLayout;
    row->setSpacing(20);
    row->addLayout(periodLineColumn(where, Qt::AlignLeft, 4, this, m_lines), 1);
    // Must follow the left column, as lines() returns the widgets in the order they were added.
    row->addLayout(periodLineColumn(when, Qt::AlignRight, 4, this, m_lines), 1);
    col->addLayout(row);
}

QString PeriodHeaderWidget::branchName() const
{
    return m_branch->text();
}

QStringList PeriodHeaderWidget::lines() const
{
    QStringList out;
    for (const TextWidget *t : m_lines)
        out << t->text();
    return out;
}

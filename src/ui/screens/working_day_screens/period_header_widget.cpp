#include "ui/screens/working_day_screens/period_header_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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
    TextWidget::Style big;
    big.size = 24;
    big.weight = 700;
    big.color = textColor();
    big.wrap = true;
    m_branch = new TextWidget(branchName, big, this);
    m_branch->setObjectName(QStringLiteral("branchName"));
    col->addWidget(m_branch);

    auto *row = new QHBoxLayout;
    row->setSpacing(20);
    TextWidget::Style line;
    line.size = 14;
    line.color = textColor();
    line.wrap = true;
    auto column = [&](const QStringList &texts, Qt::Alignment align) {
        auto *c = new QVBoxLayout;
        c->setSpacing(4);
        TextWidget::Style st = line;
        st.alignment = align | Qt::AlignVCenter;
        for (const QString &t : texts) {
            auto *w = new TextWidget(t, st, this);
            m_lines.append(w);
            c->addWidget(w);
        }
        c->addStretch(1);
        return c;
    };
    row->addLayout(column(where, Qt::AlignLeft), 1);
    row->addLayout(column(when, Qt::AlignRight), 1);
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

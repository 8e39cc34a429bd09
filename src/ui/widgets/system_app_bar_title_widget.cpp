/*
 * Stacks a bold title and an optional line below it in one column without gaps or margins.
 */
#include "ui/widgets/system_app_bar_title_widget.h"

#include "ui/widgets/text_widget.h"

#include <QVBoxLayout>

SystemAppBarTitleWidget::SystemAppBarTitleWidget(
    const QString &title, QWidget *outletStationLine, const QColor &color, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    TextWidget::Style st;
    st.size = 16;
    st.weight = 700;
    st.color = color;
    auto *t = new TextWidget(title, st, this);
    t->setObjectName(QStringLiteral("appBarTitle"));
    col->addWidget(t);
    // A null line leaves the title alone; otherwise this widget becomes its parent and deletes it.
    if (outletStationLine) {
        outletStationLine->setParent(this);
        col->addWidget(outletStationLine);
    }
}

/*
 * Builds a column of bordered boxes, one for each map in the list and in the list's order, all
 * inside the constructor. Each map brings a text that is already formatted and a flag that picks
 * the size and the object name. The labels are kept in that same order for amounts().
 */
#include "ui/screens/sale_dialog_screens/sale_total_amount_modal_widget.h"

#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "ui/widgets/text_widget.h"

#include <QFrame>
#include <QVBoxLayout>

SaleTotalAmountModalWidget::SaleTotalAmountModalWidget(const QVariantList &totals, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleTotalAmountModal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(8);
    for (const QVariant &v : totals) {
        const QVariantMap line = v.toMap();
        // A map without the flag yields an invalid QVariant, which reads as false, so such a line
        // is drawn at 18 and not at 20.
        const bool isMain = line.value(sale_total_amount_dialog::argIsMain).toBool();
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("saleTotalAmountBox"));
        // The selector by object name keeps the border on the box; a bare rule would also reach
        // the label inside it.
        box->setStyleSheet(QStringLiteral(
            "#saleTotalAmountBox { border: 1px solid #fa9792; border-radius: 5px; background: white; }"));
        auto *boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(10, 8, 10, 8);
        TextWidget::Style st;
        st.size = isMain ? 20 : 18;
        st.color = textColor();
        st.alignment = Qt::AlignCenter;
        st.wrap = true;
        auto *amount = new TextWidget(line.value(sale_total_amount_dialog::argText).toString(), st, box);
        amount->setObjectName(isMain ? QStringLiteral("saleTotalAmountMain") : QStringLiteral("saleTotalAmountOther"));
        boxCol->addWidget(amount);
        col->addWidget(box);
        m_amounts.append(amount);
    }
    col->addStretch(1);
}

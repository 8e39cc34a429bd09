/*
 * Picks the movements of one transaction type, sorts them by date and shows each as a tile under a
 * header with an add button. All this happens once in the constructor, so changed movements need a
 * new card. The add button calls onAdd, while a tile's action goes to the CashDrawerController
 * found in the Registry. rows() and isEmpty() keep no state of their own and read the result from
 * the child widgets.
 */
#include "ui/screens/cash_drawer_screens/cash_drawer_card_widget.h"

#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/languages/language.h"
#include "ui/widgets/cash_drawer_list_tile_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

CashDrawerCardWidget::CashDrawerCardWidget(const std::vector<CashDrawerAmountInfoModel> &movements,
    const QString &transactionType, const QColor &color, std::function<void()> onAdd, bool isWide, QWidget *parent)
    : QWidget(parent), m_type(transactionType)
{
    setObjectName(QStringLiteral("card_") + cash_drawer::titleKey(transactionType));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 8, 8, 12);
    col->setSpacing(0);

    auto *header = new QHBoxLayout;
    TextWidget::Style st;
    st.size = 16;
    st.color = textColor();
    auto *title = new TextWidget(translate(cash_drawer::titleKey(transactionType)), st, this);
    title->setObjectName(QStringLiteral("cardTitle"));
    header->addWidget(title, 1);
    m_add = new TapSurface(this);
    m_add->setObjectName(QStringLiteral("cardAdd"));
    m_add->setToolTip(translate(QStringLiteral("add")));
    m_add->setFixedSize(44, 44);
    TapSurface::Look look;
    // Half of the 44 pixel side, which makes the surface a circle.
    look.radius = 22;
    m_add->setLook(look);
    auto *glyphRow = new QHBoxLayout(m_add);
    glyphRow->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new IconLabel(QStringLiteral("add_circle_outline"), 28, color, m_add);
    // Lets a click on the glyph pass through to the tap surface under it.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyphRow->addWidget(glyph, 0, Qt::AlignCenter);
    m_add->setOnTap(std::move(onAdd));
    header->addWidget(m_add);
    col->addLayout(header);
    col->addSpacing(5);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    col->addWidget(line);

    std::vector<CashDrawerAmountInfoModel> rows;
    for (const CashDrawerAmountInfoModel &m : movements) {
        if (m.transaction_type == transactionType)
            rows.push_back(m);
    }
    std::stable_sort(
        rows.begin(), rows.end(), [](const CashDrawerAmountInfoModel &a, const CashDrawerAmountInfoModel &b) {
            // Movements without a date come first, as false sorts before true: 10:00, none, 09:00
            // becomes none, 09:00, 10:00. Two undated ones count as equal and keep their given
            // order. The test also keeps the line below from reading an empty date.
            if (!a.created_date || !b.created_date)
                return a.created_date.has_value() < b.created_date.has_value();
            return *a.created_date < *b.created_date;
        });

    // The text's object name is what isEmpty() looks for, so the two must change together.
    if (rows.empty()) {
        TextWidget::Style empty;
        empty.size = 14;
        empty.color = textSecondColor();
        auto *none = new TextWidget(translate(QStringLiteral("empty_record")), empty, this);
        none->setObjectName(QStringLiteral("cardEmpty"));
        col->addSpacing(10);
        col->addWidget(none);
        return;
    }
    for (const CashDrawerAmountInfoModel &m : rows) {
        // The callback copies the movement, because the local list ends with the constructor. The
        // controller is looked up at each action, and without one the action is dropped.
        auto *tile = new CashDrawerListTileWidget(
            color, m, isWide,
            [m](const QString &action) {
                if (CashDrawerController *c = Registry::instance().find<CashDrawerController>())
                    c->onSelected(action, m);
            },
            m.allow_edit, this);
        col->addWidget(tile);
    }
}

// Searches the child widgets, so the result is an empty list when the card shows the
// "empty_record" text.
QList<CashDrawerListTileWidget *> CashDrawerCardWidget::rows() const
{
    return findChildren<CashDrawerListTileWidget *>();
}

bool CashDrawerCardWidget::isEmpty() const
{
    return findChild<TextWidget *>(QStringLiteral("cardEmpty")) != nullptr;
}

void CashDrawerCardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::black12(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

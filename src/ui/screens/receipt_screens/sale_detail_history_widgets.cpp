/*
 * Shows the history of a sale as a scrolling column of tinted cards. The screen reads the entries
 * from the shared SaleReceiptDetailController and makes one card for each, telling it whether the
 * window counts as large. The constructor sets up the scroll area and fills it once; later resizes
 * call rebuild() again, which makes new cards only when the window has crossed the size limit.
 */
#include "ui/screens/receipt_screens/sale_detail_history_widgets.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/languages/language.h"
#include "ui/layouts/responsive_layout.h"
#include "ui/screens/report_screens/report_list_support.h"
#include "ui/widgets/clear_layout.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

TextWidget *text(
    const QString &value, double size, int weight, const QColor &colour, Qt::Alignment align, QWidget *parent)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = colour;
    // Wrapping lets a long description grow the card downwards; the date and creator of the large
    // form switch it off.
    st.wrap = true;
    st.alignment = align | Qt::AlignVCenter;
    return new TextWidget(value, st, parent);
}

} // namespace

SaleDetailHistoryCard::SaleDetailHistoryCard(const HistoryModel &h, bool large, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleDetailHistoryCard"));
    // A missing creator or date becomes an empty string, and the emptiness tests below decide
    // which parts appear.
    const QString by = h.created_by.value_or(QString());
    const QString on = h.created_date ? App::dateTimeFormat(h.created_date) : QString();
    auto *description = text(h.description.value_or(QString()), 13, 400, textColor(), Qt::AlignLeft, this);
    description->setObjectName(QStringLiteral("historyDescription"));
    if (large) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        // The stretch gives the description the width that the unwrapped texts at the right leave
        // over.
        row->addWidget(description, 1);
        auto *right = new QVBoxLayout;
        right->setSpacing(2);
        if (!on.isEmpty()) {
            auto *date = text(on, 12, 600, textColor(), Qt::AlignRight, this);
            date->setObjectName(QStringLiteral("historyDate"));
            date->setWordWrap(false);
            right->addWidget(date);
        }
        if (!by.isEmpty()) {
            auto *creator = text(translate(QStringLiteral("by")) + QLatin1Char(' ') + by, 12, 400, textSecondColor(),
                Qt::AlignRight, this);
            creator->setObjectName(QStringLiteral("historyBy"));
            creator->setWordWrap(false);
            right->addWidget(creator);
        }
        // Keeps date and creator at the top when the description runs over several lines.
        right->addStretch(1);
        row->addLayout(right);
        // The large form ends here. A widget holds only one layout, so going on would try to
        // install a second one.
        return;
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 8, 10, 8);
    col->setSpacing(5);
    col->addWidget(description);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #d9dde3;"));
    col->addWidget(divider);
    QString line;
    // The trailing space joins the two parts: creator A and date D read "by A on D" in the current
    // language, and a date alone reads "on D". With neither, the footer is an empty text.
    if (!by.isEmpty())
        line = translate(QStringLiteral("by")) + QLatin1Char(' ') + by + QLatin1Char(' ');
    if (!on.isEmpty())
        line += translate(QStringLiteral("on")) + QLatin1Char(' ') + on;
    auto *footer = text(line, 11, 400, textSecondColor(), Qt::AlignLeft, this);
    footer->setObjectName(QStringLiteral("historyByOn"));
    col->addWidget(footer);
}

QStringList SaleDetailHistoryCard::texts() const
{
    QStringList out;
    // The texts are direct children and come back in the order they were created, so the
    // constructor has to create them in reading order.
    for (const TextWidget *t : findChildren<TextWidget *>())
        out << t->text();
    return out;
}

void SaleDetailHistoryCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor tint = primaryColor();
    // 18 of 255 is about 7 percent, so the card is only a faint wash of the primary colour over
    // its background.
    tint.setAlpha(18);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

SaleDetailHistoryScreenWidget::SaleDetailHistoryScreenWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleDetailHistoryScreenWidget"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    enableDragScroll(scroll);
    auto *list = new QWidget;
    m_column = new QVBoxLayout(list);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(8);
    // The scroll area takes ownership of the list here. The list's layout has to be in place
    // before this call, or the list would not show.
    scroll->setWidget(list);
    outer->addWidget(scroll);
    // m_drawnLarge starts at -1, which matches neither 0 nor 1, so this first call gets past the
    // early return and fills the column.
    rebuild();
}

QList<SaleDetailHistoryCard *> SaleDetailHistoryScreenWidget::cards() const
{
    return findChildren<SaleDetailHistoryCard *>();
}

void SaleDetailHistoryScreenWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void SaleDetailHistoryScreenWidget::rebuild()
{
    const int large = report_list::windowWidth(this) >= ResponsiveLayout::kLargeFrom ? 1 : 0;
    // Dragging a window edge sends many resize events; returning here keeps the existing cards
    // while the form stays the same.
    if (large == m_drawnLarge)
        return;
    m_drawnLarge = large;
    clearLayout(m_column);
    auto *c = Registry::instance().put<SaleReceiptDetailController>();
    const std::vector<HistoryModel> &entries = c->historyList();
    if (entries.empty()) {
        m_column->addSpacing(50);
        m_column->addWidget(new EmptyDataWidget);
    }
    for (const HistoryModel &h : entries)
        m_column->addWidget(new SaleDetailHistoryCard(h, large == 1));
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    m_column->addStretch(1);
}

/*
 * Shows one tappable report row built from a Content value. The constructor lays out an optional
 * circle, a stretching column with the number, status pill and lines, and a column of end lines at
 * the right. Painting adds the bottom lines over what TapSurface draws. The layout is built once
 * from the content, and the copy in m_content serves only later painting and queries, so a changed
 * report needs a new row.
 */
#include "ui/screens/report_screens/report_row_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TextWidget::Style rowStyle(double size, int weight = 400, Qt::Alignment align = Qt::AlignLeft)
{
    TextWidget::Style st;
    st.size = size;
    st.weight = weight;
    st.color = textColor();
    st.wrap = true;
    st.alignment = align | Qt::AlignVCenter;
    return st;
}

// The filled circle at the start of a wide row.
class RowCircle : public QWidget
{
public:
    RowCircle(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(infoColor());
        // The inset of 1 on each side leaves a circle 42 across in the 44 square, which keeps its
        // smoothed edge from being cut off.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        // The pen was switched off for the ellipse, and drawText needs one to show anything.
        p.setPen(Qt::white);
        p.setFont(appFont(16, 700));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

QWidget *reportStatusPill(bool isClosed, QWidget *parent)
{
    LabelStatusWidget::Params p;
    p.text = translate(isClosed ? QStringLiteral("closed") : QStringLiteral("opened"));
    p.fill = isClosed ? errorColor() : infoColor();
    p.color = Qt::white;
    p.size = 11;
    auto *pill = new LabelStatusWidget(p, parent);
    pill->setObjectName(QStringLiteral("reportStatus"));
    return pill;
}

ReportRowWidget::ReportRowWidget(const Content &content, std::function<void()> onTap, QWidget *parent)
    : TapSurface(parent), m_content(content)
{
    setObjectName(QStringLiteral("reportRow"));
    Look look;
    look.fill = Qt::white;
    look.margin = content.margin;
    setLook(look);
    setOnTap(std::move(onTap));
    setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    // A row with a bottom line gets one pixel more below, the thickness of that line.
    const int bottom = content.divider || content.redLine ? 9 : 8;
    // The layout covers the whole widget, outer margin included, so the margin is added to the
    // inner spacing: a wide row with a left margin of 10 starts its content at 24.
    row->setContentsMargins(content.margin.left() + (content.wide ? 14 : 10), content.margin.top() + 8,
        content.margin.right() + (content.wide ? 14 : 10), content.margin.bottom() + bottom);
    row->setSpacing(12);
    if (content.wide && content.circleText)
        row->addWidget(new RowCircle(*content.circleText, this), 0, Qt::AlignTop);

    auto *col = new QVBoxLayout;
    col->setSpacing(3);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *number = new TextWidget(content.number, rowStyle(content.wide ? 16 : 15, 700), this);
    number->setObjectName(QStringLiteral("reportNumber"));
    // rowStyle turns wrapping on; the number has to stay on one line beside the pill.
    number->setWordWrap(false);
    head->addWidget(number);
    head->addWidget(reportStatusPill(content.isClosed, this));
    head->addStretch(1);
    col->addLayout(head);
    for (const QString &line : content.lines) {
        auto *w = new TextWidget(line, rowStyle(content.wide ? 13 : 12, 400), this);
        w->setObjectName(QStringLiteral("reportLine"));
        col->addWidget(w);
    }
    // The stretch gives this column the spare width, while the end column takes only what its
    // unwrapped lines need.
    row->addLayout(col, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(3);
    for (const QString &line : content.endLines) {
        auto *w = new TextWidget(line, rowStyle(13, 400, Qt::AlignRight), this);
        w->setObjectName(QStringLiteral("reportEndLine"));
        w->setWordWrap(false);
        end->addWidget(w, 0, Qt::AlignRight);
    }
    end->addStretch(1);
    row->addLayout(end);
}

QStringList ReportRowWidget::texts() const
{
    QStringList out;
    // The circle paints its text itself and is no QLabel, so the search below would miss it. The
    // condition matches the one that creates the circle.
    if (m_content.wide && m_content.circleText)
        out << *m_content.circleText;
    for (const QLabel *l : findChildren<QLabel *>())
        if (!l->text().isEmpty())
            out << l->text().trimmed();
    return out;
}

void ReportRowWidget::paintBox(QPainter &p, const QRectF &box)
{
    // The base class paints first; otherwise its fill could cover the lines.
    TapSurface::paintBox(p, box);
    if (m_content.divider) {
        p.setPen(QPen(palette::grey300(), 1));
        // A pen 1 wide is centred on its path, so the half pixel shift keeps the line inside the
        // box: with the bottom at 60 it runs at 59.5 and covers 59 to 60.
        p.drawLine(box.bottomLeft() + QPointF(0, -0.5), box.bottomRight() + QPointF(0, -0.5));
    }
    if (m_content.redLine) {
        p.setPen(QPen(palette::withOpacity(Qt::red, 0.6), 1));
        // The red line stops 10 short of both ends, so in a box from 0 to 300 it runs from 10 to
        // 290.
        p.drawLine(box.bottomLeft() + QPointF(10, -0.5), box.bottomRight() + QPointF(-10, -0.5));
    }
}

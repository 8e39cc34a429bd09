/*
 * Provides the pieces of a filter form: a painted panel around a child widget, a red button for
 * clearing, and a tappable date box. The panel reserves a strip around itself for its shadow, and
 * layout and painting must use the same strip. The date box shows whatever text it is given at
 * construction; rangeText() composes such a text from a list of dates.
 */
#include "ui/widgets/filter_panel_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "core/models/date_time.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kRadius = 5;
// Room for the shadow (spread 1, blur 2) around the panel.
constexpr int kShadowRoom = 3;
} // namespace

FilterPanelWidget::FilterPanelWidget(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("filterPanel"));
    auto *col = new QVBoxLayout(this);
    // The first 3 pixels on each side belong to the shadow, the rest is padding inside the panel:
    // 11 in all at the left, right and bottom, 7 at the top.
    col->setContentsMargins(kShadowRoom + 8, kShadowRoom + 4, kShadowRoom + 8, kShadowRoom + 8);
    col->setSpacing(0);
    // A null child is accepted and leaves an empty panel.
    if (child) {
        child->setParent(this);
        col->addWidget(child);
    }
}

void FilterPanelWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    // The shadow goes first, so the white panel covers its inner part and only the rim shows.
    paintBoxShadow(p, box, kRadius, BoxShadow { palette::withOpacity(palette::grey(), 0.3), 2, 1, 0, 0 });
    p.setPen(QPen(palette::black12(), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

ClearAllWidget::ClearAllWidget(std::function<void()> onTap, const QString &label, QWidget *parent)
    : ButtonWidget(
        [&] {
            ButtonWidget::Options o;
            o.text = label;
            o.onTap = std::move(onTap);
            o.color = Qt::white;
            o.background = errorColor();
            // Half of the height of 36, which makes the ends round.
            o.radius = 18;
            o.height = App::currentLanguage == QStringLiteral("kh") ? 37 : 36;
            o.padding = QMargins(12, 0, 14, 0);
            return o;
        }(),
        parent)
{
    setObjectName(QStringLiteral("clearAll"));
}

FilterDateBoxWidget::FilterDateBoxWidget(
    const QString &text, std::function<void()> onTap, double radius, QWidget *parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("dateBox"));
    Look look;
    look.fill = Qt::white;
    look.borderColor = palette::grey();
    look.borderWidth = 1;
    look.radius = radius;
    setLook(look);
    setOnTap(std::move(onTap));
    setMaximumWidth(400);
    setFixedHeight(60);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(8, 4, 8, 4);
    TextWidget::Style st;
    st.color = QColor(0x36, 0x42, 0x54);
    st.size = 14;
    st.alignment = Qt::AlignCenter;
    m_text = new TextWidget(text, st, this);
    m_text->setObjectName(QStringLiteral("dateBoxText"));
    col->addWidget(m_text);
}

QString FilterDateBoxWidget::text() const
{
    return m_text->text();
}

// With dates written A and B, and the keys standing for their translations, one date gives
// "select_date\nA" and two give "select_date\nA to B". Dates after the second are ignored.
QString FilterDateBoxWidget::rangeText(const std::vector<DateTime> &dates, bool blankBeforeBreak)
{
    if (dates.empty())
        return QString();
    QString out = translate(QStringLiteral("select_date"))
        + (blankBeforeBreak ? QStringLiteral(" \n") : QStringLiteral("\n")) + App::dateFormat(dates.front());
    if (dates.size() == 1)
        return out;
    const QString first = App::dateFormat(dates.front());
    const QString second = App::dateFormat(dates.at(1));
    // Added before the comparison, so two dates written alike end in "A " with a trailing blank,
    // unlike a single date.
    out += QLatin1Char(' ');
    // Compares the written dates, not the values: two moments that are formatted alike count as
    // one.
    if (first != second)
        out += translate(QStringLiteral("to")) + QLatin1Char(' ') + second;
    return out;
}

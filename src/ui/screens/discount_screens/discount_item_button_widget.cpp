/*
 * Builds a tappable card of fixed size for one discount code, fitting the font to the label's
 * measured width and taking the colours from the two flags. All of it is settled in the
 * constructor, so a changed label or selection needs a new button.
 */
#include "ui/screens/discount_screens/discount_item_button_widget.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 99;
constexpr int kHeight = 70;
const QMargins kCard(3, 2, 3, 4); // room for the raised card's shadow
} // namespace

DiscountItemButtonWidget::DiscountItemButtonWidget(
    const QString &label, std::function<void()> onPressed, bool isNoDiscount, bool isSelected, QWidget *parent)
    : TapSurface(parent), m_isNoDiscount(isNoDiscount), m_isSelected(isSelected)
{
    setObjectName(QStringLiteral("discountItemButton"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(kCard + QMargins(10, 5, 10, 5));
    TextWidget::Style st;
    st.size = 14;
    st.color = isNoDiscount ? lightColor() : palette::black87();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    // A long code (a Khmer text has no blanks to wrap at) is drawn smaller, down to 10, to fit the card.
    const int room = kWidth - 20;
    // The label may take two lines at first. room is 99 - 20 = 79, so the size drops from 14 only
    // while the text is wider than 158.
    while (st.size > 10 && QFontMetrics(appFont(st.size)).horizontalAdvance(label) > 2 * room)
        st.size -= 1;
    // Without a blank the label has to fit on one line: a text 100 wide passes the first loop and
    // shrinks here until it is at most 79 wide or the size is 10.
    if (QFontMetrics(appFont(st.size)).horizontalAdvance(label) > room && !label.contains(u' ')) {
        while (st.size > 10 && QFontMetrics(appFont(st.size)).horizontalAdvance(label) > room)
            st.size -= 1;
    }
    m_label = new TextWidget(label, st, this);
    // Lets presses on the text reach the card, which holds the tap handler.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Gives the full label even where size 10 is still too wide.
    setToolTip(label);
    col->addWidget(m_label);
    // The margins are added outside, so the widget is 105 x 76 and the card keeps its 99 x 70.
    setFixedSize(kWidth + kCard.left() + kCard.right(), kHeight + kCard.top() + kCard.bottom());

    Look look;
    look.fill = isNoDiscount ? dangerColor() : palette::withOpacity(palette::grey100(), 0.6);
    look.radius = 3;
    look.margin = kCard;
    look.borderColor = isSelected ? primaryColor() : QColor(Qt::transparent);
    look.borderWidth = isSelected ? 1.5 : 0;
    look.shadow = BoxShadow { QColor(0, 0, 0, 60), 3, 0, 0, 1.5 };
    look.ripple = palette::withOpacity(palette::blue(), 30.0 / 255.0);
    setLook(look);
    setOnTap(std::move(onPressed));
}

QString DiscountItemButtonWidget::label() const
{
    return m_label->text();
}

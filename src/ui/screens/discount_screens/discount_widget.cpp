/*
 * Builds the fixed frame of the phone discount sheet and the changing part inside it. The
 * constructor lays out a title bar, an empty holder and an accept bar, hands the holder to the
 * base form and then calls rebuild(). buildBody() supplies the content from the controller's
 * state: a busy sign, a keypad, or the groups with the percent codes. The window follower runs
 * fitWindow(), which sets the sheet's height and rebuilds when the window width differs from the
 * one the groups were drawn for.
 */
#include "ui/screens/discount_screens/discount_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/screens/discount_screens/discount_product_group_widget.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/window_size_follower.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QFrame *line(const QColor &color, QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFixedHeight(1);
    // QColor::name() gives #rrggbb, so any transparency in the colour is dropped.
    l->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    return l;
}
} // namespace

DiscountWidget::DiscountWidget(UiValueCallback onChanged, std::function<void()> onAcceptPressed,
    std::optional<SaleProductModel> saleProduct, QWidget *parent)
    : DiscountFormWidget(std::move(onChanged), saleProduct, parent)
{
    setObjectName(QStringLiteral("discountSheet"));
    setStyleSheet(QStringLiteral("#discountSheet { background: #e0e0e0; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("discountSheetTitleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground, true);
    m_titleBar->setStyleSheet(QStringLiteral("#discountSheetTitleBar { background: #fafafa; }"));
    m_titleBar->setCursor(Qt::OpenHandCursor);
    auto *tcol = new QVBoxLayout(m_titleBar);
    tcol->setContentsMargins(10, 10, 10, 10);
    TextWidget::Style st;
    st.size = 16;
    st.weight = 700;
    st.color = dangerColor();
    st.alignment = Qt::AlignCenter;
    st.wrap = true;
    QString title = translate(QStringLiteral("discount_on_bill"));
    if (saleProduct)
        title = translate(QStringLiteral("discount_on_item")) + QStringLiteral(" (")
            + saleProduct->product_name_en.value_or(QString()) + QStringLiteral(")");
    m_title = new TextWidget(title, st, m_titleBar);
    m_title->setObjectName(QStringLiteral("discountSheetTitle"));
    tcol->addWidget(m_title);
    col->addWidget(m_titleBar);
    col->addWidget(line(palette::grey400(), this));

    auto *holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    col->addLayout(holder, 1);
    // The holder must be handed over before the rebuild() at the end of the constructor, as the
    // body goes into it.
    setBodyHolder(holder);
    setCodesBackground(palette::grey300());

    col->addWidget(line(palette::grey200(), this));
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("discountAcceptBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#discountAcceptBar { background: white; }"));
    bar->setFixedHeight(50);
    auto *brow = new QHBoxLayout(bar);
    brow->setContentsMargins(0, 0, 0, 0);
    ButtonWidget::Options o;
    o.text = translate(QStringLiteral("accept"));
    o.fontSize = 16;
    o.background = successColor();
    o.color = lightColor();
    o.padding = QMargins(0, 0, 0, 0);
    // The callback is copied into the button and tested first, because calling an empty
    // std::function throws.
    o.onTap = [onAcceptPressed] {
        if (onAcceptPressed)
            onAcceptPressed();
    };
    m_accept = new ButtonWidget(o, bar);
    m_accept->setObjectName(QStringLiteral("discountAccept"));
    m_accept->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    brow->addWidget(m_accept);
    col->addWidget(bar);

    m_follower = new WindowSizeFollower(this, [this] { fitWindow(); });
    rebuild();
}

int DiscountWidget::windowWidth() const
{
    // Without a follower or a window yet, 400 stands in, so a body can be built before the sheet
    // is placed.
    const QWidget *w = m_follower ? m_follower->window() : nullptr;
    return w ? w->width() : 400;
}

void DiscountWidget::fitWindow()
{
    // Seven tenths of the window, at least 420, but leaving 40 free above all: a window 800 high
    // gives 560, 500 gives 420, and 440 gives 400 because the last limit wins.
    if (const QWidget *w = m_follower->window())
        setFixedHeight(std::min(w->height() - 40, std::max(420, w->height() * 7 / 10)));
    if (windowWidth() != m_builtForWidth)
        rebuild();
}

void DiscountWidget::paintEvent(QPaintEvent *)
{
    // A QWidget subclass does not draw its own style sheet background by default, so the ground is
    // filled by hand.
    QPainter p(this);
    p.fillRect(rect(), palette::grey300());
}

QWidget *DiscountWidget::buildBody()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(buildModeTabs(45));
    DiscountController *c = controller();
    // The mode tabs are already in the column, so they stay visible while the busy sign is shown.
    if (!c || c->isLoading()) {
        col->addWidget(buildBusy(), 1);
        return body;
    }
    if (!c->isPercent()) {
        // The amount codes are not offered on the phone: the keypad alone.
        auto *row = new QHBoxLayout;
        row->setContentsMargins(8, 8, 8, 3);
        SaleKeypadWidget *pad = buildKeypad(3);
        // The 1:100:1 stretches give the keypad nearly the whole row up to 350; what is left is
        // shared by the two sides. A row of 384 leaves about 17 on each.
        pad->setMaximumWidth(350);
        row->addStretch(1);
        row->addWidget(pad, 100);
        row->addStretch(1);
        col->addLayout(row);
        col->addStretch(1);
        return body;
    }
    // Stored for fitWindow() to compare with; the busy and keypad bodies return earlier and leave
    // the old value.
    m_builtForWidth = windowWidth();
    col->addWidget(buildGroups(!isLineDiscount(), m_builtForWidth, true));
    col->addSpacing(5);
    col->addWidget(buildCodes(false, Qt::AlignHCenter), 1);
    return body;
}

/*
 * Builds a page as a header bar, a body and a footer bar stacked in one column. UIPageCenterWidget
 * puts the given content into a centred box of limited width, or replaces it with the empty
 * notice, and hands the result to UIPageWidget, which creates the three parts. Two shadow strips
 * lie over the body outside the layout, so placeShadows has to run again when the page or a bar
 * changes its geometry or visibility. Content and bar items are reparented into the page, which
 * then owns them.
 */
#include "ui/widgets/ui_page_center_widget.h"

#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/widget_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A strip drawn over the body's edge: the shadow that a bar casts onto the body.
class ShadowEdge : public QWidget
{
public:
    ShadowEdge(QWidget *parent, bool downwards, int alpha) : QWidget(parent), m_down(downwards), m_alpha(alpha)
    {
        // The strip covers part of the body, so without this it would take the clicks and drags
        // meant for the content beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The gradient starts at the side of the casting bar: y 0 for a downward strip, y height()
        // for an upward one. A 4 high downward strip fades from m_alpha at 0 to clear at 4.
        QLinearGradient g(0, m_down ? 0 : height(), 0, m_down ? height() : 0);
        g.setColorAt(0, QColor(0, 0, 0, m_alpha));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), g);
    }

private:
    bool m_down;
    int m_alpha;
};

// The white framed card of a fixed body.
class PageCard : public QWidget
{
public:
    PageCard(QWidget *parent, bool plain) : QWidget(parent), m_plain(plain) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_plain)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of 2 leaves room for the shadow, which painting clipped to the widget would
        // otherwise cut off: spread 1 plus an outermost ring of 2 * 0.5 = 1.
        const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -2);
        paintBoxShadow(p, card, 3, BoxShadow { palette::withOpacity(palette::grey(), 0.3), 2, 1, 0, 0 });
        p.setPen(QPen(palette::black12(), 1));
        p.setBrush(Qt::white);
        // A 1 wide pen is centred on its path, so moving the path in by 0.5 puts the line on whole
        // pixels.
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

private:
    bool m_plain;
};

// Null entries are skipped, so a caller can list optional items without testing them first.
void addItems(QHBoxLayout *row, const QList<QWidget *> &items, QWidget *parent)
{
    for (QWidget *w : items) {
        if (!w)
            continue;
        w->setParent(parent);
        row->addWidget(w);
    }
}
} // namespace

UIPageHeaderWidget::UIPageHeaderWidget(const QList<QWidget *> &items, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 5, 0);
    row->setSpacing(5);
    row->addStretch(1);
    addItems(row, items, this);
    row->addStretch(1);
    // Hiding the bar explicitly sets the flag that placeShadows reads through isHidden(), so the
    // shadow goes with it.
    setVisible(!items.isEmpty());
}

void UIPageHeaderWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette::grey50());
}

UIPageFooterWidget::UIPageFooterWidget(const QList<QWidget *> &items, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(5);
    // Stretch goes on the side the items are pushed away from: right alignment puts it before
    // them, left after them, centre on both sides. An alignment with only vertical flags gives 0
    // here and counts as left.
    const auto h = alignment & Qt::AlignHorizontal_Mask;
    if (h & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    addItems(row, items, this);
    if (h == 0 || (h & (Qt::AlignLeft | Qt::AlignHCenter)))
        row->addStretch(1);
    setVisible(!items.isEmpty());
}

void UIPageFooterWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette::grey50());
}

UIPageBodyWidget::UIPageBodyWidget(
    QWidget *control, bool isFixed, bool isEmpty, const QMargins &margin, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(margin);
    col->setSpacing(0);
    if (!control)
        return;
    // The empty case is tested first, so isFixed has no effect on an empty page.
    if (isEmpty) {
        control->setParent(this);
        col->addWidget(control, 1, Qt::AlignCenter);
    } else if (isFixed) {
        control->setParent(this);
        col->addWidget(control, 1);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("pageScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The content follows the viewport's width, and its height may exceed the viewport, which
        // is what makes it scroll vertically.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(control);
        // Has to follow setWidget, which switches the content's background filling on; before it,
        // this line would be undone and the page background covered.
        control->setAutoFillBackground(false);
        enableDragScroll(m_scroll);
        col->addWidget(m_scroll, 1);
    }
}

UIPageWidget::UIPageWidget(const Params &params, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_header = new UIPageHeaderWidget(params.headerItems, this);
    m_body = new UIPageBodyWidget(params.body, params.isFixed, params.isEmpty, params.margin, this);
    m_footer = new UIPageFooterWidget(params.footerItems, params.footerAlignment, this);
    col->addWidget(m_header);
    col->addWidget(m_body, 1);
    col->addWidget(m_footer);
    // The strips are children of the page but not in its layout, so they take no space from the
    // body and need placing by hand.
    m_headerShadow = new ShadowEdge(this, true, 38);
    m_footerShadow = new ShadowEdge(this, false, 38);
    // A bar can change its height or visibility while the page keeps its size, and resizeEvent
    // would miss that; the filter catches it.
    m_header->installEventFilter(this);
    m_footer->installEventFilter(this);
    placeShadows();
}

void UIPageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeShadows();
}

bool UIPageWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
        || event->type() == QEvent::Hide)
        placeShadows();
    // The event is only observed: passing it on lets the bar still handle its own resize or show.
    return QWidget::eventFilter(watched, event);
}

void UIPageWidget::placeShadows()
{
    // isHidden() reports only an explicit hide. isVisible() would also be false while the window
    // is not yet shown, as in the constructor.
    const bool header = !m_header->isHidden();
    const bool footer = !m_footer->isHidden();
    m_headerShadow->setVisible(header);
    m_footerShadow->setVisible(footer);
    if (header) {
        // bottom() is the last row inside the bar, hence the + 1: a header 40 high at y 0 has
        // bottom 39 and its strip covers rows 40 to 43.
        m_headerShadow->setGeometry(0, m_header->geometry().bottom() + 1, width(), 4);
        m_headerShadow->raise();
    }
    if (footer) {
        // The strip ends right above the footer: with the footer's top at 600 it covers rows 592
        // to 599.
        m_footerShadow->setGeometry(0, m_footer->geometry().top() - 8, width(), 8);
        m_footerShadow->raise();
    }
}

UIPageCenterWidget::UIPageCenterWidget(const Params &params, QWidget *parent) : QWidget(parent), m_params(params)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);

    QWidget *bodyControl = nullptr;
    const bool fixed = params.body != nullptr;
    if (params.isEmpty) {
        bodyControl = new EmptyContentWidget(35);
        // the notice replaces whatever content was given
        delete params.body;
        // Both widgets are destroyed here, so the caller must not use them after building an empty
        // page. Deleting null does nothing, so either may be missing.
        delete params.child;
    } else {
        // a row that centres the page box; the box never grows past the page width
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("pageHolder"));
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (fixed) {
            auto *card = new PageCard(holder, params.isPlain);
            auto *cl = new QVBoxLayout(card);
            // PageCard draws its frame 2 inside its own edge, so the content margin grows by the
            // same 2: a padding of 8 becomes 10. Change both together.
            const int frame = params.isPlain ? 0 : 2;
            cl->setContentsMargins(params.padding + QMargins(frame, frame, frame, frame));
            params.body->setParent(card);
            cl->addWidget(params.body, 1);
            m_box = card;
        } else {
            m_box = new QWidget(holder);
            auto *bl = new QVBoxLayout(m_box);
            bl->setContentsMargins(0, 0, 0, 0);
            if (params.child) {
                params.child->setParent(m_box);
                bl->addWidget(params.child);
            }
            // Takes up the spare height, so short content stays at the top of the box.
            bl->addStretch(1);
        }
        m_box->setObjectName(QStringLiteral("pageBox"));
        if (params.width)
            m_box->setMaximumWidth(*params.width);
        m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The box has the only stretch factor and so takes the width first; once it reaches its
        // maximum, the two spacers share the rest. A 1000 wide row with a maximum of 800 leaves
        // 100 on each side.
        row->addStretch(0);
        row->addWidget(m_box, 1);
        row->addStretch(0);
        bodyControl = holder;
    }

    UIPageWidget::Params pp;
    pp.body = bodyControl;
    pp.isFixed = fixed;
    pp.isEmpty = params.isEmpty;
    pp.headerItems = params.headerItems;
    pp.footerItems = params.footerItems;
    pp.footerAlignment = params.footerAlignment;
    pp.margin = params.margin;
    m_page = new UIPageWidget(pp, this);
    col->addWidget(m_page);
}

void UIPageCenterWidget::paintEvent(QPaintEvent *)
{
    if (!m_params.background)
        return;
    QPainter p(this);
    p.fillRect(rect(), *m_params.background);
}

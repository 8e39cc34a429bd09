/*
 * Two ways to show that work is going on. LoadingOverlayWidget lays a barrier over its child:
 * setBusy shows or hides it and moves the keyboard focus, while resizeEvent keeps it covering the
 * whole area. IndecatorWidget covers nothing and swaps a spinner with its child in one row. Both
 * constructors build their parts first and call setBusy last, because it works on those parts.
 */
#include "ui/widgets/loading_overlay_widget.h"

#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The barrier: black at 87% drawn at 70% opacity, accepting every input event so none reaches the child.
class Barrier : public QWidget
{
public:
    explicit Barrier(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("loadingBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_AcceptTouchEvents);
        setCursor(Qt::WaitCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The two opacities multiply to one alpha value: 0.87 * 0.70 * 255 = 155.3, cut to 155.
        p.fillRect(rect(), QColor(0, 0, 0, int(0.87 * 0.70 * 255)));
    }
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
            // An accepted event does not travel on to the parent. Returning here also skips
            // QWidget's own key handling, so Tab cannot move the focus off the barrier.
            e->accept();
            return true;
        default:
            return QWidget::event(e);
        }
    }
};
} // namespace

LoadingOverlayWidget::LoadingOverlayWidget(QWidget *child, bool busy, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The barrier is left out of the layout and placed by hand; as a layout item it would share
    // the space with the child instead of covering it.
    m_barrier = new Barrier(this);
    auto *col = new QVBoxLayout(m_barrier);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new LinearProgressWidget(palette::red800(), palette::red100(), m_barrier));
    m_text = new QLabel(m_barrier);
    m_text->setObjectName(QStringLiteral("processingText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(appFont(16));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, palette::withOpacity(Qt::white, 0.6));
    m_text->setPalette(pal);
    col->addWidget(m_text, 1);
    m_barrier->hide();
    setChild(child);
    setBusy(busy);
}

void LoadingOverlayWidget::setChild(QWidget *child)
{
    // Without this check, setting the same child again would delete the widget that is to be kept.
    if (m_child == child)
        return;
    delete m_child;
    m_child = child;
    if (child)
        static_cast<QVBoxLayout *>(layout())->addWidget(child);
    // A newly added child is stacked above its siblings, so the barrier has to go back on top.
    m_barrier->raise();
}

QString LoadingOverlayWidget::processingText() const
{
    return m_text->text();
}

void LoadingOverlayWidget::setBusy(bool busy)
{
    // isVisible() is false while a parent is hidden, so a repeated setBusy(true) before the
    // overlay is on screen runs the steps again instead of returning.
    if (busy == m_busy && m_barrier->isVisible() == busy)
        return;
    m_busy = busy;
    if (busy) {
        m_text->setText(translate(QStringLiteral("processing")));
        m_barrier->setGeometry(rect());
        m_barrier->raise();
        m_barrier->show();
        // Keys typed while busy must not reach a field below; a field outside (the page's search bar) keeps
        // its focus, or the typing that started the load would lose it for good.
        QWidget *focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus) && focus != m_barrier) {
            m_focusBefore = focus;
            m_barrier->setFocus(Qt::OtherFocusReason);
        }
    } else {
        // Hiding a focused widget hands focus on like a Tab, which would select the next field's text.
        m_barrier->clearFocus();
        m_barrier->hide();
        // The pointer turns null if the field was deleted during the load, for example by
        // setChild; the focus is then not given back.
        if (m_focusBefore)
            m_focusBefore->setFocus(Qt::OtherFocusReason);
        m_focusBefore = nullptr;
    }
}

void LoadingOverlayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Done while the barrier is hidden too, so its size is right whenever it appears.
    m_barrier->setGeometry(rect());
}

IndecatorWidget::IndecatorWidget(bool busy, QWidget *child, int size, QWidget *parent) : QWidget(parent), m_child(child)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_spinner = new CircularProgressWidget(size, 1.5, palette::withOpacity(lightColor(), 0.9), this);
    m_spinner->setObjectName(QStringLiteral("indecatorSpinner"));
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    // The space must stay the second item, since setBusy finds it at index 1.
    row->addSpacing(5);
    if (child) {
        child->setParent(this);
        row->addWidget(child);
    }
    // The opposite state is stored first so that setBusy does not return early and sets the
    // visibility of both parts.
    m_busy = !busy;
    setBusy(busy);
}

void IndecatorWidget::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    auto *row = static_cast<QHBoxLayout *>(layout());
    m_spinner->setVisible(busy);
    // the spinner keeps 5 of space on its right only while it shows
    if (auto *space = row->itemAt(1)->spacerItem())
        space->changeSize(busy ? 5 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // changeSize alone does not make the layout recalculate; this does.
    row->invalidate();
    // Without a child, or once it has been deleted, the idle state shows nothing.
    if (m_child)
        m_child->setVisible(!busy);
}

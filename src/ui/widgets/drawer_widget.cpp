/*
 * Draws a framed drawer panel and slides such a panel in and out over a host widget. The frame
 * paints its own rounded background and puts header and body in one scrolling column. The overlay
 * covers the host as its child and takes the drawer as its own child. One progress number, 0 for
 * hidden and 1 for fully open, drives both the drawer's position and the dimming. Opening runs it
 * up, closing runs it back from wherever it stands, and the overlay goes away when that second run
 * ends.
 */
#include "ui/widgets/drawer_widget.h"

#include "ui/widgets/widget_style.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
class DrawerHeader : public QWidget
{
public:
    explicit DrawerHeader(QWidget *content, QWidget *parent) : QWidget(parent)
    {
        auto *col = new QVBoxLayout(this);
        // The pixel at the bottom keeps the content off the line drawn in paintEvent.
        col->setContentsMargins(0, 0, 0, 1);
        if (content)
            col->addWidget(content);
        setMinimumHeight(90);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::red300(), 0.5));
        // A pen 0.5 wide centred 0.25 above the edge stays inside the widget: at height 90 it
        // covers 89.5 to 90.
        p.drawLine(QPointF(0, height() - 0.25), QPointF(width(), height() - 0.25));
    }
};
} // namespace

DrawerWidget::DrawerWidget(QWidget *header, QWidget *body, QWidget *parent) : QWidget(parent)
{
    setMaximumWidth(270);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // header() returns this wrapper, not the widget the caller passed in.
    m_header = new DrawerHeader(header, content);
    col->addWidget(m_header);
    col->addSpacing(5);
    if (body)
        col->addWidget(body);
    // Takes up the spare height, so a short body stays directly under the header.
    col->addStretch(1);
    m_scroll->setWidget(content);
    enableDragScroll(m_scroll);
    outer->addWidget(m_scroll);
}

void DrawerWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The outline is centred on the path, so half a pixel of inset keeps its full width inside: at
    // width 270 the path runs from 0.5 to 269.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, palette::grey200());
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(path);
}

SideDrawerOverlay *SideDrawerOverlay::open(QWidget *host, QWidget *drawer, Qt::Edge edge)
{
    return new SideDrawerOverlay(host, drawer, edge);
}

SideDrawerOverlay::SideDrawerOverlay(QWidget *host, QWidget *drawer, Qt::Edge edge)
    : QWidget(host), m_drawer(drawer), m_edge(edge)
{
    setObjectName(QStringLiteral("sideDrawerOverlay"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    drawer->setParent(this);
    // The overlay is not in a layout of the host, so it has to watch the host's resizes itself.
    host->installEventFilter(this);
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(200);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { place(v.toDouble()); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        // The opening slide ends here too; only a closing one may remove the overlay. The signal
        // goes out first, while overlay and drawer still exist.
        if (m_closing) {
            Q_EMIT closed();
            deleteLater();
        }
    });
    setGeometry(host->rect());
    raise();
    show();
    // setParent() hides a widget, so the drawer has to be shown again.
    drawer->show();
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->start();
    place(0);
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer skips the slide
// and the closed() signal. Repeated calls do nothing.
void SideDrawerOverlay::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_slide->stop();
    // Starting from the current progress avoids a jump when the drawer is closed while still
    // opening, for example from 0.4 down to 0.
    m_slide->setStartValue(m_shown);
    m_slide->setEndValue(0.0);
    m_slide->start();
}

void SideDrawerOverlay::place(double shown)
{
    m_shown = shown;
    if (!m_drawer)
        return;
    // At least 270 wide, but never beyond the drawer's maximum or the host: a hint of 200 gives
    // 270, or 180 in a host 180 wide.
    const int w = std::min(std::max(m_drawer->sizeHint().width(), 270), std::min(m_drawer->maximumWidth(), width()));
    // With w 270 and shown 0.25 the offset is 202, so a left drawer sits at -202 and a right one
    // in a 1000 wide host at 932.
    const int offset = int((1.0 - shown) * w);
    const int x = m_edge == Qt::RightEdge ? width() - w + offset : -offset;
    m_drawer->setGeometry(x, 0, w, height());
    update();
}

bool SideDrawerOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // Reusing the stored progress keeps a running slide in step with the new size.
        place(m_shown);
    }
    return QWidget::eventFilter(watched, event);
}

// Accepting the press keeps it from the host below and brings the matching release here.
void SideDrawerOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SideDrawerOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_drawer && !m_drawer->geometry().contains(event->position().toPoint()))
        close();
}

void SideDrawerOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fully open gives an alpha of 137, half open 68.
    p.fillRect(rect(), QColor(0, 0, 0, int(0.54 * 255 * m_shown)));
}

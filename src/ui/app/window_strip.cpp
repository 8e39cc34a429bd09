/*
 * Supplies the widgets that stand in for a native title bar: a see-through area to drag the window
 * by, and a strip with two buttons. Neither acts on the window itself; mouse presses and clicks
 * are passed on to the app service, which is looked up again for each event. Both builders first
 * ask that service whether there is a strip at all.
 */
#include "ui/app/window_strip.h"

#include "core/app/locator.h"
#include "core/services/app_service/i_app_service.h"
#include "ui/widgets/icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace {
IAppService &service()
{
    return locator().get<IAppService>();
}

// Qt delivers a double click as press, release, double click, so a pan start is reported before
// the double tap. Overriding the double click handler matters too: the default one calls
// mousePressEvent and would report a second pan start.
class DragArea : public QWidget
{
public:
    explicit DragArea(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("moveWindows"));
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            service().onWindowPanStart();
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            service().onWindowDoubleTap();
    }
};

QToolButton *stripButton(const QString &icon, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(materialIcon(icon, Qt::white, 15));
    b->setIconSize(QSize(15, 15));
    b->setAutoRaise(true);
    b->setMinimumSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

QWidget *moveWindows(QWidget *parent)
{
    if (!service().hasWindowStrip())
        return nullptr;
    return new DragArea(parent);
}

// Never returns null, unlike moveWindows, so the result can go into a layout unchecked.
QWidget *appWindows(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("appWindows"));
    if (!service().hasWindowStrip())
        return box;
    box->setAutoFillBackground(true);
    // The id selector keeps the red on the box; a bare background rule would also reach the
    // buttons.
    box->setStyleSheet(QStringLiteral("#appWindows { background: #b72323; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(15, 0, 0, 0);
    row->setSpacing(0);
    auto *minimize = stripButton(QStringLiteral("remove"), QStringLiteral("windowMinimize"), box);
    auto *close = stripButton(QStringLiteral("close"), QStringLiteral("windowClose"), box);
    QObject::connect(minimize, &QToolButton::clicked, box, [] { service().onWindowMinimize(); });
    QObject::connect(close, &QToolButton::clicked, box, [] { service().onWindowClose(); });
    row->addWidget(minimize);
    row->addWidget(close);
    return box;
}

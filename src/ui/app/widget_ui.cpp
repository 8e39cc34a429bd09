/*
 * Runs the layers of one host widget: a stacked widget with the root screen at index 0 and routes
 * above it, and stacks of dialogs, sheets and notices raised over it as children of the host.
 * Opening a layer records it with a PendingValue on which the caller waits; closeLayer() takes the
 * last entry off, removes its widget and resolves that value. Overlays take the keyboard focus on
 * opening and hand it back on closing. Snackbars queue up and show one at a time under a single
 * timer.
 */
#include "ui/app/widget_ui.h"

#include "core/constants/app_colors.h"
#include "ui/widgets/dismiss_gestures.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/widget_style.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The instance built last; the constructor sets it without looking at an earlier one.
WidgetUi *g_current = nullptr;

// A full-size layer that swallows every click on its barrier and dims what is below.
class Barrier : public QWidget
{
public:
    Barrier(QWidget *parent, int alpha) : QWidget(parent), m_alpha(alpha)
    {
        setAttribute(Qt::WA_StyledBackground, false);
        // Lets the barrier itself take the focus when its content has no text field, which
        // takeFocus() relies on.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, m_alpha));
    }
    // An ignored mouse event would travel on to the parent widget, so press and release are both
    // accepted here.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }

private:
    int m_alpha;
};

// The alpha of 178 out of 255 leaves the bar about 70 % opaque.
QColor snackColor(SnackbarKind kind)
{
    switch (kind) {
    case SnackbarKind::Success:
        return QColor(0x5c, 0xb8, 0x5c, 178);
    case SnackbarKind::Warning:
        return QColor(0xff, 0xbf, 0x48, 178);
    case SnackbarKind::Error:
        return QColor(0xF8, 0x82, 0x80, 178);
    }
    return QColor(0, 0, 0, 178);
}

QString snackIcon(SnackbarKind kind)
{
    switch (kind) {
    case SnackbarKind::Success:
        return QStringLiteral("task_alt");
    case SnackbarKind::Warning:
        return QStringLiteral("report_problem");
    case SnackbarKind::Error:
        return QStringLiteral("error_outline");
    }
    return {};
}

// One message bar: an icon beside a title over a message. Both texts wrap, so its height depends
// on its width, and layoutOverlays() fixes the two together.
class SnackbarWidget : public QWidget
{
public:
    SnackbarWidget(QWidget *parent, SnackbarKind kind, const QString &title, const QString &message)
        : QWidget(parent), m_color(snackColor(kind))
    {
        setObjectName(QStringLiteral("snackbar"));
        // Clicks pass through to whatever lies beneath, so a message never blocks the screen while
        // it shows.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        // The label holds the icon's name as plain text; the Material Icons font draws that name
        // as a single glyph through its ligatures.
        auto *icon = new QLabel(snackIcon(kind), this);
        QFont iconFont(QStringLiteral("Material Icons"));
        iconFont.setPixelSize(28);
        icon->setFont(iconFont);
        icon->setStyleSheet(QStringLiteral("color: white;"));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        auto *t = new QLabel(title, this);
        t->setObjectName(QStringLiteral("snackbarTitle"));
        // In the typeface of every other text of the terminal.
        t->setFont(appFont(16, 800));
        t->setStyleSheet(QStringLiteral("color: white;"));
        t->setWordWrap(true);
        auto *m = new QLabel(message, this);
        m->setObjectName(QStringLiteral("snackbarMessage"));
        m->setFont(appFont(14, 300));
        m->setStyleSheet(QStringLiteral("color: white;"));
        m->setWordWrap(true);
        col->addWidget(t);
        col->addWidget(m);
        row->addLayout(col, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(rect(), 8, 8);
    }

private:
    QColor m_color;
};
} // namespace

// The host's layout is created here, so the host must come without one. The host is not made the
// parent of this object, so deleting the host does not delete it.
WidgetUi::WidgetUi(QWidget *host) : m_host(host)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(host);
    layout->addWidget(m_stack);
    // Overlays are outside the host's layout, so its resize events are what keeps them at full
    // size.
    host->installEventFilter(this);
    m_snackTimer = new QTimer(this);
    m_snackTimer->setSingleShot(true);
    connect(m_snackTimer, &QTimer::timeout, this, &WidgetUi::closeCurrentSnackbar);
    g_current = this;
}

WidgetUi::~WidgetUi()
{
    // A newer instance may have taken the place meanwhile, and deleting this one must not clear
    // it.
    if (g_current == this)
        g_current = nullptr;
    // Callers still waiting on an open layer would never resume otherwise. They get an empty
    // value, the same as from a close without a result.
    for (auto *stack : { &m_dialogs, &m_sheets, &m_notices, &m_routes }) {
        for (auto &l : *stack) {
            if (l.pending)
                l.pending->resolve({});
        }
    }
}

WidgetUi *WidgetUi::current()
{
    return g_current;
}

// Each route dropped here resolves its waiting navigate() call with an empty value. Dialogs,
// sheets and notices stay open.
void WidgetUi::setRoot(QWidget *screen)
{
    // Top-level screens replace each other; routes pushed over the old one go with it.
    while (!m_routes.isEmpty())
        closeLayer(&m_routes, {});
    while (m_stack->count() > 0) {
        QWidget *old = m_stack->widget(0);
        // removeWidget() only takes the screen out of the stack and does not delete it. Deletion
        // is deferred because the call may come from a handler of that very screen.
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    if (screen)
        m_stack->addWidget(screen);
}

QWidget *WidgetUi::root() const
{
    // Index 0 is the root because setRoot() empties the stack before adding it and navigate() only
    // appends.
    return m_stack->count() > 0 ? m_stack->widget(0) : nullptr;
}

QWidget *WidgetUi::topScreen() const
{
    return m_stack->currentWidget();
}

void WidgetUi::showSnackbar(SnackbarKind kind, const QString &title, const QString &message)
{
    // Three messages sent at once with the default 1400 ms show at about 0, 1400 and 2800 ms: the
    // first finds no bar and shows at once, the others wait in the queue. Equal messages are not
    // merged.
    m_snackQueue.enqueue({ kind, title, message });
    if (!m_snackbar)
        showNextSnackbar();
}

void WidgetUi::showNextSnackbar()
{
    if (m_snackQueue.isEmpty() || !m_host)
        return;
    const Snack s = m_snackQueue.dequeue();
    m_snackbar = new SnackbarWidget(m_host, s.kind, s.title, s.message);
    // Size and position are set before show(), so the bar does not appear in a wrong place first.
    layoutOverlays();
    m_snackbar->show();
    m_snackbar->raise();
    m_snackTimer->start(m_snackbarMs);
}

// Serves both the timer and callers that close the bar early; either way the next queued message
// follows at once.
void WidgetUi::closeCurrentSnackbar()
{
    // After an early close the old timeout would otherwise still run and could cut the next
    // message short.
    m_snackTimer->stop();
    if (m_snackbar) {
        m_snackbar->hide();
        m_snackbar->deleteLater();
        // Cleared by hand because deleteLater() leaves the QPointer set until the event loop runs,
        // and showSnackbar() takes a set pointer for a bar still on screen.
        m_snackbar = nullptr;
    }
    showNextSnackbar();
}

namespace {
// Fill and content colour of a dialog action by its role.
std::pair<QColor, QColor> confirmActionColors(DialogAction::Role role)
{
    switch (role) {
    case DialogAction::Role::Success:
        return { successColor(), Qt::white };
    case DialogAction::Role::Error:
        return { errorColor(), Qt::white };
    case DialogAction::Role::Info:
        return { infoColor(), Qt::white };
    case DialogAction::Role::Warning:
        return { warningColor(), textColor() }; // white is unreadable on the warning yellow
    case DialogAction::Role::Primary:
        break;
    }
    return { primaryColor(), Qt::white };
}
} // namespace

void WidgetUi::showConfirm(const ConfirmRequest &request)
{
    QWidget *card = confirmCard(request);
    if (request.dismissible)
        new TapOutsideCloses(card);
    // The returned task is dropped, as the answer arrives through the request's callbacks. The
    // layer is already open by then, since the coroutine runs straight to its first wait.
    showDialogWidget(card, QStringLiteral("confirm"));
}

void WidgetUi::showNotice(const QString &title, const QString &message, const QString &closeLabel)
{
    ConfirmRequest request;
    request.title = title;
    request.message = message;
    // Closes its own layer: a notice lower down lies under this one's barrier, so the one pressed is on top.
    request.actions = QList<DialogAction> { { closeLabel, DialogAction::Role::Primary, [this] { closeNotice(); } } };
    QWidget *card = confirmCard(request);
    // confirmCard() gives the names of a confirmation; renaming the card and its single button
    // keeps the two kinds apart in lookups by object name.
    card->setObjectName(QStringLiteral("noticeDialog"));
    if (auto *close = card->findChild<QPushButton *>(QStringLiteral("confirmAction")))
        close->setObjectName(QStringLiteral("noticeClose"));
    // Notices have a stack of their own, so closeDialog() and closeBottomSheet() leave them open.
    openLayer(&m_notices, QStringLiteral("notice"), card, false, 100);
}

void WidgetUi::closeNotice()
{
    closeLayer(&m_notices, {});
}

// Builds one of two button sets. With request.actions, each button runs its own callback and
// closing the dialog is left to that callback; without, there is a cancel button and, if
// canConfirm is set, a confirm button. The card has no parent yet: the overlay that shows it takes
// it over.
QWidget *WidgetUi::confirmCard(const ConfirmRequest &request)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("confirmDialog"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(24, 20, 24, 10);
    col->setSpacing(16);
    auto *title = new QLabel(request.title, card);
    title->setObjectName(QStringLiteral("confirmTitle"));
    // In the typeface of every other text of the terminal, its buttons too.
    title->setFont(appFont(18, 700));
    title->setStyleSheet(QStringLiteral("color: #364254;"));
    auto *message = new QLabel(request.message, card);
    message->setObjectName(QStringLiteral("confirmMessage"));
    message->setFont(appFont(14));
    message->setWordWrap(true);
    // A hidden label takes no room, so an empty message leaves no second 16 px gap under the
    // title.
    message->setVisible(!request.message.isEmpty());
    col->addWidget(title);
    col->addWidget(message);
    // The column layout counts only together with actions; the cancel and confirm pair is always a
    // row.
    const bool column = request.actions && request.actionLayout == ConfirmRequest::ActionLayout::Column;
    QBoxLayout *buttons = nullptr;
    if (column) {
        buttons = new QVBoxLayout;
        buttons->setSpacing(8);
        card->setMinimumWidth(300);
    } else {
        buttons = new QHBoxLayout;
        // The stretch in front pushes a row of buttons to the right edge.
        buttons->addStretch(1);
    }

    auto addButton = [&](const QString &label, DialogAction::Role role, const QString &icon, const QString &objectName,
                         UiCallback onTap, bool closeFirst) {
        auto *b = new QPushButton(label, card);
        b->setObjectName(objectName);
        b->setFont(appFont(14, 500));
        b->setProperty("role", int(role));
        const auto [fill, content] = confirmActionColors(role);
        if (column)
            b->setFixedHeight(request.actionHeight);
        b->setMinimumSize(100, column ? request.actionHeight : 40);
        if (!icon.isEmpty()) {
            b->setIcon(materialIcon(icon, content, 20));
            b->setIconSize(QSize(20, 20));
            b->setProperty("iconName", icon);
        }
        b->setCursor(onTap ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        // A button without a callback stays visible but disabled. A request with canConfirm set
        // and no onConfirm therefore shows a confirm button that cannot be pressed.
        b->setEnabled(bool(onTap));
        b->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 5px;"
                           " padding: 0 16px; } QPushButton:disabled { background: #d0d0d0; color: #8b98ac; }")
                .arg(fill.name(), content.name()));
        if (onTap) {
            QObject::connect(b, &QPushButton::clicked, this, [this, onTap, closeFirst] {
                // Closing comes first because closeDialog() takes the topmost dialog: if onTap()
                // opens another one, closing afterwards would hit that one. The card is deleted
                // only later by the event loop, so this handler can still finish.
                if (closeFirst)
                    closeDialog();
                onTap();
            });
        }
        buttons->addWidget(b);
    };

    if (request.actions) {
        for (const DialogAction &a : *request.actions)
            addButton(a.label, a.role, a.icon, QStringLiteral("confirmAction"), a.onPressed, false);
    } else {
        addButton(
            request.cancelLabel, DialogAction::Role::Error, {}, QStringLiteral("confirmCancel"),
            [this] { closeDialog(); }, false);
        if (request.canConfirm) {
            UiCallback confirm = request.onConfirm;
            addButton(
                request.confirmLabel, DialogAction::Role::Success, {}, QStringLiteral("confirmYes"), confirm, true);
        }
    }
    col->addLayout(buttons);
    return card;
}

// Lays out the content in one of three ways: filling the host, along the bottom edge for a sheet,
// or centred by stretches on all four sides. The overlay comes back already shown, as takeFocus()
// needs it.
QWidget *WidgetUi::buildOverlay(QWidget *content, bool bottom, int barrierAlpha, bool wholeHost)
{
    auto *overlay = new Barrier(m_host, barrierAlpha);
    overlay->setObjectName(QStringLiteral("layerBarrier"));
    auto *layout = new QVBoxLayout(overlay);
    // A sheet gets the margins 0, 16, 0, 0 and so touches the sides and the bottom; a centred card
    // keeps 16 px on every side.
    layout->setContentsMargins(bottom ? 0 : 16, 16, bottom ? 0 : 16, bottom ? 0 : 16);
    if (wholeHost) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content, 1);
    } else if (bottom) {
        layout->addStretch(1);
        layout->addWidget(content, 0);
    } else {
        layout->addStretch(1);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(content, 0);
        row->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(1);
    }
    content->setParent(overlay);
    content->setAutoFillBackground(true);
    // Content that brings its own style sheet keeps it; the white rounded card is only the
    // default.
    if (content->styleSheet().isEmpty())
        content->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    overlay->setGeometry(m_host->rect());
    overlay->show();
    overlay->raise();
    // Raising the overlay has just covered a message that was showing, so the message goes back on
    // top.
    if (m_snackbar)
        m_snackbar->raise();
    return overlay;
}

namespace {

// The first field of the layer that takes typed text, in the order it was built.
QWidget *firstTextField(QWidget *content)
{
    for (QWidget *w : content->findChildren<QWidget *>()) {
        // isVisible() is true only when all parents are shown too. The overlay must therefore be
        // shown before this search, and inside a hidden host no field is found.
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (const auto *line = qobject_cast<QLineEdit *>(w); line && !line->isReadOnly())
            return w;
        if (const auto *text = qobject_cast<QTextEdit *>(w); text && !text->isReadOnly())
            return w;
        if (const auto *plain = qobject_cast<QPlainTextEdit *>(w); plain && !plain->isReadOnly())
            return w;
    }
    return nullptr;
}

bool holdsFocus(const QWidget *layer)
{
    // The window's focusWidget() also answers while the window is inactive, where hasFocus() would
    // be false for every widget.
    const QWidget *focus = layer->window()->focusWidget();
    // isAncestorOf() is false for the widget itself, so a focus on the barrier needs its own test.
    return focus && (focus == layer || layer->isAncestorOf(focus));
}

} // namespace

void WidgetUi::takeFocus(QWidget *overlay, QWidget *content)
{
    // A dialog or sheet takes the keys from the page beneath, whose fields the cashier no longer sees: its
    // first field that takes text, else the layer itself. A layer that placed the focus itself keeps it there.
    if (holdsFocus(overlay))
        return;
    if (QWidget *field = firstTextField(content))
        field->setFocus(Qt::OtherFocusReason);
    else
        overlay->setFocus(Qt::OtherFocusReason);
}

void WidgetUi::giveFocusBack(QWidget *overlay, QWidget *focusBefore)
{
    // The focus is handed back only if this layer still has it. A dialog closed beneath a notice
    // must not pull the keys out of that notice.
    if (!holdsFocus(overlay))
        return;
    // Before the layer hides: a hidden focus would pass on like a Tab, selecting the next field's text.
    if (focusBefore && focusBefore->isVisible() && focusBefore->isEnabled())
        focusBefore->setFocus(Qt::OtherFocusReason);
    else
        overlay->window()->focusWidget()->clearFocus();
}

// Shows the content over the host and waits for the layer's result. A coroutine of this kind
// starts at once, so the layer is on screen and in its stack before the caller gets the task.
// Content is owned from here on, also when it cannot be shown.
QCoro::Task<QVariant> WidgetUi::openLayer(
    QList<Layer> *stack, QString name, QWidget *content, bool bottom, int alpha, bool wholeHost)
{
    if (!m_host) {
        delete content;
        co_return QVariant();
    }
    auto *pending = new PendingValue(this);
    // Read before the overlay is built and takes the focus; afterwards the earlier holder would be
    // lost.
    QWidget *focusBefore = m_host->window()->focusWidget();
    QWidget *overlay = buildOverlay(content, bottom, alpha, wholeHost);
    // A notice stays above a dialog or sheet that opens after it, until it is closed; the latest notice lies on top.
    if (stack != &m_notices) {
        // Raising in list order, oldest first, keeps the order of the notices among themselves.
        for (const Layer &l : std::as_const(m_notices)) {
            if (l.overlay)
                l.overlay->raise();
        }
        if (m_snackbar)
            m_snackbar->raise();
    }
    takeFocus(overlay, content);
    // The entry must be in the stack before the wait, since closeLayer() finds the pending value
    // only there. The arguments stay empty because only routes carry them.
    stack->append({ name, overlay, content, pending, {}, focusBefore });
    const QVariant result = co_await PendingValue::wait(pending);
    co_return result;
}

// The one way out for every kind of layer. It closes the last entry of the given stack, whatever
// its name, and does nothing when the stack is empty.
void WidgetUi::closeLayer(QList<Layer> *stack, const QVariant &result)
{
    if (stack->isEmpty())
        return;
    // The entry is copied and taken off first, so a caller that resumes below and opens or closes
    // a layer works on a stack without this one.
    const Layer top = stack->takeLast();
    if (stack == &m_routes) {
        if (top.content) {
            m_stack->removeWidget(top.content);
            top.content->deleteLater();
        }
        // With the root and two routes the stack counts 3; closing the top route leaves 2, and
        // index 1, the lower route, becomes current.
        m_stack->setCurrentIndex(m_stack->count() - 1);
    } else if (top.overlay) {
        giveFocusBack(top.overlay, top.focusBefore);
        top.overlay->hide();
        // The close often comes from a button inside this overlay, whose click handler is still
        // running, so deletion waits for the event loop.
        top.overlay->deleteLater();
    }
    if (top.pending) {
        // Resolved last, when the widget is already gone from view, so the caller goes on with the
        // layer closed.
        top.pending->resolve(result);
        top.pending->deleteLater();
    }
}

QCoro::Task<QVariant> WidgetUi::showDialogWidget(QWidget *content, QString name)
{
    // The barrier's alpha of 100 out of 255 dims the screen beneath by about 39 %.
    return openLayer(&m_dialogs, std::move(name), content, false, 100);
}

QCoro::Task<QVariant> WidgetUi::showDialog(QString name, QVariantMap args)
{
    const auto it = m_dialogFactories.constFind(name);
    if (it == m_dialogFactories.constEnd()) {
        qWarning("no dialog named %s", qPrintable(name));
        // This function is no coroutine itself, so a small one, called on the spot, supplies a
        // finished task. The caller sees the same empty value as after a close without a result.
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    }
    return openLayer(&m_dialogs, name, (*it)(args), false, 100, m_fullScreenDialogs.contains(name));
}

void WidgetUi::closeDialog(QVariant result)
{
    closeLayer(&m_dialogs, result);
}

QCoro::Task<QVariant> WidgetUi::showBottomSheet(QString name, QVariantMap args)
{
    const auto it = m_sheetFactories.constFind(name);
    if (it == m_sheetFactories.constEnd()) {
        qWarning("no bottom sheet named %s", qPrintable(name));
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    }
    QWidget *content = (*it)(args);
    // Every sheet has the same ways out, whatever it holds: a tap beside it, a drag down, Escape or Back close it
    // and apply nothing.
    new TapOutsideCloses(content, DismissLayer::Sheet);
    new DragDownCloses(content, content);
    // Barrier of black at 20 % opacity.
    return openLayer(&m_sheets, name, content, true, 51);
}

void WidgetUi::closeBottomSheet(QVariant result)
{
    closeLayer(&m_sheets, result);
}

// Builds the screen, puts it on top of the stack and returns a task that ends with the value given
// to back(). The widget is built and shown before the function returns.
QCoro::Task<QVariant> WidgetUi::navigate(QString route, QVariantMap args)
{
    const auto it = m_routeFactories.constFind(route);
    if (it == m_routeFactories.constEnd()) {
        qWarning("no route named %s", qPrintable(route));
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    }
    // The route joins m_routes only after its screen is built, so currentArguments() reads the
    // arguments from here meanwhile.
    m_buildingArgs = args;
    QWidget *screen = (*it)(args);
    m_buildingArgs.reset();
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    auto *pending = new PendingValue(this);
    // A route has no barrier, so the screen stands for both overlay and content. No earlier focus
    // is recorded, as only overlays hand it back.
    m_routes.append({ route, screen, screen, pending, args, {} });
    return PendingValue::wait(pending);
}

void WidgetUi::back(QVariant result)
{
    // With only the root screen left m_routes is empty and nothing happens; the root cannot be
    // popped this way.
    closeLayer(&m_routes, result);
}

QString WidgetUi::currentRoute() const
{
    return m_routes.isEmpty() ? QString() : m_routes.last().name;
}

QVariantMap WidgetUi::currentArguments() const
{
    // While route B is being built over route A, the last entry is still A; without this check the
    // controller of B would read A's arguments.
    if (m_buildingArgs)
        return *m_buildingArgs;
    return m_routes.isEmpty() ? QVariantMap() : m_routes.last().args;
}

QWidget *WidgetUi::currentDialog() const
{
    return m_dialogs.isEmpty() ? nullptr : m_dialogs.last().content.data();
}

QWidget *WidgetUi::currentSheet() const
{
    return m_sheets.isEmpty() ? nullptr : m_sheets.last().content.data();
}

QWidget *WidgetUi::currentNotice() const
{
    return m_notices.isEmpty() ? nullptr : m_notices.last().content.data();
}

QWidget *WidgetUi::topLayer() const
{
    if (!m_host)
        return nullptr;
    // The host's children stack in order: the one raised last lies on top.
    const QObjectList &order = m_host->children();
    QWidget *top = nullptr;
    // Only the last entry of each stack can be on top, as later layers of a kind lie above earlier
    // ones. Routes are left out because they live inside the stacked widget.
    for (const QList<Layer> *stack : { &m_dialogs, &m_sheets, &m_notices }) {
        QWidget *overlay = stack->isEmpty() ? nullptr : stack->last().overlay.data();
        // With the host's children in the order layout, stacked widget, dialog, sheet, the dialog
        // has index 2 and the sheet 3, so the sheet wins.
        if (overlay && (!top || order.indexOf(overlay) > order.indexOf(top)))
            top = overlay;
    }
    return top;
}

// Runs on each resize of the host and before a snackbar is shown. Routes need nothing here, since
// the host's layout sizes the stacked widget.
void WidgetUi::layoutOverlays()
{
    if (!m_host)
        return;
    for (auto *stack : { &m_dialogs, &m_sheets, &m_notices }) {
        for (auto &l : *stack) {
            if (l.overlay)
                l.overlay->setGeometry(m_host->rect());
        }
    }
    if (m_snackbar) {
        // A host 1024 px wide gives a bar of 500 px at x = 262; one of 400 px gives 368 px at x =
        // 16.
        const int w = qMin(500, m_host->width() - 32);
        m_snackbar->setFixedWidth(w);
        // Its wrapped lines decide the height at this width; a size hint guesses them at another width and
        // cut the end off a long message.
        QLayout *layout = m_snackbar->layout();
        m_snackbar->setFixedHeight(
            layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : layout->totalSizeHint().height());
        m_snackbar->move((m_host->width() - w) / 2, 16);
    }
}

bool WidgetUi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutOverlays();
    // The base class returns false, so the host still handles its own resize event.
    return QObject::eventFilter(watched, event);
}

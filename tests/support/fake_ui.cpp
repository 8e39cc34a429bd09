/*
 * Plays the user interface: it records what would be shown and lets a script or the test decide
 * how each window ends. Dialogs, sheets and routes share one path. open() logs the request and
 * answers at once if the name is scripted; otherwise it puts an entry on that kind's stack and
 * suspends the caller. closeTop() later takes the newest entry off and resolves it, which lets
 * that caller go on with the result.
 */
#include "fake_ui.h"

#include "core/languages/language.h"

FakeUi::FakeUi() = default;

FakeUi::~FakeUi()
{
    // What is still open goes with the fake: its waits end with no answer, as a real Ui's do.
    for (auto *stack : { &m_dialogs, &m_sheets, &m_routes }) {
        for (const Open &o : std::as_const(*stack))
            delete o.pending.data();
    }
    // Another Ui installed in the meantime stays in place.
    if (ui_port::isInstalled() && &ui_port::get() == this)
        ui_port::install(nullptr);
}

void FakeUi::showSnackbar(SnackbarKind kind, const QString &title, const QString &message)
{
    snackbars.append({ kind, title, message });
    if (m_showing)
        ++m_waiting;
    else
        m_showing = true;
}

void FakeUi::closeCurrentSnackbar()
{
    // After three snackbars one is showing and two wait: the first two closes bring m_waiting to
    // 0, and the third clears m_showing.
    if (m_waiting > 0)
        --m_waiting;
    else
        m_showing = false;
}

void FakeUi::showConfirm(const ConfirmRequest &request)
{
    confirms.append(request);
    // The callback runs inside this call, before showConfirm() returns. A request that may not be
    // confirmed, or that brings its own actions, is only recorded.
    if (confirmAnswer == ConfirmAnswer::Yes && request.canConfirm && !request.actions && request.onConfirm)
        request.onConfirm();
}

void FakeUi::showNotice(const QString &title, const QString &message, const QString &)
{
    notices.append({ SnackbarKind::Warning, title, message });
    ++m_openNotices;
}

bool FakeUi::noticed(const QString &text) const
{
    for (const Snack &n : notices) {
        // Every message contains the empty string, so an empty text is ruled out first.
        if (!text.isEmpty() && n.message.contains(text))
            return true;
    }
    return false;
}

QCoro::Task<QVariant> FakeUi::open(QString kind, QString name, QVariantMap args, QList<Open> *stack)
{
    opened.append({ kind, name, args });
    const auto it = m_answers.constFind(name);
    // A scripted window never enters the stack, so isDialogOpen() or currentRoute() will not show
    // it, though `opened` does.
    if (it != m_answers.constEnd())
        co_return (*it)(args);
    auto *pending = new PendingValue;
    stack->append({ name, pending, args });
    const QVariant result = co_await PendingValue::wait(pending);
    co_return result;
}

void FakeUi::closeTop(QList<Open> *stack, const QVariant &result)
{
    if (stack->isEmpty())
        return;
    // Taken off before it is resolved, so code that runs on the result already sees the stack
    // without it.
    const Open top = stack->takeLast();
    if (top.pending) {
        top.pending->resolve(result);
        // Deleted on a later turn of the event loop, as the waiter may still be using the value.
        top.pending->deleteLater();
    }
}

QCoro::Task<QVariant> FakeUi::showDialog(QString name, QVariantMap args)
{
    return open(QStringLiteral("dialog"), std::move(name), std::move(args), &m_dialogs);
}

void FakeUi::closeDialog(QVariant result)
{
    closeTop(&m_dialogs, result);
}

QCoro::Task<QVariant> FakeUi::showBottomSheet(QString name, QVariantMap args)
{
    return open(QStringLiteral("sheet"), std::move(name), std::move(args), &m_sheets);
}

void FakeUi::closeBottomSheet(QVariant result)
{
    closeTop(&m_sheets, result);
}

QCoro::Task<QVariant> FakeUi::navigate(QString route, QVariantMap args)
{
    return open(QStringLiteral("route"), std::move(route), std::move(args), &m_routes);
}

void FakeUi::back(QVariant result)
{
    closeTop(&m_routes, result);
}

QString FakeUi::currentRoute() const
{
    return m_routes.isEmpty() ? QString() : m_routes.last().name;
}

QVariantMap FakeUi::currentArguments() const
{
    return m_routes.isEmpty() ? QVariantMap() : m_routes.last().args;
}

QStringList FakeUi::routeStack() const
{
    QStringList out;
    for (const auto &r : m_routes)
        out.append(r.name);
    return out;
}

void FakeUi::reset()
{
    snackbars.clear();
    confirms.clear();
    notices.clear();
    m_openNotices = 0;
    opened.clear();
    m_answers.clear();
    finishSnackbars();
    confirmAnswer = ConfirmAnswer::Leave;
    // The stack is checked again after each close, so a dialog that a resumed caller opens
    // meanwhile is closed too.
    while (!m_dialogs.isEmpty())
        closeDialog();
    while (!m_sheets.isEmpty())
        closeBottomSheet();
    while (!m_routes.isEmpty())
        back();
}

int FakeUi::count(SnackbarKind kind) const
{
    int n = 0;
    for (const auto &s : snackbars)
        n += s.kind == kind ? 1 : 0;
    return n;
}

const FakeUi::Opened *FakeUi::lastOpened(const QString &name) const
{
    // Searches from the newest back. The pointer leads into `opened`, so it must not be kept
    // across another opening or reset().
    for (auto it = opened.crbegin(); it != opened.crend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

bool FakeUi::saidCheckCouldNotRead(const QString &reason, const QString &what) const
{
    const QString text = translate(QStringLiteral("save_check_could_not_read"));
    // Only the text before the first '@' is compared; without one, left(-1) keeps it all. An empty
    // `reason` or `what` matches any message.
    const QString head = text.left(text.indexOf(u'@'));
    for (const Snack &s : snackbars) {
        if (s.kind == SnackbarKind::Error && s.message.startsWith(head) && s.message.contains(reason)
            && s.message.contains(what))
            return true;
    }
    return false;
}

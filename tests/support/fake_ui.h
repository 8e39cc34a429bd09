#pragma once

#include "core/app/pending_value.h"
#include "core/app/ui_port.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

// A recording, scriptable Ui port for tests. Snackbars follow a real queue: the first one shown
// stays on screen until finishSnackbars()/closeCurrentSnackbar(); later ones wait.
// Dialogs, sheets and routes stay open until closed, unless a scripted answer is set for the name.
class FakeUi : public IUi
{
public:
    struct Snack
    {
        SnackbarKind kind;
        QString title;
        QString message;
    };
    struct Opened
    {
        QString kind; // "dialog", "sheet" or "route"
        QString name;
        QVariantMap args;
    };
    enum class ConfirmAnswer { Leave, Yes, Cancel };
    using Answer = std::function<QVariant(const QVariantMap &args)>;

    FakeUi();
    ~FakeUi() override;

    // --- IUi
    bool isSnackbarShowing() const override { return m_showing; }
    bool hasQueuedSnackbars() const override { return m_showing || m_waiting > 0; }
    void showSnackbar(SnackbarKind kind, const QString &title, const QString &message) override;
    void closeCurrentSnackbar() override;
    void showConfirm(const ConfirmRequest &request) override;
    void showNotice(const QString &title, const QString &message, const QString &closeLabel) override;
    bool isNoticeOpen() const override { return m_openNotices > 0; }
    QCoro::Task<QVariant> showDialog(QString name, QVariantMap args) override;
    bool isDialogOpen() const override { return !m_dialogs.isEmpty(); }
    void closeDialog(QVariant result = {}) override;
    QCoro::Task<QVariant> showBottomSheet(QString name, QVariantMap args) override;
    bool isBottomSheetOpen() const override { return !m_sheets.isEmpty(); }
    void closeBottomSheet(QVariant result = {}) override;
    QCoro::Task<QVariant> navigate(QString route, QVariantMap args) override;
    void back(QVariant result = {}) override;
    QString currentRoute() const override;
    QVariantMap currentArguments() const override;

    // --- recording
    QList<Snack> snackbars; // every snackbar that was added, in order
    // Whether an error snackbar said that a check could not read the server (with what its read answered) and that
    // nothing was sent again; `reason` narrows it to a read that answered so ("(503 "), `what` to the post it names.
    bool saidCheckCouldNotRead(const QString &reason = QString(), const QString &what = QString()) const;
    QList<ConfirmRequest> confirms; // every confirmation asked
    QList<Snack> notices; // every notice shown, in order (kind: Warning); open until closeNotice()
    // Whether a notice shown holds this text (a key's text, or part of one joined with others).
    bool noticed(const QString &text) const;
    QList<Opened> opened; // every dialog, sheet and route opened
    QStringList routeStack() const;

    // --- scripting
    ConfirmAnswer confirmAnswer = ConfirmAnswer::Leave;
    void answer(const QString &name, Answer a) { m_answers.insert(name, std::move(a)); }
    void clearAnswers() { m_answers.clear(); }
    // Lets the snackbar on screen and all waiting ones run out.
    void finishSnackbars()
    {
        m_showing = false;
        m_waiting = 0;
    }
    void closeNotice()
    {
        if (m_openNotices > 0)
            --m_openNotices;
    }
    void setSnackbarState(bool showing, int waiting)
    {
        m_showing = showing;
        m_waiting = waiting;
    }
    void reset();
    // Convenience: the last snackbar, or an empty one.
    Snack lastSnackbar() const
    {
        return snackbars.isEmpty() ? Snack { SnackbarKind::Success, {}, {} } : snackbars.last();
    }
    int count(SnackbarKind kind) const;
    const Opened *lastOpened(const QString &name) const;

private:
    struct Open
    {
        QString name;
        QPointer<PendingValue> pending;
        QVariantMap args;
    };
    QCoro::Task<QVariant> open(QString kind, QString name, QVariantMap args, QList<Open> *stack);
    static void closeTop(QList<Open> *stack, const QVariant &result);

    bool m_showing = false;
    int m_waiting = 0;
    int m_openNotices = 0;
    QHash<QString, Answer> m_answers;
    QList<Open> m_dialogs;
    QList<Open> m_sheets;
    QList<Open> m_routes;
};

// Installs a FakeUi for the scope of a test.
class ScopedFakeUi
{
public:
    ScopedFakeUi() { ui_port::install(&ui); }
    ~ScopedFakeUi() { ui_port::install(nullptr); }
    FakeUi ui;
};

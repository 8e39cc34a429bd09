#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

// Everything a controller asks of the screen goes through this port: snackbars, the yes/cancel
// confirmation, dialogs and bottom sheets by name, and navigation to named routes. The widgets
// implement it; tests install a recording fake. Controllers never include a widget.

enum class SnackbarKind {
    Success,
    Warning,
    Error,
};

// Callbacks travel inside dialog and route arguments as QVariant values of these types.
using UiCallback = std::function<void()>;
using UiValueCallback = std::function<void(const QVariant &)>;

struct DialogAction
{
    enum class Role { Success, Error, Info, Primary, Warning };
    DialogAction() = default;
    DialogAction(QString label, Role role, UiCallback onPressed, QString icon = {})
        : label(std::move(label)), role(role), onPressed(std::move(onPressed)), icon(std::move(icon))
    {
    }
    QString label; // already translated
    Role role = Role::Primary;
    UiCallback onPressed; // empty: shown disabled
    QString icon; // glyph name of the icon font; empty: none
};

struct ConfirmRequest
{
    QString title; // already translated
    QString message; // already translated
    UiCallback onConfirm; // empty: the "yes" button shows disabled
    bool canConfirm = true;
    std::optional<QList<DialogAction>> actions; // replaces both buttons when given
    // Given actions stand in a row; a column stacks them full width, each actionHeight high.
    enum class ActionLayout { Row, Column };
    ActionLayout actionLayout = ActionLayout::Row;
    int actionHeight = 40;
    QString cancelLabel; // translated "cancel"
    QString confirmLabel; // translated "yes"
    // A tap beside it, Escape or Back closes it and runs none of its actions: for choices that offer no way to
    // leave things as they are.
    bool dismissible = false;
};

class IUi
{
public:
    virtual ~IUi() = default;

    // Snackbars. The queue belongs to the screen side; the rules of who may add live in App.
    virtual bool isSnackbarShowing() const = 0;
    virtual bool hasQueuedSnackbars() const = 0; // showing or waiting
    virtual void showSnackbar(SnackbarKind kind, const QString &title, const QString &message) = 0;
    virtual void closeCurrentSnackbar() = 0;

    // The yes/cancel dialog. Returns at once; the buttons run the callbacks.
    virtual void showConfirm(const ConfirmRequest &request) = 0;

    // A message that stays until the cashier closes it with its one button: the confirmation's card, kept above
    // every page, dialog and sheet. Closing a dialog or leaving a page never closes it; nothing queues it.
    virtual void showNotice(const QString &title, const QString &message, const QString &closeLabel) = 0;
    virtual bool isNoticeOpen() const = 0;

    // A named dialog; completes with the value it was closed with (null when dismissed).
    virtual QCoro::Task<QVariant> showDialog(QString name, QVariantMap args) = 0;
    virtual bool isDialogOpen() const = 0;
    virtual void closeDialog(QVariant result = {}) = 0;

    // A named bottom sheet; completes when it closes.
    virtual QCoro::Task<QVariant> showBottomSheet(QString name, QVariantMap args) = 0;
    virtual bool isBottomSheetOpen() const = 0;
    virtual void closeBottomSheet(QVariant result = {}) = 0;

    // Pushes a named screen; completes with the value the screen was popped with.
    virtual QCoro::Task<QVariant> navigate(QString route, QVariantMap args) = 0;
    // Pops the top screen with a result.
    virtual void back(QVariant result = {}) = 0;
    virtual QString currentRoute() const = 0;
    // The arguments the current screen was opened with; while a screen is being built, its own.
    virtual QVariantMap currentArguments() const { return {}; }
};

// The installed port. main installs the widget implementation, tests a fake.
namespace ui_port {
IUi &get();
bool isInstalled();
void install(IUi *ui); // caller keeps ownership; nullptr uninstalls
} // namespace ui_port

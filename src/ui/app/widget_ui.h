#pragma once

#include "core/app/pending_value.h"
#include "core/app/ui_port.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedWidget;
class QTimer;
class QLabel;

// The Ui port over real widgets. One host widget (the main window's central widget) holds a
// navigator stack: the root screen at the bottom, pushed routes above it. Dialogs, bottom sheets and
// snackbars are overlays inside the host, so they behave the same full screen, in a window and offscreen.
class WidgetUi : public QObject, public IUi
{
    Q_OBJECT
public:
    // Builds the widget for a named dialog, sheet or route from its arguments.
    using Factory = std::function<QWidget *(const QVariantMap &args)>;

    explicit WidgetUi(QWidget *host);
    ~WidgetUi() override;

    static WidgetUi *current(); // the installed instance, if it is a WidgetUi

    void registerDialog(const QString &name, Factory f) { m_dialogFactories.insert(name, std::move(f)); }
    // A dialog that takes the whole host: nothing of the screen beneath shows around it.
    void registerFullScreenDialog(const QString &name, Factory f)
    {
        m_fullScreenDialogs.insert(name);
        registerDialog(name, std::move(f));
    }
    // A bottom sheet; the host gives each the same ways out (a tap beside it, a drag down, Escape, Back).
    void registerSheet(const QString &name, Factory f) { m_sheetFactories.insert(name, std::move(f)); }
    void registerRoute(const QString &name, Factory f) { m_routeFactories.insert(name, std::move(f)); }
    bool hasDialog(const QString &name) const { return m_dialogFactories.contains(name); }
    bool hasSheet(const QString &name) const { return m_sheetFactories.contains(name); }
    bool hasRoute(const QString &name) const { return m_routeFactories.contains(name); }

    // The bottom of the navigator: the top-level screen the root view picked. Replacing it drops
    // every pushed route above it.
    void setRoot(QWidget *screen);
    QWidget *root() const;
    QWidget *topScreen() const;
    QWidget *host() const { return m_host; }

    // Snackbar timing (tests shorten it).
    void setSnackbarDuration(int ms) { m_snackbarMs = ms; }

    // --- IUi
    bool isSnackbarShowing() const override { return m_snackbar != nullptr; }
    bool hasQueuedSnackbars() const override { return m_snackbar != nullptr || !m_snackQueue.isEmpty(); }
    void showSnackbar(SnackbarKind kind, const QString &title, const QString &message) override;
    void closeCurrentSnackbar() override;
    void showConfirm(const ConfirmRequest &request) override;
    void showNotice(const QString &title, const QString &message, const QString &closeLabel) override;
    bool isNoticeOpen() const override { return !m_notices.isEmpty(); }
    // Closes the notice on top, as its button does.
    void closeNotice();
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

    // Shows an already built widget as a dialog (used by the confirmation and by screens that build
    // their dialog content themselves).
    QCoro::Task<QVariant> showDialogWidget(QWidget *content, QString name = {});

    QWidget *currentDialog() const;
    QWidget *currentSheet() const;
    QWidget *currentNotice() const;
    // The overlay of the dialog, sheet or notice on top, nullptr when none is open.
    QWidget *topLayer() const;
    QWidget *currentSnackbar() const { return m_snackbar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Layer
    {
        QString name;
        QPointer<QWidget> overlay; // barrier + content
        QPointer<QWidget> content;
        QPointer<PendingValue> pending;
        QVariantMap args;
        QPointer<QWidget> focusBefore; // a dialog or sheet hands the focus back on closing
    };
    struct Snack
    {
        SnackbarKind kind;
        QString title;
        QString message;
    };

    // The confirmation's card: title, message and its buttons.
    QWidget *confirmCard(const ConfirmRequest &request);
    QWidget *buildOverlay(QWidget *content, bool bottom, int barrierAlpha, bool wholeHost = false);
    void layoutOverlays();
    void showNextSnackbar();
    QCoro::Task<QVariant> openLayer(
        QList<Layer> *stack, QString name, QWidget *content, bool bottom, int alpha, bool wholeHost = false);
    void closeLayer(QList<Layer> *stack, const QVariant &result);
    static void takeFocus(QWidget *overlay, QWidget *content);
    static void giveFocusBack(QWidget *overlay, QWidget *focusBefore);

    QPointer<QWidget> m_host;
    QStackedWidget *m_stack = nullptr;
    QList<Layer> m_routes;
    // The arguments of the screen being built, so that its controller can read them.
    std::optional<QVariantMap> m_buildingArgs;
    QList<Layer> m_dialogs;
    QList<Layer> m_sheets;
    QList<Layer> m_notices;
    QHash<QString, Factory> m_dialogFactories;
    QSet<QString> m_fullScreenDialogs;
    QHash<QString, Factory> m_sheetFactories;
    QHash<QString, Factory> m_routeFactories;

    QQueue<Snack> m_snackQueue;
    QPointer<QWidget> m_snackbar;
    QTimer *m_snackTimer = nullptr;
    int m_snackbarMs = 1400;
};

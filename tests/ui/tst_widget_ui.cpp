#include "ui/app/widget_ui.h"
#include "wait_until.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Notes the message of every snackbar as it comes on screen: a short one may come and go between two
// looks of a test.
class SnackbarLog : public QObject
{
public:
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (auto *msg = child->findChild<QLabel *>(QStringLiteral("snackbarMessage")))
                shown.append(msg->text());
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class TstWidgetUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        host = new QWidget;
        host->resize(1024, 700);
        ui = new WidgetUi(host);
        ui_port::install(ui);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }
    void cleanup()
    {
        ui_port::install(nullptr);
        delete ui;
        delete host;
    }

    void snackbarsQueueAndRunOut()
    {
        SnackbarLog log;
        host->installEventFilter(&log);
        ui->setSnackbarDuration(30);
        ui->showSnackbar(SnackbarKind::Warning, QStringLiteral("Title"), QStringLiteral("First"));
        ui->showSnackbar(SnackbarKind::Error, QStringLiteral("Title"), QStringLiteral("Second"));
        QVERIFY(ui->isSnackbarShowing());
        QVERIFY(ui->hasQueuedSnackbars());
        auto *msg = ui->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"));
        QCOMPARE(msg->text(), QStringLiteral("First"));
        QVERIFY(ui->currentSnackbar()->width() <= 500);
        QVERIFY(waitUntil([&] { return !ui->hasQueuedSnackbars(); }, 2000));
        QCOMPARE(log.shown, (QStringList { QStringLiteral("First"), QStringLiteral("Second") }));
    }

    void dialogOverlaySwallowsClicksAndReturnsItsResult()
    {
        int rootClicks = 0;
        auto *rootScreen = new QPushButton(QStringLiteral("root"));
        connect(rootScreen, &QPushButton::clicked, this, [&] { ++rootClicks; });
        ui->setRoot(rootScreen);
        QTest::mouseClick(rootScreen, Qt::LeftButton);
        QCOMPARE(rootClicks, 1);

        ui->registerDialog(QStringLiteral("pick"), [](const QVariantMap &args) {
            auto *w = new QLabel(args.value(QStringLiteral("text")).toString());
            w->setObjectName(QStringLiteral("pickBody"));
            return w;
        });
        std::optional<QVariant> result;
        ui->showDialog(QStringLiteral("pick"), {{QStringLiteral("text"), QStringLiteral("hello")}}).then([&](QVariant v) {
            result = v;
        });
        QVERIFY(ui->isDialogOpen());
        QCOMPARE(static_cast<QLabel *>(ui->currentDialog())->text(), QStringLiteral("hello"));
        // A tap on the barrier (where the root button is) reaches nothing below.
        QWidget *under = host->childAt(rootScreen->mapTo(host, QPoint(5, 5)));
        QVERIFY(under != rootScreen);
        QTest::mouseClick(under, Qt::LeftButton);
        QCOMPARE(rootClicks, 1);
        QVERIFY(ui->isDialogOpen());

        ui->closeDialog(7);
        QVERIFY(waitUntil([&] { return result.has_value(); }, 1000));
        QCOMPARE(result->toInt(), 7);
        QVERIFY(!ui->isDialogOpen());
    }

    void confirmButtonsFollowTheRequest()
    {
        bool confirmed = false;
        ConfirmRequest r;
        r.title = QStringLiteral("Delete");
        r.message = QStringLiteral("Sure?");
        r.cancelLabel = QStringLiteral("Cancel");
        r.confirmLabel = QStringLiteral("Yes");
        r.onConfirm = [&] { confirmed = true; };
        ui->showConfirm(r);
        auto *yes = ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmYes"));
        QVERIFY(yes && yes->isEnabled());
        QTest::mouseClick(yes, Qt::LeftButton);
        QVERIFY(confirmed);
        QVERIFY(!ui->isDialogOpen()); // closed before the action ran

        r.onConfirm = nullptr;
        ui->showConfirm(r);
        yes = ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmYes"));
        QVERIFY(yes && !yes->isEnabled());
        QTest::mouseClick(ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmCancel")), Qt::LeftButton);
        QVERIFY(!ui->isDialogOpen());

        r.canConfirm = false;
        ui->showConfirm(r);
        QVERIFY(!ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmYes")));
        ui->closeDialog();
    }

    void routesStackAndPopWithResult()
    {
        ui->setRoot(new QLabel(QStringLiteral("home")));
        ui->registerRoute(QStringLiteral("sale"), [](const QVariantMap &args) {
            return new QLabel(args.value(QStringLiteral("saleId")).toString());
        });
        std::optional<QVariant> popped;
        ui->navigate(QStringLiteral("sale"), {{QStringLiteral("saleId"), QStringLiteral("abc")}}).then([&](QVariant v) {
            popped = v;
        });
        QCOMPARE(ui->currentRoute(), QStringLiteral("sale"));
        QCOMPARE(static_cast<QLabel *>(ui->topScreen())->text(), QStringLiteral("abc"));
        ui->back(true);
        QVERIFY(waitUntil([&] { return popped.has_value(); }, 1000));
        QVERIFY(popped->toBool());
        QCOMPARE(static_cast<QLabel *>(ui->topScreen())->text(), QStringLiteral("home"));
        QVERIFY(ui->currentRoute().isEmpty());
    }

private:
    QWidget *host = nullptr;
    WidgetUi *ui = nullptr;
};

QTEST_MAIN(TstWidgetUi)
#include "tst_widget_ui.moc"

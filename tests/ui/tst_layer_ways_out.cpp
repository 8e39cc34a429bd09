// The ways out of a layer, pressed as a cashier presses them: every bottom sheet closes by a tap beside it, a drag
// down and Escape or Back, whatever it holds, and closing it leaves the page beneath as it was and working; a
// dialog that a tap beside does not close stays until its own button closes it, unless it is dismissible.

#include "core/app/ui_port.h"
#include "reachable.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/dismiss_gestures.h"
#include "ui/widgets/icons.h"
#include "wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

// A sheet as the screens build them: a title, a field and a list longer than its room.
QWidget *plainSheet(const QVariantMap &)
{
    auto *sheet = new QWidget;
    auto *col = new QVBoxLayout(sheet);
    auto *title = new QLabel(QStringLiteral("Remaining"), sheet);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setMinimumHeight(40);
    col->addWidget(title);
    auto *field = new QLineEdit(sheet);
    field->setObjectName(QStringLiteral("sheetField"));
    col->addWidget(field);
    auto *list = new QListWidget(sheet);
    list->setObjectName(QStringLiteral("sheetList"));
    for (int i = 0; i < 40; ++i)
        list->addItem(QStringLiteral("row %1").arg(i));
    list->setFixedHeight(150);
    col->addWidget(list);
    return sheet;
}

} // namespace

class TstLayerWaysOut : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(registerWidgetFonts()); }
    void init()
    {
        host = new QWidget;
        host->resize(400, 800);
        ui = new WidgetUi(host);
        ui_port::install(ui);
        page = new QPushButton(QStringLiteral("page"));
        connect(page, &QPushButton::clicked, this, [this] { ++pageTaps; });
        ui->setRoot(page);
        host->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host));
        pageTaps = 0;
    }
    void cleanup()
    {
        ui_port::install(nullptr);
        delete ui;
        delete host;
    }

    void aSheetClosesByEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a tap beside it") << "tap beside" << true;
        QTest::newRow("a drag down") << "drag" << true;
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("Back") << "back" << true;
        QTest::newRow("a tap on it") << "tap on it" << false;
        QTest::newRow("a short drag") << "short drag" << false;
        QTest::newRow("a drag on its list") << "drag list" << false;
    }
    void aSheetClosesByEveryWayOut()
    {
        QFETCH(QString, way);
        QFETCH(bool, closes);
        ui->registerSheet(QStringLiteral("plain"), plainSheet);
        // Held apart from the test's frame: a failed check leaves the sheet to close when the window goes.
        auto handed = std::make_shared<std::optional<QVariant>>();
        ui->showBottomSheet(QStringLiteral("plain"), {}).then([handed](QVariant v) { *handed = v; });
        std::optional<QVariant> &result = *handed;
        QWidget *sheet = ui->currentSheet();
        QVERIFY(sheet);
        QVERIFY(waitUntil([&] { return sheet->isVisible() && sheet->height() > 100; }, 2000));
        QTest::qWait(20);
        const QPoint placed = sheet->pos();
        // While it is open the page beneath takes no tap.
        QVERIFY(!isReachable(page));

        auto *title = sheet->findChild<QWidget *>(QStringLiteral("sheetTitle"));
        auto *list = sheet->findChild<QListWidget *>(QStringLiteral("sheetList"));
        if (way == u"tap beside")
            QVERIFY(tapBesideThroughWindow(sheet));
        else if (way == u"drag")
            QVERIFY(dragDownThroughWindow(title, DragDownCloses::closeDistance + 20));
        else if (way == u"short drag")
            QVERIFY(dragDownThroughWindow(title, DragDownCloses::closeDistance / 3));
        else if (way == u"drag list")
            QVERIFY(dragDownThroughWindow(list->viewport(), 200));
        else if (way == u"escape")
            pressKeyThroughWindow(host, Qt::Key_Escape);
        else if (way == u"back")
            pressKeyThroughWindow(host, Qt::Key_Back);
        else if (way == u"tap on it")
            QVERIFY(tapThroughWindow(title));

        if (!closes) {
            QTest::qWait(100);
            QVERIFY(ui->isBottomSheetOpen());
            QCOMPARE(ui->currentSheet(), sheet);
            QCOMPARE(sheet->pos(), placed);
            QVERIFY(!result);
            QCOMPARE(pageTaps, 0);
            // Closed while the result it hands over can still be taken.
            QVERIFY(tapBesideThroughWindow(sheet));
            QVERIFY(waitUntil([&] { return result.has_value(); }, 2000));
            return;
        }
        QVERIFY(waitUntil([&] { return result.has_value(); }, 2000));
        QVERIFY(result->isNull()); // closed applying nothing
        QVERIFY(!ui->isBottomSheetOpen());
        QCOMPARE(pageTaps, 0);
        // The page beneath works again at once.
        QVERIFY(waitUntil([&] { return isReachable(page); }, 2000));
        QVERIFY(tapThroughWindow(page));
        QCOMPARE(pageTaps, 1);
    }

    // A way out closes the layer on top only: a sheet opened over another closes alone.
    void aWayOutClosesTheTopSheetOnly()
    {
        ui->registerSheet(QStringLiteral("plain"), plainSheet);
        ui->showBottomSheet(QStringLiteral("plain"), {});
        QWidget *lower = ui->currentSheet();
        ui->showBottomSheet(QStringLiteral("plain"), {});
        QWidget *upper = ui->currentSheet();
        QVERIFY(lower && upper && lower != upper);
        QVERIFY(waitUntil([&] { return upper->isVisible(); }, 2000));
        pressKeyThroughWindow(host, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return ui->currentSheet() == lower; }, 2000));
        QTest::qWait(20);
        QVERIFY(tapBesideThroughWindow(lower));
        QVERIFY(waitUntil([&] { return !ui->isBottomSheetOpen(); }, 2000));
    }

    // A confirmation stays through a tap beside it, Escape and Back (its cancel is the way out); a dismissible
    // one closes by each of them and runs none of its choices.
    void aConfirmationClosesBesideOnlyWhenDismissible_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<QString>("way");
        for (const bool dismissible : { false, true }) {
            for (const char *way : { "tap beside", "escape", "back" }) {
                QTest::addRow("%s, %s", dismissible ? "dismissible" : "not dismissible", way)
                    << dismissible << QString::fromLatin1(way);
            }
        }
    }
    void aConfirmationClosesBesideOnlyWhenDismissible()
    {
        QFETCH(bool, dismissible);
        QFETCH(QString, way);
        int chosen = 0;
        ConfirmRequest r;
        r.title = QStringLiteral("Confirm");
        r.message = QStringLiteral("There are items not sent yet.");
        r.actions = QList<DialogAction> { { QStringLiteral("Hold"), DialogAction::Role::Primary, [&] { ++chosen; } },
            { QStringLiteral("Exit"), DialogAction::Role::Error, [&] { ++chosen; } } };
        r.actionLayout = ConfirmRequest::ActionLayout::Column;
        r.dismissible = dismissible;
        ui->showConfirm(r);
        QWidget *dialog = ui->currentDialog();
        QVERIFY(dialog);
        QVERIFY(waitUntil([&] { return dialog->isVisible(); }, 2000));
        QTest::qWait(20);
        if (way == u"tap beside")
            QVERIFY(tapBesideThroughWindow(dialog));
        else
            pressKeyThroughWindow(host, way == u"escape" ? Qt::Key_Escape : Qt::Key_Back);
        QTest::qWait(50);
        QCOMPARE(ui->isDialogOpen(), !dismissible);
        QCOMPARE(chosen, 0);
        ui->closeDialog();
    }

private:
    QWidget *host = nullptr;
    WidgetUi *ui = nullptr;
    QPushButton *page = nullptr;
    int pageTaps = 0;
};

QTEST_MAIN(TstLayerWaysOut)
#include "tst_layer_ways_out.moc"

/*
 * Puts a WidgetUi on a real window and checks what it lays over the page: snackbars, notices,
 * dialogs, confirmations, sheets and routes. Each test opens a layer, by a direct call or through
 * App and bill_road, which reach the same object because init installs it as the port. It then
 * looks at the widgets under the host and closes the layer again. The current language is shared
 * by the whole process, so a test that changes it sets English back. Tests that depend on room
 * resize the host before they open anything.
 */
#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "core/writes/bill_road.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/widget_style.h"
#include "wait_until.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Rows of both languages at the desktop and the phone width.
void eachLanguageAndWidth()
{
    // The names here are the ones QFETCH asks for, and each row streams its values in this same
    // order: the language first, then the host's width in pixels.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("en, large") << QStringLiteral("en") << 1280;
    QTest::newRow("kh, large") << QStringLiteral("kh") << 1280;
    QTest::newRow("en, phone") << QStringLiteral("en") << 400;
    QTest::newRow("kh, phone") << QStringLiteral("kh") << 400;
}

// A layer that puts the focus in a field of its choosing once it shows.
class FocusOnShow : public QWidget
{
public:
    // Set by whoever builds the layer, before it is shown. Null means the layer has no wish of its
    // own and the focus is left to the Ui.
    QLineEdit *chosen = nullptr;

protected:
    // Asks for the focus during the show itself, so the Ui meets a layer that has already chosen
    // and has to leave that choice alone.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (chosen)
            chosen->setFocus();
    }
};

// The notice on top shows the text whole: every wrapped line of it, and nothing past the host's edges.
void checkShownWhole(QWidget *host, QWidget *notice, const QString &text)
{
    // A failed QVERIFY returns from this helper only, not from the test that called it. Callers
    // therefore look at QTest::currentTestFailed() before they go on to use the notice.
    QVERIFY(notice);
    auto *msg = notice->findChild<QLabel *>(QStringLiteral("confirmMessage"));
    QVERIFY(msg);
    // Until the layout has run the label has no real width, and the height its text needs cannot
    // be worked out from it.
    QVERIFY(waitUntil([&] { return msg->isVisible() && msg->width() > 0; }, 2000));
    QCOMPARE(msg->text(), text);
    // The notice sits inside a layer of its own, so its position is mapped to the host before it
    // is compared. QRect::right() is the last pixel inside: a notice at x 0 and 400 wide ends at
    // 399, which still fits a host of 400.
    const QRect onHost(notice->mapTo(host, QPoint(0, 0)), notice->size());
    QVERIFY2(onHost.left() >= 0 && onHost.right() < host->width() && onHost.bottom() < host->height(),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(onHost.x()).arg(onHost.y()).arg(onHost.width()).arg(onHost.height())));
    // heightForWidth gives the height the wrapped text needs at the label's present width. If
    // three lines need 60 px and the layout gave 40, the last line is cut and this fails.
    QVERIFY2(msg->height() >= msg->heightForWidth(msg->width()),
        qPrintable(QStringLiteral("%1 of %2").arg(msg->height()).arg(msg->heightForWidth(msg->width()))));
}

// Notes the message of every snackbar as it comes on screen: a short one may come and go between two
// looks of a test.
class SnackbarLog : public QObject
{
public:
    // The messages in the order they appeared, so a test can check the order as well as the
    // presence.
    QStringList shown;

protected:
    // Watches the widget it is installed on, which has to be the direct parent of the snackbars,
    // and passes every event on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildPolished comes just before a child is first shown, when its label exists. At
        // ChildAdded the child may still be under construction and the label would not be found.
        if (event->type() == QEvent::ChildPolished) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (auto *msg = child->findChild<QLabel *>(QStringLiteral("snackbarMessage")))
                shown.append(msg->text());
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// init and cleanup run around each data row, not just each test function, so every row starts with
// a new host and a new Ui with nothing registered or queued.
class TstWidgetUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. If the fonts fail to load no test runs, since the text
    // measurements below would be taken with another font.
    void initTestCase() { QVERIFY(registerWidgetFonts()); }
    void init()
    {
        host = new QWidget;
        host->resize(1024, 700);
        ui = new WidgetUi(host);
        // From here on, code that only knows the port opens its layers on this Ui.
        ui_port::install(ui);
        host->show();
        // Geometry, visibility and focus are checked later, and they mean something only once the
        // window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(host));
    }
    void cleanup()
    {
        // The port lets go of the Ui before it is deleted, so no dangling pointer stays installed.
        // The Ui then goes before the host, so it does not outlive the widget it was built on.
        ui_port::install(nullptr);
        delete ui;
        delete host;
    }

    // Shows two snackbars in a row: the second must wait instead of replacing the first, and both
    // must have been on screen by the time the queue is empty.
    void snackbarsQueueAndRunOut()
    {
        SnackbarLog log;
        // Installed before the first snackbar, or that one would be missed. The log is a local
        // object and Qt drops the filter when it is destroyed, while the host lives on until
        // cleanup.
        host->installEventFilter(&log);
        ui->setSnackbarDuration(30);
        ui->showSnackbar(SnackbarKind::Warning, QStringLiteral("Title"), QStringLiteral("First"));
        ui->showSnackbar(SnackbarKind::Error, QStringLiteral("Title"), QStringLiteral("Second"));
        QVERIFY(ui->isSnackbarShowing());
        QVERIFY(ui->hasQueuedSnackbars());
        auto *msg = ui->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"));
        QCOMPARE(msg->text(), QStringLiteral("First"));
        // The host is 1024 wide here, so this shows that the bar keeps to its own limit and does
        // not stretch across the window.
        QVERIFY(ui->currentSnackbar()->width() <= 500);
        QVERIFY(waitUntil([&] { return !ui->hasQueuedSnackbars(); }, 2000));
        QCOMPARE(log.shown, (QStringList { QStringLiteral("First"), QStringLiteral("Second") }));
    }

    // The longest texts a lost answer shows in a snackbar are read whole, in either language and at either width.
    void aLongMessageShowsWholeInTheSnackbar_data() { eachLanguageAndWidth(); }
    void aLongMessageShowsWholeInTheSnackbar()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Language::setCurrent(language);
        host->resize(width, 800);
        // A minute, so that the bar cannot run out while the test waits for the layout and takes
        // the screenshot.
        ui->setSnackbarDuration(60000);
        // Both placeholders of the message are filled, and one of them is itself a translated word
        // with a bill number. The length to be wrapped therefore differs with the language.
        ui->showSnackbar(SnackbarKind::Warning, translate(QStringLiteral("submit")),
            translate(QStringLiteral("save_check_could_not_read"),
                { { QStringLiteral("reason"), QStringLiteral("503 Service Unavailable") },
                    { QStringLiteral("what"), translate(QStringLiteral("submit")) + QStringLiteral(" #S-000001") } }));
        QWidget *bar = ui->currentSnackbar();
        QVERIFY(bar);
        auto *msg = bar->findChild<QLabel *>(QStringLiteral("snackbarMessage"));
        QVERIFY(msg);
        QVERIFY(waitUntil([&] { return msg->isVisible() && msg->width() > 0; }, 2000));
        QVERIFY(bar->geometry().left() >= 0 && bar->geometry().right() < host->width());
        QVERIFY2(msg->height() >= msg->heightForWidth(msg->width()),
            qPrintable(QStringLiteral("%1 of %2").arg(msg->height()).arg(msg->heightForWidth(msg->width()))));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("snackbar_long_") + language + u'_' + QString::number(width), QSize(width, 800)));
        Language::setCurrent(QStringLiteral("en"));
    }

    // What a road of several posts tells when it did not finish (bills put back, one with another device's save kept,
    // one refused, one that gave up what a bill left standing holds, the items on no bill, one to be put back later)
    // shows whole in its notice, in either language, on the desktop and the phone.
    void aRoadsMessageShowsWholeInItsNotice_data() { eachLanguageAndWidth(); }
    void aRoadsMessageShowsWholeInItsNotice()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // Set before any text is made: translate answers in the language that is current when it
        // is called.
        Language::setCurrent(language);
        host->resize(width, 800);
        // Every outcome gets at least one entry, so the text carries all its parts at once and the
        // notice has to hold a long message.
        bill_road::Ended ended;
        ended.road = bill_road::kSplit;
        ended.putBack << QStringLiteral("#S-000002");
        ended.notPutBack << QStringLiteral("#S-000001");
        ended.keptTheirs << QStringLiteral("#S-000004");
        ended.gaveAway << QStringLiteral("#S-000005");
        ended.onNoBill << QStringLiteral("Fried Rice \u00d72") << QStringLiteral("Iced Coffee \u00d71")
                       << QStringLiteral("Cash USD $ 2.00");
        ended.later << QStringLiteral("#S-000003");
        bill_road::tell(ended, translate(QStringLiteral("split_bills")));
        // The expected text comes from the same object that was told, so the notice must carry it
        // unaltered; the title passed to tell is not part of it.
        checkShownWhole(host, ui->currentNotice(), ended.text());
        if (QTest::currentTestFailed())
            return;
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("road_not_finished_") + language + u'_' + QString::number(width), QSize(width, 800)));
        ui->closeNotice();
        Language::setCurrent(QStringLiteral("en"));
    }

    // Work dropped by a shift closed on another station is told in a notice that stays until the cashier closes it:
    // past a snackbar's time, when a page closes its own dialog, and above a dialog that opens after it. It shows
    // whole in either language at either width, and only its own button closes it.
    void aNoticeStaysUntilItsButtonClosesIt_data() { eachLanguageAndWidth(); }
    void aNoticeStaysUntilItsButtonClosesIt()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Language::setCurrent(language);
        host->resize(width, 800);
        // Short enough that a message shown as a snackbar would be gone before the checks below
        // are done.
        ui->setSnackbarDuration(20);
        // The builder is registered once and used for both openings of this dialog, below the
        // notice and after it.
        ui->registerDialog(
            QStringLiteral("form"), [](const QVariantMap &) { return new QLabel(QStringLiteral("form")); });
        ui->showDialog(QStringLiteral("form"), {});
        App::warning(translate(QStringLiteral("pos")), translate(QStringLiteral("cashier_shift_closed_pages_left")));
        // The warning must have become a notice and must not have gone into the snackbar queue as
        // well.
        QVERIFY(ui->isNoticeOpen());
        QVERIFY(!ui->hasQueuedSnackbars());
        QWidget *notice = ui->currentNotice();
        checkShownWhole(host, notice, translate(QStringLiteral("cashier_shift_closed_pages_left")));
        if (QTest::currentTestFailed())
            return;
        // topLayer() gives the layer around the content, not the content itself, so it is compared
        // with the notice's parent. The dialog is compared in the same way further down.
        QCOMPARE(ui->topLayer(), notice->parentWidget());
        QVERIFY(saveScreenshotAt(host,
            QStringLiteral("notice_shift_closed_pages_left_") + language + u'_' + QString::number(width),
            QSize(width, 800)));

        // A snackbar comes and runs out while the notice is open, which shows that its timer does
        // not close the notice too.
        ui->showSnackbar(SnackbarKind::Success, QStringLiteral("Title"), QStringLiteral("brief"));
        QVERIFY(waitUntil([&] { return !ui->hasQueuedSnackbars(); }, 2000));
        // closeDialog must reach the dialog under the notice and leave the notice, though that is
        // the layer on top.
        ui->closeDialog();
        QVERIFY(!ui->isDialogOpen());
        QVERIFY(ui->isNoticeOpen());
        // Opened later than the notice, yet it has to lie beneath it: the order of layers goes by
        // their kind and not only by when they opened.
        ui->showDialog(QStringLiteral("form"), {});
        QCOMPARE(ui->topLayer(), notice->parentWidget());

        auto *close = notice->findChild<QPushButton *>(QStringLiteral("noticeClose"));
        QVERIFY(close);
        QCOMPARE(close->text(), translate(QStringLiteral("close")));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!ui->isNoticeOpen());
        // The button closes the notice alone, and the dialog that was under it becomes the top
        // layer.
        QVERIFY(ui->isDialogOpen());
        QCOMPARE(ui->topLayer(), ui->currentDialog()->parentWidget());

        // A later notice lies on the earlier one, and its button closes it alone.
        App::notice(QStringLiteral("Title"), QStringLiteral("first"));
        App::notice(QStringLiteral("Title"), QStringLiteral("second"));
        QWidget *second = ui->currentNotice();
        QCOMPARE(ui->topLayer(), second->parentWidget());
        auto *closeSecond = second->findChild<QPushButton *>(QStringLiteral("noticeClose"));
        // The button has to be reachable at its place in the window before the tap, because the
        // earlier notice lies in the same area and could be in the way.
        QVERIFY(waitUntil([&] { return isReachable(closeSecond); }, 2000));
        QVERIFY(tapThroughWindow(closeSecond));
        QVERIFY(ui->isNoticeOpen());
        // currentNotice() gives the latest one still open, so after the second has closed it falls
        // back to the first.
        QWidget *first = ui->currentNotice();
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(), QStringLiteral("first"));
        QVERIFY(waitUntil(
            [&] { return isReachable(first->findChild<QPushButton *>(QStringLiteral("noticeClose"))); }, 2000));
        ui->closeNotice();
        ui->closeDialog();
        Language::setCurrent(QStringLiteral("en"));
    }

    // A dish chosen on a bill that has closed is told in a notice, whole in either language at either width; its
    // button closes it.
    void aClosedBillsRefusalShowsWholeInItsNotice_data() { eachLanguageAndWidth(); }
    // Takes the text in the row's language, sends it through App::warning and follows the notice
    // from its layout to the press that closes it.
    void aClosedBillsRefusalShowsWholeInItsNotice()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Language::setCurrent(language);
        host->resize(width, 800);
        const QString text = translate(QStringLiteral("this_order_is_closed_takes_no_item"));
        App::warning(translate(QStringLiteral("warning")), text);
        QWidget *notice = ui->currentNotice();
        checkShownWhole(host, notice, text);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(saveScreenshotAt(host,
            QStringLiteral("notice_closed_bill_takes_no_item_") + language + u'_' + QString::number(width),
            QSize(width, 800)));
        QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("noticeClose")), Qt::LeftButton);
        QVERIFY(!ui->isNoticeOpen());
        Language::setCurrent(QStringLiteral("en"));
    }

    // Follows one dialog from its arguments to its result, with a button beneath it that counts
    // whether any click got through.
    void dialogOverlaySwallowsClicksAndReturnsItsResult()
    {
        int rootClicks = 0;
        auto *rootScreen = new QPushButton(QStringLiteral("root"));
        connect(rootScreen, &QPushButton::clicked, this, [&] { ++rootClicks; });
        ui->setRoot(rootScreen);
        // A first click shows that the button works, so a count that stays at 1 later means the
        // click was held back and not that the button was dead.
        QTest::mouseClick(rootScreen, Qt::LeftButton);
        QCOMPARE(rootClicks, 1);

        ui->registerDialog(QStringLiteral("pick"), [](const QVariantMap &args) {
            auto *w = new QLabel(args.value(QStringLiteral("text")).toString());
            w->setObjectName(QStringLiteral("pickBody"));
            return w;
        });
        // Empty means no answer yet, which a plain QVariant could not tell from a dialog closed
        // with a null result.
        std::optional<QVariant> result;
        ui->showDialog(QStringLiteral("pick"), { { QStringLiteral("text"), QStringLiteral("hello") } })
            .then([&](QVariant v) { result = v; });
        QVERIFY(ui->isDialogOpen());
        // The cast holds only because currentDialog() gives the very widget the builder returned,
        // not a frame around it.
        QCOMPARE(static_cast<QLabel *>(ui->currentDialog())->text(), QStringLiteral("hello"));
        // A tap on the barrier (where the root button is) reaches nothing below.
        QWidget *under = host->childAt(rootScreen->mapTo(host, QPoint(5, 5)));
        QVERIFY(under != rootScreen);
        // mouseClick hands the press to the widget it is given, even a covered one. The test
        // therefore asks childAt what lies at that point and clicks that; a click on rootScreen
        // itself would count whatever lay above.
        QTest::mouseClick(under, Qt::LeftButton);
        QCOMPARE(rootClicks, 1);
        QVERIFY(ui->isDialogOpen());

        ui->closeDialog(7);
        // The continuation may run from the event loop after closeDialog has returned, so the
        // result is waited for.
        QVERIFY(waitUntil([&] { return result.has_value(); }, 1000));
        QCOMPARE(result->toInt(), 7);
        QVERIFY(!ui->isDialogOpen());
    }

    // Shows one request three times with a change between: with an action the confirm button
    // works, without one it stays visible but disabled, and with canConfirm false it is not there
    // at all.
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
        QTest::mouseClick(
            ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmCancel")), Qt::LeftButton);
        QVERIFY(!ui->isDialogOpen());

        r.canConfirm = false;
        ui->showConfirm(r);
        QVERIFY(!ui->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmYes")));
        ui->closeDialog();
    }

    // Choices given as a column stand one below the other, full width and as high as asked, in their
    // role's colour and with their icon; the same choices as a row stand side by side.
    void choicesStandAsTheRequestLaysThemOut_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("column");
        QTest::newRow("column en") << "en" << true;
        QTest::newRow("column kh") << "kh" << true;
        QTest::newRow("row en") << "en" << false;
    }
    void choicesStandAsTheRequestLaysThemOut()
    {
        QFETCH(QString, language);
        QFETCH(bool, column);
        Language::setCurrent(language);
        // Stays -1 until a choice runs; each choice writes its own place in the list, so the value
        // tells which one ran.
        int pressed = -1;
        ConfirmRequest r;
        r.title = translate(QStringLiteral("payment_all"));
        r.message = translate(QStringLiteral("are_you_sure_to_process_payment_all_bills"));
        // Only the first choice names an icon, and the icon checks further down rely on that.
        r.actions = QList<DialogAction> {
            { translate(QStringLiteral("print_bill")), DialogAction::Role::Success, [&] { pressed = 0; },
                QStringLiteral("print") },
            { translate(QStringLiteral("not_print_bill")), DialogAction::Role::Warning, [&] { pressed = 1; } },
            { translate(QStringLiteral("cancel")), DialogAction::Role::Error, [&] { pressed = 2; } },
        };
        if (column) {
            r.actionLayout = ConfirmRequest::ActionLayout::Column;
            r.actionHeight = 50;
        }
        ui->showConfirm(r);
        QWidget *dialog = ui->currentDialog();
        QVERIFY(dialog);
        QTest::qWait(20);
        // The buttons are expected in the order of r.actions, so the index used below is also the
        // index of the choice.
        const auto buttons = dialog->findChildren<QPushButton *>(QStringLiteral("confirmAction"));
        QCOMPARE(buttons.size(), 3);
        for (int i = 1; i < buttons.size(); ++i) {
            if (column) {
                QVERIFY(buttons[i]->y() >= buttons[i - 1]->geometry().bottom());
                QCOMPARE(buttons[i]->x(), buttons[0]->x());
                QCOMPARE(buttons[i]->width(), buttons[0]->width());
            } else {
                // Side by side means the same y, with each button starting past the last pixel of
                // the one before: if one covers 0 to 99, the next may start at 100.
                QCOMPARE(buttons[i]->y(), buttons[0]->y());
                QVERIFY(buttons[i]->x() > buttons[i - 1]->geometry().right());
            }
        }
        if (column) {
            for (QPushButton *b : buttons)
                QCOMPARE(b->height(), 50);
        }
        QVERIFY(!buttons[0]->icon().isNull());
        QVERIFY(buttons[1]->icon().isNull());
        // QColor::name() gives the colour as #rrggbb, so the style sheet has to spell the role's
        // colour in that form.
        QVERIFY(buttons[1]->styleSheet().contains(warningColor().name()));
        QVERIFY(buttons[0]->styleSheet().contains(successColor().name()));
        QVERIFY(saveScreenshots(host,
            QStringLiteral("confirm_choices_") + (column ? QStringLiteral("column_") : QStringLiteral("row_"))
                + language));
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCOMPARE(pressed, 1);
        ui->closeDialog();
        Language::setCurrent(QStringLiteral("en"));
    }

    // A wrapped Khmer label breaks its lines between words only: every line but the first starts where
    // a word starts, whatever the width.
    void khmerLabelsWrapBetweenWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("kitchen message") << "kitchen_message";
        QTest::newRow("payment with print") << "payment_with_print";
        QTest::newRow("not yet sent") << "there_are_some_item_not_yet_submit_order";
    }
    void khmerLabelsWrapBetweenWords()
    {
        QFETCH(QString, key);
        Language::setCurrent(QStringLiteral("kh"));
        // English is set back as soon as the text is taken, before a check can leave the test.
        const QString text = translate(key);
        Language::setCurrent(QStringLiteral("en"));
        // U+200B is a zero-width space. Khmer is written without spaces between words, so the
        // translation carries this mark wherever a line may break.
        QVERIFY(text.contains(QChar(0x200B))); // more than one word
        // Positions in the text where a line may begin: 0, and the one after each separator. With
        // separators at 2 and 5 the list is 0, 3 and 6.
        QList<int> wordStarts { 0 };
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QChar(0x200B) || text.at(i) == u' ')
                wordStarts << i + 1;
        }
        // From the widest word (narrower, a word has to break) to the whole text on one line.
        const QFontMetricsF metrics(appFont(14));
        int narrowest = 0;
        // The widest single word sets the lower bound, rounded up with 2 px to spare. The
        // replacement is made on a copy, because replace changes the string it is called on.
        for (const QString &word : QString(text).replace(QChar(0x200B), u' ').split(u' '))
            narrowest = std::max(narrowest, int(std::ceil(metrics.horizontalAdvance(word))) + 2);
        QTextLayout layout(text, appFont(14));
        QTextOption option;
        // This mode breaks inside a word only when no boundary fits on the line, so above the
        // narrowest width a break inside a word means the boundaries were not recognised.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        // The margin of 8 is larger than the step of 6, so the last pass is wide enough for one
        // line. From 60 with a text of 200, the widths run 60, 66 and so on up to 204.
        for (int width = narrowest; width <= metrics.horizontalAdvance(text) + 8; width += 6) {
            layout.beginLayout();
            QList<int> starts;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width has to be set before the next createLine, because it decides how much
                // text this line takes and where the next one starts. An invalid line means the
                // text is used up.
                line.setLineWidth(width);
                starts << line.textStart();
            }
            layout.endLayout();
            for (int start : starts)
                QVERIFY2(wordStarts.contains(start),
                    qPrintable(QStringLiteral("%1 px: a line starts inside a word at %2 of \"%3\"")
                                   .arg(width)
                                   .arg(start)
                                   .arg(text)));
        }
    }

    // A dialog or sheet takes the keys from the page beneath, whose fields the cashier no longer sees: its first
    // field that takes text, else the layer itself; a layer that placed the focus keeps it. Closing it gives the
    // focus back to the page's field.
    void aLayerTakesTheKeysAndGivesThemBack_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("holder"); // the widget with the focus while the layer is open
        QTest::addColumn<QString>("typed"); // what it shows after typing
        QTest::newRow("a field behind a button") << "field" << false << "layerField"
                                                 << "ab";
        QTest::newRow("a field on a sheet") << "field" << true << "layerField"
                                            << "ab";
        // Here and in the next row the barrier holds the focus. It is no line edit, so the empty
        // text is never compared; what counts is that the page's field stays empty.
        QTest::newRow("a field shown only") << "read-only" << false << "layerBarrier"
                                            << "";
        QTest::newRow("no field") << "none" << false << "layerBarrier"
                                  << "";
        QTest::newRow("a field the layer chose") << "own choice" << false << "layerChosen"
                                                 << "ab";
    }
    void aLayerTakesTheKeysAndGivesThemBack()
    {
        QFETCH(QString, content);
        QFETCH(bool, sheet);
        QFETCH(QString, holder);
        QFETCH(QString, typed);
        auto *page = new QWidget;
        auto *search = new QLineEdit(page);
        search->setObjectName(QStringLiteral("pageSearch"));
        ui->setRoot(page);
        host->activateWindow();
        // Only an active window has a focus widget, so without this the focus checks below would
        // fail for a reason that has nothing to do with layers.
        QVERIFY(QTest::qWaitForWindowActive(host));
        search->setFocus();
        QVERIFY(waitUntil([&] { return QApplication::focusWidget() == search; }, 1000));

        // The content is captured by value because the Ui keeps the builder. The button comes
        // first in the box, so a layer that simply took its first focusable child would fail the
        // field rows.
        const auto build = [content](const QVariantMap &) -> QWidget * {
            auto *box = new FocusOnShow;
            auto *col = new QVBoxLayout(box);
            col->addWidget(new QPushButton(QStringLiteral("OK"), box));
            auto *field = new QLineEdit(box);
            field->setObjectName(QStringLiteral("layerField"));
            // The field exists in every case and is only made read-only or hidden, so the Ui must
            // look at whether it can take text and not just find one.
            field->setReadOnly(content == u"read-only");
            field->setVisible(content != u"none");
            col->addWidget(field);
            if (content == u"own choice") {
                // Added after a field that could take text as well, so this row fails if the Ui
                // overrides the layer's own choice with the first field.
                box->chosen = new QLineEdit(box);
                box->chosen->setObjectName(QStringLiteral("layerChosen"));
                col->addWidget(box->chosen);
            }
            return box;
        };
        if (sheet) {
            ui->registerSheet(QStringLiteral("layer"), build);
            ui->showBottomSheet(QStringLiteral("layer"), {});
        } else {
            ui->registerDialog(QStringLiteral("layer"), build);
            ui->showDialog(QStringLiteral("layer"), {});
        }
        // Read at once, without waiting: the focus must have moved by the time the show call
        // returns, or the next key would still go to the page.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), holder);
        // The keys go to the window and not to a widget, so Qt passes them to whatever holds the
        // focus, as with a real keyboard.
        for (const char key : { 'a', 'b' })
            QTest::keyClick(host->windowHandle(), key);
        QCOMPARE(search->text(), QString());
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            QCOMPARE(edit->text(), typed);

        if (sheet)
            ui->closeBottomSheet();
        else
            ui->closeDialog();
        // The focus has to be back by the time the close call returns, so there is no wait here
        // either.
        QCOMPARE(QApplication::focusWidget(), search);
        QVERIFY(!search->hasSelectedText());
    }

    // Opens a route over the root, checks that its arguments reached the builder, and goes back
    // with a value that the opener must receive.
    void routesStackAndPopWithResult()
    {
        ui->setRoot(new QLabel(QStringLiteral("home")));
        ui->registerRoute(QStringLiteral("sale"),
            [](const QVariantMap &args) { return new QLabel(args.value(QStringLiteral("saleId")).toString()); });
        std::optional<QVariant> popped;
        ui->navigate(QStringLiteral("sale"), { { QStringLiteral("saleId"), QStringLiteral("abc") } })
            .then([&](QVariant v) { popped = v; });
        QCOMPARE(ui->currentRoute(), QStringLiteral("sale"));
        QCOMPARE(static_cast<QLabel *>(ui->topScreen())->text(), QStringLiteral("abc"));
        // The value handed to back() travels to the continuation of the navigate call that opened
        // this screen.
        ui->back(true);
        QVERIFY(waitUntil([&] { return popped.has_value(); }, 1000));
        QVERIFY(popped->toBool());
        QCOMPARE(static_cast<QLabel *>(ui->topScreen())->text(), QStringLiteral("home"));
        // The root was set without a name, so an empty current route means that nothing is stacked
        // on it any more.
        QVERIFY(ui->currentRoute().isEmpty());
    }

private:
    // Made in init and deleted in cleanup for each row, so a pointer to one of its widgets must
    // not be kept from one test to the next.
    QWidget *host = nullptr;
    WidgetUi *ui = nullptr;
};

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstWidgetUi)
#include "tst_widget_ui.moc"

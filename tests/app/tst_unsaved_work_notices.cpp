// A text that tells the cashier keyed work was not saved stays until closed, whichever feedback asks for it: a notice
// of the Ui port, never a snackbar that runs out or waits behind another. Every such text of the tables is one.

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/languages/unsaved_work_texts.h"
#include "fake_ui.h"
#include "models/test_registry.h"

#include <QRegularExpression>
#include <QTest>

class TstUnsavedWorkNotices : public QObject
{
    Q_OBJECT

    ScopedFakeUi *fake = nullptr;

private Q_SLOTS:
    void init()
    {
        App::resetForTests();
        fake = new ScopedFakeUi;
    }
    void cleanup()
    {
        delete fake;
        fake = nullptr;
        Language::setCurrent(QStringLiteral("en"));
    }

    // Each text, in each language, through each of the three feedbacks, while another snackbar is on screen (which
    // drops a snackbar asked now): a notice that stays open, and no snackbar. Joined with another text, the same.
    void eachTextIsANotice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        for (const QString &language : { QStringLiteral("en"), QStringLiteral("kh") }) {
            for (const QString &key : unsavedWorkKeys())
                QTest::newRow(qPrintable(language + u' ' + key)) << language << key;
        }
    }
    void eachTextIsANotice()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        Language::setCurrent(language);
        FakeUi &ui = fake->ui;
        // With its placeholders filled in, as it is told.
        const QString text = translate(key, { { QStringLiteral("date"), QStringLiteral("01/06/2024") } });
        const QString joined = text + u'\n' + translate(QStringLiteral("merge_bills_both_hold_a_coupon"));
        const std::function<void(const QString &, const QString &)> feedbacks[]
            = { &App::alert, &App::warning, &App::error };
        for (const auto &tell : feedbacks) {
            for (const QString &message : { text, joined }) {
                ui.reset();
                ui.setSnackbarState(true, 0);
                tell(QStringLiteral("Title"), message);
                QCOMPARE(ui.notices.size(), 1);
                QCOMPARE(ui.notices[0].title, QStringLiteral("Title"));
                QCOMPARE(ui.notices[0].message, message);
                QVERIFY(ui.isNoticeOpen());
                QVERIFY(ui.snackbars.isEmpty());
            }
        }
    }

    // What tells of a refused press, where the screen keeps what was typed for the press again, stays a snackbar.
    void otherTextsStaySnackbars()
    {
        FakeUi &ui = fake->ui;
        for (const QString &key : { QStringLiteral("server_could_not_be_reached"),
                 QStringLiteral("this_order_is_closed"), QStringLiteral("save_outcome_found") }) {
            ui.reset();
            App::warning(QStringLiteral("Title"), translate(key));
            QCOMPARE(ui.snackbars.size(), 1);
            QVERIFY(ui.notices.isEmpty());
        }
    }

    // Every text of the tables that says work keyed was not saved or must be made again is told as a notice; a
    // refused press that may be pressed again, and the split page's mark of a bill, are not such a text.
    void everyTextThatSaysSoIsListed()
    {
        static const QRegularExpression says(
            QStringLiteral("was not saved|not yet saved|not saved yet|still not "
                           "saved|nothing was saved|made again|make the changes? again"),
            QRegularExpression::CaseInsensitiveOption);
        const QHash<QString, QString> &english = Language::keys().value(Language::englishLocale);
        QStringList missing;
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            const QString &text = it.value();
            if (!text.contains(says) || text.contains(QStringLiteral("may be pressed again")))
                continue;
            if (!unsavedWorkKeys().contains(it.key()))
                missing << it.key();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        // And the list names only keys both tables hold.
        const QHash<QString, QString> &khmer = Language::keys().value(Language::khmerLocale);
        for (const QString &key : unsavedWorkKeys())
            QVERIFY2(english.contains(key) && khmer.contains(key), qPrintable(key));
    }
};

ORLIX_REGISTER_TEST(TstUnsavedWorkNotices)
#include "tst_unsaved_work_notices.moc"

// What the end-to-end walk does with its finger and eyes: taps through the real window, waits for a page
// to show its title and body, types into search fields, opens filters, rows and tabs and goes back.

#pragma once

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/languages/language.h"
#include "demo_back_office.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/app/app_startup.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "wait_until.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <QWidgetAction>

// Runs a step; the walk ends at the first that fails.
#define WALK(step)                                                                                                     \
    do {                                                                                                               \
        step;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// A finger's tap: through the window at the widget's place, once it is reachable.
inline void click(QWidget *widget)
{
    QVERIFY(widget);
    QPointer<QWidget> w(widget);
    // A widget just put into a shown layout is shown on the next turn of the event loop.
    const bool reachable = QTest::qWaitFor([w] { return !w || isReachable(w); }, 10000);
    QVERIFY2(w, "the widget went before it could be tapped");
    if (!reachable) {
        QWidget *window = w->window();
        const QWidget *over = window->childAt(w->mapTo(window, w->rect().center()));
        QFAIL(qPrintable(w->objectName() + QStringLiteral(" is not shown or is covered by ")
            + (over ? over->objectName() + QStringLiteral(" ") + QString::fromLatin1(over->metaObject()->className())
                    : QString())));
    }
    QWidget *window = w->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
}

// The texts a widget shows, for a failure's message.
inline QString textsIn(const QWidget *in)
{
    QStringList out;
    if (in) {
        for (const QLabel *l : in->findChildren<QLabel *>()) {
            if (l->isVisible() && !l->text().trimmed().isEmpty())
                out << l->text().simplified();
        }
    }
    return out.join(QStringLiteral(" | ")).left(600);
}

// The names of the widgets a widget shows, for a failure's message.
inline QString namesIn(const QWidget *in)
{
    QStringList out;
    if (in) {
        for (const QWidget *w : in->findChildren<QWidget *>()) {
            if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
                out << w->objectName();
        }
    }
    out.removeDuplicates();
    return out.join(QStringLiteral(" ")).left(1500);
}

class WalkDriver : public QObject
{
protected:
    DemoBackOffice backOffice;
    QTemporaryDir data;
    std::unique_ptr<AppStartup> startup;
    QString round; // "large, English" ...
    bool phone = false;
    QSize windowSize; // the round's: no page may change it
    QStringList pages; // every page the walk opened, in order, once
    QHash<QString, QString> pictureFiles; // a page's picture file, by round and page
    QHash<QString, int> picturesNamed; // how many pages' pictures share a file name

    WidgetUi *ui() const { return startup->root()->ui(); }
    // What the cashier sees on top: the dialog or sheet, else the page.
    QWidget *top() const { return ui()->topLayer() ? ui()->topLayer() : ui()->topScreen(); }
    template <class T = QWidget> T *visibleIn(QWidget *in, const QString &name = {}) const
    {
        if (!in)
            return nullptr;
        for (T *w : in->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    template <class T = QWidget> T *visible(const QString &name = {}) const { return visibleIn<T>(top(), name); }
    static QString t(const char *key) { return translate(QString::fromLatin1(key)); }

    static bool showsText(const QWidget *in, const QString &text)
    {
        if (!in)
            return false;
        const auto matches = [&](const QString &shown) {
            return !shown.simplified().isEmpty() && shown.simplified().contains(text.simplified(), Qt::CaseInsensitive);
        };
        for (const QWidget *w : in->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            // Labels, and the buttons of the sale that paint their label themselves.
            if (const auto *l = qobject_cast<const QLabel *>(w); l && matches(l->text()))
                return true;
            if (const QVariant key = w->property("labelKey"); key.isValid() && matches(translate(key.toString())))
                return true;
        }
        return false;
    }

    // Scrolls the scroll areas holding the widget until it shows.
    static void scrollTo(QWidget *w)
    {
        for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(w, 0, 0);
        }
    }

    // Taps the widget of that name on top (the dialog or sheet, else the page).
    void tap(const QString &name)
    {
        // A finger comes after what the last answer changed is drawn, never within the same pass of the loop.
        QCoreApplication::sendPostedEvents();
        QWidget *w = nullptr;
        // The one shown when it can be reached (scrolled to, as a finger would): a page drawn anew meanwhile shows
        // another.
        const bool found = waitUntil(
            [&] {
                scrollTo(w = visible(name));
                return isReachable(w);
            },
            10000);
        if (!found && w) {
            QWidget *window = w->window();
            const QPoint at = w->mapTo(window, w->rect().center());
            QWidget *over = window->childAt(at);
            if (!screenshotDir().isEmpty())
                window->grab().save(
                    screenshotDir() + QStringLiteral("/walk_unreachable_") + name + QStringLiteral(".png"));
            QFAIL(qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" at ") + QString::number(at.x())
                + QStringLiteral(",") + QString::number(at.y()) + QStringLiteral(" of a window ")
                + QString::number(window->width()) + QStringLiteral("x") + QString::number(window->height())
                + QStringLiteral(" lies under ")
                + (over ? over->objectName() + QStringLiteral(" ")
                            + QString::fromLatin1(over->metaObject()->className())
                        : QStringLiteral("nothing"))));
        }
        QVERIFY2(
            found, qPrintable(round + QStringLiteral(": no ") + name + QStringLiteral(" to tap on ") + namesIn(top())));
        click(w);
    }

    // The demo back office (with these options besides) and the terminal in its window, active as a cashier's.
    void startTerminal(const QStringList &backOfficeOptions = {})
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(data.isValid());
        const QString failed = backOffice.start(backOfficeOptions, data.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        AppController::customerDisplayPort = 0;
        startup = std::make_unique<AppStartup>();
        QString error;
        QVERIFY2(startup->start({ data.path(), true }, &error), qPrintable(error));
        startup->root()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(startup->root()));
        // A cashier's window is active: the focus moves between its widgets as they come and go.
        startup->root()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(startup->root()));
    }

    // The terminal closed and the back office stopped, with the pages walked named.
    void stopTerminal()
    {
        qInfo().noquote() << "pages walked:" << pages.join(QStringLiteral(", "));
        startup.reset();
        Registry::instance().clear();
        QTest::qWait(1500);
        backOffice.stop();
    }

    // The rounds: each size (the desktop's, a phone's) in each language.
    static void roundsData()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("large, English") << QSize(1280, 800);
        QTest::newRow("large, Khmer") << QSize(1280, 800);
        QTest::newRow("phone, English") << QSize(400, 800);
        QTest::newRow("phone, Khmer") << QSize(400, 800);
    }

    // A round begins signed out, the window at its size.
    void beginRound(const QSize &size)
    {
        round = QString::fromLatin1(QTest::currentDataTag());
        phone = size.width() < 800;
        signedOut();
        startup->root()->resize(size);
        QVERIFY(waitUntil([&] { return startup->root()->size() == size; }, 5000));
        windowSize = size;
    }

    // Back to the sign-in screen, whatever a failed round left open.
    void signedOut()
    {
        while (ui()->topLayer()) {
            if (ui()->currentDialog())
                ui()->closeDialog();
            else
                ui()->closeBottomSheet();
        }
        while (!ui()->currentRoute().isEmpty())
            ui()->back();
        if (startup->root()->currentTop() == MainApp::Top::Home)
            startup->root()->appController()->onLogoutPressed();
    }

    // The step's page (or dialog) is on top with its title, and has a body; the window is still there.
    void expectPage(const QString &name, const QString &title)
    {
        QVERIFY2(startup->root()->isVisible(), qPrintable(name));
        const bool titled = waitUntil([&] { return showsText(top(), title); }, 10000);
        QVERIFY2(titled,
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" shows no \"") + title
                + QStringLiteral("\"; it shows: ") + textsIn(top())));
        int shown = 0;
        for (const QWidget *w : top()->findChildren<QWidget *>()) {
            if (w->isVisible())
                ++shown;
        }
        // A page has its bar and a body; a dialog at least a text and a button.
        QVERIFY2(shown >= (ui()->topLayer() ? 3 : 6),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" has no body: ") + namesIn(top())));
        // What the page read has come, it is no longer busy, and what it draws on the next turn of the event loop is
        // drawn.
        // The page lays itself out within the window: a page that asks for more widens the window for good.
        QVERIFY2(startup->root()->size() == windowSize,
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" made the window ")
                + QString::number(startup->root()->width()) + QStringLiteral("x")
                + QString::number(startup->root()->height())));
        // Every icon drawn so far is one the icon font has (not an empty box, nor a name's letters).
        const QStringList undrawn = takeUndrawnIcons();
        QVERIFY2(undrawn.isEmpty(),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": the icon font has no glyph for ")
                + undrawn.join(QStringLiteral(", "))));
        QVERIFY(waitNetworkIdle());
        const bool settled = waitUntil(
            [&] {
                for (const LoadingOverlayWidget *o : top()->findChildren<LoadingOverlayWidget *>()) {
                    if (o->isVisible() && o->isBusy())
                        return false;
                }
                return true;
            },
            10000);
        QVERIFY2(settled, qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" stays busy")));
        QTest::qWait(30);
        // The real window as the cashier sees it, when pictures are asked for.
        if (!screenshotDir().isEmpty()) {
            QString file = round + QStringLiteral(" ") + name;
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            // Khmer names lose every letter here: two pages that would share a file are numbered apart.
            const QString key = round + u' ' + name;
            if (!pictureFiles.contains(key)) {
                const int taken = picturesNamed[file]++;
                pictureFiles.insert(key, taken == 0 ? file : file + u'_' + QString::number(taken + 1));
            }
            file = pictureFiles.value(key);
            // A layout still pending would be caught half done in the picture, never on the screen.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            startup->root()->grab().save(screenshotDir() + QStringLiteral("/walk_") + file + QStringLiteral(".png"));
        }
        if (!pages.contains(name))
            pages << name;
    }

    // The page's back arrow (a form's cancel button), and the page below it shows again; a dialog or sheet on
    // top closes instead.
    void back()
    {
        if (ui()->topLayer()) {
            closeLayer();
            return;
        }
        QWidget *page = ui()->topScreen();
        static const QRegularExpression way(
            QStringLiteral("^(backButton|cancelButton|closeButton|\\w+Cancel|\\w+Close)$"));
        QWidget *arrow = nullptr;
        // A bar drawn anew shows its parts on the next turn of the event loop.
        (void)waitUntil(
            [&] {
                for (QWidget *w : page->findChildren<QWidget *>(way)) {
                    if (w->isVisible() && (!arrow || w->objectName() == QStringLiteral("backButton")))
                        arrow = w;
                }
                return arrow != nullptr;
            },
            5000);
        QVERIFY2(arrow, qPrintable(round + QStringLiteral(": no back arrow on ") + namesIn(page)));
        click(arrow);
        QVERIFY2(waitUntil([&] { return ui()->topScreen() != page; }, 10000), qPrintable(ui()->currentRoute()));
    }

    bool hasSearchField() const
    {
        for (QWidget *w : top()->findChildren<QWidget *>()) {
            if (w->isVisible() && w->inherits("TextFieldSearchWidget"))
                return true;
        }
        return false;
    }

    // Types into the page's search field, opening the phone search first; the list reads and shows again.
    void typeIntoSearch(const QString &name, const QString &text)
    {
        QLineEdit *field = nullptr;
        bool opened = false;
        for (QWidget *w : top()->findChildren<QWidget *>()) {
            if (w->isVisible() && w->inherits("TextFieldSearchWidget")) {
                field = w->findChild<QLineEdit *>();
                break;
            }
        }
        if (!field) {
            QVERIFY2(phone,
                qPrintable(
                    round + QStringLiteral(": ") + name + QStringLiteral(": no search field on ") + namesIn(top())));
            tap(visible(QStringLiteral("action_search")) ? QStringLiteral("action_search") : QStringLiteral("search"));
            opened = true;
            QVERIFY(waitUntil(
                [&] {
                    for (QWidget *w : top()->findChildren<QWidget *>()) {
                        if (w->isVisible() && w->inherits("TextFieldSearchWidget"))
                            return (field = w->findChild<QLineEdit *>()) != nullptr;
                    }
                    return false;
                },
                5000));
        }
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY2(waitUntil([&] { return QApplication::focusWidget() == field; }, 5000), qPrintable(name));
        // Keys go where the focus is, at a person's pace (a burst as fast as a scanner's would be read as a scan).
        for (const QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(qobject_cast<QLineEdit *>(focus),
                qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": the search field lost the focus")));
            QTest::keyClick(focus, c.toLatin1());
            QTest::qWait(60);
        }
        QVERIFY2(waitUntil(
                     [&] {
                         const auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                         return edit && edit->text().contains(text);
                     },
                     5000),
            qPrintable(name));
        QTest::qWait(600); // the search waits for typing to pause
        QVERIFY(waitNetworkIdle());
        // The phone's search closes with its cross, and the bar shows its title and actions again.
        if (opened) {
            tap(QStringLiteral("searchIcon"));
            QVERIFY(waitUntil(
                [&] { return visible(QStringLiteral("action_search")) || visible(QStringLiteral("search")); }, 5000));
        }
        QVERIFY2(startup->root()->isVisible(), qPrintable(name));
        if (!pages.contains(name + QStringLiteral(": search")))
            pages << name + QStringLiteral(": search");
    }

    // Closes the dialog or sheet on top with its own cancel or close button.
    void closeLayer()
    {
        QWidget *layer = ui()->topLayer();
        QVERIFY(layer);
        QWidget *button = nullptr;
        // Its cancel button, else its close button, else its back arrow.
        for (const char *way : { "cancel", "close", "^backButton$" }) {
            const QRegularExpression pattern(QString::fromLatin1(way), QRegularExpression::CaseInsensitiveOption);
            for (QWidget *w : layer->findChildren<QWidget *>()) {
                if (!button && w->isVisible() && pattern.match(w->objectName()).hasMatch())
                    button = w;
            }
        }
        if (!button) {
            // A dialog without buttons of its own closes with a tap beside it.
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY2(waitUntil([&] { return ui()->topLayer() != layer; }, 5000),
                qPrintable(round + QStringLiteral(": no way to close ") + textsIn(layer) + QStringLiteral(" / ")
                    + namesIn(layer)));
            return;
        }
        const QString name = button->objectName();
        click(button);
        QVERIFY2(waitUntil([&] { return ui()->topLayer() != layer; }, 5000), qPrintable(name));
    }

    void signIn()
    {
        QVERIFY(waitUntil(
            [this] { return startup->root()->currentTop() == MainApp::Top::Login && visible(QStringLiteral("key_1")); },
            30000));
        click(visible(
            round.contains(QStringLiteral("Khmer")) ? QStringLiteral("khmerButton") : QStringLiteral("englishButton")));
        QVERIFY(waitUntil(
            [this] { return App::currentLanguage == (round.contains(QStringLiteral("Khmer")) ? "kh" : "en"); }, 5000));
        expectPage(QStringLiteral("sign-in"), App::settingValue(45).value_or(QStringLiteral("Orlix")));
        // The administrator: user code 1, PIN 1234.
        for (const QChar key : QStringLiteral("11234"))
            click(visible(QStringLiteral("key_") + key));
        tap(QStringLiteral("loginKey"));
        QVERIFY(waitUntil([this] { return startup->root()->currentTop() == MainApp::Top::Home; }, 15000));
        QVERIFY(waitUntil(
            [] {
                HomeController *home = Registry::instance().find<HomeController>();
                return home && home->isWorkingDayOpened() && home->isCashierShiftOpened();
            },
            15000));
        expectPage(QStringLiteral("home"), App::settingValue(45).value_or(QStringLiteral("Orlix")));
    }

    // A home tile, scrolled into view first on a short window.
    void tapTile(const QString &key)
    {
        QWidget *tile = nullptr;
        QVERIFY2(
            waitUntil(
                [&] { return (tile = ui()->topScreen()->findChild<QWidget *>(QStringLiteral("tile_") + key)); }, 10000),
            qPrintable(key));
        QVERIFY(waitUntil([&] { return !ui()->topLayer() && !ui()->isSnackbarShowing(); }, 10000));
        scrollTo(tile);
        QTest::qWait(50);
        click(tile);
    }

    // Waits for the snackbar an action showed, and for it to go; returns its texts.
    QString awaitSnackbar()
    {
        QString shown;
        if (waitUntil([&] { return ui()->currentSnackbar() != nullptr; }, 5000))
            shown = textsIn(ui()->currentSnackbar());
        ui()->closeCurrentSnackbar();
        (void)waitUntil([&] { return !ui()->isSnackbarShowing(); }, 5000);
        return shown;
    }

    // The tab of the page's bottom tab bar named "tab_<key>", and its title.
    void tapTab(const QString &name, const QString &key)
    {
        click(visible(QStringLiteral("tab_") + key));
        QVERIFY(waitNetworkIdle());
        expectPage(name + QStringLiteral(": ") + translate(key) + QStringLiteral(" tab"), translate(key));
    }

    // The filter as the page offers it: the panel's search button on the desktop, the sheet on the phone.
    void applyFilter(const QString &name)
    {
        if (QWidget *sheetOpener = visible(QStringLiteral("action_filter"))) {
            click(sheetOpener);
            QVERIFY2(waitUntil([&] { return ui()->topLayer() != nullptr; }, 5000), qPrintable(name));
            if (visible(QStringLiteral("dateRangeAccept"))) {
                // A page whose only filter is a date range opens the picker itself.
                expectPage(name + QStringLiteral(": date filter"), t("select_date"));
                tap(QStringLiteral("dateRangeAccept"));
            } else {
                expectPage(name + QStringLiteral(": filter"), t("search"));
                tap(QStringLiteral("searchButton"));
            }
            QVERIFY2(waitUntil([&] { return ui()->topLayer() == nullptr; }, 5000), qPrintable(name));
        } else {
            tap(QStringLiteral("searchButton"));
            if (!pages.contains(name + QStringLiteral(": filter")))
                pages << name + QStringLiteral(": filter");
        }
        QVERIFY(waitNetworkIdle());
    }

    // Opens the first row of that name the page shows, when it shows one, and goes back from what it opened.
    void openFirstRow(
        const QString &row, const QString &name, const QString &title, const std::function<void()> &inside = {})
    {
        if (!visible(row))
            return;
        QWidget *before = top();
        // A list read again just then replaces the row under the finger: the cashier taps the new one.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            tap(row);
            opened = waitUntil([&] { return top() != before; }, 3000);
        }
        if (!opened && visible(row)) {
            QWidget *w = visible(row);
            QWidget *window = w->window();
            const QPoint at = w->mapTo(window, w->rect().center());
            QStringList chain;
            for (QWidget *h = window->childAt(at); h && h != window; h = h->parentWidget())
                chain << h->objectName() + QStringLiteral(":") + QString::fromLatin1(h->metaObject()->className());
            if (!screenshotDir().isEmpty())
                window->grab().save(screenshotDir() + QStringLiteral("/walk_unopened_") + row + QStringLiteral(".png"));
            QFAIL(qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" does not open; under the finger: ")
                + chain.join(QStringLiteral(" < "))));
        }
        QVERIFY2(opened, qPrintable(round + QStringLiteral(": ") + name));
        expectPage(name, title);
        if (inside)
            WALK(inside());
        back();
    }

    // Every tab of the page's tab bar in turn, each showing its label, back to the first.
    void walkTabs(const QString &name)
    {
        QStringList tabs;
        for (QWidget *w : top()->findChildren<QWidget *>()) {
            if (w->isVisible() && w->objectName().startsWith(QStringLiteral("tab_")))
                tabs << w->objectName();
        }
        QVERIFY2(!tabs.isEmpty(), qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" has no tabs")));
        tabs << tabs.first();
        for (const QString &tab : tabs) {
            tap(tab);
            QVERIFY(waitNetworkIdle());
            const QLabel *label
                = visible(tab) ? visible(tab)->findChild<QLabel *>(QStringLiteral("tabLabel")) : nullptr;
            QVERIFY2(label, qPrintable(tab));
            expectPage(name + QStringLiteral(": ") + label->text() + QStringLiteral(" tab"), label->text());
        }
    }

    // Chooses the entry with that text of the pop-up menu that is open.
    void choose(const QString &text)
    {
        QMenu *menu = nullptr;
        QVERIFY2(waitUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000),
            qPrintable(text));
        QAction *entry = nullptr;
        QStringList offered;
        for (QAction *a : menu->actions()) {
            const QString shown = QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
            offered << shown;
            if (shown == text)
                entry = a;
        }
        QVERIFY2(
            entry, qPrintable(round + QStringLiteral(": no ") + text + QStringLiteral(" in ") + offered.join(u',')));
        if (auto *item = qobject_cast<QWidgetAction *>(entry); item && item->defaultWidget())
            click(item->defaultWidget());
        else
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    // Presses something and looks at what it opened: a dialog, sheet or page shows a title and a body and is
    // left again; a message is read; a menu is closed. The screen it was pressed on shows again.
    void probe(const QString &name, const std::function<void()> &press)
    {
        QWidget *layerBefore = ui()->topLayer();
        QWidget *screenBefore = ui()->topScreen();
        ui()->closeCurrentSnackbar();
        QVERIFY(waitUntil([&] { return !ui()->isSnackbarShowing(); }, 5000));
        press();
        if (QTest::currentTestFailed())
            return;
        const auto changed = [&] { return ui()->topLayer() != layerBefore || ui()->topScreen() != screenBefore; };
        (void)waitUntil(
            [&] { return changed() || ui()->isSnackbarShowing() || QApplication::activePopupWidget(); }, 2000);
        if (QWidget *popup = QApplication::activePopupWidget()) {
            QVERIFY2(showsText(popup, QString()), qPrintable(name));
            popup->close();
            pages << name;
        } else if (changed()) {
            expectPage(name, QString());
            if (hasSearchField())
                WALK(typeIntoSearch(name, QStringLiteral("a")));
            WALK(back());
            // A dialog opened over a sheet (re-order over the line sheet) leaves the sheet to close as well.
            for (int i = 0; i < 3 && ui()->topLayer() && ui()->topLayer() != layerBefore; ++i)
                WALK(closeLayer());
            QVERIFY2(waitUntil([&] { return !changed(); }, 10000),
                qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": left on ") + ui()->currentRoute()
                    + QStringLiteral(" ") + namesIn(top())));
        } else if (ui()->isSnackbarShowing()) {
            pages << name + QStringLiteral(" (") + textsIn(ui()->currentSnackbar()) + QStringLiteral(")");
            awaitSnackbar();
        } else {
            pages << name + QStringLiteral(" (nothing opens)");
        }
        QVERIFY2(startup->root()->isVisible(), qPrintable(name));
        QVERIFY(waitNetworkIdle());
    }

    // Answers the question or dialog a period's button may raise with its yes (or accept), when one comes.
    void acceptIfAsked(const QString &name)
    {
        if (!waitUntil([&] { return ui()->topLayer() != nullptr; }, 2000))
            return;
        expectPage(name, QString());
        for (const QString &yes : { QStringLiteral("confirmYes"), QStringLiteral("dialogAccept") }) {
            if (visible(yes)) {
                tap(yes);
                return;
            }
        }
        QFAIL(qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(": no yes on ") + namesIn(top())));
    }

    // Where the walk stands, for a failure's message.
    QString state() const
    {
        return round + QStringLiteral(": ") + ui()->currentRoute() + QStringLiteral(" ") + namesIn(top())
            + QStringLiteral(" / ") + textsIn(top()) + QStringLiteral(" / snackbar: ")
            + textsIn(ui()->currentSnackbar());
    }

    static HomeController *home() { return Registry::instance().find<HomeController>(); }

    // The pages a period's close or start leads to (its report), looked at and left, back home.
    void backHome(const QString &name)
    {
        QVERIFY(waitNetworkIdle());
        for (int i = 0; i < 3 && !ui()->currentRoute().isEmpty(); ++i) {
            expectPage(name, QString());
            WALK(back());
        }
        QVERIFY2(ui()->currentRoute().isEmpty(),
            qPrintable(round + QStringLiteral(": ") + name + QStringLiteral(" on ") + ui()->currentRoute()));
    }
};

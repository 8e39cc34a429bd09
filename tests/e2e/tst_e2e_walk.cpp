// End to end in a real X window (run under Xvfb with the xcb platform), the window active and holding the
// focus as a cashier's does: the terminal starts as main starts it, against the demo back office running as
// its own process on 127.0.0.1, and a cashier walks every screen with clicks on the real widgets. Signed in
// once per size (the desktop's 1280 x 800, a phone's 400 x 800) and language (English, Khmer), the walk opens
// every home tile and drawer entry and every page they lead to: the lists with their tabs, filters and search
// (typed into), the add and edit forms, the report detail's tabs, the cash drawer, the working day and shift
// pages, the settings, the table plan and a sale with each of its dialogs; then it goes back and signs out.
// After each step the window is still there and the page shows its title and a body.
//
// The back office and the demo station set-up are named by ORLIX_BACKOFFICE and ORLIX_DEMO_STATION.

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "screenshot.h"
#include "ui/app/app_startup.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_option_widget.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"
#include "ui/screens/table_plan_screens/table_plan_small_screen.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "wait_until.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

namespace {

// Whether a finger at the widget's middle would touch it: nothing else (a busy page's barrier, a dialog, a
// message) lies there on top of it.
bool isReachable(QWidget *w)
{
    if (!w || !w->isVisible())
        return false;
    QWidget *window = w->window();
    QWidget *hit = window->childAt(w->mapTo(window, w->rect().center()));
    return hit == w || w->isAncestorOf(hit) || (!hit && window == w);
}

// A finger's tap: through the window at the widget's place, once it is reachable.
void click(QWidget *widget)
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
QString textsIn(const QWidget *in)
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
QString namesIn(const QWidget *in)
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

} // namespace

class TstE2eWalk : public QObject
{
    Q_OBJECT

    QProcess backOffice;
    QStringList served;
    QString api;
    QTemporaryDir data;
    std::unique_ptr<AppStartup> startup;
    QString round; // "large, English" ...
    bool phone = false;
    QStringList pages; // every page the walk opened, in order, once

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
        waitUntil(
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
        waitUntil([&] { return !ui()->isSnackbarShowing(); }, 5000);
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

    static SaleController *sale() { return Registry::instance().find<SaleController>(); }
    SaleScreen *saleScreen() const { return qobject_cast<SaleScreen *>(ui()->topScreen()); }
    bool saleReady() const
    {
        return saleScreen() && sale() && !sale()->isLoading() && !ui()->topLayer()
            && (phone ? saleScreen()->smallScreen() && saleScreen()->smallScreen()->menuList()
                      : saleScreen()->largeScreen() && saleScreen()->largeScreen()->menuList());
    }
    SaleMenuListWidget *menuGrid() const
    {
        if (!saleScreen())
            return nullptr;
        return phone ? (saleScreen()->smallScreen() ? saleScreen()->smallScreen()->menuList() : nullptr)
                     : (saleScreen()->largeScreen() ? saleScreen()->largeScreen()->menuList() : nullptr);
    }
    template <class B> static B *named(const QList<B *> &all, const QString &name)
    {
        for (B *b : all) {
            if (b->name() == name && b->isVisible())
                return b;
        }
        return nullptr;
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
        waitUntil([&] { return changed() || ui()->isSnackbarShowing() || QApplication::activePopupWidget(); }, 2000);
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

    // From home onto the floor plan, past the question about a working day run over its time.
    void enterTablePlan()
    {
        tapTile(QStringLiteral("pos"));
        QVERIFY(waitUntil(
            [this] {
                return ui()->currentRoute() == sale_routes::tablePlanScreen
                    || (ui()->currentDialog() && ui()->currentDialog()->findChild<QWidget *>("confirmYes"));
            },
            15000));
        if (ui()->currentRoute() != sale_routes::tablePlanScreen) {
            expectPage(QStringLiteral("working day over its time"), QString());
            tap(QStringLiteral("confirmYes"));
        }
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        auto *plan = Registry::instance().find<TablePlanController>();
        QVERIFY(plan);
        const QString title = translate(plan->getCurrentDiningOption());
        expectPage(QStringLiteral("table plan"), title);
        // Each table group, then the first again.
        QList<TableGroupButtonWidget *> groups;
        if (auto *large = visibleIn<TablePlanLargeScreen>(ui()->topScreen()))
            groups = large->groupButtons();
        else if (auto *small = visibleIn<TablePlanSmallScreen>(ui()->topScreen()))
            groups = small->groupButtons();
        QStringList names;
        for (TableGroupButtonWidget *g : groups)
            names << g->text();
        if (!names.isEmpty())
            names << names.first();
        for (const QString &group : names) {
            TableGroupButtonWidget *button = nullptr;
            for (TableGroupButtonWidget *g : visibleIn<TablePlanLargeScreen>(ui()->topScreen())
                    ? visibleIn<TablePlanLargeScreen>(ui()->topScreen())->groupButtons()
                    : visibleIn<TablePlanSmallScreen>(ui()->topScreen())->groupButtons()) {
                if (g->text() == group)
                    button = g;
            }
            click(button);
            QVERIFY(waitNetworkIdle());
            expectPage(QStringLiteral("table plan: ") + group, title);
        }
    }

    // A tap on a table without bills, two guests on the keypad, and the sale screen with its menu.
    void openTable(int id, const QString &tableName)
    {
        QWidget *box = nullptr;
        QVERIFY(waitUntil(
            [&] {
                if (auto *large = visibleIn<TablePlanLargeScreen>(ui()->topScreen()))
                    box = large->table(id) ? large->table(id)->box() : nullptr;
                else if (auto *small = visibleIn<TablePlanSmallScreen>(ui()->topScreen()))
                    box = small->tile(id);
                return box && box->isVisible();
            },
            15000));
        click(box);
        QVERIFY(waitUntil([&] { return ui()->currentDialog() && visible(QStringLiteral("guestCoverAccept")); }, 10000));
        expectPage(QStringLiteral("guest cover"), t("guest_cover"));
        tap(QStringLiteral("guestCoverKey_2"));
        tap(QStringLiteral("guestCoverAccept"));
        QVERIFY(waitUntil([&] { return saleReady(); }, 15000));
        expectPage(QStringLiteral("sale"), tableName);
    }

    // Food, then a product of it; back to the root of the menu.
    void addProduct(const QString &product)
    {
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->categoryButtons(), QStringLiteral("Food")); }, 10000));
        click(named(menuGrid()->categoryButtons(), QStringLiteral("Food")));
        QVERIFY(waitUntil([&] { return menuGrid() && named(menuGrid()->productButtons(), product); }, 10000));
        const int lines = int(sale()->sale().get_sale_products().size());
        click(named(menuGrid()->productButtons(), product));
        QVERIFY(waitUntil([&] { return int(sale()->sale().get_sale_products().size()) > lines; }, 10000));
        QVERIFY(waitUntil([&] { return menuGrid() && menuGrid()->backButton(); }, 5000));
        click(menuGrid()->backButton());
        QVERIFY(waitUntil([&] { return menuGrid() && !menuGrid()->backButton(); }, 5000));
    }

    // The desktop sale: the search, a line, then every bill, line and information action and every entry of
    // the more-options menu, each looked at and closed.
    void walkLargeSale()
    {
        SaleLargeScreen *view = saleScreen()->largeScreen();
        WALK(typeIntoSearch(QStringLiteral("sale"), QStringLiteral("Amok")));
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->productButtons(), QStringLiteral("F03 - Fish Amok")); },
            5000));
        view->searchField()->lineEdit()->clear();
        sale()->searchKeyword = QString();
        QVERIFY(waitUntil([&] { return menuGrid() && !menuGrid()->categoryButtons().isEmpty(); }, 5000));
        WALK(addProduct(QStringLiteral("F03 - Fish Amok")));
        // The bill's own dialogs (printing, holding and checking out leave the bill).
        for (const QString &key : { QStringLiteral("discount_on_bill"), QStringLiteral("payment") }) {
            if (saleScreen()->largeScreen()->billButton(key)
                && saleScreen()->largeScreen()->billButton(key)->isTapEnabled())
                WALK(probe(QStringLiteral("sale: ") + translate(key),
                    [&] { click(saleScreen()->largeScreen()->billButton(key)); }));
        }
        QStringList items;
        for (SaleItemOperationButtonWidget *b : saleScreen()->largeScreen()->itemButtons()) {
            if (b->isTapEnabled())
                items << b->property("labelKey").toString();
        }
        for (const QString &key : items) {
            WALK(probe(QStringLiteral("sale: ") + translate(key), [&] {
                SaleItemOperationButtonWidget *b = saleScreen()->largeScreen()->itemButton(key);
                QVERIFY2(b, qPrintable(key));
                click(b);
            }));
        }
        for (const QString &link : { QStringLiteral("guestCoverLink"), QStringLiteral("orderSummaryLink"),
                 QStringLiteral("customerCard"), QStringLiteral("couponPill") }) {
            if (visibleIn(ui()->topScreen(), link))
                WALK(probe(QStringLiteral("sale: ") + link, [&] { click(visibleIn(ui()->topScreen(), link)); }));
        }
        WALK(probeMoreOptions(QStringLiteral("sale"), sale()->moreOptions()));
    }

    // Probes each entry of the more-options menu of the page on top, but those that only switch the grid's
    // language or columns (they would stay switched for the rounds that follow).
    void probeMoreOptions(const QString &page, const std::vector<SaleMoreOptionModel> &options)
    {
        QStringList entries;
        for (const SaleMoreOptionModel &o : options) {
            if (o.isVisibled == true && o.key != QStringLiteral("changeMenuLanguage")
                && o.key != QStringLiteral("changeMenuGrid"))
                entries << o.title;
        }
        for (const QString &entry : entries) {
            WALK(probe(page + QStringLiteral(" more options: ") + entry, [&] {
                tap(QStringLiteral("more_options"));
                choose(entry);
            }));
        }
    }

    // The phone sale: the menu page with its search, a line and its more options; the bill page with the bill
    // discount, the line's sheet and each of its operations, its more options and the payment page.
    void walkPhoneSale()
    {
        WALK(typeIntoSearch(QStringLiteral("sale"), QStringLiteral("Amok")));
        WALK(addProduct(QStringLiteral("F03 - Fish Amok")));
        WALK(probeMoreOptions(QStringLiteral("sale menu page"), sale()->getMenuOptionSaleSmallScreen()));

        tap(QStringLiteral("saleSmallBillBar"));
        QVERIFY(waitUntil([&] { return ui()->currentRoute() == sale_routes::saleOrderItemScreen; }, 10000));
        expectPage(QStringLiteral("sale bill page"), QStringLiteral("T5"));
        WALK(probe(
            QStringLiteral("sale bill page: ") + t("discount_on_bill"), [&] { tap(QStringLiteral("billDiscount")); }));
        WALK(probe(QStringLiteral("sale bill page: line options"), [&] { tap(QStringLiteral("lineOptions")); }));
        tap(QStringLiteral("lineOptions"));
        QVERIFY(waitUntil([&] { return visible<SaleOrderItemOptionWidget>(); }, 5000));
        QStringList keys;
        for (SaleItemOperationButtonWidget *b : visible<SaleOrderItemOptionWidget>()->buttons()) {
            if (b->isTapEnabled())
                keys << b->property("labelKey").toString();
        }
        WALK(closeLayer());
        for (const QString &key : keys) {
            WALK(probe(QStringLiteral("sale bill page, line: ") + translate(key), [&] {
                tap(QStringLiteral("lineOptions"));
                QVERIFY(waitUntil([&] { return visible<SaleOrderItemOptionWidget>(); }, 5000));
                click(visible<SaleOrderItemOptionWidget>()->button(key));
            }));
            // An operation that changes the line only closes the sheet.
            if (ui()->currentSheet())
                WALK(closeLayer());
        }
        WALK(probeMoreOptions(QStringLiteral("sale bill page"), sale()->getMenuOptionSaleOrderItemSmallScreen()));
        WALK(probe(QStringLiteral("sale bill page: ") + t("payment"), [&] { tap(QStringLiteral("payment")); }));
        tap(QStringLiteral("saleOrderItemClose"));
        QVERIFY(waitUntil([&] { return saleReady(); }, 10000));
    }

    // The bill as the back office stores it, read over its own query API.
    QJsonObject storedBill(const QString &id)
    {
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(api + QStringLiteral("Sale(") + id + QStringLiteral(")?$expand=sale_products")));
        std::unique_ptr<QNetworkReply> reply(nam.get(request));
        if (!waitUntil([&] { return reply->isFinished(); }, 10000))
            return {};
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        return doc.isObject() ? doc.object() : QJsonObject();
    }
    // Posts a body to the back office as another station would; true when it answered with success.
    bool post(const QString &path, const QJsonObject &body)
    {
        QNetworkAccessManager nam;
        QNetworkRequest request { QUrl(api + path) };
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        if (!waitUntil([&] { return reply->isFinished(); }, 10000))
            return false;
        return reply->error() == QNetworkReply::NoError;
    }

    // The bill is sent, opened again and a line added inside Food; another station saves the bill meanwhile, so
    // the save is refused and the bill read again with the line carried onto it: the grid shows the root of the
    // menu again, with no Back tile and every column; then the bill is paid in cash, without a receipt.
    void refuseThenPay()
    {
        click(saleScreen()->largeScreen()->submitButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        TableViewWidget *table = nullptr;
        QVERIFY(waitUntil(
            [&] {
                auto *plan = visibleIn<TablePlanLargeScreen>(ui()->topScreen());
                table = plan ? plan->table(5) : nullptr;
                return table && table->summary().billCount == 1;
            },
            15000));
        click(table->box());
        QVERIFY(waitUntil([&] { return saleReady() && !uuid::isEmpty(sale()->sale().id.value_or(QString())); }, 15000));
        expectPage(QStringLiteral("sale: a bill sent"), QStringLiteral("T5"));
        click(named(menuGrid()->categoryButtons(), QStringLiteral("Food")));
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->productButtons(), QStringLiteral("F03 - Fish Amok")); },
            10000));
        click(named(menuGrid()->productButtons(), QStringLiteral("F03 - Fish Amok")));
        QVERIFY(waitUntil([] { return sale()->isExistItemPendingSubmit(); }, 10000));

        QJsonObject theirs = storedBill(*sale()->sale().id);
        QVERIFY(!theirs.isEmpty());
        theirs.insert(QStringLiteral("sale_note"), QStringLiteral("window seat"));
        QVERIFY(post(QStringLiteral("Sale/Save"), theirs));
        QVERIFY(waitUntil([&] { return saleScreen()->largeScreen()->submitButton()->isTapEnabled(); }, 10000));
        click(saleScreen()->largeScreen()->submitButton());
        const QString refused = t("this_order_was_modified_on_other_devices").left(20);
        QVERIFY2(
            waitUntil([&] { return ui()->currentSnackbar() && showsText(ui()->currentSnackbar(), refused); }, 15000),
            qPrintable(textsIn(ui()->currentSnackbar())));
        QVERIFY(waitUntil([&] { return saleReady() && sale()->isExistItemPendingSubmit(); }, 15000));
        QVERIFY(waitUntil(
            [&] { return menuGrid() && named(menuGrid()->categoryButtons(), QStringLiteral("Food")); }, 10000));
        QTest::qWait(50);
        QVERIFY2(!menuGrid()->backButton(), "the grid shows the root behind a Back tile");
        const QList<SaleMenuCategoryButtonWidget *> root = menuGrid()->categoryButtons();
        QVERIFY(root.size() >= 3);
        QCOMPARE(root[2]->y(), root[0]->y());
        pages << QStringLiteral("sale: save refused, bill read again");
        awaitSnackbar();

        click(saleScreen()->largeScreen()->billButton(QStringLiteral("payment")));
        QVERIFY(waitUntil([this] { return qobject_cast<SalePaymentModalWidget *>(ui()->currentDialog()); }, 10000));
        auto *dialog = qobject_cast<SalePaymentModalWidget *>(ui()->currentDialog());
        expectPage(QStringLiteral("sale: payment"), t("payment"));
        click(dialog->typeButton(QStringLiteral("Cash USD")));
        QVERIFY(waitUntil([this] { return sale()->paymentBalance() == 0.0; }, 10000));
        QVERIFY(waitUntil(
            [&] { return dialog->paymentCards().size() == 1 && dialog->paymentCards()[0]->isVisible(); }, 10000));
        click(dialog->actions()->withoutPrintButton());
        QVERIFY(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000));
        tap(QStringLiteral("tablePlanBack"));
        QVERIFY(waitUntil([this] { return ui()->currentRoute().isEmpty(); }, 15000));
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

    // The shift and the day closed and started again (in the last round only, so that every round before finds
    // them open): the shift's close, the day's close page with its report, the day's close, and the start pages
    // of the day and the shift.
    void walkPeriods()
    {
        tapTile(QStringLiteral("close_cashier_shift"));
        expectPage(QStringLiteral("close cashier shift"), t("close_cashier_shift"));
        tap(QStringLiteral("closeCashierShiftOff"));
        WALK(acceptIfAsked(QStringLiteral("close cashier shift: confirm")));
        QVERIFY(waitUntil([&] { return home() && !home()->isCashierShiftOpened(); }, 15000));
        WALK(backHome(QStringLiteral("close cashier shift: what follows")));
        QVERIFY2(waitUntil([&] { return ui()->currentRoute().isEmpty() && home() && !home()->isCashierShiftOpened(); },
                     15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));

        tapTile(QStringLiteral("close_working_day"));
        expectPage(QStringLiteral("close working day"), t("close_working_day"));
        WALK(probe(QStringLiteral("close working day: report"), [&] { tap(QStringLiteral("closeWorkingDayReport")); }));
        tap(QStringLiteral("closeWorkingDayClose"));
        WALK(acceptIfAsked(QStringLiteral("close working day: confirm")));
        QVERIFY(waitUntil([&] { return home() && !home()->isWorkingDayOpened(); }, 15000));
        WALK(backHome(QStringLiteral("close working day: what follows")));
        QVERIFY2(
            waitUntil([&] { return ui()->currentRoute().isEmpty() && home() && !home()->isWorkingDayOpened(); }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));

        tapTile(QStringLiteral("start_working_day"));
        expectPage(QStringLiteral("start working day"), t("start_working_day"));
        tap(QStringLiteral("startWorkingDayStart"));
        WALK(acceptIfAsked(QStringLiteral("start working day: confirm")));
        QVERIFY2(waitUntil([&] { return home() && home()->isWorkingDayOpened(); }, 15000),
            qPrintable(served.mid(served.size() - 12).join(u'|') + state()));
        WALK(backHome(QStringLiteral("start working day: what follows")));
        QVERIFY2(
            waitUntil([&] { return ui()->currentRoute().isEmpty() && home() && home()->isWorkingDayOpened(); }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));

        tapTile(QStringLiteral("start_cashier_shift"));
        expectPage(QStringLiteral("start cashier shift"), t("start_cashier_shift"));
        tap(QStringLiteral("startCashierShiftStart"));
        WALK(acceptIfAsked(QStringLiteral("start cashier shift: confirm")));
        QVERIFY(waitUntil([&] { return home() && home()->isCashierShiftOpened(); }, 15000));
        WALK(backHome(QStringLiteral("start cashier shift: what follows")));
        QVERIFY2(waitUntil(
                     [&] { return ui()->currentRoute().isEmpty() && home() && home()->isCashierShiftOpened(); }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));
    }

    // Leaves the sale without sending it (the question about lines not sent answered yes), and the floor plan.
    void leaveSale()
    {
        QWidget *arrow
            = visibleIn(ui()->topScreen(), phone ? QStringLiteral("saleSmallBack") : QStringLiteral("saleBack"));
        QVERIFY(arrow);
        click(arrow);
        // Lines not sent yet: the question offers to send them or to leave.
        if (waitUntil([&] { return ui()->currentDialog() && visible(QStringLiteral("confirmAction")); }, 3000)) {
            expectPage(
                QStringLiteral("sale: leave with lines not sent"), t("there_are_some_item_not_yet_submit_order"));
            QAbstractButton *leave = nullptr;
            for (QAbstractButton *b : top()->findChildren<QAbstractButton *>(QStringLiteral("confirmAction"))) {
                if (b->text() == t("exit"))
                    leave = b;
            }
            click(leave);
        }
        QVERIFY2(waitUntil([this] { return ui()->currentRoute() == sale_routes::tablePlanScreen; }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(": ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));
        tap(QStringLiteral("tablePlanBack"));
        QVERIFY(waitUntil([this] { return ui()->currentRoute().isEmpty(); }, 15000));
    }

    void walkSale()
    {
        WALK(enterTablePlan());
        WALK(openTable(5, QStringLiteral("T5")));
        if (phone)
            WALK(walkPhoneSale());
        else
            WALK(walkLargeSale());
        // The first round sends its bill, meets a refusal and pays; the later rounds find it among the receipts.
        if (round == QStringLiteral("large, English"))
            WALK(refuseThenPay());
        else
            WALK(leaveSale());
    }

    // --- the steps

    void walkDrawer()
    {
        tap(QStringLiteral("homeMenuButton"));
        expectPage(QStringLiteral("drawer"), t("help_and_support"));
        tap(QStringLiteral("drawer_setting"));
        expectPage(QStringLiteral("settings"), t("setting"));
        back();

        tap(QStringLiteral("homeMenuButton"));
        tap(QStringLiteral("drawer_park_item"));
        expectPage(QStringLiteral("park items"), t("park_item"));
        WALK(typeIntoSearch(QStringLiteral("park items"), QStringLiteral("Amok")));
        WALK(applyFilter(QStringLiteral("park items")));
        WALK(openFirstRow(QStringLiteral("parkItemRow"), QStringLiteral("park item detail"), t("park_item")));
        WALK(back());
    }

    void walkShift()
    {
        tapTile(QStringLiteral("close_working_day"));
        // The shift is still open: the day cannot close and says why.
        const QString said = awaitSnackbar();
        QVERIFY2(said.contains(t("cashier_shift_still_opened_please_close_cashier_shift_to_continue").left(12)),
            qPrintable(said));
        tapTile(QStringLiteral("close_cashier_shift"));
        expectPage(QStringLiteral("close cashier shift"), t("close_cashier_shift"));
        WALK(probe(QStringLiteral("close cashier shift: ") + t("add_cash_deposit"),
            [&] { tap(QStringLiteral("addCashDepositButton")); }));
        WALK(probe(
            QStringLiteral("close cashier shift: report"), [&] { tap(QStringLiteral("closeCashierShiftReport")); }));
        WALK(back());
    }

    void walkCoupon()
    {
        tapTile(QStringLiteral("coupon"));
        const QString name = QStringLiteral("coupon vouchers");
        expectPage(name, t("coupon"));
        WALK(typeIntoSearch(name, QStringLiteral("CP")));
        WALK(applyFilter(name));
        WALK(tapTab(name, QStringLiteral("refund")));
        WALK(tapTab(name, QStringLiteral("coupon_deleted")));
        WALK(tapTab(name, QStringLiteral("coupon")));
        tap(QStringLiteral("action_add"));
        expectPage(QStringLiteral("coupon voucher: add"), t("coupon"));
        WALK(back());
        WALK(openFirstRow(QStringLiteral("couponVoucherCard"), QStringLiteral("coupon voucher: edit"), t("coupon")));
        WALK(back());
    }

    void walkCashDrawer()
    {
        tapTile(QStringLiteral("cash_drawer"));
        expectPage(QStringLiteral("cash drawer"), t("cash_drawer"));
        tap(QStringLiteral("cardAdd"));
        expectPage(QStringLiteral("cash drawer: add"), t("cash_in"));
        WALK(back());
        tap(QStringLiteral("movementMenu"));
        WALK(choose(t("edit")));
        expectPage(QStringLiteral("cash drawer: edit"), t("cash_in"));
        WALK(back());
        WALK(back());
    }

    void walkReceipts()
    {
        tapTile(QStringLiteral("receipt"));
        const QString name = QStringLiteral("receipts");
        expectPage(name, t("receipt"));
        WALK(typeIntoSearch(name, QStringLiteral("S-")));
        WALK(applyFilter(name));
        WALK(tapTab(name, QStringLiteral("void_receipt")));
        WALK(tapTab(name, QStringLiteral("receipt")));
        WALK(openFirstRow(
            QStringLiteral("saleReceiptReportCard"), QStringLiteral("receipt detail"), t("sale_receipt_detail")));
        WALK(back());
    }

    void walkCustomers()
    {
        tapTile(QStringLiteral("customer"));
        const QString name = QStringLiteral("customers");
        expectPage(name, t("customer"));
        WALK(typeIntoSearch(name, QStringLiteral("So")));
        tap(QStringLiteral("action_add_customer"));
        expectPage(QStringLiteral("customer: add"), t("customer"));
        WALK(back());
        WALK(openFirstRow(QStringLiteral("customerRow"), QStringLiteral("customer detail"), t("customer")));
        WALK(back());
    }

    void walkExpenses()
    {
        tapTile(QStringLiteral("expense"));
        const QString name = QStringLiteral("expenses");
        expectPage(name, t("expense"));
        WALK(typeIntoSearch(name, QStringLiteral("Ice")));
        WALK(applyFilter(name));
        tap(QStringLiteral("action_add"));
        expectPage(QStringLiteral("expense: add"), t("expense"));
        WALK(back());
        WALK(openFirstRow(QStringLiteral("expenseRow"), QStringLiteral("expense detail"), t("expense")));
        WALK(back());
    }

    void walkReports()
    {
        tapTile(QStringLiteral("report"));
        const QString name = QStringLiteral("reports");
        expectPage(name, t("working_day_report"));
        WALK(openFirstRow(QStringLiteral("workingDayReportCard"), QStringLiteral("working day report detail"),
            t("working_day_report_detail"), [&] { walkTabs(QStringLiteral("working day report detail")); }));
        WALK(tapTab(name, QStringLiteral("cashier_shift_report")));
        WALK(openFirstRow(QStringLiteral("cashierShiftReportCard"), QStringLiteral("cashier shift report detail"),
            t("cashier_shift_report_detail"), [&] { walkTabs(QStringLiteral("cashier shift report detail")); }));
        WALK(tapTab(name, QStringLiteral("working_day_report")));
        WALK(back());
    }

    void walkHomeActions()
    {
        tapTile(QStringLiteral("backup"));
        awaitSnackbar();
        tapTile(QStringLiteral("open_cashdrawer"));
        awaitSnackbar();
        tapTile(QStringLiteral("wifi"));
        expectPage(QStringLiteral("wifi password"), t("wifi_password"));
        WALK(closeLayer());
    }

    void signOut()
    {
        tapTile(QStringLiteral("logout"));
        QVERIFY(waitUntil([this] { return startup->root()->currentTop() == MainApp::Top::Login; }, 15000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(data.isValid());
        const QString backOfficePath = qEnvironmentVariable("ORLIX_BACKOFFICE");
        const QString demoStationPath = qEnvironmentVariable("ORLIX_DEMO_STATION");
        QVERIFY2(!backOfficePath.isEmpty() && !demoStationPath.isEmpty(), "ORLIX_BACKOFFICE and ORLIX_DEMO_STATION");
        connect(&backOffice, &QProcess::readyReadStandardOutput, this, [this] {
            while (backOffice.canReadLine())
                served.append(QString::fromUtf8(backOffice.readLine()).trimmed());
        });
        backOffice.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        backOffice.start(backOfficePath,
            { QStringLiteral("--demo"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                QStringLiteral("0") });
        QVERIFY(backOffice.waitForStarted(10000));
        QVERIFY(waitUntil([this] { return !served.isEmpty(); }, 15000));
        api = served.takeFirst();
        QProcess station;
        station.start(demoStationPath, { QStringLiteral("--data-dir"), data.path(), QStringLiteral("--api"), api });
        QVERIFY(station.waitForFinished(30000));
        QCOMPARE(station.exitCode(), 0);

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

    void cleanupTestCase()
    {
        qInfo().noquote() << "pages walked:" << pages.join(QStringLiteral(", "));
        startup.reset();
        Registry::instance().clear();
        QTest::qWait(1500);
        backOffice.terminate();
        if (!backOffice.waitForFinished(5000))
            backOffice.kill();
    }

    void walk_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("large, English") << QSize(1280, 800);
        QTest::newRow("large, Khmer") << QSize(1280, 800);
        QTest::newRow("phone, English") << QSize(400, 800);
        QTest::newRow("phone, Khmer") << QSize(400, 800);
    }
    void walk()
    {
        QFETCH(QSize, size);
        QElapsedTimer took;
        took.start();
        round = QString::fromLatin1(QTest::currentDataTag());
        phone = size.width() < 800;
        signedOut();
        startup->root()->resize(size);
        WALK(signIn());
        WALK(walkShift());
        WALK(walkCoupon());
        WALK(walkCashDrawer());
        WALK(walkReceipts());
        WALK(walkCustomers());
        WALK(walkExpenses());
        WALK(walkReports());
        WALK(walkDrawer());
        WALK(walkHomeActions());
        WALK(walkSale());
        if (round == QStringLiteral("phone, Khmer"))
            WALK(walkPeriods());
        WALK(signOut());
        qInfo().noquote() << round << "took" << took.elapsed() << "ms";
    }
};

QTEST_MAIN(TstE2eWalk)
#include "tst_e2e_walk.moc"

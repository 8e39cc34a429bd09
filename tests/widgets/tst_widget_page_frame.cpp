/*
 * Checks the frame around the application's pages: the centred page box with its bars, titled
 * panels, the loading overlay, the action footers and the side drawer. The tests do not depend on
 * one another; each makes its own widgets, shows them where visibility or geometry counts, and
 * reads the outcome through accessors or by object name. Fonts and the English language are set
 * once beforehand, and the comparisons with fixed texts rely on that. Checks on animated or
 * delayed changes poll with the QTRY macros, while state that must change at once is compared
 * directly.
 */
#include "core/languages/language.h"
#include "ui/widgets/action_footer_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/drawer_widget.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/ui_panel_widget.h"
#include "models/test_registry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The text doubles as the object name, so a test can find the label again with findChild(), or
// prove that it is not in the widget tree.
QLabel *label(const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(text);
    return l;
}
} // namespace

class TstWidgetPageFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(registerWidgetFonts());
        // The tests compare with texts such as "Empty Record" and "Processing...", which hold only
        // in English.
        Language::setCurrent(QStringLiteral("en"));
    }

    // Sets isEmpty although a child is given too, so the notice has to win over real content.
    void emptyPageShowsOnlyTheNoticeButKeepsItsBars()
    {
        UIPageCenterWidget::Params p;
        p.width = 800;
        p.child = label(QStringLiteral("content"));
        p.headerItems = { label(QStringLiteral("head")) };
        p.footerItems = { label(QStringLiteral("foot")) };
        p.isEmpty = true;
        UIPageCenterWidget page(p);
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A null result means that the label is not below the page at all, which is stronger than
        // being hidden.
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("content")) == nullptr);
        auto *notice = page.findChild<EmptyContentWidget *>();
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Empty Record"));
        QCOMPARE(notice->textSize(), 35.0);
        QVERIFY(page.page()->header()->isVisible());
        QVERIFY(page.page()->footer()->isVisible());
    }

    void barsAreAbsentWithoutItems()
    {
        UIPageCenterWidget::Params p;
        p.child = label(QStringLiteral("content"));
        UIPageCenterWidget page(p);
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // isHidden() asks about the bar's own state. The bar objects exist even without items, so
        // header() and footer() can be used here.
        QVERIFY(page.page()->header()->isHidden());
        QVERIFY(page.page()->footer()->isHidden());
        // absent bars take no room: the body has the whole page
        QCOMPARE(page.page()->body()->geometry(), page.page()->rect());
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("content"))->isVisible());
    }

    // In the 1200 window the 800 box starts at (1200 - 800) / 2 = 200. In the 400 window the box
    // shrinks to 400 and starts at 0.
    void pageBoxIsCentredAndNeverWiderThanThePage_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("box");
        QTest::newRow("wide window") << 1200 << 800;
        QTest::newRow("phone") << 400 << 400;
    }
    void pageBoxIsCentredAndNeverWiderThanThePage()
    {
        QFETCH(int, window);
        QFETCH(int, box);
        UIPageCenterWidget::Params p;
        p.width = 800;
        p.body = label(QStringLiteral("fixed"));
        p.isPlain = true;
        UIPageCenterWidget page(p);
        page.resize(window, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget *b = page.pageBox();
        QCOMPARE(b->width(), box);
        // The box may be nested more than one level deep, so its corner is mapped to page
        // coordinates before it is compared.
        const QPoint left = b->mapTo(&page, QPoint(0, 0));
        QCOMPARE(left.x(), (window - box) / 2);
        // a fixed body fills the height and is not put into a scroll view
        QVERIFY(page.page()->body()->scrollArea() == nullptr);
        QVERIFY(b->height() > 400);
    }

    // The child is at least 2000 high in a window of 500, so at least 1500 must be left to scroll.
    // The looser bound of 1000 leaves room for changes in the frame, and the value 0 shows that
    // the page opens at its top.
    void scrollingContentScrollsFromItsTop()
    {
        auto *tall = new QWidget;
        tall->setMinimumHeight(2000);
        UIPageCenterWidget::Params p;
        p.width = 800;
        p.child = tall;
        UIPageCenterWidget page(p);
        page.resize(800, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollArea *area = page.page()->body()->scrollArea();
        QVERIFY(area);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QVERIFY(area->verticalScrollBar()->maximum() > 1000);
    }

    void footerAlignmentPlacesItems()
    {
        auto *item = label(QStringLiteral("only"));
        UIPageFooterWidget footer({ item }, Qt::AlignRight);
        footer.resize(500, 50);
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));
        // The label is much narrower than the footer, so a right edge beyond 450 of 500 is reached
        // only if the item sits at the right end.
        QVERIFY(item->geometry().right() > 450);
        QCOMPARE(footer.layout()->contentsMargins().top(), 5);
        QCOMPARE(footer.layout()->contentsMargins().bottom(), 5);
    }

    // The columns give the title text, whether a title control is passed, and whether a title row
    // is expected. The second row passes both kinds of title to settle which one is used.
    void panelTitleRowOnlyWithATitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("row");
        QTest::newRow("text") << QStringLiteral("Discount") << false << true;
        QTest::newRow("control wins") << QStringLiteral("Discount") << true << true;
        QTest::newRow("neither") << QString() << false << false;
    }
    void panelTitleRowOnlyWithATitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, control);
        QFETCH(bool, row);
        UIPanelWidget::Params p;
        p.title = title;
        if (control)
            p.titleWidget = label(QStringLiteral("titleControl"));
        p.body = label(QStringLiteral("body"));
        UIPanelWidget panel(p);
        QCOMPARE(panel.titleRow() != nullptr, row);
        // With a title control the text must not appear beside it, so "panelTitle" has to be
        // missing even though p.title is set.
        if (control) {
            QVERIFY(panel.findChild<QLabel *>(QStringLiteral("titleControl")));
            QVERIFY(panel.findChild<TextWidget *>(QStringLiteral("panelTitle")) == nullptr);
        } else if (row) {
            auto *t = panel.findChild<TextWidget *>(QStringLiteral("panelTitle"));
            QCOMPARE(t->text(), title);
            QCOMPARE(t->font().pixelSize(), 14);
            QCOMPARE(t->font().weight(), QFont::Medium);
        }
        // None of the rows makes the panel expandable, and such a panel has to count as open, with
        // or without a title.
        QVERIFY(panel.isOpen());
    }

    void invisiblePanelTakesNoSpace()
    {
        QWidget host;
        auto *col = new QVBoxLayout(&host);
        UIPanelWidget::Params p;
        p.title = QStringLiteral("Hidden");
        p.body = label(QStringLiteral("b"));
        p.visible = false;
        auto *panel = new UIPanelWidget(p);
        col->addWidget(panel);
        host.show();
        QVERIFY(panel->isHidden());
        // Box layouts leave hidden widgets out of their size hint, so only the top and bottom
        // margins may remain. A panel that merely drew nothing would still add its height here.
        QCOMPARE(col->sizeHint().height(), col->contentsMargins().top() + col->contentsMargins().bottom());
    }

    void collapsiblePanelTogglesFromItsExpandControl_data()
    {
        QTest::addColumn<bool>("initiallyOpen");
        QTest::newRow("starts closed") << false;
        QTest::newRow("starts open") << true;
    }
    // Clicks the control twice, so each starting state is tested in both directions and the panel
    // ends as it began.
    void collapsiblePanelTogglesFromItsExpandControl()
    {
        QFETCH(bool, initiallyOpen);
        UIPanelWidget::Params p;
        p.title = QStringLiteral("Messages");
        p.body = label(QStringLiteral("body"));
        p.expandable = true;
        p.initiallyOpen = initiallyOpen;
        UIPanelWidget panel(p);
        panel.resize(400, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.isOpen(), initiallyOpen);
        QCOMPARE(panel.bodyFrame()->isVisible(), initiallyOpen);
        QVERIFY(panel.expandControl()->width() >= 48); // a finger-sized target

        QTest::mouseClick(panel.expandControl(), Qt::LeftButton);
        QCOMPARE(panel.isOpen(), !initiallyOpen);
        // isOpen() changes with the click itself, but the frame may follow later, so its
        // visibility is polled.
        QTRY_COMPARE(panel.bodyFrame()->isVisible(), !initiallyOpen);

        // a tap on the title itself does not toggle
        QTest::mouseClick(panel.titleRow(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(panel.isOpen(), !initiallyOpen);

        QTest::mouseClick(panel.expandControl(), Qt::LeftButton);
        QCOMPARE(panel.isOpen(), initiallyOpen);
        QTRY_COMPARE(panel.bodyFrame()->isVisible(), initiallyOpen);
    }

    void overlayBlocksInputWhileBusy()
    {
        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        auto *button = new QPushButton(QStringLiteral("Save"));
        auto *field = new QLineEdit;
        col->addWidget(button);
        col->addWidget(field);
        int clicks = 0;
        // Counts the clicks that reach the button. The count has to stay 0 during the busy phase
        // and be exactly 1 after the single click that follows it.
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
        LoadingOverlayWidget overlay(content);
        overlay.resize(500, 400);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        // The field gets the focus before the overlay turns busy, so the test can see both that
        // typing is kept away from it and that the focus returns to it afterwards.
        field->setFocus();

        overlay.setBusy(true);
        QVERIFY(overlay.barrier()->isVisible());
        QCOMPARE(overlay.barrier()->geometry(), overlay.rect());
        QCOMPARE(overlay.processingText(), QStringLiteral("Processing..."));
        // the click lands on the barrier, not on the button under it
        const QPoint at = button->mapTo(&overlay, button->rect().center());
        QWidget *hit = overlay.childAt(at);
        // childAt() returns the innermost widget, which may be the barrier itself or something
        // drawn on it; both count as covered.
        QVERIFY(hit == overlay.barrier() || overlay.barrier()->isAncestorOf(hit));
        // The click is tried twice, aimed at the window and then at the barrier, and neither may
        // get through to the button.
        QTest::mouseClick(overlay.window(), Qt::LeftButton, {}, at);
        QTest::mouseClick(overlay.barrier(), Qt::LeftButton, {}, at);
        // The keys go to whichever widget has the focus now. If the field had kept it, "abc" would
        // show up in its text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(clicks, 0);
        QCOMPARE(field->text(), QString());

        overlay.setBusy(false);
        QVERIFY(!overlay.barrier()->isVisible());
        QCOMPARE(QApplication::focusWidget(), field); // focus comes back to the field
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // A page's search bar lies outside its list's overlay: the typing that started the load goes on into it, and
    // the field still has the focus when the list has come.
    void aFieldOutsideTheOverlayKeepsItsFocus()
    {
        QWidget page;
        auto *col = new QVBoxLayout(&page);
        auto *search = new QLineEdit;
        col->addWidget(search);
        // A line edit takes the place of the list because its text would reveal keys that went to
        // the covered side.
        auto *list = new QLineEdit;
        auto *overlay = new LoadingOverlayWidget(list);
        col->addWidget(overlay);
        page.resize(500, 400);
        page.show();
        page.activateWindow();
        // Keyboard focus needs an active window, not just a visible one, so this waits for
        // activation where the other tests wait for exposure.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        search->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), search);

        overlay->setBusy(true);
        QCOMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CPV"));
        QCOMPARE(search->text(), QStringLiteral("CPV"));
        overlay->setBusy(false);
        QCOMPARE(QApplication::focusWidget(), search);
        // Turning busy off must not pull the focus into the overlay, and none of the typed letters
        // may have ended up there.
        QCOMPARE(list->text(), QString());
    }

    // The spinner and the child exclude each other: busy shows the spinner and hides the child,
    // and setBusy(false) swaps them.
    void indecatorShowsSpinnerOrChild()
    {
        auto *child = label(QStringLiteral("actions"));
        IndecatorWidget ind(true, child);
        ind.show();
        QVERIFY(ind.spinner()->isVisible());
        QVERIFY(!child->isVisible());
        QCOMPARE(ind.spinner()->size(), QSize(15, 15));
        ind.setBusy(false);
        QVERIFY(!ind.spinner()->isVisible());
        QVERIFY(child->isVisible());
    }

    void actionFooterDefaultsOrItems()
    {
        int accepted = 0;
        int cancelled = 0;
        // Passing nullopt asks for the default Cancel and Accept pair, while a list of widgets
        // takes its place, as the second footer shows.
        ActionFooterWidget defaults(
            std::nullopt, [&] { ++accepted; }, [&] { ++cancelled; });
        defaults.resize(600, 60);
        defaults.show();
        QVERIFY(QTest::qWaitForWindowExposed(&defaults));
        QCOMPARE(defaults.cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(defaults.acceptButton()->text(), QStringLiteral("Accept"));
        QVERIFY(defaults.cancelButton()->width() <= 120);
        QVERIFY(defaults.acceptButton()->width() <= 120);
        QVERIFY(defaults.cancelButton()->x() < defaults.acceptButton()->x());
        QTest::mouseClick(defaults.cancelButton(), Qt::LeftButton);
        QTest::mouseClick(defaults.acceptButton(), Qt::LeftButton);
        // The handlers may run a little after the click, so the counters are polled instead of
        // being read at once.
        QTRY_COMPARE(cancelled, 1);
        QTRY_COMPARE(accepted, 1);

        ActionFooterWidget items(
            QList<QWidget *> { label(QStringLiteral("custom")) }, [&] { ++accepted; }, [&] { ++cancelled; });
        // With custom items the default buttons are never made, so code that uses these accessors
        // has to expect null.
        QVERIFY(items.cancelButton() == nullptr);
        QVERIFY(items.acceptButton() == nullptr);
        QVERIFY(items.findChild<QLabel *>(QStringLiteral("custom")));
        QVERIFY(items.findChildren<ButtonWidget *>().isEmpty());

        // no handler: the button shows disabled
        ActionFooterWidget noHandlers(std::nullopt, {}, {});
        QVERIFY(!noHandlers.acceptButton()->isTapEnabled());
    }

    void fullDialogFooterCentresTheDefaultPair()
    {
        FullDialogFooterWidget footer(
            std::nullopt, [] {}, [] {});
        footer.resize(800, 60);
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));
        auto *cancel = footer.actions()->cancelButton();
        auto *accept = footer.actions()->acceptButton();
        // Compares the free space on the two sides. Two buttons of 120 with a gap of 10 take 250
        // of the 800, which leaves 275 on each side; the tolerance of 2 allows for rounding.
        const int left = cancel->mapTo(&footer, QPoint(0, 0)).x();
        const int right = footer.width() - accept->mapTo(&footer, QPoint(accept->width(), 0)).x();
        QVERIFY(qAbs(left - right) <= 2);
    }

    // Follows a drawer from opening to closing: its size limits, the slide to the left edge, the
    // full height of the host, and the tap that dismisses it.
    void drawerFrameAndSideOverlay()
    {
        QWidget host;
        host.resize(800, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *drawer = new DrawerWidget(label(QStringLiteral("header")), label(QStringLiteral("rows")));
        QCOMPARE(drawer->maximumWidth(), 270);
        QVERIFY(drawer->header()->minimumHeight() >= 90);
        SideDrawerOverlay *overlay = SideDrawerOverlay::open(&host, drawer, Qt::LeftEdge);
        // The overlay is deleted after it closes, so a plain pointer would dangle. The QPointer
        // turns null at that moment, which is what the last check waits for.
        QPointer<SideDrawerOverlay> alive(overlay);
        // The drawer slides in, so its final position is polled. The checks after it need the
        // drawer at rest.
        QTRY_COMPARE(drawer->geometry().left(), 0);
        QCOMPARE(drawer->height(), 600);
        QVERIFY(drawer->width() <= 270);
        // a tap beside the drawer closes it
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(700, 300));
        // The tap at x = 700 is well beyond the drawer's limit of 270, so it hits the overlay
        // beside it. Neither overlay nor drawer is used after this.
        QTRY_VERIFY(alive.isNull());
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in a .cpp file;
// without it the program would not link.
ORLIX_REGISTER_GUI_TEST(TstWidgetPageFrame)
#include "tst_widget_page_frame.moc"

/*
 * Checks how a paged list answers pulls, scrolling and its refresh controller, with handlers that
 * only note the page asked for. A gesture or a call on the controller leads to a handler, which
 * appends to Owner::asked, and the test then answers by hand with completePage(), which puts in
 * rows and ends the refresh or load. Until that answer the request counts as running, which lets a
 * test look at the state in between. Qt Test runs init() and cleanup() around every test slot, so
 * a test starts with an empty, exposed list and nothing asked.
 */
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "ui/widgets/empty_content_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/progress_widgets.h"
#include "ui/widgets/tap_surface.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>

namespace {
// A list owner as the list screens are: it keeps the rows and a page counter, and tells the refresh
// state when a read is done.
struct Owner
{
    // Not owned: init() makes the list and cleanup() deletes it.
    PagedListWidget *list = nullptr;
    RefreshController refresh;
    // A refresh adds a plain 1 and a load of more adds list->nextPage(), so a 1 alone does not
    // tell which of the two ran.
    QList<int> asked; // pages asked for, in order
    int rowCount = 0;

    // The labels are 50 high, so 20 of them need 1,000 and overflow the 500 high list, while 3
    // need 150 and leave nothing to scroll. They have no parent until the list is given them.
    QList<QWidget *> rows(int from, int count)
    {
        QList<QWidget *> out;
        for (int i = from; i < from + count; ++i) {
            auto *l = new QLabel(QStringLiteral("row %1").arg(i));
            l->setFixedHeight(50);
            out.append(l);
        }
        return out;
    }
    // Plays the answer to a request. A replace numbers the rows from 0 again; otherwise they go on
    // from rowCount, so 20 more after 20 are "row 20" to "row 39". Both kinds of request are
    // ended, as the caller does not say which one was running.
    void completePage(int count, bool replace)
    {
        if (replace) {
            list->setItems(rows(0, count));
            rowCount = count;
        } else {
            list->appendItems(rows(rowCount, count));
            rowCount += count;
        }
        refresh.refreshCompleted();
        refresh.loadComplete();
    }
};

// Drags the list's content with the scroller, as a finger or the mouse does. The scroller moves the
// content from its own timer, so the event loop runs between the steps, on wall-clock input times.
void drag(PagedListWidget *list, QPointF from, QPointF to)
{
    // QScroller keeps one scroller per target, so this has to be the viewport the list itself
    // scrolls by.
    QScroller *s = QScroller::scroller(list->scrollArea()->viewport());
    auto now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    s->handleInput(QScroller::InputPress, from, now());
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(16);
        s->handleInput(QScroller::InputMove, from + (to - from) * (double(i) / steps), now());
    }
    // hold still before letting go, so the release does not fling
    QTest::qWait(150);
    s->handleInput(QScroller::InputMove, to, now());
    QTest::qWait(16);
    s->handleInput(QScroller::InputRelease, to, now());
    // The checks after a drag need the content at rest, not still sliding back or settling.
    QTRY_VERIFY(s->state() == QScroller::Inactive);
}

class TstWidgetPagedList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(registerWidgetFonts());
        Language::setCurrent(QStringLiteral("en"));
    }

    void init()
    {
        owner = std::make_unique<Owner>();
        list = new PagedListWidget;
        owner->list = list;
        // The controller belongs to the owner, and the list keeps using it, so the owner has to
        // outlive the list.
        list->setRefreshController(&owner->refresh);
        list->setOnRefresh([this] { owner->asked.append(1); });
        list->setOnLoadMore([this] { owner->asked.append(list->nextPage()); });
        list->resize(400, 500);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
    }
    void cleanup()
    {
        // The list goes first, since its handlers and its controller reach into the owner.
        delete list;
        owner.reset();
    }

    void emptyListShowsTheNoticeUntilRowsCome()
    {
        QVERIFY(list->isShowingEmpty());
        QCOMPARE(qobject_cast<EmptyContentWidget *>(list->emptyWidget())->text(), QStringLiteral("Empty Record"));
        owner->completePage(3, true);
        QVERIFY(!list->isShowingEmpty());
        QCOMPARE(list->itemCount(), 3);
        // Replacing with no rows brings the notice back, so it follows the row count and not just
        // the first fill.
        owner->completePage(0, true);
        QVERIFY(list->isShowingEmpty());
    }

    void pullDownAsksForPageOneAndShowsProgressUntilCompleted()
    {
        owner->completePage(20, true);
        QSignalSpy pages(list, &PagedListWidget::pageRequested);
        // The list is at its top, so a pull of 400 downwards has no content to scroll and becomes
        // a refresh.
        drag(list, QPointF(200, 50), QPointF(200, 450));
        QTRY_COMPARE(owner->asked, QList<int> { 1 });
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.at(0).at(0).toInt(), 1);
        // Nothing has called completePage() yet, so the refresh is still open here.
        QVERIFY(owner->refresh.isRefreshing());
        QVERIFY(list->refreshIndicator()->isVisible());

        // a second pull while the first runs asks nothing more
        list->refresh();
        QCOMPARE(owner->asked.size(), 1);

        owner->completePage(20, true);
        QVERIFY(!owner->refresh.isRefreshing());
        QVERIFY(!list->refreshIndicator()->isVisible());
    }

    void shortPullOrDragDownTheMiddleDoesNotRefresh()
    {
        owner->completePage(20, true);
        // A pull of 20 is too short to count as a refresh.
        drag(list, QPointF(200, 50), QPointF(200, 70));
        QTest::qWait(50);
        QVERIFY(owner->asked.isEmpty());
    }

    void reachingTheEndAsksForTheNextPageOnce()
    {
        owner->completePage(20, true);
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        // The range is known only after the new rows are laid out, which takes turns of the event
        // loop.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Checked without waiting: the request has to come from within setValue(). With 20 rows
        // held the next page is 2.
        QCOMPARE(owner->asked, QList<int> { 2 });
        QVERIFY(list->loadMoreIndicator()->isVisible());

        // still at the end, nudged: the load under way is not asked again
        bar->setValue(bar->maximum() - 10);
        bar->setValue(bar->maximum());
        QCOMPARE(owner->asked, QList<int> { 2 });

        owner->completePage(20, false);
        QCOMPARE(list->itemCount(), 40);
        QVERIFY(!list->loadMoreIndicator()->isVisible());
        // The appended rows lengthen the range while the value stays at the old end, so there is a
        // new end to reach.
        QTRY_VERIFY(bar->maximum() > bar->value());
        bar->setValue(bar->maximum());
        QCOMPARE(owner->asked, (QList<int> { 2, 3 }));
    }

    void anEmptyLastPageIsNotAskedAgainUntilTheUserComesBack()
    {
        owner->completePage(20, true);
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // An empty answer ends the load but leaves 20 rows, so the next page is still 2.
        owner->completePage(0, false); // the server had nothing more
        QCOMPARE(owner->asked, QList<int> { 2 });
        QTest::qWait(50);
        QCOMPARE(owner->asked, QList<int> { 2 }); // no loop of asks
        // Leaving the end and returning to it is what allows a new ask, hence the second 2.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        QCOMPARE(owner->asked, (QList<int> { 2, 2 }));
    }

    void pullUpOnAShortListLoadsMore()
    {
        owner->completePage(3, true);
        QSignalSpy more(list, &PagedListWidget::loadMoreRequested);
        // Three rows give the scroll bar no range, so only the drag itself can ask for more here.
        drag(list, QPointF(200, 450), QPointF(200, 50));
        QTRY_COMPARE(owner->asked, QList<int> { 1 });
        // a load of more, not a refresh; 3 rows are less than a page, so the next page is still page 1
        QCOMPARE(more.count(), 1);
        QCOMPARE(more.at(0).at(0).toInt(), 1);
        QVERIFY(owner->refresh.isLoading());
        QVERIFY(!owner->refresh.isRefreshing());
    }

    void gesturesWithoutHandlersDoNothing()
    {
        // Takes away the handlers that init() set, then tries both ways in: the pull and the
        // scroll bar.
        list->setOnRefresh({});
        list->setOnLoadMore({});
        owner->completePage(20, true);
        drag(list, QPointF(200, 50), QPointF(200, 450));
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTest::qWait(50);
        QVERIFY(owner->asked.isEmpty());
        QVERIFY(!owner->refresh.isRefreshing());
    }

    void controllerCanStartARefreshAndNoDataStopsLoadMore()
    {
        owner->completePage(20, true);
        // A refresh begun on the controller ends up in the same handler as a pull, and at once.
        owner->refresh.requestRefresh();
        QCOMPARE(owner->asked, QList<int> { 1 });
        owner->completePage(20, true);
        // Once told there is no more data, loadMore() asks nothing until resetNoData(); the 2 at
        // the end comes from the second call alone.
        owner->refresh.loadNoData();
        list->loadMore();
        QCOMPARE(owner->asked, QList<int> { 1 });
        owner->refresh.resetNoData();
        list->loadMore();
        QCOMPARE(owner->asked, (QList<int> { 1, 2 }));
    }

    void aDragOverARowDoesNotTapIt()
    {
        int taps = 0;
        QList<QWidget *> rows;
        for (int i = 0; i < 20; ++i) {
            auto *row = new TapSurface;
            row->setFixedHeight(60);
            row->setOnTap([&] { ++taps; });
            rows.append(row);
        }
        list->setItems(rows);
        QTest::qWait(20);
        // A plain click has to count first, or the unchanged count after the drag would prove
        // nothing.
        QTest::mouseClick(list->item(0), Qt::LeftButton);
        QCOMPARE(taps, 1);
        drag(list, QPointF(200, 400), QPointF(200, 100));
        QTest::qWait(50);
        QCOMPARE(taps, 1);
        // Shows that the drag did scroll, so it was not simply ignored.
        QVERIFY(list->scrollArea()->verticalScrollBar()->value() > 0);
    }

    void gridColumnsPlaceRowsSideBySide()
    {
        list->setColumns(2);
        owner->completePage(4, true);
        QTest::qWait(20);
        // Four items in two columns fill two lines, 0 and 1 above 2 and 3.
        QCOMPARE(list->item(0)->y(), list->item(1)->y());
        QVERIFY(list->item(1)->x() > list->item(0)->x());
        QVERIFY(list->item(2)->y() > list->item(0)->y());
    }

private:
    std::unique_ptr<Owner> owner;
    PagedListWidget *list = nullptr;
};

} // namespace

ORLIX_REGISTER_GUI_TEST(TstWidgetPagedList)
#include "tst_widget_paged_list.moc"

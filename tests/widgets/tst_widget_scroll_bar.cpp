// The page scroll bars as a cashier reads them: the dark part of the bar is the thumb, it sits where the page
// shows its content (at the top while the page shows its top, at the bottom at its end), and dragging it down
// moves the page on down. Every kind of page scroll area: the paged list (home, lists), the page frame's body
// (report detail, forms) and a see-through scroll area (menu grid, bill lines, filter columns).

#include "core/languages/language.h"
#include "models/test_registry.h"
#include "ui/app/ui_registrations.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/ui_page_center_widget.h"
#include "ui/widgets/widget_style.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

// A column of rows 60 high, 3,000 in all.
QWidget *tallContent()
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    for (int i = 0; i < 50; ++i) {
        auto *row = new QLabel(QStringLiteral("row %1").arg(i));
        row->setFixedHeight(60);
        col->addWidget(row);
    }
    return content;
}

struct Page
{
    std::unique_ptr<QWidget> window;
    QScrollArea *area = nullptr;
};

Page buildPage(const QString &kind)
{
    Page page;
    if (kind == QStringLiteral("paged list")) {
        auto *list = new PagedListWidget;
        list->setItems({ tallContent() });
        page.window.reset(list);
        page.area = list->scrollArea();
    } else if (kind == QStringLiteral("page body")) {
        UIPageCenterWidget::Params p;
        p.width = 1024;
        p.child = tallContent();
        auto *centre = new UIPageCenterWidget(p);
        page.window.reset(centre);
        page.area = centre->page()->body()->scrollArea();
    } else {
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        setScrollAreaSeeThrough(area);
        area->setWidget(tallContent());
        page.window.reset(area);
        page.area = area;
    }
    return page;
}

// The rows of the bar's picture painted dark enough to be the thumb: the first and last, none when none is.
std::optional<std::pair<int, int>> thumbRows(QScrollBar *bar)
{
    const QImage picture = bar->grab().toImage();
    const int x = picture.width() / 2;
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < picture.height(); ++y) {
        if (QColor(picture.pixel(x, y)).lightness() >= 190)
            continue;
        if (!rows)
            rows = std::make_pair(y, y);
        rows->second = y;
    }
    return rows;
}

} // namespace

class TstWidgetScrollBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerUiResources();
        Language::setCurrent(QStringLiteral("en"));
    }

    void theThumbFollowsTheContent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("paged list") << QStringLiteral("paged list");
        QTest::newRow("page body") << QStringLiteral("page body");
        QTest::newRow("styled scroll area") << QStringLiteral("styled scroll area");
    }
    void theThumbFollowsTheContent()
    {
        QFETCH(QString, kind);
        Page page = buildPage(kind);
        page.window->resize(400, 600);
        page.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
        QScrollBar *bar = page.area->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
        const int height = bar->height();

        // The page shows its top: the thumb is at the top of the bar, and shorter than half of it.
        bar->setValue(0);
        std::optional<std::pair<int, int>> thumb = thumbRows(bar);
        QVERIFY2(thumb, "no thumb is drawn");
        QVERIFY2(thumb->first <= 4, qPrintable(QStringLiteral("thumb from %1").arg(thumb->first)));
        QVERIFY(thumb->second < height / 2);

        // Its end: the thumb is at the bottom.
        bar->setValue(bar->maximum());
        thumb = thumbRows(bar);
        QVERIFY(thumb);
        QVERIFY2(thumb->second >= height - 5,
            qPrintable(QStringLiteral("thumb to %1 of %2").arg(thumb->second).arg(height)));
        QVERIFY(thumb->first > height / 2);

        // Dragged down from the top, the thumb goes with the pointer and the page shows what lies further down.
        bar->setValue(0);
        thumb = thumbRows(bar);
        QWidget *content = page.area->widget();
        const int contentTop = content->mapTo(page.area->viewport(), QPoint(0, 0)).y();
        QPoint at(bar->width() / 2, (thumb->first + thumb->second) / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        for (int i = 0; i < 10; ++i) {
            at.ry() += 12;
            QTest::mouseMove(bar, at);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        QVERIFY(bar->value() > 0);
        QVERIFY(content->mapTo(page.area->viewport(), QPoint(0, 0)).y() < contentTop - 100);
        const std::optional<std::pair<int, int>> moved = thumbRows(bar);
        QVERIFY(moved);
        QVERIFY2(std::abs(moved->first - (thumb->first + 120)) <= 3,
            qPrintable(QStringLiteral("thumb from %1 to %2").arg(thumb->first).arg(moved->first)));
    }
};

ORLIX_REGISTER_GUI_TEST(TstWidgetScrollBar)
#include "tst_widget_scroll_bar.moc"

// The bill's line list on its own, without a sale behind it: what it does before it has a place on a screen.

#include "core/app/app.h"
#include "core/constants/app_fonts.h"
#include "core/languages/language.h"
#include "dropped_parts.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Lines in three orderings, enough to scroll in a short list.
std::vector<SaleProductModel> linesInThreeOrderings()
{
    std::vector<SaleProductModel> lines;
    for (int i = 0; i < 30; ++i) {
        SaleProductModel l;
        l.product_name_en = QStringLiteral("Dish %1").arg(i);
        l.quantity = 1;
        l.price = 2;
        l.sale_order->created_by = QStringLiteral("sokha");
        l.sale_order->created_date = DateTime::local(2024, 6, 1, 9, 40 + i / 10);
        lines.push_back(l);
    }
    return lines;
}

} // namespace

class TstSaleOrderItemList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerAppFonts();
        Language::setCurrent(QStringLiteral("en"));
        SaleProductStatusModel shown;
        shown.id = 1;
        shown.allow_display_in_pos_order_list = true;
        App::saleProductStatusList = { shown };
    }

    // A screen may scroll the list to where it was before the list has its place and size; the list then
    // takes its place, and scrolls on as usual with the header of the group under the top pinned.
    void scrollingBeforeItIsPlaced()
    {
        const std::vector<SaleProductModel> lines = linesInThreeOrderings();
        SaleOrderItemLayoutWidget::Params params;
        params.lines = &lines;
        auto *list = new SaleOrderItemLayoutWidget(params);
        QCOMPARE(list->headers().size(), 3);
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        for (int value : { 1, 400, 100000, 0, 250 })
            bar->setValue(value);

        QWidget host;
        auto *column = new QVBoxLayout(&host);
        column->addWidget(list);
        for (int value : { 1, 400, 100000, 0 })
            bar->setValue(value);
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        bar->setValue(0);
        QVERIFY(!list->pinnedHeader());
        bar->setValue(list->headers()[1]->y() + 5);
        QTRY_VERIFY(list->pinnedHeader());
        QCOMPARE(list->pinnedHeader()->nameText(), list->headers()[1]->nameText());
        QCOMPARE(list->pinnedHeader()->width(), list->scrollArea()->viewport()->width());
    }

    // A list that lies hidden (a page under another) while its place grows shows again with no header pinned, and
    // drops none of its parts while Qt shows it.
    void shownAgainTallerWhileHidden()
    {
        const std::vector<SaleProductModel> lines = linesInThreeOrderings();
        SaleOrderItemLayoutWidget::Params params;
        params.lines = &lines;
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        auto *list = new SaleOrderItemLayoutWidget(params);
        column->addWidget(list);
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_VERIFY(list->pinnedHeader());
        QCOMPARE(list->pinnedHeader()->nameText(), list->headers().last()->nameText());

        host.hide();
        host.resize(400, 4000);
        const QStringList dropped = partsDestroyedWhile(list, [&host] { host.show(); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(bar->maximum(), 0);
        QTRY_VERIFY(!list->pinnedHeader());

        // It scrolls on as before once its place shrinks again.
        host.resize(400, 300);
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(list->headers()[1]->y() + 5);
        QTRY_VERIFY(list->pinnedHeader());
        QCOMPARE(list->pinnedHeader()->nameText(), list->headers()[1]->nameText());
        QCOMPARE(list->pinnedHeader()->userText(), list->headers()[1]->userText());
    }
};

QTEST_MAIN(TstSaleOrderItemList)
#include "tst_sale_order_item_list.moc"

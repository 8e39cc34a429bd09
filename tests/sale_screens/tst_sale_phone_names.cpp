// What the phone's sale pages name over what they show: the bill page's pinned group header names the group of the
// rows under it wherever a long bill is scrolled, before and after the bill changes, and hides the row it lies
// over.

#include "models/test_registry.h"
#include "phone_screens_fixture.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

using namespace phone_fixture;
using adjust_fixture::click;
using adjust_fixture::clickFound;

namespace {

// Twenty lines in four kitchen groups (Kitchen, Kitchen, Bar, Kitchen by their order) and four orderings.
SaleModel longBill(SaleModel bill)
{
    std::vector<SaleProductModel> lines;
    const int products[] = { 101, 102, 103, 104, 105, 201, 202, 203, 204, 301 };
    for (int round = 0; round < 2; ++round) {
        for (const int id : products) {
            SaleProductModel l = line(id, 1, 1);
            l.sale_order = SaleOrderModel {};
            l.sale_order->created_by = QStringLiteral("sokha");
            l.sale_order->created_date = DateTime::local(2024, 6, 1, 9, 10 * l.kitchen_group_sort_order.value_or(0));
            lines.push_back(l);
        }
    }
    bill.sale_products = lines;
    return bill;
}

// The group (as drawn) of the row at `y` of the list's content, -1 for none.
int groupAt(SaleOrderItemLayoutWidget *list, int y)
{
    // Held here: the rows of a group are iterated from this copy, not from a temporary that would end first.
    const auto groups = list->groups();
    for (int g = 0; g < list->headers().size(); ++g) {
        const auto within = [y](const QWidget *w) { return y >= w->y() && y < w->y() + w->height(); };
        if (within(list->headers()[g]))
            return g;
        for (const SaleOrderItemButtonWidget *b : groups[g]) {
            if (within(b))
                return g;
        }
    }
    return -1;
}

// "" when the pinned header, if any, names the group of every row it lies over, and shows when a group's own header
// has scrolled away; else what is wrong.
QString pinnedFault(SaleOrderItemLayoutWidget *list)
{
    const int top = list->scrollArea()->verticalScrollBar()->value();
    SaleProductGroupHeaderWidget *pinned = list->pinnedHeader();
    const int atTop = groupAt(list, top);
    if (!pinned) {
        // Nothing pinned: the row at the top is a group's own header, or the rows start below the top.
        if (atTop >= 0 && list->headers()[atTop]->y() < top)
            return QStringLiteral("at %1 no header is pinned over group %2").arg(top).arg(atTop);
        return {};
    }
    const QPoint inView = list->scrollArea()->viewport()->mapFrom(list, pinned->pos());
    const int first = std::max(0, inView.y());
    for (int y = first; y < inView.y() + pinned->height(); y += 2) {
        const int g = groupAt(list, top + y);
        if (g >= 0
            && list->headers()[g]->nameText() + list->headers()[g]->userText()
                != pinned->nameText() + pinned->userText())
            return QStringLiteral("at %1 \"%2\" is pinned over a row of group %3 \"%4\"")
                .arg(top)
                .arg(pinned->nameText())
                .arg(g)
                .arg(list->headers()[g]->nameText());
    }
    return {};
}

// Whether the part of the pinned header that shows hides what lies under it: every pixel is its tint or its white
// text, none darkened by a row's text showing through.
bool pinnedIsOpaque(QWidget *window, SaleOrderItemLayoutWidget *list)
{
    SaleProductGroupHeaderWidget *pinned = list->pinnedHeader();
    const QRect shown = QRect(pinned->mapTo(window, QPoint(0, 0)), pinned->size())
                            .intersected(QRect(list->mapTo(window, QPoint(0, 0)), list->size()));
    const QImage picture = window->grab(shown).toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y).red() < 200)
                return false;
        }
    }
    return true;
}

} // namespace

class TstSalePhoneNames : public QObject, protected PhoneScreens
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(prepare()); }
    void init() { QVERIFY(start()); }
    void cleanup()
    {
        stop();
        App::menuLang = QStringLiteral("en");
    }

    void thePinnedHeaderNamesTheGroupUnderIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("grouping");
        QTest::newRow("kitchen groups, en") << "en"
                                            << "Kitchen Group";
        QTest::newRow("kitchen groups, kh") << "kh"
                                            << "Kitchen Group";
        QTest::newRow("ordering time") << "en"
                                       << "Order Time";
    }
    void thePinnedHeaderNamesTheGroupUnderIt()
    {
        QFETCH(QString, language);
        QFETCH(QString, grouping);
        setSetting(84, grouping);
        QVERIFY(openBillPage(language, kOpenBill, QStringLiteral("T1")));
        SaleController *c = saleController();
        c->replaceSale(longBill(c->sale()));
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines()->lineButtons().size() == 20; }, 5000));
        QCOMPARE(billPage()->lines()->headers().size(), 4);
        QScrollBar *bar = billPage()->lines()->scrollArea()->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines()->isVisible() && bar->maximum() > 0; }, 5000));

        // Scrolled down step by step, and back up.
        int pinnedSeen = 0;
        for (int value = 0; value <= bar->maximum(); value += 7) {
            bar->setValue(value);
            const QString fault = pinnedFault(billPage()->lines());
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            if (billPage()->lines()->pinnedHeader()) {
                ++pinnedSeen;
                QVERIFY2(pinnedIsOpaque(host, billPage()->lines()), qPrintable(QString::number(value)));
            }
        }
        QVERIFY(pinnedSeen > 0);
        for (int value = bar->maximum(); value >= 0; value -= 11) {
            bar->setValue(value);
            const QString fault = pinnedFault(billPage()->lines());
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }

        // Scrolled to the Bar's lines, the bill changes (a line is selected): the list drawn anew names what is under
        // its top as well.
        SaleOrderItemLayoutWidget *list = billPage()->lines();
        bar->setValue(list->headers()[2]->y() + list->headers()[2]->height() + 30);
        QVERIFY(list->pinnedHeader());
        QCOMPARE(list->pinnedHeader()->nameText(), list->headers()[2]->nameText());
        QVERIFY(saveScreenshots(host,
            QStringLiteral("sale_phone_bill_pinned_") + (grouping == u"Order Time" ? u"time_" : u"kitchen_")
                + language));
        clickFound([&]() -> QWidget * {
            SaleOrderItemLayoutWidget *now = billPage()->lines();
            for (SaleOrderItemButtonWidget *b : now->groups().value(2)) {
                if (isReachable(b))
                    return b;
            }
            return nullptr;
        });
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines() != list; }, 5000));
        QTest::qWait(50);
        const QString fault = pinnedFault(billPage()->lines());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

ORLIX_REGISTER_GUI_TEST(TstSalePhoneNames)
#include "tst_sale_phone_names.moc"

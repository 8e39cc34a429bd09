// The kitchen-group form of the bill lines (groups, selection in step, reorder within a group) and the
// search text of the portion and modifier chooser.

#include "core/controllers/sale_controllers/sale_order_item_controller.h"
#include "core/controllers/sale_controllers/sale_product_modifier_controller.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "sale_fixture.h"

using namespace sale_fixture;

namespace {

// A line of product 103 in status 1 (shown), with its kitchen group and sort order; a tag in the note.
SaleProductModel placed(const QString &tag, std::optional<int> group, std::optional<int> sort, int status = 1)
{
    SaleProductModel l = line(103, status);
    l.note = tag;
    l.kitchen_group_sort_order = group;
    l.sort_order = sort;
    return l;
}

QStringList tags(const std::vector<SaleProductModel> &lines)
{
    QStringList out;
    for (const SaleProductModel &l : lines)
        out.append(l.note.value_or(QString()) + QStringLiteral(":") + QString::number(l.sort_order.value_or(-1)));
    return out;
}

QList<QStringList> groupTags(const SaleOrderItemController &c)
{
    QList<QStringList> out;
    for (const auto &g : c.getSaleProductHeaderGroup()) {
        QStringList one;
        for (const SaleProductModel *l : g)
            one.append(l->note.value_or(QString()));
        out.append(one);
    }
    return out;
}

} // namespace

class TstSaleOrderItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        sale = station->openSale(
            uuid::kEmpty, tableNamed(QStringLiteral("T3")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(sale);
        order = Registry::instance().put<SaleOrderItemController>();
        QCOMPARE(order->saleController.data(), sale);
    }
    void cleanup()
    {
        Registry::instance().remove<SaleOrderItemController>();
        station.reset();
    }

    void groupsFollowKitchenThenLineOrder()
    {
        SaleModel bill = sale->sale();
        bill.sale_products = std::vector<SaleProductModel> { placed("a", 3, 1), placed("b", 1, 5),
            placed("hidden", 1, 0, 3), placed("c", 3, 0), placed("d", 1, 2), placed("e", std::nullopt, std::nullopt) };
        sale->replaceSale(bill);
        // Missing orders count as 0; a status that is not shown stays out.
        QCOMPARE(groupTags(*order), QList<QStringList>({ { "e" }, { "d", "b" }, { "c", "a" } }));
    }

    void aLineMovesWithinItsGroupAndTheWholeListIsRenumbered()
    {
        SaleModel bill = sale->sale();
        bill.sale_products = std::vector<SaleProductModel> { placed("x", 2, 0), placed("hidden", 1, 0, 3),
            placed("a1", 1, 0), placed("a2", 1, 1), placed("a3", 1, 2), placed("b1", 2, 1), placed("b2", 2, 2) };
        sale->replaceSale(bill);
        // Group 2 reads x, b1, b2: its second line goes first (visible place 4 to place 3).
        sale->selectSaleProductAt(5); // b1
        order->onItemReorder(1, 1, 0, 1);
        QCOMPARE(tags(sale->sale().get_sale_products()),
            QStringList({ "a1:0", "a2:1", "a3:2", "b1:3", "x:4", "b2:5", "hidden:0" }));
        // The selection follows its line to its new place.
        QCOMPARE(sale->selectedSaleProduct()->note, QStringLiteral("b1"));
        QCOMPARE(sale->selectedSaleProductIndex(), 3);
    }

    void aDropIntoAnotherGroupChangesNothing()
    {
        SaleModel bill = sale->sale();
        bill.sale_products = std::vector<SaleProductModel> { placed("a", 1, 0), placed("b", 2, 0) };
        sale->replaceSale(bill);
        const QString before = QString::fromStdString(sale->sale().toJson().dump());
        int changes = 0;
        connect(&sale->sale, &ObservableBase::changed, this, [&] { ++changes; });
        order->onItemReorder(0, 0, 0, 1);
        order->onListReorder(0, 1);
        QCOMPARE(changes, 0);
        QCOMPARE(QString::fromStdString(sale->sale().toJson().dump()), before);
    }

    void selectionIsKeptInStepWithTheSaleController()
    {
        SaleModel bill = sale->sale();
        bill.sale_products = std::vector<SaleProductModel> { placed("a", 1, 0), placed("b", 1, 1) };
        sale->replaceSale(bill);
        order->onSaleProductSelectChanged(&sale->sale().get_sale_products()[1]);
        QCOMPARE(order->selectedSaleProduct()->note, QStringLiteral("b"));
        QCOMPARE(sale->selectedSaleProductIndex(), 1);
        order->onSaleProductSelectChanged(nullptr);
        QVERIFY(!order->selectedSaleProduct().has_value());
        QVERIFY(!sale->selectedSaleProduct().has_value());
        QCOMPARE(sale->selectedSaleProductIndex(), -1);
    }

    // The bill replaced (read again after a cancel print or a refusal) before its list is drawn again: a press on
    // the list drawn from the copy before names a line that is gone; it selects nothing and reads nothing of it.
    void aPressOnALineOfAReplacedCopySelectsNothing()
    {
        SaleModel bill = sale->sale();
        bill.sale_products = std::vector<SaleProductModel> { placed("a", 1, 0), placed("b", 1, 1) };
        sale->replaceSale(bill);
        const SaleProductModel *drawn = &sale->sale().get_sale_products()[1];
        bill.last_modified_date = DateTime::local(2026, 1, 2, 10, 0, 0, 0);
        sale->replaceSale(bill);
        QVERIFY(drawn != &sale->sale().get_sale_products()[1]);
        order->onSaleProductSelectChanged(drawn);
        QVERIFY(!order->selectedSaleProduct().has_value());
        QCOMPARE(sale->selectedSaleProductIndex(), -1);
        sale->onSaleProductSelectChanged(drawn);
        QCOMPARE(sale->selectedSaleProductIndex(), -1);
        // The list drawn again selects.
        order->onSaleProductSelectChanged(&sale->sale().get_sale_products()[1]);
        QCOMPARE(sale->selectedSaleProductIndex(), 1);
    }

    // The chooser's search text always equals what its field shows.
    void theSearchTextFollowsTheField()
    {
        auto *m = Registry::instance().put<SaleProductModifierController>();
        QCOMPARE(m->searchText(), QString());
        m->textController->setText(QStringLiteral("ch"));
        m->onValueChanged(QStringLiteral("stale"));
        QCOMPARE(m->searchText(), QStringLiteral("ch"));
        m->textController->setText(QString());
        m->onValueChanged(QStringLiteral("ch"));
        QCOMPARE(m->searchText(), QString());
        m->onValueAccept(QStringLiteral("onion"));
        QCOMPARE(m->textController->text(), QStringLiteral("onion"));
        QCOMPARE(m->searchText(), QStringLiteral("onion"));
        m->onValueAccept(QString());
        QCOMPARE(m->textController->text(), QString());
        QCOMPARE(m->searchText(), QString());
        Registry::instance().remove<SaleProductModifierController>();
        QCOMPARE(Registry::instance().put<SaleProductModifierController>()->searchText(), QString());
        Registry::instance().remove<SaleProductModifierController>();
    }

private:
    std::unique_ptr<SaleStation> station;
    SaleController *sale = nullptr;
    SaleOrderItemController *order = nullptr;
};

ORLIX_REGISTER_TEST(TstSaleOrderItem)
#include "tst_sale_order_item.moc"

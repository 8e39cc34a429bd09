// The bills of a day well under way (the program's --bills) read by the terminal as its screens read them: each
// receipt of the closed and void lists shows what its detail computes from its lines (amount, quantity, nothing
// left to pay on a paid one), and each table of the plan shows what its bills' own pages compute.

#include "bills_of_today.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/setup_locator.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"
#include "receipts/receipt_fixture.h"

#include <QTest>

#include <map>

using namespace receipt_fixture;

// Checks that the figures a list shows for a bill agree with those computed from the bill's own
// lines. Before each test, init builds a new station, puts the bills in its back office and only
// then starts it; cleanup destroys it. One test walks the closed and void receipt lists and opens
// each row through detailOf, the other groups the open bills by table and loads each through the
// sale service. Amounts are compared through money_precision, because sums of doubles can differ
// in their last digits.
class TstBillsOfToday : public QObject
{
    Q_OBJECT

    std::unique_ptr<Station> station;

    // The receipt's detail, opened from its row as the list opens it.
    SaleModel detailOf(const SaleModel &row, QString &status)
    {
        // The controller is put in the registry and removed again within one call, so each row
        // starts with its own. The sale and the status are copied out before the removal, and c is
        // not used after it.
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        QCoro::waitFor(c->onInitState(row));
        const SaleModel detail = c->sale();
        status = c->saleStatusText();
        Registry::instance().remove<SaleReceiptDetailController>();
        return detail;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<Station>();
        // Bills of the fixture's open day, which the receipt lists show first.
        bills_of_today::add(*station->bo, 12, QDate(2024, 6, 1));
        QVERIFY(startStation(*station));
    }
    void cleanup() { station.reset(); }

    void eachReceiptShowsWhatItsDetailComputes()
    {
        CloseSaleController *closed = startController(*station);
        QVERIFY(closed);
        int paid = 0;
        int voided = 0;
        // The void list belongs to the closed list's controller. Both are cast to their shared
        // base so that one loop body checks them.
        for (ReceiptListController *list : { static_cast<ReceiptListController *>(closed),
                 static_cast<ReceiptListController *>(closed->voidSaleController) }) {
            for (const SaleModel &row : list->saleList()) {
                const QString name = row.document_number.value_or(row.sale_number.value_or(QString()));
                QString status;
                const SaleModel detail = detailOf(row, status);
                // A detail without lines would have nothing to compute its amount from, and the
                // comparisons below would prove little.
                QVERIFY2(!detail.get_sale_products().empty(), qPrintable(name));
                QVERIFY2(money_precision::sameAmount(row.get_total_amount(), detail.get_total_amount()),
                    qPrintable(name
                        + QStringLiteral(": listed %1, detail %2")
                              .arg(row.get_total_amount())
                              .arg(detail.get_total_amount())));
                QCOMPARE(row.get_total_quantity(), detail.get_total_quantity());
                // The detail's own flag picks the branch, not the list the row came from. A void
                // receipt skips the balance check.
                if (detail.is_deleted == true) {
                    ++voided;
                    QCOMPARE(status, translate(QStringLiteral("void")));
                    continue;
                }
                ++paid;
                QCOMPARE(status, translate(QStringLiteral("paid")));
                QVERIFY2(money_precision::isNothingInMain(detail.get_balance()),
                    qPrintable(name + QStringLiteral(": balance due %1").arg(detail.get_balance())));
            }
        }
        // The loops above also pass on empty lists; these bounds require at least 11 receipts to
        // have been checked.
        QVERIFY(paid >= 9);
        QVERIFY(voided >= 2);
    }

    void eachTableShowsWhatItsBillsCompute()
    {
        ISaleService &sales = locator().get<ISaleService>();
        const std::vector<SaleModel> open = QCoro::waitFor(sales.onGetSaleList(App::currentOutlet));
        std::map<int, std::vector<SaleModel>> byTable;
        for (const SaleModel &bill : open) {
            // Bills without a table are left out, as no tile shows them.
            if (bill.table_id)
                byTable[*bill.table_id].push_back(bill);
        }
        QVERIFY(byTable.size() >= 2);
        for (const auto &[table, bills] : byTable) {
            double computed = 0;
            for (const SaleModel &listed : bills) {
                const SaleModel page
                    = QCoro::waitFor(sales.onLoadSale(App::currentCashierShift, true, listed.id.value_or(QString())));
                QVERIFY(!page.get_sale_products().empty());
                QCOMPARE(listed.get_total_quantity(), page.get_total_quantity());
                computed += page.get_total_amount();
            }
            // The tile's total comes from the listed bills, the computed one from the pages loaded
            // one by one.
            const double shown = table_bill_summary::forTile(bills).amountTotal;
            QVERIFY2(money_precision::sameAmount(shown, computed),
                qPrintable(QStringLiteral("table %1: the plan shows %2, its bills come to %3")
                               .arg(table)
                               .arg(shown)
                               .arg(computed)));
        }
    }
};

QTEST_GUILESS_MAIN(TstBillsOfToday)
#include "tst_bills_of_today.moc"

// The sale receipt detail without a screen: what the load reads, the status and customer labels and the
// window menu for each kind of sale (on Windows and elsewhere), what a failed or refused read leaves,
// the report links, and the texts of the wide and narrow invoices.

#include "core/app/setup_locator.h"
#include "core/constants/app_colors.h"
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "models/test_registry.h"
#include "sale_receipt_fixture.h"

using namespace sale_receipt_fixture;
namespace inv = sale_receipt_invoice;

namespace {

// Tests the controller and the invoice text functions of the sale receipt detail against a
// simulated back office, platform and UI held by one ReceiptStation. Controller tests store a sale
// or fill an opener's row, put a SaleReceiptDetailController into the Registry, wait for its
// coroutines and then compare its state with the requests and window calls recorded by the
// station. Invoice tests need no controller: they fill a SaleModel by hand and compare the rows
// and texts built from it. Both kinds share the static values of App, so language, shift or tax
// have to be set before the call that is checked.
QString menuText(const std::vector<PopupMenuItemModel> &items)
{
    QStringList out;
    // An entry without a key gives an empty name and one whose flag is unset counts as 0, so there
    // is one part for each entry, in menu order. A disabled edit before an enabled print reads
    // "edit:0,print:1".
    for (const auto &i : items)
        out << i.key.value_or(QString()) + QLatin1Char(':') + (i.isVisable.value_or(false) ? u'1' : u'0');
    return out.join(QLatin1Char(','));
}

// Keeps the order of the rows, so a comparison with the result pins their sequence as well as
// which of them appear.
QStringList keys(const std::vector<inv::TotalRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.key;
    return out;
}

// Builds a line whose amount is simply price times quantity: no discount is set and the three tax
// flags are explicitly false, so a test that wants tax must switch it on. The Khmer name is the
// English one plus " kh", which lets a test see which name was picked. "Normal" is the portion
// that lineName leaves out.
SaleProductModel line(const QString &name, std::optional<int> status, double price, double qty = 1)
{
    SaleProductModel l;
    l.product_name_en = name;
    l.product_name_kh = name + QStringLiteral(" kh");
    l.status_id = status;
    l.price = price;
    l.quantity = qty;
    l.portion_name = QStringLiteral("Normal");
    l.is_sale_use_tax_1 = false;
    l.is_sale_use_tax_2 = false;
    l.is_sale_use_tax_3 = false;
    return l;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// with the same name before it. Renaming one of such a pair without the other leaves its QFETCH
// calls without data.
class TstSaleReceiptDetail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Runs before each test function and again before each row of a table, so no row sees
    // requests, snackbars or window calls of an earlier one. If the start fails here, Qt Test
    // skips the test body.
    void init()
    {
        station = std::make_unique<ReceiptStation>();
        QVERIFY(station->startReceipt());
    }
    // Also runs after a failed test. Without the reset, the assignment in init would construct the
    // next station while the previous one still exists.
    void cleanup() { station.reset(); }

    // Ten kinds of sale, each on two systems, give twenty rows. The menu column holds only the
    // entries that both systems share; the test itself appends the window entries for Windows.
    void eachKindOfSale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("isOpen");
        // Holds a translation key, not the shown text. Empty means that no status label is
        // expected.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("statusColor");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("menu");
        const QColor white(Qt::white);
        // The system goes into the row name as well, since the same kinds are added in both rounds
        // and would otherwise carry duplicate names.
        for (const bool windows : { false, true }) {
            const char *os = windows ? "Windows" : "Linux";
            QTest::addRow("open, %s", os) << "open" << windows << true << true << "unpaid" << warningColor() << "active"
                                          << "print:0,guest_cover:1";
            // An open sale offers "edit" only while no shift is open, and then not enabled.
            QTest::addRow("open, no shift open, %s", os)
                << "open" << windows << false << true << "unpaid" << warningColor() << "active"
                << "edit:0,print:0,guest_cover:1";
            QTest::addRow("closed this shift, %s", os)
                << "closed" << windows << true << false << "paid" << successColor() << "active"
                << "edit:1,print:1,guest_cover:1";
            // Differs from the row above only in the day: edit stays in the menu but is disabled,
            // while print remains enabled.
            QTest::addRow("closed on an older day, %s", os)
                << "older day" << windows << true << false << "paid" << successColor() << "active"
                << "edit:0,print:1,guest_cover:1";
            // A void sale loses edit and guest_cover altogether and keeps print only as a disabled
            // entry, although it counts as not open, like a paid one.
            QTest::addRow("void, %s", os)
                << "void" << windows << true << false << "void" << SaleReceiptDetailController::voidColor() << "active"
                << "print:0";
            QTest::addRow("paid with total 0, %s", os)
                << "paid zero" << windows << true << false << "paid" << successColor() << "active"
                << "edit:1,print:1,guest_cover:1";
            // Neither paid, nor unpaid with something to pay, nor partly paid: the labels stay.
            QTest::addRow("unpaid with total 0, %s", os)
                << "unpaid zero" << windows << true << false << "" << white << "active"
                << "edit:1,print:1,guest_cover:1";
            QTest::addRow("partly paid, %s", os)
                << "partly paid" << windows << true << false << "partially_paid" << infoColor() << "active"
                << "edit:1,print:1,guest_cover:1";
            QTest::addRow("active customer, %s", os)
                << "customer" << windows << true << false << "paid" << successColor() << "active"
                << "edit:1,print:1,guest_cover:1";
            QTest::addRow("inactive customer, %s", os)
                << "inactive" << windows << true << false << "paid" << successColor() << "inactive"
                << "edit:1,print:1,guest_cover:1";
        }
    }
    // Runs one row through the whole life of the page: the opener's row, the load, the labels and
    // menu worked out from the loaded sale, and last the switch to the history tab. The system and
    // the shift are set before the controller exists, so everything it works out sees them.
    void eachKindOfSale()
    {
        QFETCH(QString, kind);
        QFETCH(bool, windows);
        QFETCH(bool, shiftOpen);
        QFETCH(bool, isOpen);
        QFETCH(QString, status);
        QFETCH(QColor, statusColor);
        QFETCH(QString, customer);
        QFETCH(QString, menu);
        station->platform->info->currentOs = windows ? IPlatformInfo::Os::Windows : IPlatformInfo::Os::Linux;
        // A default-constructed shift stands for no open shift. This has to come after init has
        // started the station.
        if (!shiftOpen)
            App::currentCashierShift = CashierShiftModel();
        const QString id = station->add(caseSale(*station, kind));

        // The opener's row shows at once, while the whole sale is read.
        SaleModel row;
        row.id = id;
        row.document_number = QStringLiteral("INV-FROM-LIST");
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        // The task starts running at once and is held here without waiting, so the checks below
        // see the state between the start of the read and its answer. Waiting straight away would
        // hide that the loading flag was ever set.
        auto start = c->onInitState(row);
        QVERIFY(c->isLoading());
        QCOMPARE(c->sale().document_number, std::optional<QString>(QStringLiteral("INV-FROM-LIST")));
        // Waiting consumes the task, hence the move; start must not be used afterwards. The
        // document number then changes from INV-FROM-LIST to the stored INV-000005, which proves
        // that the answer replaced the row.
        QCoro::waitFor(std::move(start));
        QVERIFY(!c->isLoading());
        QCOMPARE(c->sale().document_number, std::optional<QString>(QStringLiteral("INV-000005")));
        // The id is the key inside the brackets of the path. The expansion is compared as exact
        // text, so asking for one more relation, or the same ones in another order, fails here.
        const auto read = station->bo->lastRequest(QStringLiteral("sale(") + id + QLatin1Char(')'));
        QVERIFY(read);
        QCOMPARE(
            read->query, QStringLiteral("$expand=customer,sale_products($expand=sale_product_modifiers,sale_order)"));

        QCOMPARE(c->isOpen(), isOpen);
        // An empty status expects an empty label, not the translation of an empty key.
        QCOMPARE(c->saleStatusText(), status.isEmpty() ? QString() : translate(status));
        QCOMPARE(c->saleStatusColor(), statusColor);
        QCOMPARE(c->customerStatusText(), translate(customer));
        QCOMPARE(c->customerStatusColor(), customer == QStringLiteral("active") ? successColor() : dangerColor());
        // On Windows minimize and exit close the list and are enabled for every kind of sale: a
        // void sale there expects "print:0,minimize:1,exit:1", elsewhere just "print:0".
        QCOMPARE(menuText(c->popupMenuItems()), menu + (windows ? QStringLiteral(",minimize:1,exit:1") : QString()));
        QCOMPARE(c->currencies().size(), App::currencyList.size());
        // The flags follow the tab: on the history tab neither edit nor print is allowed.
        QCoro::waitFor(c->onCurrentIndexSelected(1));
        QVERIFY(!c->isAllowEdit() && !c->isAllowPrint());
    }

    // When the server answers with an error, the page goes on with the sale it was opened with and
    // still works out its labels from it.
    void aFailedReadKeepsTheOpenersSale()
    {
        Json sale = caseSale(*station, QStringLiteral("closed"));
        const QString id = station->add(sale);
        // The fault is tied to the exact path that the load asks for, so it can only be set once
        // add has returned the id.
        station->bo->setFault(QStringLiteral("sale(") + id + QLatin1Char(')'), BackOffice::Fault::withStatus(500));
        SaleModel row = SaleModel::fromJson(sale);
        row.id = id;
        // The row differs from the stored sale in these two fields. Had the read succeeded after
        // all, the number would be the stored one and the sale would be closed; the paid label
        // comes from the fields copied out of the JSON.
        row.is_closed = false;
        row.document_number = QStringLiteral("INV-ROW");
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        QCoro::waitFor(c->onInitState(row));
        QCOMPARE(c->sale().document_number, std::optional<QString>(QStringLiteral("INV-ROW")));
        // Worked out from the row.
        QVERIFY(c->isOpen());
        QCOMPARE(c->saleStatusText(), translate(QStringLiteral("paid")));
        // The failure is silent, with no snackbar, and the loading flag must still drop or the
        // page would stay in its loading state.
        QCOMPARE(station->fakeUi().snackbars.size(), 0);
        QVERIFY(!c->isLoading());
    }

    // The id becomes part of a path and of a filter, so its form decides what is asked. Put
    // between the brackets, this one would read "sale(1)?$filter=true or (1)", a query on all
    // sales instead of a single one. Neither the sale nor its history may be requested with it.
    void aSaleIdThatIsNoUuidIsNotRead()
    {
        SaleModel row;
        row.id = QStringLiteral("1)?$filter=true or (1");
        row.is_closed = true;
        row.is_paid = true;
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        QCoro::waitFor(c->onInitState(row));
        QCoro::waitFor(c->onCurrentIndexSelected(1));
        // Looks through the whole request record, not just the last entry, because other reads of
        // the station are allowed. The prefixes ignore case so that a different spelling of the
        // path is caught too.
        for (const auto &r : station->bo->requests())
            QVERIFY2(!r.path.startsWith(QStringLiteral("sale"), Qt::CaseInsensitive)
                    && !r.path.startsWith(QStringLiteral("History"), Qt::CaseInsensitive),
                qPrintable(r.target()));
        // The row is still used although nothing was read: it says closed, so the sale is not
        // open.
        QVERIFY(!c->isOpen());
        QVERIFY(c->historyList().empty());
    }

    // The row carries nothing but the id, which is enough for both reads. Selecting tab 1 asks for
    // the history entries filtered by that id, and the loading flag must be down once the wait
    // ends.
    void theHistoryTabReadsTheSalesEntries()
    {
        const QString id = station->add(caseSale(*station, QStringLiteral("closed")));
        SaleModel row;
        row.id = id;
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        QCoro::waitFor(c->onInitState(row));
        QCoro::waitFor(c->onCurrentIndexSelected(1));
        QCOMPARE(c->currentIndex(), 1);
        const auto read = station->bo->lastRequest(QStringLiteral("History"));
        QVERIFY(read);
        QCOMPARE(read->query, QStringLiteral("$filter=sale_id eq ") + id);
        QVERIFY(!c->isLoading());
    }

    // The window entries exist only on Windows, hence the system set first. The list is built
    // directly with onPopupListLoad, without loading a sale.
    void aDisabledEntryDoesNothing()
    {
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        c->onPopupListLoad();
        // A copy, so switching its flag off below leaves the controller's own entry enabled for
        // the second half.
        PopupMenuItemModel exit = c->popupMenuItems().back();
        QCOMPARE(exit.key, std::optional<QString>(QStringLiteral("exit")));
        exit.isVisable = false;
        c->onPopupSelected(exit);
        QVERIFY(station->platform->window->calls.isEmpty());
        // The same entry, enabled, does reach the window. Without this check the empty call list
        // above could also mean that exit is not connected to anything.
        c->onPopupSelected(c->popupMenuItems().back());
        QCOMPARE(station->platform->window->calls, QStringList { QStringLiteral("exit:0") });
    }

    // Both links open the same report page. The ids passed along decide its scope: a day id alone
    // gives the working day report, a day and a shift id the cashier shift report.
    void theLinksOpenTheDayOrTheShiftReport()
    {
        auto *c = Registry::instance().put<SaleReceiptDetailController>();
        c->_onViewReport(QStringLiteral("WD-000001"), kDay);
        auto *detail = Registry::instance().find<ReportDetailController>();
        QVERIFY(detail);
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        QCOMPARE(detail->reportWorkingDayId(), std::optional<QString>(kDay));
        QCOMPARE(detail->reportNumber(), std::optional<QString>(QStringLiteral("WD-000001")));
        // No shift id may be set here, or the day report would be narrowed to one shift.
        QVERIFY(!detail->reportCashierShiftId() && !detail->cashierShiftId());

        c->onViewCashierShiftReport(QStringLiteral("CS-000001"), kDay, kShift);
        // The second link reuses the registered controller and changes its ids, yet pushes a
        // second route, so the stack grows to two.
        QCOMPARE(Registry::instance().find<ReportDetailController>(), detail);
        QCOMPARE(detail->reportCashierShiftId(), std::optional<QString>(kShift));
        QCOMPARE(detail->reportNumber(), std::optional<QString>(QStringLiteral("CS-000001")));
        QCOMPARE(station->fakeUi().routeStack().size(), 2);
        // The report goes on loading after the link call has returned. The wait keeps the event
        // loop running until it is done, so that cleanup does not take the station away in the
        // middle of a read.
        QVERIFY(QTest::qWaitFor([detail] { return detail->isSummaryLoaded(); }, 10000));
    }

    // A line without a status sorts before status 1, then the order follows the number. The sort
    // is stable: "new a" and "new b" share status 1 and keep the order they were entered in.
    void linesAreOrderedByStatus()
    {
        SaleModel sale;
        sale.sale_products = std::vector<SaleProductModel> { line("void after", 4, 1), line("new a", 1, 1),
            line("no status", std::nullopt, 1), line("submitted", 2, 1), line("void before", 3, 1),
            line("new b", 1, 1) };
        QStringList names;
        for (const auto &l : inv::sortLines(sale))
            names << l.product_name_en.value_or(QString());
        QCOMPARE(names, (QStringList { "no status", "new a", "new b", "submitted", "void before", "void after" }));
        // In place.
        QCOMPARE(sale.get_sale_products().front().product_name_en, std::optional<QString>(QStringLiteral("no status")));
    }

    // With true, lineName takes the English name even though the language is kh, and puts a space
    // before the portion. The space stays when the portion "Normal" is left out, hence "Rice "
    // with a trailing blank.
    void lineTexts()
    {
        App::currentLanguage = QStringLiteral("kh");
        SaleProductModel l = line("Rice", 1, 2.0, 3);
        QCOMPARE(inv::lineName(l, true), QStringLiteral("Rice "));
        QCOMPARE(inv::lineName(l, false), QStringLiteral("Rice kh"));
        l.portion_name = QStringLiteral("Large");
        QCOMPARE(inv::lineName(l, true), QStringLiteral("Rice (Large)"));
        QCOMPARE(inv::lineName(l, false), QStringLiteral("Rice kh(Large)"));
        QCOMPARE(inv::lineDiscount(l), QString());
        // Without a discount type the value counts as percent: 3 at 2.00 is 6.00, less 10 percent
        // is 5.40.
        l.sale_product_discount_value = 10;
        QCOMPARE(inv::lineDiscount(l), App::percentFormat(10));
        QCOMPARE(inv::lineAmount(l), App::mainCurrencyFormat(5.4));
        // The type "Amount" takes the value off the whole line and not off each piece: 6.00 less 1
        // is 5.00, where a discount per piece would give 3.00.
        l.sale_product_discount_type = QStringLiteral("Amount");
        l.sale_product_discount_value = 1;
        QCOMPARE(inv::lineDiscount(l), App::mainCurrencyFormat(1));
        QCOMPARE(inv::lineAmount(l), App::mainCurrencyFormat(5));
        // A deleted line still shows its amount.
        l.is_deleted = true;
        QCOMPARE(inv::lineAmount(l), App::mainCurrencyFormat(5));
        l.note = QStringLiteral("no ice");
        l.discount_note = QStringLiteral("regular");
        QCOMPARE(inv::noteLines(l, true), (QStringList { "Note: no ice", "Discount Note: regular" }));
        QCOMPARE(inv::noteLines(l, false), QStringList { "Note: no ice" });
    }

    // The bill has two lines of 10.00 each, and only the first can carry the item discount.
    // Quantity, sub total and grand total are expected in each row; the others appear only when
    // their amount is not zero.
    void totalsShowWhatIsNotZero_data()
    {
        QTest::addColumn<double>("itemDiscount"); // percent on the line
        QTest::addColumn<double>("billDiscount"); // percent on the bill
        QTest::addColumn<double>("tax1");
        QTest::addColumn<double>("coupon");
        QTest::addColumn<QStringList>("wide");
        QTest::addColumn<QStringList>("narrow");
        const QStringList plain { "total_quantity", "sub_total", "grand_total" };
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 0.0 << plain << plain;
        // With a single kind of discount the narrow invoice drops total_discount, which would
        // repeat the figure just above it. The wide one shows it regardless.
        QTest::newRow("item discount only")
            << 10.0 << 0.0 << 0.0 << 0.0
            << QStringList { "total_quantity", "sub_total", "items_discount", "total_discount", "grand_total" }
            << QStringList { "total_quantity", "sub_total", "items_discount", "grand_total" };
        QTest::newRow("bill discount only")
            << 0.0 << 10.0 << 0.0 << 0.0
            << QStringList { "total_quantity", "sub_total", "bill_discount", "total_discount", "grand_total" }
            << QStringList { "total_quantity", "sub_total", "bill_discount", "grand_total" };
        const QStringList both { "total_quantity", "sub_total", "items_discount", "bill_discount", "total_discount",
            "grand_total" };
        // With two kinds the sum is a figure of its own, so both widths show it.
        QTest::newRow("both discounts") << 10.0 << 10.0 << 0.0 << 0.0 << both << both;
        const QStringList taxed { "total_quantity", "sub_total", "tax_1", "coupon", "grand_total" };
        QTest::newRow("tax and coupon") << 0.0 << 0.0 << 0.1 << 1.0 << taxed << taxed;
    }
    void totalsShowWhatIsNotZero()
    {
        QFETCH(double, itemDiscount);
        QFETCH(double, billDiscount);
        QFETCH(double, tax1);
        QFETCH(double, coupon);
        QFETCH(QStringList, wide);
        QFETCH(QStringList, narrow);
        App::taxRule.tax_1_name = QStringLiteral("VAT");
        SaleModel sale;
        SaleProductModel a = line("A", 1, 10.0);
        a.sale_product_discount_value = itemDiscount;
        a.is_allow_discount = true;
        SaleProductModel b = line("B", 2, 10.0);
        if (tax1 > 0) {
            a.is_sale_use_tax_1 = true;
            a.tax_1_rate = tax1;
            b.is_sale_use_tax_1 = true;
            b.tax_1_rate = tax1;
            App::stationTax1Rate = tax1;
        }
        sale.sale_products = std::vector<SaleProductModel> { a, b };
        sale.sale_discount_value = billDiscount;
        sale.coupon_voucher_amount = coupon;
        // The number is set even when the amount is 0, so the rows without a coupon also show that
        // a number alone brings no coupon line.
        sale.coupon_number = QStringLiteral("C-1");
        // The wide rows are built first because that call writes total_discount_amount into the
        // sale, which is checked below; the narrow rows then come from the same, already changed
        // sale.
        const auto wideRows = inv::totalRows(sale, true);
        QCOMPARE(keys(wideRows), wide);
        QCOMPARE(keys(inv::totalRows(sale, false)), narrow);
        // The wide invoice keeps the summed discount on the sale.
        QCOMPARE(sale.total_discount_amount, sale.get_sale_discount_amount() + sale.get_sale_product_discount_amount());
        // These checks run only for rows that are present. That is enough, because the comparison
        // of the keys above has already fixed which ones must be there.
        for (const auto &r : wideRows) {
            if (r.key == QStringLiteral("bill_discount"))
                QCOMPARE(r.label,
                    translate(QStringLiteral("bill_discount")) + QStringLiteral(" (") + App::percentFormat(billDiscount)
                        + QStringLiteral(")"));
            // Rates are stored as fractions while percentFormat takes percent, so 0.1 has to be
            // labelled with percentFormat(10).
            if (r.key == QStringLiteral("tax_1"))
                QCOMPARE(r.label, QStringLiteral("VAT (") + App::percentFormat(tax1 * 100) + QStringLiteral(")"));
            if (r.key == QStringLiteral("coupon")) {
                QVERIFY(r.isRed);
                QCOMPARE(r.value, QStringLiteral("- ") + App::mainCurrencyFormat(coupon));
            }
            if (r.key == QStringLiteral("grand_total"))
                QCOMPARE(r.value, App::mainCurrencyFormat(sale.get_total_amount()));
        }
    }

    // The payments come as JSON text. Each entry is shown with its own symbol and pattern, while
    // the total and the change use the main currency.
    void paymentRows_data()
    {
        QTest::addColumn<QString>("paymentData");
        QTest::addColumn<QStringList>("wide"); // labels and values, "|" between
        QTest::addColumn<bool>("divider");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("change");
        QTest::newRow("one payment")
            << "[{\"payment_type_name_en\":\"Cash\",\"payment_type_name_kh\":\"Cash kh\",\"payment_amount\":5,"
               "\"base_payment_amount\":5,\"symbol\":\"$\",\"format\":\"#,##0.00\",\"change_amount\":2.125}]"
            << QStringList { "Cash|$ 5.00" } << false << QString() << App::mainCurrencyFormat(2.125);
        // The card shows 2 plus its fee of 0.50 as 2.50. The total adds the base amounts and the
        // fee, 1 + 2 + 0.5 = 3.5, since 4,000 and 2 are in different currencies and cannot be
        // summed directly. Divider and total appear only with more than one payment.
        QTest::newRow("two payments, a fee")
            << "[{\"payment_type_name_en\":\"Cash\",\"payment_amount\":4000,\"base_payment_amount\":1,"
               "\"symbol\":\"R\",\"format\":\"#,##0\",\"change_amount\":0},"
               "{\"payment_type_name_en\":\"Card\",\"payment_amount\":2,\"payment_fee_amount\":0.5,"
               "\"base_payment_amount\":2,\"base_payment_fee_amount\":0.5,\"symbol\":\"$\",\"format\":\"#,##0.00\","
               "\"change_amount\":1}]"
            << QStringList { "Cash|R 4,000",
                   QStringLiteral("Card (") + translate(QStringLiteral("fee")) + QStringLiteral(" $ 0.50 )|$ 2.50") }
            << true
            << translate(QStringLiteral("total_payment_receive")) + QStringLiteral(" (")
                + translate(QStringLiteral("fee")) + QLatin1Char(' ') + App::mainCurrencyFormat(0.5)
                + QStringLiteral(")|") + App::mainCurrencyFormat(3.5)
            << QString();
        QTest::newRow("none") << "[]" << QStringList() << false << QString() << QString();
        // Text that cannot be parsed gives the same empty result as an empty list, so the invoice
        // is still built without payments.
        QTest::newRow("unreadable") << "{not json" << QStringList() << false << QString() << QString();
    }
    void paymentRows()
    {
        QFETCH(QString, paymentData);
        QFETCH(QStringList, wide);
        QFETCH(bool, divider);
        QFETCH(QString, total);
        QFETCH(QString, change);
        App::currentLanguage = QStringLiteral("en");
        SaleModel sale;
        sale.payment_data = paymentData;
        const inv::PaymentRows rows = inv::paymentRows(sale, true);
        QStringList shown;
        for (const auto &r : rows.entries)
            shown << r.label + QLatin1Char('|') + r.value;
        QCOMPARE(shown, wide);
        QCOMPARE(rows.hasDivider, divider);
        // A missing total or change row becomes an empty string, which is how the table writes
        // "not shown".
        QCOMPARE(rows.total ? rows.total->label + QLatin1Char('|') + rows.total->value : QString(), total);
        QCOMPARE(rows.change ? rows.change->value : QString(), change);
    }

    // When an entry has no format, the width picks the pattern: the wide invoice uses the default
    // of numberFormat, the narrow one a pattern with up to four optional decimals.
    void aPaymentWithoutPatternTakesTheInvoicesDefault()
    {
        SaleModel sale;
        sale.payment_data
            = QStringLiteral("[{\"payment_type_name_en\":\"Cash\",\"payment_amount\":1234.5,\"symbol\":\"$\"}]");
        QCOMPARE(inv::paymentRows(sale, true).entries[0].value, QStringLiteral("$ ") + App::numberFormat(1234.5));
        QCOMPARE(inv::paymentRows(sale, false).entries[0].value,
            QStringLiteral("$ ") + App::numberFormat(1234.5, QStringLiteral("#,###,##0.####")));
    }

    // A rounding of 12 on a total of 10 leaves a balance of -2. The wide invoice shows 0 for it
    // and the narrow one -2; a positive balance is not touched.
    void aNegativeBalanceShowsAs0OnlyWhenWide()
    {
        SaleModel sale;
        sale.sale_products = std::vector<SaleProductModel> { line("A", 1, 10.0) };
        sale.rounding_amount = 12;
        QCOMPARE(sale.get_balance(), -2.0);
        QCOMPARE(inv::balanceDue(sale, true), App::mainCurrencyFormat(0.0));
        QCOMPARE(inv::balanceDue(sale, false), App::mainCurrencyFormat(-2.0));
        sale.rounding_amount = 0;
        QCOMPARE(inv::balanceDue(sale, true), App::mainCurrencyFormat(10.0));
    }

    // The balance due is the one the shown total and the shown paid give, as the payment page's amount due: 3.15 less
    // 1.995 (shown 2.00) is 1.15 though 1.155 alone shows 1.16; change recorded to the cent leaves nothing due on a
    // total of 3.845; 12,900 riel (3.1463) pays a total of 3.1549 as both show 3.15.
    void theBalanceDueIsTheOneTheShownFiguresGive_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("due");
        QTest::newRow("3.15 less 1.995") << 3.15 << 1.995 << 0.0 << 1.0 << 1.15;
        // The total is rounded before the subtraction: 3.155 shows as 3.16, and less 2.00 that
        // leaves 1.16.
        QTest::newRow("3.155 less 2") << 3.155 << 2.0 << 0.0 << 1.0 << 1.16;
        QTest::newRow("3.845 paid with 5, 1.15 given back") << 3.845 << 5.0 << 1.15 << 1.0 << 0.0;
        // The change is the unrounded remainder here. What was kept is 5 - 1.155 = 3.845, the same
        // as the total, so both show the same figure and nothing is due.
        QTest::newRow("3.845 paid with 5, 1.155 given back") << 3.845 << 5.0 << 5.0 - 3.845 << 1.0 << 0.0;
        QTest::newRow("3.1549 less 12,900 riel") << 3.1549 << 12900.0 << 0.0 << 4100.0 << 0.0;
        QTest::newRow("10.005 less 5") << 10.005 << 5.0 << 0.0 << 1.0 << 5.01;
    }
    void theBalanceDueIsTheOneTheShownFiguresGive()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(double, change);
        QFETCH(double, rate);
        QFETCH(double, due);
        SaleModel sale;
        sale.sale_products = std::vector<SaleProductModel> { line("A", 1, total) };
        SalePaymentModel payment;
        payment.payment_amount = paid;
        payment.change_amount = change;
        // The paid amount is divided by this rate to reach the main currency: 12,900 at 4,100 is
        // about 3.1463, while a rate of 1 leaves the amount as it is.
        payment.exchange_rate = rate;
        payment.is_deleted = false;
        sale.sale_payments = std::vector<SalePaymentModel> { payment };
        // Both widths must agree because no row ends below zero; they part only on a negative
        // balance.
        for (const bool wide : { true, false })
            QCOMPARE(inv::balanceDue(sale, wide), App::mainCurrencyFormat(due));
    }

    void informationAndCustomer()
    {
        App::currentLanguage = QStringLiteral("en");
        Language::setCurrent(QStringLiteral("en"));
        SaleModel sale = SaleModel::fromJson(caseSale(*station, QStringLiteral("closed")));
        // Joins key and value, so one comparison covers the order, the presence and the text of
        // the rows.
        auto labels = [](const SaleModel &s) {
            QStringList out;
            for (const auto &r : inv::informationRows(s))
                out << r.key + QLatin1Char('=') + r.value;
            return out;
        };
        QCOMPARE(labels(sale),
            (QStringList { QStringLiteral("invoice_date=") + App::dateFormat(sale.closed_date), "station=Cashier 1",
                "cash_drawer=Main Drawer", "working_day_no=WD-000001", "cashier_shift_no=CS-000001",
                "dining_option=Dine in", "table=T3", "guest_cover=2" }));
        // No guests, no table, a seat; no closed date: the created one.
        sale.guest_cover = 0;
        sale.table_name = QString();
        sale.sale_seat = QStringLiteral("A2");
        sale.closed_date.reset();
        // The first six rows, from invoice_date to dining_option, do not depend on what was
        // cleared. From index 6 on the seat alone remains, in place of table and guest_cover.
        QCOMPARE(labels(sale).mid(6), QStringList { "seat_number=A2" });
        QCOMPARE(labels(sale).first(), QStringLiteral("invoice_date=") + App::dateFormat(sale.created_date));

        // Without a customer the text falls back to the general customer and the phone is empty.
        QCOMPARE(inv::customerText(sale), translate(QStringLiteral("general_customer")));
        QCOMPARE(inv::customerPhone(sale), QString());
        CustomerModel customer;
        customer.customer_name_en = QStringLiteral("Sophea Lim");
        customer.phone_1 = QStringLiteral("012 111 222");
        sale.customer = customer;
        sale.customer_code = QStringLiteral("CUS-000001");
        // The code is taken from the sale and the name from the customer model, joined with " - ".
        QCOMPARE(inv::customerText(sale), QStringLiteral("CUS-000001 - ") + customer.getCustomerName());
        QCOMPARE(inv::customerPhone(sale), QStringLiteral("012 111 222"));

        const QStringList footer = inv::footerLines(sale);
        QCOMPARE(footer.size(), 3);
        QVERIFY(footer[1].contains(QStringLiteral("sokha")));
        // Both fields change together: an open sale without a last modifier keeps one footer line
        // out of three. The check does not tell which field removes which line.
        sale.is_closed = false;
        sale.last_modified_by = QString();
        QCOMPARE(inv::footerLines(sale).size(), 1);
    }

private:
    // Created in init and released in cleanup, so it is valid only while a test function runs.
    std::unique_ptr<ReceiptStation> station;
};

// The class is declared in a source file and uses Q_OBJECT, so the generated moc code has to be
// included after it; otherwise its meta-object functions are missing at link time.
ORLIX_REGISTER_TEST(TstSaleReceiptDetail)
#include "tst_sale_receipt_detail.moc"

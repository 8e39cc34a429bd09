// A small day made through the terminal's own controllers (bills paid in two currencies with change given, a free
// line, a parked line and its redeem, a bill paid in full by a coupon voucher, a bill paid free of charge, a deleted
// bill, cash put into and taken out of the drawer, an expense paid in cash, a voucher top-up and its refund), and
// every summary the terminal reads of it: each moves by what the day's records add up to.

#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/controllers/park_item_controllers/park_item_controller.h"
#include "core/controllers/park_item_controllers/redeem_controller.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "core/controllers/sale_redeem_controllers/sale_redeem_controller.h"
#include "money_station.h"
#include "money_voucher_steps.h"
#include "wait_until.h"

#include <map>

using namespace money;

namespace {

using Figures = std::map<QString, double>;

const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);
const QString kVoucherCode = QStringLiteral("DAY-1");

} // namespace

class TstDaySummaries : public QObject
{
    Q_OBJECT

    GuardedStation s;
    std::unique_ptr<Driver> driver;
    std::map<QString, Figures> before;
    std::map<QString, Figures> after;
    std::map<QString, Figures> made; // what the day's records add to each summary
    // The last digit a figure formatted by the server shows: the difference of two such figures is off by up to one.
    std::map<QString, Figures> units;

    // The controller registered afresh, as its page does, once its start and what it started have ended.
    template <class C> C *started()
    {
        Registry::instance().remove<C>();
        C *c = Registry::instance().put<C>();
        if (!waitUntil([c] { return !c->isLoading(); }, 8000) || !s.settle())
            return nullptr;
        return c;
    }

    // --- the day ---------------------------------------------------------------------------------------------

    bool walk(const QString &table, const QString &steps)
    {
        s.c->table = tableNamed(table);
        s.c->oldTable = tableNamed(table);
        driver->reset(
            run(s.station->service().onCreateSale(0, saleTypeNamed(QStringLiteral("Dine in")), s.c->table())));
        for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
            if (!driver->apply(step.trimmed())) {
                qWarning("step not done: %s", qPrintable(step));
                return false;
            }
        }
        return true;
    }

    // Adds the bill on screen to what the sale summaries should count, by how it is settled.
    void count(const QString &how)
    {
        const SaleModel &bill = s.c->sale();
        // A sale counts at its total before a coupon voucher, which is listed with the payments.
        const double total = bill.temp_total_amount();
        const double coupon = bill.couponAmount();
        double quantity = 0, free = 0;
        for (const SaleProductModel &l : bill.get_sale_products()) {
            if (l.is_deleted == true)
                continue;
            quantity += l.quantity;
            if (l.is_free == true)
                free += l.quantity;
        }
        for (const QString &period : { QStringLiteral("day"), QStringLiteral("shift") }) {
            Figures &summary = made[period];
            Figures &products = made[period + QStringLiteral(" products")];
            Figures &tab = made[period + QStringLiteral(" receipt tab")];
            if (how == u"void") {
                summary[QStringLiteral("Void Bills")] += 1;
                tab[QStringLiteral("void")] += 1;
                continue;
            }
            if (how == u"foc") {
                tab[QStringLiteral("foc")] += 1;
            } else {
                tab[QStringLiteral("orders")] += 1;
                tab[QStringLiteral("amount")] += total;
            }
            for (const SalePaymentModel &p : s.c->payments())
                summary[p.payment_type_name_en.value_or(QString())]
                    += p.payment_amount.value_or(0) - p.change_amount.value_or(0);
            if (coupon > 0)
                summary[QStringLiteral("Coupon Voucher")] += coupon;
            if (how == u"foc") {
                summary[QStringLiteral("FOC Bills")] += 1;
                products[QStringLiteral("FOC quantity")] += quantity;
                products[QStringLiteral("FOC amount")] += total;
                continue;
            }
            summary[QStringLiteral("Total Bills")] += 1;
            summary[QStringLiteral("Sub Total")] += bill.get_sub_total();
            summary[QStringLiteral("Discount")] += bill.get_total_discount_amount();
            const std::pair<std::optional<QString>, double> taxes[]
                = { { App::taxRule.tax_1_name, bill.get_tax_1_amount() },
                      { App::taxRule.tax_2_name, bill.get_tax_2_amount() },
                      { App::taxRule.tax_3_name, bill.get_tax_3_amount() } };
            for (const auto &[name, amount] : taxes) {
                if (!name.value_or(QString()).isEmpty())
                    summary[*name] += amount;
            }
            summary[QStringLiteral("Grand Total")] += total;
            products[QStringLiteral("quantity")] += quantity - free;
            products[QStringLiteral("free quantity")] += free;
            products[QStringLiteral("amount")] += total;
        }
        // The cash the bill brought into the drawer: cash payments less the change given, by currency.
        Figures &drawer = made[QStringLiteral("drawer")];
        for (const SalePaymentModel &p : s.c->payments()) {
            if (how == u"void" || p.payment_type_group != QStringLiteral("Cash"))
                continue;
            const double net = p.payment_amount.value_or(0) - p.change_amount.value_or(0);
            drawer[cash_drawer::cashCollected] += net / p.exchange_rate.value_or(1);
            drawer[QStringLiteral("balance")] += net / p.exchange_rate.value_or(1);
            drawer[cash_drawer::cashCollected + QStringLiteral(" in ") + p.currency_name_en.value_or(QString())] += net;
        }
        Figures &receipts = made[QStringLiteral("receipts")];
        if (how == u"void") {
            receipts[QStringLiteral("void")] += 1;
        } else if (how == u"foc") {
            receipts[QStringLiteral("foc")] += 1;
        } else {
            receipts[QStringLiteral("bills")] += 1;
            receipts[QStringLiteral("revenue")] += total;
        }
    }

    // Settles the bill on screen without a receipt; false when it is not stored closed.
    bool settle(const QString &how)
    {
        if (!money_precision::isNothingInMain(s.c->paymentBalance())) {
            qWarning("%s left to pay", qPrintable(num(s.c->paymentBalance())));
            return false;
        }
        count(how);
        run(s.c->onPaymentProcces(QStringLiteral("no_print")));
        driver->endPayments();
        // A new bill is saved first when it is paid: the last bill the back office holds.
        return s.settle() && s.station->bo->collection(QStringLiteral("Sale")).back().value("is_closed", false);
    }

    // Takes the parked line of the day's first bill into the bill on screen, as the redeem page does.
    bool redeemParkedLine()
    {
        run(s.c->onRedeemPressed());
        const FakeUi::Opened *opened = s.ui().lastOpened(redeem_popup_screen::route);
        if (!opened)
            return false;
        const QVariantMap page = opened->args;
        auto *redeem = Registry::instance().put<SaleRedeemController>();
        run(redeem->onInitState(SaleModel::fromJson(json::parse(page.value(redeem_popup_screen::argSale).toString()))));
        for (const SaleProductModel &line : redeem->saleProducts()) {
            if (line.product_id != 201)
                continue;
            made[QStringLiteral("redeem")][QStringLiteral("items")] += 1;
            made[QStringLiteral("redeem")][QStringLiteral("quantity")] += line.quantity;
            page.value(redeem_popup_screen::argOnSaleProductPressed)
                .value<UiValueCallback>()(json::dump(line.toJson()));
            return s.settle();
        }
        return false;
    }

    bool addExpense()
    {
        App::expenseUser = App::currentUser;
        App::expenseUserName = App::currentUser.username.value_or(QString());
        ExpenseController *c = started<ExpenseController>();
        if (!c)
            return false;
        c->onAddExpensePress();
        for (const ExpenseCategoryModel &category : App::expenseCategoryList) {
            if (!category.expense_items || category.expense_items->empty())
                continue;
            c->onExpenseCaetgoryAddSeletedValueChanged(category);
            c->onExpenseItemAddSeletedValueChanged(category.expense_items->front());
            break;
        }
        for (const PaymentTypeModel &type : App::paymentTypeList) {
            if (type.id == 2)
                c->onExpensePaymentTypeSeletedValueChanged(type);
        }
        c->onSelectUserAddExpense(App::currentUser);
        c->onAmountValueChanged(QStringLiteral("8200")); // riel: 2 dollars
        if (!QCoro::waitFor(c->onSaveExpense()))
            return false;
        made[QStringLiteral("expense")] = { { QStringLiteral("count"), 1 }, { QStringLiteral("amount"), 2.0 } };
        // Paid in cash out of the drawer.
        made[QStringLiteral("drawer")][QStringLiteral("balance")] -= 2.0;
        for (const QString &period : { QStringLiteral("day"), QStringLiteral("shift") })
            made[period][QStringLiteral("Expense")] += 2.0;
        return s.settle();
    }

    // Ten dollars put into the drawer and 8,200 riel (two dollars) taken out, as the drawer page adds them.
    bool moveCash()
    {
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = App::currentUser.username.value_or(QString());
        CashDrawerController *c = started<CashDrawerController>();
        if (!c)
            return false;
        struct Move
        {
            QString type;
            int multiplier;
            int currencyId;
            QString amount;
            double dollars;
        };
        for (const Move &m : { Move { cash_drawer::cashIn, 1, 1, QStringLiteral("10"), 10.0 },
                 Move { cash_drawer::cashOut, -1, 2, QStringLiteral("8200"), 2.0 } }) {
            c->onAddCashDrawerAmount(m.type, m.multiplier);
            c->onCurrencySeletedValueChanged(App::getCurrency(m.currencyId));
            c->onAmountValueChanged(m.amount);
            if (!QCoro::waitFor(c->onAcceptPressed()))
                return false;
            for (const QString &summary : { QStringLiteral("drawer"), QStringLiteral("day"), QStringLiteral("shift") })
                made[summary][m.type] += m.dollars;
            made[QStringLiteral("drawer")][QStringLiteral("balance")] += m.multiplier * m.dollars;
        }
        return s.settle();
    }

    // Opens the voucher page as the list does: a new voucher, or the saved one of this code.
    bool topUpAndRefundAVoucher()
    {
        if (topUpNewVoucher(s, kVoucherCode, QStringLiteral("20")).isEmpty()
            || !refundVoucher(s, kVoucherCode, QStringLiteral("5")))
            return false;
        made[QStringLiteral("coupon")][QStringLiteral("count")] += 1;
        made[QStringLiteral("coupon")][QStringLiteral("revenue")] += 15.0;
        return true;
    }

    // A top-up of 7 taken back within the shift: its row deleted on the voucher's page and the voucher saved.
    bool aTopUpDeleted()
    {
        const QString id = topUpNewVoucher(s, QStringLiteral("DAY-2"), QStringLiteral("7"));
        auto *page = id.isEmpty() ? nullptr : voucherPage(s, QStringLiteral("DAY-2"), id);
        if (!page || page->couponVoucherTransactions().empty())
            return false;
        CouponVoucherTransactionItemState row(page->couponVoucherTransactions().front(), page->activeTransactionCount(),
            CouponVoucherAddEditTransactionController::getPaymentTypes(),
            [page](CouponVoucherTransactionModel &t) { page->onDeleteTransactionPressed(t); }, {});
        row.initState();
        s.ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        row._onDeletePressed();
        run(page->onSavePressed());
        if (!s.settle())
            return false;
        made[QStringLiteral("coupon")][QStringLiteral("deleted")] += 1;
        made[QStringLiteral("deleted coupons")]
            = { { QStringLiteral("count"), 1 }, { QStringLiteral("revenue"), 7.0 } };
        return true;
    }

    // --- the summaries, as the terminal reads them -----------------------------------------------------------

    // The receipt list's figures, of the choice its filter panel made.
    Figures receipts(const std::function<void(CloseSaleController *)> &choose = {})
    {
        CloseSaleController *c = started<CloseSaleController>();
        if (!c)
            return {};
        if (choose)
            choose(c);
        run(c->loadCloseReceiptSummary());
        return { { QStringLiteral("bills"), c->totalBill() }, { QStringLiteral("revenue"), c->totalRevenue() },
            { QStringLiteral("foc"), c->totalFOCBill() }, { QStringLiteral("void"), c->totalDeletedBill() } };
    }

    ReportDetailController *report(const std::optional<QString> &shift)
    {
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("N-1"), shift);
        return waitUntil([c] { return c->isSummaryLoaded() && !c->isLoading(); }, 10000) ? c : nullptr;
    }

    Figures summary(const std::optional<QString> &shift)
    {
        Figures f;
        if (ReportDetailController *c = report(shift)) {
            for (const TransactionModel &row : c->summaryList()) {
                const QString title = row.title.value_or(QString());
                const QString text = row.value.value_or(QString());
                f[title] = figureOf(text);
                const qsizetype point = text.indexOf(u'.');
                units[shift ? QStringLiteral("shift") : QStringLiteral("day")][title]
                    = point < 0 ? 1.0 : std::pow(10.0, -double(text.size() - point - 1));
            }
        }
        return f;
    }

    Figures products(const std::optional<QString> &shift)
    {
        Figures f;
        ReportDetailController *c = report(shift);
        if (!c)
            return f;
        run(shift ? c->loadCashierShiftSaleProduct() : c->loadSaleProduct());
        for (const SaleProductReportModel &r : c->saleProductSummaryList()) {
            f[r.is_free == true ? QStringLiteral("free quantity") : QStringLiteral("quantity")]
                += r.quantity.value_or(0);
            f[QStringLiteral("amount")] += r.total_amount.value_or(0);
        }
        for (const SaleProductReportModel &r : c->saleProductFOCList()) {
            f[QStringLiteral("FOC quantity")] += r.quantity.value_or(0);
            f[QStringLiteral("FOC amount")] += r.total_amount.value_or(0);
        }
        return f;
    }

    // The report detail's Sale Receipt tab: the bills of the day or shift as it lists them.
    Figures receiptTab(const std::optional<QString> &shift)
    {
        ReportDetailController *c = report(shift);
        if (!c)
            return {};
        run(c->loadSaleReceipt());
        return { { QStringLiteral("orders"), c->totalOrder() }, { QStringLiteral("amount"), c->totalAmount() },
            { QStringLiteral("foc"), c->totalFOC() }, { QStringLiteral("void"), c->totalVoid() } };
    }

    // The cash drawer page of the open shift: its totals, its balance, the cash collected in each currency and
    // the pending orders.
    Figures drawer()
    {
        App::cashDrawerUser = App::currentUser;
        CashDrawerController *c = started<CashDrawerController>();
        if (!c)
            return {};
        Figures f = { { cash_drawer::startingAmount, c->getTotalStartingAmount().total },
            { cash_drawer::cashIn, c->getTotalCashIn().total }, { cash_drawer::cashOut, c->getTotalCashOut().total },
            { cash_drawer::cashCollected, c->getTotalCashCollected().total },
            { cash_drawer::cashDeposit, c->getTotalCashDeposit().total },
            { QStringLiteral("balance"), c->getTotalCurrentBalance().total } };
        for (const CashDrawerAmountInfoModel &row : c->cashDrawerAmountInfos()) {
            if (row.transaction_type == cash_drawer::cashCollected)
                f[cash_drawer::cashCollected + QStringLiteral(" in ") + row.currency_name.value_or(QString())]
                    += row.amount.value_or(0);
            if (row.title == QStringLiteral("Pending Order"))
                f[QStringLiteral("Pending Order")] = row.amount.value_or(0);
        }
        return f;
    }

    Figures expense(const QString &keyword = {})
    {
        ExpenseController *c = started<ExpenseController>();
        if (!c)
            return {};
        c->keyword = keyword;
        run(c->loadExpenseSummary());
        return { { QStringLiteral("count"), c->totalExpense() },
            { QStringLiteral("amount"), c->totalExpenseAmount() } };
    }

    template <class C> Figures parked()
    {
        C *c = started<C>();
        if (!c)
            return {};
        run(c->loadSummary());
        return { { QStringLiteral("items"), c->totalItem() }, { QStringLiteral("quantity"), c->totalQty() },
            { QStringLiteral("amount"), c->totalAmount() } };
    }

    Figures coupons(bool deleted)
    {
        CouponVoucherController *list = started<CouponVoucherController>();
        if (!list)
            return {};
        if (!deleted) {
            run(list->loadCouponSummaryKPI());
            return { { QStringLiteral("count"), list->totalCoupon() },
                { QStringLiteral("revenue"), list->totalRevenue() },
                { QStringLiteral("deleted"), list->totalDeletedCoupon() } };
        }
        Registry::instance().remove<CouponVoucherDeletedController>();
        auto *c = Registry::instance().put<CouponVoucherDeletedController>();
        if (!waitUntil([list] { return !list->isLoading(); }, 8000))
            return {};
        run(c->loadCouponSummaryKPI());
        return { { QStringLiteral("count"), c->totalCoupon() }, { QStringLiteral("revenue"), c->totalRevenue() } };
    }

    std::map<QString, Figures> readAll()
    {
        std::map<QString, Figures> all;
        all[QStringLiteral("receipts")] = receipts();
        all[QStringLiteral("receipts on T6")]
            = receipts([](CloseSaleController *c) { c->selectedTable = tableNamed(QStringLiteral("T6")); });
        all[QStringLiteral("takeaway receipts")]
            = receipts([](CloseSaleController *c) { c->selectedSaleType = saleTypeNamed(QStringLiteral("Takeaway")); });
        all[QStringLiteral("day")] = summary(std::nullopt);
        all[QStringLiteral("shift")] = summary(kShift);
        all[QStringLiteral("day products")] = products(std::nullopt);
        all[QStringLiteral("shift products")] = products(kShift);
        all[QStringLiteral("day receipt tab")] = receiptTab(std::nullopt);
        all[QStringLiteral("shift receipt tab")] = receiptTab(kShift);
        all[QStringLiteral("drawer")] = drawer();
        all[QStringLiteral("expense")] = expense();
        all[QStringLiteral("expense of another word")] = expense(QStringLiteral("no such word"));
        all[QStringLiteral("park")] = parked<ParkItemController>();
        all[QStringLiteral("redeem")] = parked<RedeemController>();
        all[QStringLiteral("coupon")] = coupons(false);
        all[QStringLiteral("deleted coupons")] = coupons(true);
        return all;
    }

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(openWithoutGates(s));
        // The summaries' rows are named in the language the station asks them in: English, as the names below.
        App::currentLanguage = QStringLiteral("en");
        driver = std::make_unique<Driver>(s);
        // The back office keeps a parked line redeemable until this day after its own today.
        driver->parkExpiry = DateTime::local(2099, 1, 1);
        // The vouchers are there before the day is read, as in the demo.
        s.station->bo->loadCardsAndVouchers();
        before = readAll();

        // Fried rice, a soft drink given free and an iced coffee parked for later: 3 dollars, the rest in riel.
        QVERIFY(walk(QStringLiteral("T3"), QStringLiteral("press 101; press 203; free 1; press 201; park 1; pay 1 3")));
        // What is left, in riel rounded up to a hundred: the drawer gives the change.
        const double riel = std::ceil(s.c->paymentBalance() * 4100 / 100) * 100;
        QVERIFY(driver->apply(QStringLiteral("pay 2 ") + num(riel)));
        for (const SaleProductModel &l : s.c->sale().get_sale_products()) {
            if (l.is_park == true && l.is_deleted != true) {
                made[QStringLiteral("park")] = { { QStringLiteral("items"), 1 },
                    { QStringLiteral("quantity"), l.quantity }, { QStringLiteral("amount"), l.get_total_amount() } };
            }
        }
        QCOMPARE(s.c->payments().size(), size_t(2));
        QVERIFY(settle(QStringLiteral("paid")));

        // The parked coffee redeemed on another table's bill with a beef lok lak, paid in dollars.
        QVERIFY(walk(QStringLiteral("T6"), QStringLiteral("press 102")));
        QVERIFY(redeemParkedLine());
        QVERIFY(driver->apply(QStringLiteral("pay 1 rem")));
        made[QStringLiteral("receipts on T6")]
            = { { QStringLiteral("bills"), 1 }, { QStringLiteral("revenue"), s.c->sale().get_total_amount() } };
        QVERIFY(settle(QStringLiteral("paid")));
        // The server marks the parked coffee redeemed with the bill that took it: it is no longer listed as parked.
        made[QStringLiteral("park")]
            = { { QStringLiteral("items"), 0 }, { QStringLiteral("quantity"), 0 }, { QStringLiteral("amount"), 0 } };

        // A meal paid in full by a coupon voucher: the bill is saved at nothing left to pay, with the coupon beside it.
        // The payment entry opens on a balance of nothing; the cash press is refused and nothing is entered.
        QVERIFY(walk(QStringLiteral("T2"), QStringLiteral("press 101; press 203; coupon; pay 1 rem")));
        QVERIFY(s.c->sale().couponAmount() > 0);
        QVERIFY(s.c->payments().empty());
        QVERIFY(settle(QStringLiteral("paid")));

        // A staff meal paid free of charge.
        QVERIFY(walk(QStringLiteral("T5"), QStringLiteral("press 101; pay 5 rem")));
        QVERIFY(settle(QStringLiteral("foc")));

        // An order taken on the wrong table and deleted.
        QVERIFY(walk(QStringLiteral("T4"), QStringLiteral("press 202")));
        const SaleModel saved = run(s.c->onSaveSale(s.c->sale()));
        QVERIFY(saved.id);
        s.c->replaceSale(SaleController::copyOf(saved));
        count(QStringLiteral("void"));
        run(s.c->_onDeleteBillProcess(QStringLiteral("Wrong table")));
        QVERIFY(s.settle());
        QVERIFY(s.station->storedBill(*saved.id).is_object());
        QVERIFY(s.station->storedBill(*saved.id).value("is_deleted", false));

        QVERIFY(moveCash());
        QVERIFY(addExpense());
        QVERIFY(topUpAndRefundAVoucher());
        QVERIFY(aTopUpDeleted());
        after = readAll();
    }

    void cleanupTestCase()
    {
        driver->endPayments();
        driver.reset();
        s.close();
    }

    void eachSummaryMovesByWhatTheDaysRecordsAddUpTo_data()
    {
        QTest::addColumn<QString>("summary");
        for (const char *name : { "receipts", "receipts on T6", "takeaway receipts", "day", "shift", "day products",
                 "shift products", "day receipt tab", "shift receipt tab", "drawer", "expense",
                 "expense of another word", "park", "redeem", "coupon", "deleted coupons" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void eachSummaryMovesByWhatTheDaysRecordsAddUpTo()
    {
        QFETCH(QString, summary);
        const Figures &was = before[summary];
        const Figures &is = after[summary];
        QVERIFY2(!is.empty(), "the summary was not read");
        // Every figure the day made moved by that much, and every other stayed.
        Figures expected = made[summary];
        for (const auto &[name, value] : is) {
            const auto w = was.find(name);
            const double moved = value - (w == was.end() ? 0.0 : w->second);
            const double should = expected.count(name) ? expected[name] : 0.0;
            const double unit = units[summary].count(name) ? units[summary][name] : 0.0;
            QVERIFY2(std::abs(moved - should) <= unit + 1e-6,
                qPrintable(
                    QStringLiteral("%1 moved by %2, the day's records add %3").arg(name).arg(moved).arg(should)));
            expected.erase(name);
        }
        QStringList missing;
        for (const auto &[name, value] : expected)
            missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the summary: ") + missing.join(u',')));
    }
};

ORLIX_REGISTER_TEST(TstDaySummaries)
#include "tst_day_summaries.moc"

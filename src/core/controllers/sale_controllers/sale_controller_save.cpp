// The whole-bill save of the sale screens: the bill written through the one order of steps (bill_write.h); a pending
// merge is written as a road of two bills (sale_controller_merge_save.cpp).

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_reads.h"

#include "core/app/app.h"
#include "core/controllers/receipt_controllers/receipt_views.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

namespace {

SaleModel unsavedBill()
{
    SaleModel bill;
    bill.id = uuid::kEmpty;
    return bill;
}

QString savePath(bool isEditFlag)
{
    return QStringLiteral("Sale/Save?is_edit=") + (isEditFlag ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

QString SaleController::billPostKey(const SaleModel &bill) const
{
    return sale_posts::billKey(bill.id.value_or(uuid::kEmpty), m_newBillKey);
}

void SaleController::putNewSale(SaleModel bill)
{
    // A new bill is a new record: a post kept for an earlier one never stands for it.
    m_newBillKey = sale_posts::newBillKey();
    replaceSale(std::move(bill));
}

bill_write::Reads SaleController::saveReads(const SaleModel &bill, const QString &title) const
{
    bill_write::Reads reads
        = bill_write::Reads::onScreen(bill, isEdit() ? bill_write::BillState::Edit : bill_write::BillState::Open);
    // A bill moved to another table goes there only while no other station has put a bill on it since the
    // picker showed it.
    if (movedTableSeen)
        reads = reads.andOntoTable(
            table(), QStringList(*movedTableSeen) << bill.id.value_or(QString()), App::currentOutlet);
    // The voucher its coupon pays from and the parked lines it redeems, which another station may have used since;
    // a bill being merged into counts back what the merged-away bill gives back at its save just before.
    reads.more.push_back(
        [bill, away = mergeSale(), title] { return sale_save_reads::stillAvailable(bill, away, title); });
    return reads;
}

bill_write::Write SaleController::billWrite(QString title, QString kind, const SaleModel &bill, QString body)
{
    QPointer<SaleController> self(this);
    bill_write::Write w
        = bill_write::Write::of(std::move(title), std::move(kind), billPostKey(bill), savePath(isEdit()));
    w.reads = saveReads(bill, title);
    w.postsBody(std::move(body));
    w.asking = [self](bool on) {
        if (self)
            self->isCheckingSaveOutcome = on;
    };
    return w;
}

QCoro::Task<SaleModel> SaleController::onSaveSale(
    SaleModel bill, std::optional<QString> errorSnackbarTitle, bool isCloseSaleOrder, Json after)
{
    QPointer<SaleController> self(this);
    // One save at a time, never one while an earlier post's outcome is being asked, and never one in place of
    // a bill that could not be read.
    if (m_saveInFlight || isCheckingSaveOutcome() || isLoadFailed())
        co_return unsavedBill();
    m_saveInFlight = true;
    isLoading = true;
    const bool editedReceipt = isEdit();
    const QString title = errorSnackbarTitle.value_or(translate(QStringLiteral("submit")));
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return unsavedBill();

    const QString body = saleService.submitSaleData(isCloseSaleOrder, oldSaleType().sale_type_name.value_or(QString()),
        oldTable(), bill, saleType().sale_type_name.value_or(QString()), table());
    SaleModel result = unsavedBill();
    if (mergeSale()) {
        auto merging = saveMerge(bill, body, title, after);
        result = co_await merging;
    } else {
        bill_write::Write w = billWrite(title, sale_posts::kBill, bill, body);
        w.context = std::move(after);
        auto writing = bill_write::write(std::move(w));
        const bill_write::Outcome written = co_await writing;
        if (self) {
            auto shown = onBillWritten(written, body, title);
            result = co_await shown;
        }
    }
    if (!self)
        co_return unsavedBill();
    isLoading = false;
    m_saveInFlight = false;
    // A receipt edited from its detail: the detail and the receipt lists under this screen show it as saved.
    if (editedReceipt && sale_support::isSaved(result))
        receipt_views::showSaved(result);
    co_return result;
}

QCoro::Task<SaleModel> SaleController::onBillWritten(bill_write::Outcome written, QString body, QString title)
{
    using Kind = bill_write::Outcome::Kind;
    switch (written.kind) {
    case Kind::Saved:
        rememberSavedStamp(written.sale);
        movedTableSeen.reset();
        co_return written.sale;
    case Kind::Earlier:
        // The same post went through before: the press goes on as after its success. Anything the page changed since
        // that post is left for the cashier to see on the server's copy; what another station changed is on it.
        if (takeEarlierSave(written.sale, body, written.body, title)) {
            rememberSavedStamp(written.sale);
            movedTableSeen.reset();
            co_return written.sale;
        }
        co_return unsavedBill();
    case Kind::Stale: {
        auto stale = onSaleFoundStale(written.verdict, title);
        co_await stale;
        co_return unsavedBill();
    }
    case Kind::Refused:
        if (!written.told)
            App::error(title, translate(written.message));
        co_return unsavedBill();
    case Kind::Unknown:
        break;
    }
    co_return unsavedBill();
}

void SaleController::onUpdateSaleSummaryInformation(SaleModel &bill) const
{
    if (!bill.active_sale_products().empty())
        return;
    bill.total_quantity = 0;
    bill.total_cost = 0;
    bill.sub_total = 0;
    bill.discountable_amount = 0;
    bill.sale_product_discount_amount = 0;
    bill.tax_1_rate = 0;
    bill.tax_2_rate = 0;
    bill.tax_3_rate = 0;
    bill.tax_1_amount = 0;
    bill.tax_2_amount = 0;
    bill.tax_3_amount = 0;
}

// The whole-bill save: the reads that it is still this station's to save, the pending-merge check, the body and
// the post to "Sale/Save".

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_save_freshness.h"
#include "core/controllers/sale_controllers/sale_save_post.h"
#include "core/controllers/sale_controllers/sale_save_reads.h"
#include "core/controllers/sale_controllers/sale_save_reconcile.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"

#include <chrono>

namespace {

SaleModel unsavedBill()
{
    SaleModel bill;
    bill.id = uuid::kEmpty;
    return bill;
}

// The server's message as the save shows it: without any ".", then translated.
QString saveMessageKey(QString message)
{
    return message.remove(u'.');
}

QString saveMessage(const QString &message)
{
    return translate(saveMessageKey(message));
}

// Local time, "yyyy-MM-dd HH:mm:ss.zzz" (six fraction digits when there are microseconds).
QString mergeCheckDate(const std::optional<DateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("null");
    QString text = date->toLocal().toIso8601();
    text.replace(u'T', u' ');
    if (text.endsWith(u'Z'))
        text.chop(1);
    return text;
}

Json mergeCheckEntry(const SaleModel &bill)
{
    Json entry = Json::object();
    entry["sale_id"] = json::write(bill.id.value_or(QStringLiteral("null")));
    entry["last_modified_date"] = json::write(mergeCheckDate(bill.last_modified_date));
    return entry;
}

// "0", also when the server wraps it as a JSON text.
bool answersUnchanged(const QString &answer)
{
    QString text = answer.trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2).trimmed();
    return text == QStringLiteral("0");
}

} // namespace

QCoro::Task<SavePost> postSaleSave(QString body, bool isEditFlag, unsettled::Post kept)
{
    const QString path
        = QStringLiteral("Sale/Save?is_edit=") + (isEditFlag ? QStringLiteral("true") : QStringLiteral("false"));
    auto post = unsettled::postKept(path, body, std::move(kept));
    const POSTResponse r = co_await post;
    SavePost result;
    result.message = r.message;
    result.isOutcomeUnknown = r.isOutcomeUnknown();
    if (!r.isSuccess)
        co_return result;
    try {
        result.sale = SaleModel::fromJson(json::parse(r.content));
    } catch (const JsonError &) {
        result.message = QStringLiteral("error");
        co_return result;
    }
    // A reply without a real bill id saved nothing the terminal can go on with.
    if (uuid::isEmpty(result.sale.id.value_or(QString()))) {
        result.message = QStringLiteral("error");
        co_return result;
    }
    result.isSuccess = true;
    co_return result;
}

QCoro::Task<SavePost> SaleController::postSale(QString body, bool isEditFlag, unsettled::Post kept)
{
    return postSaleSave(std::move(body), isEditFlag, std::move(kept));
}

QCoro::Task<SaleModel> SaleController::onSaveSale(
    SaleModel bill, std::optional<QString> errorSnackbarTitle, bool isCloseSaleOrder)
{
    QPointer<SaleController> self(this);
    // One save at a time, never one while an earlier post's outcome is being asked, and never one in place of
    // a bill that could not be read.
    if (m_saveInFlight || isCheckingSaveOutcome() || isLoadFailed())
        co_return unsavedBill();
    m_saveInFlight = true;
    isLoading = true;
    const QString title = errorSnackbarTitle.value_or(translate(QStringLiteral("submit")));
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return unsavedBill();

    const QString body = saleService.submitSaleData(isCloseSaleOrder, oldSaleType().sale_type_name.value_or(QString()),
        oldTable(), bill, saleType().sale_type_name.value_or(QString()), table());
    const QString billKey = sale_posts::billKey(bill.id.value_or(uuid::kEmpty), table().id);
    SaleModel result = unsavedBill();

    // An earlier post of this bill whose outcome is still not known is asked about before anything is posted.
    auto earlier = settleUnsettledSave(sale_posts::kBill, billKey, title);
    const std::optional<BillAnswer> settled = co_await earlier;
    if (!self)
        co_return unsavedBill();
    if (settled && settled->found) {
        // The same post again, or the same order keyed again on a fresh screen, goes on as after its success;
        // anything else is left for the cashier to see.
        if (holdsSalePost(*settled->found, body) || isSameOrderKeyedAgain(*settled->found, body)) {
            result = *settled->found;
            rememberSavedStamp(result);
        } else {
            adoptSavedCopy(*settled->found, title);
        }
    } else if (settled && !settled->read) {
        // Still not known: nothing is posted in its place.
    } else {
        // Another station's change, a closed bill or a closed working period is never saved over.
        auto fresh = _onCheckSaleFresh(bill, title);
        bool mayGoOn = co_await fresh;
        if (!self)
            co_return unsavedBill();
        if (mayGoOn) {
            auto takes = sale_save_reads::mayUseWhatItTakes(bill, mergeSale(), title);
            mayGoOn = co_await takes;
            if (!self)
                co_return unsavedBill();
        }
        if (mayGoOn) {
            auto check = _onSubmitCheckExistMergeSale();
            mayGoOn = co_await check;
            if (!self)
                co_return unsavedBill();
        }
        if (mayGoOn) {
            auto post = postSale(body, isEdit(), salePost(sale_posts::kBill, billKey, body));
            SavePost saved = co_await post;
            if (!self)
                co_return unsavedBill();
            if (saved.isSuccess) {
                result = std::move(saved.sale);
                rememberSavedStamp(result);
            } else if (saved.isOutcomeUnknown) {
                auto lost
                    = checkLostSave(salePost(sale_posts::kBill, billKey, body), title, saveMessageKey(saved.message));
                BillAnswer answer = co_await lost;
                if (!self)
                    co_return unsavedBill();
                if (answer.found) {
                    result = std::move(*answer.found);
                    rememberSavedStamp(result);
                }
            } else {
                App::error(title, saveMessage(saved.message));
            }
        }
    }
    isLoading = false;
    m_saveInFlight = false;
    co_return result;
}

QCoro::Task<bool> SaleController::_onSubmitCheckExistMergeSale()
{
    QPointer<SaleController> self(this);
    if (!mergeSale())
        co_return true;
    const QString sourceId = mergeSale()->id.value_or(QString());
    const QString title = translate(QStringLiteral("error"));

    // The merged-away bill may already have gone through on an earlier press whose answer was lost.
    auto earlier = settleUnsettledSave(sale_posts::kMergeSource, sourceId.toLower(), title);
    const std::optional<BillAnswer> settled = co_await earlier;
    if (!self)
        co_return false;
    if (settled && !settled->read)
        co_return false;
    if (settled && settled->found) {
        mergeSale = std::optional<SaleModel> {};
        co_return true;
    }

    Json bills = Json::array();
    bills.push_back(mergeCheckEntry(*mergeSale()));
    bills.push_back(mergeCheckEntry(sale()));
    const QString parameter = u'\'' + QString::fromLatin1(json::dumpUtf8(bills).toBase64()) + u'\'';
    auto ask = API::STORE_PROCEDURE(QStringLiteral("sp_check_bill_closed"), parameter);
    const std::optional<QString> answer = co_await ask;
    if (!self || !answer)
        co_return false;

    bool mayGoOn = false;
    if (answersUnchanged(*answer)) {
        // The emptied bill is saved first, so the server never holds its lines twice.
        const QString body = saleService.submitSaleData(false, oldSaleType().sale_type_name.value_or(QString()),
            oldTable(), *mergeSale(), saleType().sale_type_name.value_or(QString()), table());
        auto post = postSale(body, isEdit(), salePost(sale_posts::kMergeSource, sourceId.toLower(), body));
        const SavePost saved = co_await post;
        if (!self)
            co_return false;
        bool isSaved = saved.isSuccess;
        if (!isSaved && saved.isOutcomeUnknown) {
            auto lost = checkLostSave(
                salePost(sale_posts::kMergeSource, sourceId.toLower(), body), title, saveMessageKey(saved.message));
            const BillAnswer answer = co_await lost;
            if (!self)
                co_return false;
            isSaved = answer.found.has_value();
        } else if (!isSaved) {
            App::error(title, saveMessage(saved.message));
        }
        if (isSaved) {
            mergeSale = std::optional<SaleModel> {};
            mayGoOn = true;
        }
    } else {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("there_were_some_bills_modified")));
    }
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(1500));
    co_await pause;
    if (!self || !mayGoOn)
        co_return false;
    // The target is read again just before its own post: another station may have saved it meanwhile.
    auto target = sale_freshness::readBill(sale(), isEdit());
    const SaleFreshness verdict = co_await target;
    if (!self)
        co_return false;
    if (verdict.isFresh())
        co_return true;
    auto stale = onSaleFoundStale(verdict, title, true);
    co_await stale;
    co_return false;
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

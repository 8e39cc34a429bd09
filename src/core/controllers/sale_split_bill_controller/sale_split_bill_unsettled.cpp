// The split's posts whose outcome is not known: kept as unsettled (core/app/unsettled_posts.h) and settled before
// anything of the split is read or posted again, each compared with the body the page would post now.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_save_post.h"
#include "core/controllers/sale_controllers/sale_save_reconcile.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace split_posts {

using split_bill::isSavedBill;
using split_bill::text;

const QString kNewSplitBill = QStringLiteral("split:");

// The bill takes the identity the server gave it: the next post is an edit of that bill, its new lines that the
// server already holds go with their ids, and the stamp is the one its own post left.
void takeIdentity(SaleModel &bill, const SaleModel &found)
{
    bill.id = found.id;
    bill.sale_number = found.sale_number;
    bill.document_number = found.document_number;
    bill.last_modified_date = found.last_modified_date;
    std::vector<SaleProductModel> held = found.get_sale_products();
    for (SaleProductModel &line : bill.get_sale_products()) {
        line.sale_id = found.id;
        if (!uuid::isEmpty(text(line.id)))
            continue;
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (!samePostedLine(*it, line))
                continue;
            line.id = it->id;
            held.erase(it);
            break;
        }
    }
}

} // namespace split_posts

using split_bill::kDeletedAsSplit;
using split_posts::isSavedBill;
using split_posts::kNewSplitBill;
using split_posts::takeIdentity;
using split_posts::text;

QString SaleSplitBillController::postKey(const GroupSaleModel &bill) const
{
    return isSavedBill(bill.sale) ? sale_posts::billKey(text(bill.sale.id), std::nullopt)
                                  : kNewSplitBill + bill.generateId;
}

QString SaleSplitBillController::postBody(SaleModel bill) const
{
    if (bill.status_id != 6 && bill.status_id != kDeletedAsSplit)
        bill.status_id = 1;
    const QString typeName = saleController->saleType().sale_type_name.value_or(QString());
    const TableModel table = saleController->table();
    return saleService.submitSaleData(false, typeName, table, bill, typeName, table);
}

GroupSaleModel *SaleSplitBillController::groupById(const QString &generateId)
{
    for (GroupSaleModel &g : bills.raw()) {
        if (g.generateId == generateId)
            return &g;
    }
    for (GroupSaleModel &g : removedBills) {
        if (g.generateId == generateId)
            return &g;
    }
    return nullptr;
}

QCoro::Task<bool> SaleSplitBillController::settleKeptPosts()
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    // The posts of this page's bills (those taken off it too), then any left by an earlier split of the table.
    std::vector<std::pair<QString, unsettled::Post>> kept;
    std::vector<QString> keys;
    const auto collect = [&](const GroupSaleModel &g) {
        const QString key = postKey(g);
        keys.push_back(key);
        if (std::optional<unsettled::Post> post = unsettled::find(sale_posts::kBill, key))
            kept.emplace_back(g.generateId, std::move(*post));
    };
    for (const GroupSaleModel &g : bills())
        collect(g);
    for (const GroupSaleModel &g : removedBills)
        collect(g);
    for (unsettled::Post &post : unsettled::all(sale_posts::kBill)) {
        if (post.key.startsWith(kNewSplitBill) && std::find(keys.begin(), keys.end(), post.key) == keys.end())
            kept.emplace_back(QString(), std::move(post));
    }

    for (auto &[generateId, post] : kept) {
        auto settling = settleSalePost(post, title, QString());
        const BillAnswer answer = co_await settling;
        if (!self || !saleController)
            co_return false;
        if (!answer.read)
            co_return false;
        GroupSaleModel *group = generateId.isEmpty() ? nullptr : groupById(generateId);
        if (!answer.found || !group)
            continue;
        // Found as the page would post it now: it counts as saved without a second post.
        if (holdsSalePost(*answer.found, postBody(group->sale)))
            m_foundPosts[generateId] = *answer.found;
        else
            takeIdentity(group->sale, *answer.found);
        bills.refresh();
    }
    co_return true;
}

bool SaleSplitBillController::hasKeptPosts() const
{
    for (const unsettled::Post &post : unsettled::all(sale_posts::kBill)) {
        if (post.key.startsWith(kNewSplitBill))
            return true;
    }
    for (const GroupSaleModel &g : bills()) {
        if (isSavedBill(g.sale) && unsettled::find(sale_posts::kBill, postKey(g)))
            return true;
    }
    return false;
}

std::vector<QString> SaleSplitBillController::splitBillIds() const
{
    std::vector<QString> ids;
    for (const GroupSaleModel &g : bills()) {
        if (isSavedBill(g.sale))
            ids.push_back(text(g.sale.id));
    }
    for (const GroupSaleModel &g : removedBills) {
        if (isSavedBill(g.sale))
            ids.push_back(text(g.sale.id));
    }
    return ids;
}

QCoro::Task<std::optional<SaleModel>> SaleSplitBillController::postSplitBill(QString generateId, QString body)
{
    QPointer<SaleSplitBillController> self(this);
    if (const auto found = m_foundPosts.find(generateId); found != m_foundPosts.end()) {
        SaleModel saved = found->second;
        m_foundPosts.erase(found);
        if (holdsSalePost(saved, body))
            co_return saved;
    }
    const GroupSaleModel *group = groupById(generateId);
    const QString key = group ? postKey(*group) : kNewSplitBill + generateId;

    unsettled::Post lost = salePost(sale_posts::kBill, key, body, splitBillIds());
    auto post = postSaleSave(body, false, lost);
    SavePost reply = co_await post;
    if (!self)
        co_return std::nullopt;
    if (reply.isSuccess)
        co_return std::move(reply.sale);
    if (!reply.isOutcomeUnknown)
        co_return std::nullopt;
    auto asking = settleSalePost(std::move(lost), translate(QStringLiteral("split_bills")), QString());
    BillAnswer answer = co_await asking;
    if (!self)
        co_return std::nullopt;
    co_return std::move(answer.found);
}

QT_WARNING_POP

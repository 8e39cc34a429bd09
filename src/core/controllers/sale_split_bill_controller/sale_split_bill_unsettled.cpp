// The split's posts whose outcome is not known: kept as unsettled (core/writes/unsettled_posts.h) and settled before
// anything of the split is read or posted again, each compared with the body the page would post now.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_reads.h"
#include "core/writes/sale_save_reconcile.h"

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
    return isSavedBill(bill.sale) ? sale_posts::billKey(text(bill.sale.id)) : kNewSplitBill + bill.generateId;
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

QCoro::Task<bool> SaleSplitBillController::settleKeptPosts(bill_road::Road road)
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    // The posts of this page's bills (those taken off it too), then any left by an earlier split of the table.
    std::vector<std::pair<QString, QString>> kept; // generateId (empty: none on the page), key
    std::vector<QString> keys;
    std::vector<const GroupSaleModel *> groups;
    for (const GroupSaleModel &g : bills())
        groups.push_back(&g);
    for (const GroupSaleModel &g : removedBills)
        groups.push_back(&g);
    for (const GroupSaleModel *g : groups) {
        keys.push_back(postKey(*g));
        if (unsettled::find(sale_posts::kBill, keys.back()))
            kept.emplace_back(g->generateId, keys.back());
    }
    for (const unsettled::Post &post : unsettled::all(sale_posts::kBill)) {
        if (post.key.startsWith(kNewSplitBill) && std::find(keys.begin(), keys.end(), post.key) == keys.end())
            kept.emplace_back(QString(), post.key);
    }

    for (const auto &[generateId, key] : kept) {
        auto settling = bill_write::settleKept(sale_posts::kBill, key, title, {}, true, road.id());
        const std::optional<bill_write::Outcome> settled = co_await settling;
        if (!self || !saleController)
            co_return false;
        if (settled && settled->kind == bill_write::Outcome::Kind::Unknown)
            co_return false;
        GroupSaleModel *group = generateId.isEmpty() ? nullptr : groupById(generateId);
        if (!settled || !group)
            continue;
        // A post of this page's own road: it is done.
        if (road.holds(generateId))
            road.saved(generateId, settled->sale, settled->body);
        // Found as the page would post it now: it counts as saved without a second post.
        if (holdsSalePost(settled->sale, postBody(group->sale)))
            m_foundPosts[generateId] = settled->sale;
        else
            takeIdentity(group->sale, settled->sale);
        bills.refresh();
    }
    co_return true;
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

QStringList SaleSplitBillController::heldLines() const
{
    QStringList held;
    const auto add = [&held](const SaleModel &bill) {
        for (const SaleProductModel &line : bill.get_sale_products()) {
            if (!uuid::isEmpty(text(line.id)))
                held.append(text(line.id));
        }
    };
    for (const auto &[generateId, read] : m_beforePress)
        add(read);
    for (const GroupSaleModel &g : bills())
        add(g.sale);
    for (const GroupSaleModel &g : removedBills)
        add(g.sale);
    return held;
}

QCoro::Task<bill_write::Outcome> SaleSplitBillController::postSplitBill(
    QString generateId, SaleModel bill, bill_road::Road road)
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    const QString body = postBody(bill);
    if (const auto found = m_foundPosts.find(generateId); found != m_foundPosts.end()) {
        bill_write::Outcome earlier;
        earlier.kind = bill_write::Outcome::Kind::Earlier;
        earlier.sale = found->second;
        m_foundPosts.erase(found);
        if (holdsSalePost(earlier.sale, body)) {
            road.saved(generateId, earlier.sale, body);
            co_return earlier;
        }
    }
    const GroupSaleModel *group = groupById(generateId);
    bill_write::Write w = bill_write::Write::of(title, sale_posts::kBill,
        group ? postKey(*group) : kNewSplitBill + generateId, QStringLiteral("Sale/Save?is_edit=false"));
    // Each bill is read just before its own post: one changed, paid or deleted in the pause stops the split. It
    // reads what the sale screen's save reads: the voucher its coupon pays from, the parked lines it redeems.
    w.reads = bill_write::Reads::onScreen(bill);
    w.reads.more.push_back(
        [bill, title, held = heldLines()] { return sale_save_reads::stillAvailable(bill, std::nullopt, title, held); });
    w.postsBody(body);
    Json known = Json::array();
    for (const QString &id : splitBillIds())
        known.push_back(json::write(id));
    w.context["known_ids"] = std::move(known);
    auto writing = road.write(generateId, std::move(w));
    bill_write::Outcome written = co_await writing;
    if (!self)
        co_return written;
    // A new bill of this split found on the server with other content than it has now: it takes the server's
    // identity and is saved over, never made twice.
    if (written.kind == bill_write::Outcome::Kind::Earlier && !holdsSalePost(written.sale, body)) {
        takeIdentity(bill, written.sale);
        if (GroupSaleModel *g = groupById(generateId))
            takeIdentity(g->sale, written.sale);
        auto again = postSplitBill(generateId, bill, road);
        co_return co_await again;
    }
    co_return written;
}

QT_WARNING_POP

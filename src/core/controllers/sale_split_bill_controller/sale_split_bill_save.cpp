// The save that ends a split: which bill each line goes with, the line ids the server keeps or creates,
// emptied bills refilled or deleted, and the changed bills posted one after another.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/sale_split_unsaved.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_write.h"

#include <QHash>
#include <algorithm>
#include <chrono>

namespace {

using split_bill::isSavedBill;
using split_bill::kDeletedAsSplit;
using split_bill::rebased;
using split_bill::setDeletedAsSplit;
using split_bill::text;

bool hasMoved(const SaleProductModel &line)
{
    return text(line.sale_id) != text(line.oldSaleId);
}

bool isCut(const SaleProductModel &line)
{
    return line.quantity != line.spQuantity.value_or(0.0);
}

bool isDeletedAsSplit(const SaleModel &bill)
{
    return bill.is_deleted == true && bill.status_id == kDeletedAsSplit;
}

} // namespace

void SaleSplitBillController::numberSaleProducts(std::vector<GroupSaleModel> &bills)
{
    for (GroupSaleModel &group : bills) {
        for (SaleProductModel &line : group.sale.get_sale_products()) {
            line.groupSplitIndex = group.no;
            line.isRemoved = false;
            if (hasMoved(line) && isCut(line)) {
                line.id = uuid::kEmpty;
                // The part is an order of its new bill, still taken by whom and when the line was: the bill's
                // kitchen header names them.
                if (line.sale_order)
                    line.sale_order->id = uuid::kEmpty;
            }
        }
    }

    // Parts of one line that now stand without an id: one alone takes the line's id back; among several,
    // the one in the second bill does, and the others are made new lines.
    QHash<QString, std::vector<SaleProductModel *>> parts;
    std::vector<QString> keys;
    for (GroupSaleModel &group : bills) {
        for (SaleProductModel &line : group.sale.get_sale_products()) {
            const QString key = text(line.generateId);
            if (!uuid::isEmpty(text(line.id)) || uuid::isEmpty(key))
                continue;
            if (!parts.contains(key))
                keys.push_back(key);
            parts[key].push_back(&line);
        }
    }
    for (const QString &key : keys) {
        std::vector<SaleProductModel *> &same = parts[key];
        const std::size_t keeper = same.size() == 1 ? 0 : 1;
        for (std::size_t i = 0; i < same.size(); ++i) {
            if (i == keeper)
                same[i]->id = key;
            else
                same[i]->generateId = uuid::kEmpty;
        }
    }

    for (GroupSaleModel &group : bills) {
        for (SaleProductModel &line : group.sale.get_sale_products()) {
            // The part left in its first bill after parts went elsewhere.
            if (!hasMoved(line) && text(line.id) == text(line.generateId) && isCut(line)) {
                line.id = uuid::kEmpty;
                line.generateId = uuid::kEmpty;
            }
            if (!uuid::isEmpty(text(line.id)))
                continue;
            line.oldSaleId = line.sale_id;
            if (line.sale_product_modifiers) {
                for (SaleProductModifierModel &m : *line.sale_product_modifiers) {
                    m.id = uuid::kEmpty;
                    m.sale_product_id = uuid::kEmpty;
                }
            }
        }
    }
}

QCoro::Task<void> SaleSplitBillController::onSavePressed()
{
    auto saving = _onSave();
    co_await saving;
}

QCoro::Task<void> SaleSplitBillController::_onSave()
{
    // One save at a time: a press while the posts run does nothing.
    if (isSaving() || isLoading() || !saleController)
        co_return;
    QPointer<SaleSplitBillController> self(this);
    bills.update([](std::vector<GroupSaleModel> &all) { numberSaleProducts(all); });
    isSaveTried = true;
    isSaving = true;
    m_foundPosts.clear();
    // The road of an earlier press that stopped on a post it could not ask about is taken up where it stood.
    bill_road::Road road = bill_road::Road::resume(m_roadId, this);
    // A post of an earlier press that may have gone through is settled before the bills are read or posted.
    auto kept = settleKeptPosts(road);
    const bool settled = co_await kept;
    if (!self)
        co_return;
    if (!settled) {
        isSaving = false;
        co_return;
    }
    settleEmptyBills();

    // The bill on screen goes with its changes not yet saved, as the split showed it.
    auto unsaved = split_unsaved::takeUnsavedChanges(self);
    const bool taken = co_await unsaved;
    if (!self)
        co_return;
    if (!taken) {
        isSaving = false;
        co_return;
    }

    auto reads = readTargetsBeforeSave();
    const bool mayPost = co_await reads;
    if (!self)
        co_return;
    if (!mayPost) {
        isSaving = false;
        co_return;
    }

    if (!road.isValid())
        road = bill_road::Road::begin(bill_road::kSplit, this);
    m_roadId = road.id();
    auto posting = postUpdatedBills(road);
    const PostsEnd posted = co_await posting;
    if (!self || posted.cut) {
        // The pages were closed under the split (the station taken to another screen): nothing more is posted, and
        // what it posted is put back at once. A post not known leaves the road kept, for the next opening.
        if (!posted.unknown) {
            auto abandoning = bill_road::abandon(road);
            co_await abandoning;
        }
        if (self) {
            m_roadId.clear();
            isSaving = false;
        }
        co_return;
    }
    if (posted.failed && !posted.unknown) {
        auto stopping = stopSplit(road, posted);
        co_await stopping;
        co_return;
    }

    isSaving = false;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    if (posted.unknown) {
        // The split stays on screen with its road kept: a new press asks again about the post the server could not
        // be asked about, then sends the rest.
        App::error(translate(QStringLiteral("split_bills")), translate(QStringLiteral("save_outcome_still_unknown")));
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
        co_await pause;
        co_return;
    }
    road.finish();
    m_roadId.clear();
    std::vector<QCoro::Task<PrintOutcome>> prints = std::move(m_kitchenPrints);
    m_kitchenPrints.clear();
    if (ui_port::isInstalled()) {
        ui_port::get().back();
        ui_port::get().back();
    }
    auto reporting = PrintRequest::reportOutcome(std::move(prints), translate(QStringLiteral("split_bills")),
        translate(QStringLiteral("split_bills")) + u' ' + translate(QStringLiteral("success")));
    co_await reporting;
}

SaleSplitBillController::SaveMark SaleSplitBillController::saveMark(const GroupSaleModel &bill) const
{
    if (!isSaveTried)
        return SaveMark::None;
    if (bill.isUpdated == true)
        return SaveMark::NotSaved;
    return bill.isSaved ? SaveMark::Saved : SaveMark::None;
}

bool SaleSplitBillController::isPartlySaved() const
{
    const auto posted = [](const GroupSaleModel &g) { return g.isSaved; };
    const auto pending = [](const GroupSaleModel &g) { return g.isUpdated == true; };
    const auto removedSaved = [](const GroupSaleModel &g) { return isSavedBill(g.sale); };
    const auto &all = bills();
    const bool anyPosted
        = std::any_of(all.begin(), all.end(), posted) || std::any_of(removedBills.begin(), removedBills.end(), posted);
    const bool anyPending = std::any_of(all.begin(), all.end(), pending)
        || std::any_of(removedBills.begin(), removedBills.end(), removedSaved);
    return anyPosted && anyPending;
}

void SaleSplitBillController::onClosePressed()
{
    // Leaving while the posts run would stop them halfway.
    if (isSaving())
        return;
    if (!isPartlySaved()) {
        // Nothing of the split reached the server, or nothing is left to send: dropping it loses nothing.
        if (ui_port::isInstalled())
            ui_port::get().back();
        return;
    }
    QPointer<SaleSplitBillController> self(this);
    QList<DialogAction> actions;
    actions.append({ translate(QStringLiteral("save_the_rest")), DialogAction::Role::Success, [self] {
                        App::onCloseDialog();
                        if (self)
                            self->onSavePressed();
                    } });
    actions.append({ translate(QStringLiteral("stay")), DialogAction::Role::Info, [] { App::onCloseDialog(); } });
    App::confirmDialogBox(
        translate(QStringLiteral("split_bills_partly_saved")), {}, translate(QStringLiteral("split_bills")), actions);
}

void SaleSplitBillController::settleEmptyBills()
{
    std::vector<QString> newBills;
    for (const GroupSaleModel &g : bills()) {
        if (!isSavedBill(g.sale))
            newBills.push_back(g.generateId);
    }
    for (const QString &id : newBills) {
        const int at = billIndex(id);
        if (at >= 0 && bills()[at].sale.get_sale_products().empty())
            onRemoveBillPressed(id);
    }

    std::vector<QString> emptySaved;
    for (const GroupSaleModel &g : bills()) {
        if (isSavedBill(g.sale) && g.sale.get_sale_products().empty())
            emptySaved.push_back(g.generateId);
    }
    for (const QString &id : emptySaved) {
        const auto filled = std::find_if(newBills.begin(), newBills.end(), [this](const QString &n) {
            const int at = billIndex(n);
            return at >= 0 && !bills()[at].sale.get_sale_products().empty();
        });
        if (filled != newBills.end()) {
            // The saved bill carries the new bill's lines, so no bill is created on the server for them; it is
            // saved as the new bill showed them.
            bills.update([&](std::vector<GroupSaleModel> &all) {
                split_unsaved::refillAsShown(all[billIndex(id)].sale, all[billIndex(*filled)].sale);
            });
            onRemoveBillPressed(*filled, id);
            continue;
        }
        const int at = billIndex(id);
        // Already sent as deleted by an earlier press: nothing new to send. One that holds a payment is never
        // deleted (its moves were refused): it stays as it stands.
        if ((isDeletedAsSplit(bills()[at].sale) && bills()[at].isUpdated != true)
            || split_bill::holdsPayment(bills()[at].sale))
            continue;
        bills.update([at](std::vector<GroupSaleModel> &all) { setDeletedAsSplit(all[at]); });
    }

    std::vector<GroupSaleModel> removedSaved;
    for (auto it = removedBills.begin(); it != removedBills.end();) {
        if (isSavedBill(it->sale)) {
            removedSaved.push_back(std::move(*it));
            it = removedBills.erase(it);
        } else {
            ++it;
        }
    }
    if (!removedSaved.empty()) {
        bills.update([&](std::vector<GroupSaleModel> &all) {
            for (GroupSaleModel &g : removedSaved) {
                g.isVisibled = false;
                setDeletedAsSplit(g);
                all.push_back(std::move(g));
            }
        });
    }
}

QCoro::Task<SaleSplitBillController::PostsEnd> SaleSplitBillController::postUpdatedBills(bill_road::Road road)
{
    QPointer<SaleSplitBillController> self(this);
    std::vector<std::pair<int, QString>> queue;
    for (const GroupSaleModel &g : bills()) {
        if (g.isUpdated == true)
            queue.emplace_back(g.no, g.generateId);
    }
    std::stable_sort(queue.begin(), queue.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    // Before the first post: every bill the road writes, as the server held it (a new bill: none).
    const QString typeName = saleController->saleType().sale_type_name.value_or(QString());
    const TableModel table = saleController->table();
    for (const auto &entry : queue) {
        const int at = billIndex(entry.second);
        if (at < 0)
            continue;
        const SaleModel &bill = bills()[at].sale;
        bill_road::Bill b;
        b.name = entry.second;
        b.number = bill.sale_number.value_or(QString());
        b.table = table.table_name.value_or(QString());
        // A bill the road makes is put back deleted; one it read, when it is left with nothing of its own.
        b.deletedStatus = kDeletedAsSplit;
        b.deletedNote = split_bill::kDeletedAsSplitNote;
        if (isSavedBill(bill)) {
            b.id = text(bill.id);
            const auto read = m_beforePress.find(entry.second);
            b.restore = saleService.submitSaleData(
                false, typeName, table, read != m_beforePress.end() ? read->second : bill, typeName, table);
        }
        road.add(std::move(b));
    }

    PostsEnd end;
    for (const auto &entry : queue) {
        const QString id = entry.second;
        const int at = billIndex(id);
        if (at < 0)
            continue;
        bills.update([at](std::vector<GroupSaleModel> &all) {
            SaleModel &bill = all[at].sale;
            if (bill.status_id != 6 && bill.status_id != kDeletedAsSplit)
                bill.status_id = 1;
        });
        const SaleModel posted = bills()[at].sale;
        auto post = postSplitBill(id, posted, road);
        const bill_write::Outcome written = co_await post;
        if (!self || !saleController) {
            end.cut = true;
            end.unknown = written.kind == bill_write::Outcome::Kind::Unknown;
            co_return end;
        }

        if (written.isSaved() || written.kind == bill_write::Outcome::Kind::Earlier) {
            const SaleModel &reply = written.sale;
            const QString savedId = text(reply.id);
            const bool isCurrent = billIndex(id) >= 0 && isCurrentBill(bills()[billIndex(id)]);
            bills.update([&](std::vector<GroupSaleModel> &all) {
                const int now = billIndex(id);
                if (now < 0)
                    return;
                all[now].sale = rebased(posted, reply);
                all[now].isUpdated = false;
                all[now].isSaved = true;
            });
            // The sale screen below shows the bill as the server now holds it.
            if (isCurrent)
                saleController->replaceSale(reply);
            auto beforePrint = clock_source::current().sleep(std::chrono::milliseconds(200));
            co_await beforePrint;
            if (!self || !saleController) {
                end.cut = true;
                co_return end;
            }
            if (App::systemHasFeature(QStringLiteral("KOT")))
                m_kitchenPrints.push_back(saleService.onPrintToKitchen(savedId));
        } else {
            // Refused, read back not there, stopped by its reads, or not known: nothing further is posted.
            end.failed = true;
            end.unknown = written.kind == bill_write::Outcome::Kind::Unknown;
            end.stoppedBill = posted.sale_number.value_or(QString());
            end.stoppedIsCurrent = isCurrentBill(bills()[at]);
            if (written.kind == bill_write::Outcome::Kind::Stale)
                end.stoppedAt = written.verdict;
            else if (written.kind == bill_write::Outcome::Kind::Refused && !written.told)
                App::error(translate(QStringLiteral("split_bills")), translate(written.message));
            co_return end;
        }
        auto next = clock_source::current().sleep(std::chrono::milliseconds(700));
        co_await next;
        if (!self || !saleController) {
            end.cut = true;
            co_return end;
        }
    }
    co_return end;
}

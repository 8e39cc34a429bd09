// The split's start, the taps that select quantities, the bills (remove, new, reorder, show) and the totals.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/payment_basis.h"
#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>

namespace {

// Wraps a bill as a visible, unchanged column. generateId is the key by which billIndex() finds it
// later, so it must be unique within the split.
GroupSaleModel groupOf(SaleModel bill, int no, QString generateId)
{
    GroupSaleModel group;
    group.generateId = std::move(generateId);
    group.no = no;
    group.isVisibled = true;
    group.isUpdated = false;
    group.isCanDownloadItem = false;
    group.sale = std::move(bill);
    return group;
}

// A bill with an id is keyed by it, which lets isCurrentBill() compare the key with the id on the
// sale screen. A bill whose id counts as empty gets a fresh UUID, so that two such bills do not
// share a key.
QString ownIdOrNew(const SaleModel &bill)
{
    const QString id = bill.id.value_or(QString());
    return uuid::isEmpty(id) ? uuid::v4() : id;
}

} // namespace

SaleSplitBillController::SaleSplitBillController()
    : saleController(Registry::instance().put<SaleController>()), saleService(locator().get<ISaleService>())
{
}

void SaleSplitBillController::onInit()
{
    Controller::onInit();
    onInitState();
}

QCoro::Task<void> SaleSplitBillController::onInitState()
{
    return start();
}

QCoro::Task<void> SaleSplitBillController::start()
{
    QPointer<SaleSplitBillController> self(this);
    isLoading = true;
    if (!saleController)
        co_return;
    // A copy, so that moving lines between the columns leaves the bill on the sale screen alone.
    SaleModel current = SaleController::copyOf(saleController->sale());
    std::vector<GroupSaleModel> all;
    all.push_back(groupOf(current, 1, ownIdOrNew(current)));

    // Only sale types that use tables bring in other bills; for the rest the split starts with the
    // current bill alone. The others are numbered from 2, as the current bill is 1.
    if (saleController->saleType().is_order_use_table == true) {
        auto read = getSaleData();
        std::vector<SaleModel> others = co_await read;
        if (!self)
            co_return;
        int no = 2;
        for (SaleModel &other : others) {
            // Read before the call below, because the order in which arguments are evaluated is
            // not fixed and `other` is moved from there.
            const QString key = ownIdOrNew(other);
            all.push_back(groupOf(std::move(other), no++, key));
        }
    }

    // Notes where each line came from before it can be moved: its id, its full quantity and its
    // bill. The current bill's lines are marked in the same way as those of the others.
    for (GroupSaleModel &group : all) {
        for (SaleProductModel &line : group.sale.get_sale_products()) {
            line.generateId = line.id;
            line.spQuantity = line.quantity;
            line.oldSaleId = line.sale_id;
        }
    }
    bills = std::move(all);
    isLoading = false;
}

QCoro::Task<std::vector<SaleModel>> SaleSplitBillController::getSaleData()
{
    // The caller must have checked saleController. This refers to the live bill, which may change
    // during the read, so what the query needs is taken out of it before the wait.
    const SaleModel &current = saleController->sale();
    const QString outletId = App::currentOutlet.id.value_or(QString());
    const QString saleId = current.id.value_or(QString());
    // A bill without a table asks for "table_id eq null", which matches other open bills without a
    // table.
    const QString tableId = current.table_id ? QString::number(*current.table_id) : QStringLiteral("null");
    // The ids stand unquoted in the filter: anything but an id is never sent.
    if (!API::isSafeId(outletId) || !API::isSafeId(saleId)) {
        App::error(translate(QStringLiteral("split_bills")), translate(QStringLiteral("bad_request")));
        co_return std::vector<SaleModel> {};
    }
    // The current bill is left out by its id, since start() has already placed it first.
    const QString query
        = QStringLiteral("Sale?$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                         "sale_payments($filter=is_deleted eq false)")
        + QStringLiteral("&$filter=is_closed eq false  and is_deleted eq false and is_print_invoice eq false and "
                         "outlet_id eq ")
        + outletId + QStringLiteral(" and table_id eq ") + tableId + QStringLiteral(" and id ne ") + saleId;
    auto read = API::ODATA_GET(App::localApi, query);
    const ODATAGETResponse r = co_await read;
    // With an empty result start() carries on, and the split opens with the current bill alone.
    if (!r.isSuccess || !r.value) {
        App::error(translate(QStringLiteral("split_bills")), translate(r.message));
        co_return std::vector<SaleModel> {};
    }
    try {
        co_return json::toList<SaleModel>(*r.value, "value");
    } catch (const JsonError &) {
        App::error(translate(QStringLiteral("split_bills")), translate(QStringLiteral("error")));
        co_return std::vector<SaleModel> {};
    }
}

// --- taps and take-in flags

void SaleSplitBillController::_onItemPressed(const QString &billId, int itemIndex)
{
    const int at = billIndex(billId);
    if (at < 0)
        return;
    bills.update([&](std::vector<GroupSaleModel> &all) {
        std::vector<SaleProductModel> &lines = all[at].sale.get_sale_products();
        if (itemIndex < 0 || itemIndex >= int(lines.size()))
            return;
        SaleProductModel &line = lines[itemIndex];
        // Each tap adds one unit, the last step takes what is left, and a tap on a full selection
        // clears it. A quantity of 2.5 goes 0, 1, 2, 2.5, 0; a quantity of 0.5 goes 0, 0.5, 0.
        const double q = line.quantity;
        double &s = line.selectedQuantity;
        if (s >= q)
            s = 0;
        else if (q > 1)
            s = (q - s < 1) ? q : s + 1;
        else
            s = q;
    });
    _onCanDownloadItemLoad();
}

// A bill can take in a selection only when another bill holds one and it holds none itself. With a
// selection in A alone, B and C get the flag; once A and B both hold one, only C does. Run this
// after each change to selections or to the list of bills.
void SaleSplitBillController::_onCanDownloadItemLoad()
{
    bills.update([](std::vector<GroupSaleModel> &all) {
        const auto holdsSelection = [](const GroupSaleModel &g) {
            const auto &lines = g.sale.get_sale_products();
            return std::any_of(
                lines.begin(), lines.end(), [](const SaleProductModel &l) { return l.selectedQuantity > 0; });
        };
        const bool anySelected = std::any_of(all.begin(), all.end(), holdsSelection);
        for (GroupSaleModel &g : all)
            g.isCanDownloadItem = anySelected && !holdsSelection(g);
    });
}

void SaleSplitBillController::onDownloadItemPressed(const QString &billId)
{
    _movedItemSelected(billId);
    _onCanDownloadItemLoad();
}

// --- bills

void SaleSplitBillController::onRemoveBillPressed(const QString &billId, std::optional<QString> targetBillId)
{
    const QString targetId = targetBillId.value_or(currentSaleId());
    const int at = billIndex(billId);
    // Without a target the lines go to the current bill, so the current bill cannot be removed
    // that way: it would be its own target.
    if (at < 0 || billIndex(targetId) < 0 || targetId == billId)
        return;
    // Taken off the split, a saved bill is deleted: one holding a payment stays.
    if (split_bill::holdsPayment(bills()[at].sale)) {
        refuseEmptying(bills()[at].sale);
        return;
    }
    const int count = int(bills()[at].sale.get_sale_products().size());
    for (int i = 0; i < count; ++i) {
        const int from = billIndex(billId);
        const int to = billIndex(targetId);
        moveSaleProduct(0, from, int(bills()[to].sale.get_sale_products().size()), to, true);
    }
    // The emptied bill is kept rather than dropped, so that onNewBillPressed() can bring it back.
    // Its position is looked up again by key after the moves.
    bills.update([&](std::vector<GroupSaleModel> &all) {
        const int from = billIndex(billId);
        removedBills.push_back(std::move(all[from]));
        all.erase(all.begin() + from);
    });
    _onCanDownloadItemLoad();
}

QCoro::Task<void> SaleSplitBillController::onNewBillPressed()
{
    QPointer<SaleSplitBillController> self(this);
    // A bill taken off earlier is used again, the oldest first, before a new one is created. It
    // returns at the end of the list and takes in the selected quantities.
    if (!removedBills.empty()) {
        GroupSaleModel back = std::move(removedBills.front());
        removedBills.erase(removedBills.begin());
        // The key is copied out first, as `back` is moved into the list on the next line.
        const QString id = back.generateId;
        bills.update([&](std::vector<GroupSaleModel> &all) { all.push_back(std::move(back)); });
        _movedItemSelected(id);
    } else {
        if (!saleController)
            co_return;
        auto create = saleService.onCreateSale(
            saleController->parsedGuestCover(false), saleController->saleType(), saleController->table());
        SaleModel bill = co_await create;
        if (!self || !saleController)
            co_return;
        // The new bill must start without lines; it gets only those moved into it, beginning with
        // the current selection.
        bill.get_sale_products().clear();
        GroupSaleModel group = groupOf(std::move(bill), int(bills().size()) + 1, uuid::v4());
        const QString id = group.generateId;
        // With bills A, B, C and new bill N, the rotation turns A, B, C, N into A, N, B, C. If N
        // is the only bill, min() gives 0 and nothing moves.
        bills.update([&](std::vector<GroupSaleModel> &all) {
            all.push_back(std::move(group));
            // Right after the first bill: the second column while every bill shows.
            std::rotate(all.begin() + std::min<std::size_t>(1, all.size() - 1), all.end() - 1, all.end());
        });
        _movedItemSelected(id);
    }
    _onCanDownloadItemLoad();
}

// With A, C and D shown and B hidden between A and C, `shown` is 0, 2, 3. Dragging column 0 to
// column 2 reorders A, C, D to C, D, A, and the full list becomes C, B, D, A.
void SaleSplitBillController::onSaleDragMoved(int from, int to)
{
    std::vector<int> shown;
    for (int i = 0; i < int(bills().size()); ++i) {
        if (bills()[i].isVisibled == true)
            shown.push_back(i);
    }
    if (from < 0 || from >= int(shown.size()) || to < 0)
        return;
    // Once the dragged bill is taken out, `order` is one shorter, so the largest valid place is
    // the shown count less one, which puts the bill at the end.
    to = std::min(to, int(shown.size()) - 1);
    bills.update([&](std::vector<GroupSaleModel> &all) {
        std::vector<GroupSaleModel> order;
        for (int i : shown)
            order.push_back(std::move(all[i]));
        GroupSaleModel moved = std::move(order[from]);
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, std::move(moved));
        // The shown bills take the shown places in their new order; hidden bills stay where they were.
        for (std::size_t k = 0; k < shown.size(); ++k)
            all[shown[k]] = std::move(order[k]);
    });
}

void SaleSplitBillController::onSaleSplitBillSaleListPressed()
{
    bills.update([](std::vector<GroupSaleModel> &all) {
        for (GroupSaleModel &g : all)
            g.isVisibled = true;
    });
}

void SaleSplitBillController::onBillVisibleToggled(const QString &billId)
{
    const int at = billIndex(billId);
    if (at < 0)
        return;
    bills.update([at](std::vector<GroupSaleModel> &all) { all[at].isVisibled = !(all[at].isVisibled == true); });
}

void SaleSplitBillController::onHideAllPressed()
{
    bills.update([](std::vector<GroupSaleModel> &all) {
        for (GroupSaleModel &g : all)
            g.isVisibled = false;
    });
}

// --- totals and lookups

QString SaleSplitBillController::getTotalAmount() const
{
    // Hidden bills count towards the total, since hiding changes only what is shown. Bills taken
    // off the split do not, as their lines were moved to another bill.
    std::vector<SaleModel> all;
    for (const GroupSaleModel &g : bills())
        all.push_back(g.sale);
    return App::mainCurrencyFormat(payment_basis::shownTotal(all));
}

QString SaleSplitBillController::getTotalBills() const
{
    return App::numberFormat(double(bills().size()));
}

// True while at least one bill is hidden. The test for an empty list is needed because all_of is
// true when there are no bills.
bool SaleSplitBillController::isShowButtonShow() const
{
    const auto &all = bills();
    return all.empty()
        || !std::all_of(all.begin(), all.end(), [](const GroupSaleModel &g) { return g.isVisibled == true; });
}

QString SaleSplitBillController::currentSaleId() const
{
    return saleController ? saleController->sale().id.value_or(QString()) : QString();
}

bool SaleSplitBillController::isCurrentBill(const GroupSaleModel &bill) const
{
    return saleController && bill.generateId == currentSaleId();
}

// Positions shift when bills are added, removed or dragged, so callers should hold on to the key
// and look the position up again after such a change. An unknown key gives -1, which must be
// checked before indexing.
int SaleSplitBillController::billIndex(const QString &billId) const
{
    const auto &all = bills();
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[i].generateId == billId)
            return i;
    }
    return -1;
}

// With the first and third of three bills shown, column 1 is position 2 and column 2 gives -1. A
// negative column matches nothing, as the count starts at 0.
int SaleSplitBillController::billIndexOfColumn(int column) const
{
    int shown = 0;
    const auto &all = bills();
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[i].isVisibled != true)
            continue;
        if (shown == column)
            return i;
        ++shown;
    }
    return -1;
}

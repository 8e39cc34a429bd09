// A split stopped halfway: a bill changed, paid or deleted on another station in the pause between two posts, or
// the working period closed. Nothing further of the split is posted, and the bill that stopped it is never
// written. What this press posted is put right so that no line ends on two bills or on none: lines that went out
// of a posted bill into one not posted come back to it, lines that came into a posted bill from one not posted
// leave it again. Then the page is read again and the cashier told which bills were saved.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/bill_write.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

using split_bill::isSavedBill;
using split_bill::text;

constexpr double kNone = 1e-9;

// Lines a split may move for one another: the same product, portion, price, free mark, void, note and modifiers.
QString kindOf(const SaleProductModel &line)
{
    QStringList modifiers;
    for (const SaleProductModifierModel &m :
        line.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
        if (m.is_deleted != true)
            modifiers.append(text(m.product_modifier_id) + u'/' + text(m.modifier_id));
    }
    modifiers.sort();
    return QStringList { QString::number(line.product_id.value_or(0)), QString::number(line.portion_id.value_or(0)),
        QString::number(std::llround(line.price * 100)), line.is_free == true ? QStringLiteral("f") : QString(),
        line.is_deleted == true ? QStringLiteral("d") : QString(), text(line.note), modifiers.join(u',') }
        .join(u'|');
}

QHash<QString, double> tally(const SaleModel &bill)
{
    QHash<QString, double> units;
    for (const SaleProductModel &line : bill.get_sale_products())
        units[kindOf(line)] += line.quantity;
    return units;
}

// A new line of `bill` made from `like`, of this quantity.
SaleProductModel copyOfLine(const SaleProductModel &like, const SaleModel &bill, double quantity)
{
    SaleProductModel line = SaleProductModel::fromJson(like.toJson());
    line.id = uuid::kEmpty;
    line.sale_id = bill.id;
    line.sale_order.reset();
    line.quantity = quantity;
    line.spQuantity = quantity;
    line.generateId = uuid::kEmpty;
    line.oldSaleId = bill.id;
    if (line.sale_product_modifiers) {
        for (SaleProductModifierModel &m : *line.sale_product_modifiers) {
            m.id = uuid::kEmpty;
            m.sale_product_id = uuid::kEmpty;
        }
    }
    return line;
}

// Takes up to `quantity` units of this kind off `bill`, lines it did not hold before first; gives what it took.
double takeOff(SaleModel &bill, const QString &kind, double quantity, const SaleModel *before)
{
    const auto heldBefore = [before](const SaleProductModel &line) {
        if (!before)
            return false;
        for (const SaleProductModel &b : before->get_sale_products()) {
            if (!uuid::isEmpty(text(b.id)) && text(b.id).compare(text(line.id), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    std::vector<SaleProductModel> &lines = bill.get_sale_products();
    double taken = 0;
    for (int pass = 0; pass < 2 && taken + kNone < quantity; ++pass) {
        for (auto it = lines.begin(); it != lines.end() && taken + kNone < quantity;) {
            if (kindOf(*it) != kind || heldBefore(*it) != (pass == 1)) {
                ++it;
                continue;
            }
            const double part = std::min(it->quantity, quantity - taken);
            taken += part;
            it->quantity -= part;
            it = it->quantity > kNone ? it + 1 : lines.erase(it);
        }
    }
    return taken;
}

} // namespace

QCoro::Task<void> SaleSplitBillController::stopSplit(SaleFreshness verdict, QString stoppedBill, bool stoppedIsCurrent)
{
    QPointer<SaleSplitBillController> self(this);
    const QString title = translate(QStringLiteral("split_bills"));
    auto putRight = putTransitRight();
    co_await putRight;
    if (!self || !saleController)
        co_return;

    QStringList saved;
    for (const Posted &p : m_postedThisPress)
        saved.append(u'#' + p.saved.sale_number.value_or(QString()));
    m_postedThisPress.clear();
    if (verdict.kind == SaleFreshness::Kind::PeriodClosed) {
        isSaving = false;
        App::warning(title, translate(verdict.message));
        sale_support::backToHomeScreen();
        co_return;
    }
    QString told = translate(QStringLiteral("split_stopped_bills_saved"))
                       .replace(QStringLiteral("@bill"), stoppedBill)
                       .replace(QStringLiteral("@saved"), saved.isEmpty() ? QStringLiteral("-") : saved.join(u", "));
    if (verdict.kind == SaleFreshness::Kind::ReadFailed)
        told = translate(verdict.message) + u' ' + told;
    // The bill on the sale screen is read again whatever became of it; one gone elsewhere leaves both pages.
    const std::optional<SaleFreshness> current
        = verdict.kind == SaleFreshness::Kind::Closed && stoppedIsCurrent ? verdict : SaleFreshness {};
    auto again = readAgain(current, told);
    co_await again;
}

QCoro::Task<void> SaleSplitBillController::putTransitRight()
{
    QPointer<SaleSplitBillController> self(this);
    if (m_postedThisPress.empty())
        co_return;
    // What the posted bills held before the press, and what they hold now, kind by kind.
    std::vector<QHash<QString, double>> had;
    std::vector<QHash<QString, double>> have;
    std::vector<SaleModel> fixed;
    QStringList kinds;
    for (const Posted &p : m_postedThisPress) {
        const auto before = m_beforePress.find(p.generateId);
        had.push_back(before == m_beforePress.end() ? QHash<QString, double> {} : tally(before->second));
        have.push_back(tally(p.posted));
        const int at = billIndex(p.generateId);
        fixed.push_back(at >= 0 ? bills()[at].sale : split_bill::rebased(p.posted, p.saved));
        for (const QString &k : had.back().keys() + have.back().keys()) {
            if (!kinds.contains(k))
                kinds.append(k);
        }
    }
    std::vector<bool> changed(fixed.size(), false);
    for (const QString &kind : kinds) {
        double missing = 0;
        for (std::size_t i = 0; i < fixed.size(); ++i)
            missing += had[i].value(kind) - have[i].value(kind);
        for (std::size_t i = 0; i < fixed.size() && std::abs(missing) > kNone; ++i) {
            const double gap = had[i].value(kind) - have[i].value(kind);
            const auto before = m_beforePress.find(m_postedThisPress[i].generateId);
            if (missing > 0 && gap > kNone && before != m_beforePress.end()) {
                // Gone to a bill that was not posted: it comes back, onto a bill that stands again if the split
                // had emptied it.
                const double give = std::min(missing, gap);
                if (fixed[i].is_deleted == true && before->second.is_deleted != true) {
                    fixed[i].is_deleted = false;
                    fixed[i].status_id = before->second.status_id;
                    fixed[i].sale_note = before->second.sale_note;
                }
                for (const SaleProductModel &like : before->second.get_sale_products()) {
                    if (kindOf(like) == kind) {
                        fixed[i].get_sale_products().push_back(copyOfLine(like, fixed[i], give));
                        break;
                    }
                }
                missing -= give;
                changed[i] = true;
            } else if (missing < 0 && gap < -kNone) {
                // Come from a bill that was not posted, which still holds it: it leaves again.
                const SaleModel *held = before == m_beforePress.end() ? nullptr : &before->second;
                missing += takeOff(fixed[i], kind, std::min(-missing, -gap), held);
                changed[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        if (!changed[i])
            continue;
        const Posted &p = m_postedThisPress[i];
        GroupSaleModel repaired;
        repaired.sale = fixed[i];
        // A bill this split made that is left without lines is not left open and empty.
        if (m_beforePress.find(p.generateId) == m_beforePress.end() && fixed[i].active_sale_products().empty())
            split_bill::setDeletedAsSplit(repaired);
        bill_write::Write w = bill_write::Write::of(translate(QStringLiteral("split_bills")), sale_posts::kBill,
            sale_posts::billKey(text(p.saved.id)), QStringLiteral("Sale/Save?is_edit=false"));
        w.reads = bill_write::Reads::afterOwnPost(p.saved);
        w.postsBody(postBody(repaired.sale));
        auto writing = bill_write::write(std::move(w));
        const bill_write::Outcome written = co_await writing;
        if (!self || !saleController)
            co_return;
        if (written.isSaved() && billIndex(p.generateId) >= 0) {
            bills.update([&](std::vector<GroupSaleModel> &all) {
                all[billIndex(p.generateId)].sale = split_bill::rebased(repaired.sale, written.sale);
            });
        }
    }
}

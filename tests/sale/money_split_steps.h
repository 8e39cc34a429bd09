#pragma once

// The split page's steps of the money driver (money_driver.h): "split", "cut", "newbill", "rmbill", "endsplit" and
// "savesplit", and what they must keep: a bill holding a payment stays on the split with a line charged, and a saved
// split stores what its columns showed without deleting such a bill.

#include "core/app/registry.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_routes.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"
#include "money_settle.h"

namespace money {

class SplitSteps : public SettleChecks
{
public:
    using SettleChecks::SettleChecks;

    // The split page left unsaved.
    void endSplit()
    {
        if (!m_split)
            return;
        Registry::instance().remove<SaleSplitBillController>();
        m_split = nullptr;
        if (ui().currentRoute() == sale_split_bill_screen::route)
            ui().back();
    }

    SaleSplitBillController *split() const { return m_split; }
    // Splits that took in a bill holding a payment, and such bills kept on a split asked to take them off.
    int splitsWithPaidBill = 0;
    int paidBillsKept = 0;

protected:
    // The split saved: the open bills on the server change by what the split's columns showed less what its saved
    // bills held before, and the bill on screen is opened again from the server.
    bool saveSplit()
    {
        double shown = 0;
        double before = storedOpenBills();
        for (const GroupSaleModel &g : m_split->bills()) {
            shown += g.sale.get_total_amount();
            if (!uuid::isEmpty(g.sale.id.value_or(QString())))
                before -= openTotal(m_s.station->storedBill(g.sale.id.value_or(QString())));
        }
        for (const GroupSaleModel &g : m_split->removedBills) {
            if (!uuid::isEmpty(g.sale.id.value_or(QString())))
                before -= openTotal(m_s.station->storedBill(g.sale.id.value_or(QString())));
        }
        std::vector<QString> paid;
        for (const GroupSaleModel &g : m_split->bills()) {
            if (split_bill::holdsPayment(g.sale))
                paid.push_back(g.sale.id.value_or(QString()));
        }
        const QString onScreen = c()->sale().id.value_or(QString());
        const qsizetype from = m_s.station->bo->requests().size();
        ui().snackbars.clear();
        run(m_split->onSavePressed());
        if (!m_s.settle())
            return false;
        lookAtPosts(from);
        const bool closed = ui().currentRoute() != sale_split_bill_screen::route;
        endSplit();
        if (!closed) {
            m_found << QStringLiteral("the split was not saved");
            return true;
        }
        ++billsSaved;
        // A bill holding a payment is never deleted, nor left without lines, by a split.
        for (const QString &id : paid) {
            const Json stored = m_s.station->storedBill(id);
            if (!stored.is_object() || stored.value("is_deleted", false) == true
                || SaleModel::fromJson(stored).active_sale_products().empty()
                || heldNet(SaleModel::fromJson(stored)) <= 0)
                m_found << QStringLiteral("the split left bill %1, which holds a payment, deleted or empty").arg(id);
        }
        if (!near(storedOpenBills() - before, shown))
            m_found << QStringLiteral("the split showed %1, its bills were saved at %2")
                           .arg(num(shown), num(storedOpenBills() - before));
        const Json stored = m_s.station->storedBill(onScreen);
        if (!stored.is_object() || stored.value("is_deleted", false) == true)
            return true;
        return openAgain(onScreen, stored.value("total_amount", Json(0.0)).get<double>());
    }

    static bool isSplitStep(const QString &op)
    {
        for (const char *name : { "split", "cut", "newbill", "rmbill", "endsplit", "savesplit" }) {
            if (op == QLatin1String(name))
                return true;
        }
        return false;
    }

    bool splitStep(const QString &op, const QStringList &w)
    {
        const auto at = [&](int i, int count) { return count > 0 ? w.value(i).toInt() % count : 0; };
        if (op == QLatin1String("endsplit")) {
            endSplit();
            return true;
        }
        if (op == QLatin1String("savesplit"))
            return m_split ? saveSplit() : true;
        if (op == QLatin1String("split")) {
            if (m_split)
                return true;
            // The sale screen opens the split only over saved lines, as its button does.
            const std::vector<SaleProductModel> active = c()->sale().active_sale_products();
            const bool allSaved = std::all_of(active.begin(), active.end(),
                [](const SaleProductModel &l) { return !uuid::isEmpty(l.id.value_or(QString())); });
            if (active.empty() || !allSaved)
                return true;
            closeEntry();
            ui().navigate(sale_split_bill_screen::route, {});
            m_split = Registry::instance().put<SaleSplitBillController>();
            if (!m_split || !waitUntil([this] { return !m_split->isLoading(); }, 10000))
                return false;
            m_splitWorth = 0;
            m_splitTotal = 0;
            bool paid = false;
            for (const GroupSaleModel &g : m_split->bills()) {
                m_splitWorth += linesWorth(g.sale);
                m_splitTotal += g.sale.get_total_amount();
                paid = paid || split_bill::holdsPayment(g.sale);
            }
            splitsWithPaidBill += paid ? 1 : 0;
            return true;
        }
        if (!m_split)
            return true;
        const auto &bills = m_split->bills();
        const int count = int(bills.size());
        if (op == QLatin1String("newbill")) {
            run(m_split->onNewBillPressed());
            return m_s.settle();
        }
        if (op == QLatin1String("rmbill")) {
            if (count > 1)
                removeBill(bills[size_t(at(1, count))].generateId, bills[0].generateId);
            return true;
        }
        // cut <bill> <line> <q> <bill>
        const int from = at(1, count);
        const int lines = int(bills[size_t(from)].sale.get_sale_products().size());
        if (lines == 0)
            return true;
        const int line = at(2, lines);
        const double q = w.value(3).toDouble();
        const int to = at(4, count);
        const double whole = bills[size_t(from)].sale.get_sale_products()[size_t(line)].quantity;
        movesAcrossBills += from != to ? 1 : 0;
        if (q > 0 && q < whole) {
            m_split->bills.raw()[size_t(from)].sale.get_sale_products()[size_t(line)].selectedQuantity = q;
            m_split->moveSaleProduct(line, from, 0, to);
        } else {
            m_split->moveSaleProduct(line, from, 0, to, true);
        }
        return true;
    }

    // A bill taken off the split goes, unless it is a saved bill holding a payment: that one stays, and the cashier
    // is told. The ids are copies: the bill taken off takes its own with it. A bill taken onto itself stays.
    void removeBill(QString generateId, QString into)
    {
        if (generateId == into)
            return;
        const int at = m_split->billIndex(generateId);
        const bool paid = split_bill::holdsPayment(m_split->bills()[size_t(at)].sale);
        // What an earlier step told has gone by the time the cashier presses again.
        ui().finishSnackbars();
        ui().snackbars.clear();
        m_split->onRemoveBillPressed(generateId, into);
        const bool stays = m_split->billIndex(generateId) >= 0;
        if (paid && (!stays || !wasTold(ui(), QStringLiteral("split_bill_holds_payment"))))
            m_found << QStringLiteral("a bill holding a payment was taken off the split, or not with a word");
        if (!paid && stays)
            m_found << QStringLiteral("a bill holding no payment stayed on the split");
        paidBillsKept += paid ? 1 : 0;
    }
};

} // namespace money

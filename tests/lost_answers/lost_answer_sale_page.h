#pragma once

// The bill page of the lost-answer test: a takeaway paid in cash from the pending orders' list, as the close pages
// open it.

#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "lost_answer_page.h"

#include <algorithm>

namespace lost_answer_pages {

// The fixture's takeaway on the pending orders' list, opened on the sale screen and paid in cash by a quick payment.
class PendingTakeawayPage : public Page
{
public:
    using Page::Page;
    static inline const QString kBill = QString::fromLatin1(backoffice::kTakeawayBillId);
    QString savePath() const override { return QStringLiteral("Sale/Save"); }
    QString checkPath() const override { return QStringLiteral("Sale(") + kBill + u')'; }
    QStringList entities() const override { return { QStringLiteral("Sale") }; }
    bool prepare() override
    {
        bo().loadOpenBills();
        return true;
    }
    bool open() override
    {
        if (!startInPeriod())
            return false;
        auto *pending = Registry::instance().put<PendingOrderController>();
        const auto listed = [pending] {
            const std::vector<SaleModel> &bills = pending->saleList();
            return std::find_if(bills.begin(), bills.end(), [](const SaleModel &s) { return s.id == kBill; });
        };
        if (!waitUntil([&] { return listed() != pending->saleList().end(); }, 10000))
            return false;
        App::makeOrderUser = App::currentUser;
        App::makeOrderUserName = App::currentUser.username.value_or(QString());
        pending->onPendingOrderPressed(false, *listed());
        page = loaded<SaleController>(10000);
        return page && page->sale().id == kBill;
    }
    void press() override
    {
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        if (page)
            page->onQuickPaymentPressed();
    }
    // The sale screen is left with its payment kept, back to the list.
    void leave() override
    {
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
        Registry::instance().remove<SaleController>();
        if (ui().currentRoute() == home_routes::sale)
            ui().back();
    }
    int records() const override
    {
        const Json *bill
            = newestRow(QStringLiteral("Sale"), [](const Json &s) { return has(s, "id", kBill.toStdString()); });
        return bill && has(*bill, "is_closed", true) ? 1 : 0;
    }
    bool endedAsSaved() const override { return records() == 1 && (!page || !page->hasUnsettledSave()); }
    QString keptKind() const override { return QStringLiteral("sale"); }

private:
    QPointer<SaleController> page;
};

} // namespace lost_answer_pages

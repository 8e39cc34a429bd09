#pragma once

// The fixture's open bill on T1 with the user's answers to the dialogs of a guarded action: the number
// pad, the PIN dialog and the reason picker.

#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/widget_controllers/number_input_controller.h"
#include "sale_fixture.h"
#include "wait_until.h"

namespace guarded_fixture {

using namespace sale_fixture;

inline const QString kManagerPin = QString::fromLatin1(backoffice::kManagerPin);
inline const QString kReason = QStringLiteral("Wrong order");

inline std::vector<SaleProductModel> &linesOf(SaleController *c)
{
    return c->sale.raw().get_sale_products();
}

// The first line of the product that is not deleted.
inline int indexOf(SaleController *c, int productId)
{
    const auto &lines = linesOf(c);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].product_id == productId && lines[i].is_deleted != true)
            return i;
    }
    qFatal("no line of product %d", productId);
}

inline void select(SaleController *c, int productId)
{
    c->selectSaleProductAt(indexOf(c, productId));
}

// Adds a line to the bill on screen, as if it had been there when the bill was read.
inline void addLine(SaleController *c, SaleProductModel l)
{
    linesOf(c).push_back(std::move(l));
    c->sale.refresh();
}

// The number pad: the number is typed and accepted.
inline void answerNumber(FakeUi &ui, double value)
{
    ui.answer(number_input_dialog::name, [value](const QVariantMap &args) {
        if (const auto done = args.value(number_input_dialog::argOnAccept).value<UiValueCallback>())
            done(value);
        return QVariant(value);
    });
}

// The reason picker: the reason is chosen, or, without one, the picker is left.
inline void answerReason(FakeUi &ui, std::optional<QString> reason)
{
    ui.answer(note_screen::route, [reason](const QVariantMap &args) {
        if (reason) {
            if (const auto done = args.value(note_screen::argOnAccept).value<UiValueCallback>())
                done(*reason);
        }
        return QVariant();
    });
}

// The PIN dialog dismissed without a PIN.
inline void answerPinCancelled(FakeUi &ui)
{
    ui.answer(QStringLiteral("authorize"), [](const QVariantMap &) { return QVariant(); });
}

// Makes a user of the reference data the one who opened the order.
inline void setOrderUser(const QString &username)
{
    for (const UserModel &u : App::userList) {
        if (u.username == username) {
            App::makeOrderUser = u;
            App::makeOrderUserName = username;
            return;
        }
    }
    qFatal("no user %s", qPrintable(username));
}

inline const HistoryModel *lastHistory(SaleController *c)
{
    const auto &h = c->sale().get_histories();
    return h.empty() ? nullptr : &h.back();
}

// A station signed in as admin with the fixture's open bill on screen, no discount promotions (so a
// selection changes nothing) and no snackbar waiting.
struct GuardedStation
{
    std::unique_ptr<SaleStation> station;
    SaleController *c = nullptr;

    bool open()
    {
        station = std::make_unique<SaleStation>();
        if (!station->startSale(QStringLiteral("admin")))
            return false;
        App::discountPromotionList.clear();
        c = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        // The open starts reads nobody awaits (the outlet's bill list); let them land so a case sees only its own.
        if (!waitNetworkIdle())
            return false;
        // Forget what the start showed; the sale screen stays open under what the actions push.
        FakeUi &ui = station->fakeUi();
        ui.snackbars.clear();
        ui.confirms.clear();
        ui.opened.clear();
        ui.finishSnackbars();
        return c != nullptr && ui.currentRoute() == sale_routes::saleScreen;
    }
    void close()
    {
        c = nullptr;
        station.reset();
    }
    FakeUi &ui() { return station->fakeUi(); }
    // Lets what the action started (its waits on the clock) run to its end.
    bool settle() { return station->settle(); }
};

} // namespace guarded_fixture

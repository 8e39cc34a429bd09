/*
 * Carries a saved sale through the steps of a reprint, from the permission check to the request
 * sent to ISaleService. The steps do not call one another: each takes callbacks, and the caller
 * chains them as guard, askReason, parkItemOrReceipt and printReceipt. A callback may run at once
 * or only after a dialog or picker is answered, so whatever it captures must outlive the call.
 */
#include "core/controllers/receipt_controllers/reprint_choice.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

namespace reprint_choice {

namespace {

// Parameters are taken by value because the button's action returns while this coroutine is still
// suspended. The owner is tested after the wait, and the sale is asked for only then.
QCoro::Task<void> printPicked(
    QString note, ReceiptModel receipt, std::function<SaleModel()> sale, QPointer<QObject> owner)
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    App::onCloseDialog();
    if (!owner)
        co_return;
    auto print = locator().get<ISaleService>().onRePrintReceipt(note, receipt.receipt_name.value_or(QString()), sale());
    co_await print;
}

} // namespace

void guard(std::function<void()> onGranted)
{
    // The acting user is set before either check, so that the PIN path starts from the order user
    // as well.
    App::authUser = App::makeOrderUser;
    App::authUserName = App::orSignedIn(App::makeOrderUserName);
    if (App::settingValue(17) == QStringLiteral("1"))
        App::authorized(std::move(onGranted), QStringLiteral("reprint_reciept"));
    else if (App::checkUserPermission(QStringLiteral("reprint_reciept"), App::makeOrderUser))
        onGranted();
}

QCoro::Task<void> askReason(std::function<void(QString)> onReason)
{
    if (App::settingValue(24) != QStringLiteral("1")) {
        onReason(QString());
        co_return;
    }
    // The category of reprint reasons.
    constexpr int kReprintNoteCategory = 14;
    auto picker = note_screen::open(
        kReprintNoteCategory, QString(),
        [onReason](const QString &note) {
            // The picker is popped before the reason is handed on; in the other order, back()
            // could close whatever onReason has just opened.
            if (ui_port::isInstalled())
                ui_port::get().back();
            onReason(note);
        },
        0, true);
    co_await picker;
}

void parkItemOrReceipt(bool isPark, std::function<void()> onParkItem, std::function<void()> onReceipt)
{
    if (!isPark || App::settingValue(82) != QStringLiteral("1")) {
        onReceipt();
        return;
    }
    QList<DialogAction> actions;
    actions.append({ translate(QStringLiteral("park_item")), DialogAction::Role::Info, std::move(onParkItem) });
    // The dialog closes first because onReceipt may open the receipt list dialog, which a later
    // close would hit instead.
    actions.append({ translate(QStringLiteral("receipt")), DialogAction::Role::Success, [onReceipt] {
                        App::onCloseDialog();
                        onReceipt();
                    } });
    actions.append({ translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
    App::confirmDialogBox(translate(QStringLiteral("do_you_want_to_print_park_item_or_receipt")), {},
        translate(QStringLiteral("reprint")), actions);
}

QCoro::Task<void> printReceipt(QString note, std::function<SaleModel()> sale, QPointer<QObject> owner)
{
    const std::vector<ReceiptModel> receipts = App::getReceiptList();
    if (receipts.empty() || !owner)
        co_return;
    // With a single layout there is nothing to choose, so no dialog is opened and none has to be
    // closed.
    if (receipts.size() == 1) {
        auto print = locator().get<ISaleService>().onRePrintReceipt(
            note, receipts.front().receipt_name.value_or(QString()), sale());
        co_await print;
        co_return;
    }
    QList<DialogAction> actions;
    for (const ReceiptModel &receipt : receipts) {
        // Each button keeps its own copy of the receipt, since the local list is gone by the time
        // a button is pressed.
        actions.append({ receipt.description.value_or(QString()), DialogAction::Role::Primary,
            [note, receipt, sale, owner] { printPicked(note, receipt, sale, owner); } });
    }
    actions.append({ translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
    App::choiceDialogBox(QString(), translate(QStringLiteral("receipt_list")), actions);
}

} // namespace reprint_choice

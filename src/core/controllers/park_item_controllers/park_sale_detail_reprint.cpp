// The reprint guard of the parked-item and redeem details: the acting user, the PIN or permission gate
// and the reason.

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"

#include <QPointer>

namespace {
// The category of reprint reasons.
constexpr int kReprintNoteCategory = 14;

bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}
} // namespace

QCoro::Task<void> ParkSaleDetailController::onPrintPressed()
{
    // Before a sale has loaded (or after a failed load) there is nothing to reprint.
    if (!hasLoadedSale())
        co_return;
    QPointer<ParkSaleDetailController> self(this);
    isLoading = true;
    App::authUser = App::makeOrderUser;
    App::authUserName
        = !App::makeOrderUserName.isEmpty() ? App::makeOrderUserName : App::currentUser.username.value_or(QString());
    if (settingIsOn(17)) {
        App::authorized(
            [self] {
                if (self)
                    self->_onPrintConfirmNote();
            },
            QStringLiteral("reprint_reciept"));
    } else if (App::checkUserPermission(QStringLiteral("reprint_reciept"), App::makeOrderUser)) {
        _onPrintConfirmNote();
    }
    isLoading = false;
}

QCoro::Task<void> ParkSaleDetailController::_onPrintConfirmNote()
{
    QPointer<ParkSaleDetailController> self(this);
    if (!settingIsOn(24)) {
        auto print = printWithNote(QString());
        co_await print;
        co_return;
    }
    auto picker = note_screen::open(
        kReprintNoteCategory, QString(),
        [self](const QString &note) {
            if (ui_port::isInstalled())
                ui_port::get().back();
            if (self)
                self->printWithNote(note);
        },
        0, true);
    co_await picker;
}

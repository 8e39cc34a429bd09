#include "core/controllers/sale_controllers/sale_controller_support.h"

#include "core/controllers/note_controllers/note_routes.h"

namespace sale_support {

namespace {

QCoro::Task<void> reasonGiven(
    QPointer<SaleController> controller, QString note, std::function<void(const QString &)> then)
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    back();
    if (controller)
        then(note);
}

} // namespace

void askReason(SaleController *controller, int categoryNoteId, std::function<void(const QString &)> then)
{
    QPointer<SaleController> self(controller);
    note_screen::open(
        categoryNoteId, QString(), [self, then](const QString &note) { reasonGiven(self, note, then); }, 0, true);
}

} // namespace sale_support

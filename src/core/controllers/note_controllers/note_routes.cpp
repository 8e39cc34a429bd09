#include "core/controllers/note_controllers/note_routes.h"

#include <QVariantMap>

namespace note_screen {

namespace {

// More layers than a screen ever stacks: a close that opens another layer cannot keep the loop going.
constexpr int kMostLayers = 8;

// The picker is a page: a confirmation, a number pad, a dialog or a sheet left open would lie over it and take
// the taps meant for it. Whatever led to the picker has asked its question; it goes first.
void closeLayersOver(IUi &ui)
{
    for (int i = 0; i < kMostLayers && ui.isDialogOpen(); ++i)
        ui.closeDialog();
    for (int i = 0; i < kMostLayers && ui.isBottomSheetOpen(); ++i)
        ui.closeBottomSheet();
}

} // namespace

QCoro::Task<QVariant> open(
    int categoryNoteId, QString noteText, std::function<void(const QString &)> onAccept, int productId, bool isRequired)
{
    if (!ui_port::isInstalled())
        co_return QVariant();
    IUi &ui = ui_port::get();
    closeLayersOver(ui);
    QVariantMap args;
    args.insert(argCategoryNoteId, categoryNoteId);
    args.insert(argNoteText, noteText);
    args.insert(argOnAccept, QVariant::fromValue(UiValueCallback([onAccept](const QVariant &v) {
        if (onAccept)
            onAccept(v.toString());
    })));
    args.insert(argProductId, productId);
    args.insert(argIsRequired, isRequired);
    co_return co_await ui.navigate(route, args);
}

} // namespace note_screen

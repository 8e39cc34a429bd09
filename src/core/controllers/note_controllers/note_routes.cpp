#include "core/controllers/note_controllers/note_routes.h"

#include <QVariantMap>

namespace note_screen {

QCoro::Task<QVariant> open(
    int categoryNoteId, QString noteText, std::function<void(const QString &)> onAccept, int productId, bool isRequired)
{
    if (!ui_port::isInstalled())
        co_return QVariant();
    QVariantMap args;
    args.insert(argCategoryNoteId, categoryNoteId);
    args.insert(argNoteText, noteText);
    args.insert(argOnAccept, QVariant::fromValue(UiValueCallback([onAccept](const QVariant &v) {
        if (onAccept)
            onAccept(v.toString());
    })));
    args.insert(argProductId, productId);
    args.insert(argIsRequired, isRequired);
    co_return co_await ui_port::get().navigate(route, args);
}

} // namespace note_screen

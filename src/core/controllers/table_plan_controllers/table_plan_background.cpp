/*
 * Resolves the picture behind a room of the floor plan and records a new choice. pictureOf reads
 * the list in App that store() changes, so a choice counts at the next lookup even when saving it
 * failed. photoOf goes by the group's own record and ignores that list.
 */
#include "core/controllers/table_plan_controllers/table_plan_background.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/models/table_models/table_group_model.h"

namespace table_plan_background {

const QStringList &offeredPictures()
{
    static const QStringList pictures {
        QStringLiteral("assets/images/table_bg_4.png"),
        QStringLiteral("assets/images/table_bg_5.png"),
        QStringLiteral("assets/images/table_bg_7.png"),
        QStringLiteral("assets/images/table_bg_8.png"),
        QStringLiteral("assets/images/table_bg_9.png"),
        QStringLiteral("assets/images/table_bg_10.png"),
    };
    return pictures;
}

TableLayoutBackgroundModel defaultPicture(int tableGroupId)
{
    return TableLayoutBackgroundModel { kDefaultPicture, false, tableGroupId };
}

TableLayoutBackgroundModel pictureOf(const TableGroupModel &group)
{
    const int id = group.id.value_or(0);
    // The first entry with the same id wins. A group without an id matches only an entry stored
    // without one, though the result then carries id 0.
    for (const TablePlanBackgroundStorageModel &e : App::tablePlanBackgroundStorageList) {
        if (e.id != group.id)
            continue;
        if (!e.isNetworkImage && e.background.isEmpty())
            return defaultPicture(id);
        return TableLayoutBackgroundModel { e.background, e.isNetworkImage, id };
    }
    return defaultPicture(id);
}

TableLayoutBackgroundModel photoOf(const TableGroupModel &group)
{
    const int id = group.id.value_or(0);
    const QString photo = group.photo.value_or(QString());
    if (photo.isEmpty())
        return defaultPicture(id);
    return TableLayoutBackgroundModel { App::localApi + QStringLiteral("image/") + photo, true, id };
}

bool store(std::optional<int> groupId, const QString &background, bool isNetworkImage)
{
    auto &list = App::tablePlanBackgroundStorageList;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto &e) { return e.id == groupId; });
    if (it == list.end()) {
        TablePlanBackgroundStorageModel entry;
        entry.id = groupId;
        list.push_back(entry);
        // push_back can invalidate iterators, so the new entry is looked up again before it is
        // filled.
        it = list.end() - 1;
    }
    it->background = background;
    it->isNetworkImage = isNetworkImage;
    // The list in memory is already changed here, so false means only that the choice was not
    // saved.
    if (!LocalStore::isOpen(QStringLiteral("appSetting")))
        return false;
    return LocalStore::get(QStringLiteral("appSetting")).write(kStoreKey, Json(json::listToText(list).toStdString()));
}

} // namespace table_plan_background

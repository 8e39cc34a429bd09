#pragma once

#include "core/models/table_models/table_layout_background_model.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TableGroupModel;

// The room backgrounds kept on the station: one stored entry per table group in
// App.tablePlanBackgroundStorageList, saved as the JSON text of the whole list under the "appSetting"
// key "tablePlanBackgroundStorage". The server never hears of them.
namespace table_plan_background {

inline const QString kStoreKey = QStringLiteral("tablePlanBackgroundStorage");
inline const QString kDefaultPicture = QStringLiteral("assets/images/login_backround.jpg");

// The six pictures the end drawer offers, in order.
const QStringList &offeredPictures();

// The picture of a group: its stored entry, else the default picture. An empty built-in path is the
// default picture too.
TableLayoutBackgroundModel pictureOf(const TableGroupModel &group);
// The default picture, for the group id given.
TableLayoutBackgroundModel defaultPicture(int tableGroupId = 0);

// Gives the group this background, adding an entry when it has none yet, and writes the whole list
// to the store. False when the store could not be written (the list keeps the change).
bool store(std::optional<int> groupId, const QString &background, bool isNetworkImage);

// The group's server photo as a background (a picture address under the API), or the default
// picture when it has none.
TableLayoutBackgroundModel photoOf(const TableGroupModel &group);

} // namespace table_plan_background

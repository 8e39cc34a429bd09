#pragma once

#include "core/models/json_codec.h"
#include "core/models/sale_models/sale_model.h"

#include <QString>
#include <optional>

// One bill on the split-bill screen; the first entry is the bill being split. Written only.
struct GroupSaleModel
{
    QString generateId; // the bill's id, or a random UUID when it has none
    int no = 1; // 1 for the bill being split, then 2, 3, ...
    std::optional<bool> isVisibled = true;
    std::optional<bool> isUpdated = false; // lines moved into or out of the bill
    SaleModel sale;
    std::optional<bool> isCanDownloadItem = false; // may take the lines marked for moving elsewhere
    bool isSaved = false; // posted by this split (not written): its lines may be on the server already

    Json toJson() const;
};

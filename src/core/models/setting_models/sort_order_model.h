#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One sort choice of the closed and voided receipt lists; built in code, written only.
struct SortOrderModel
{
    std::optional<QString> label;
    std::optional<QString> value; // put after "$orderby=", e.g. "document_number asc"

    Json toJson() const;
};

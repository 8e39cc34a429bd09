#pragma once

// Menus and product placements read straight from the bytes of a server reply, the largest lists the
// terminal loads. The records equal those of MenuModel::fromJson and ProductMenuModel::fromJson; texts
// repeated across the reply (a product placed on several menus, shared names and price lists) share one
// copy. Pure functions: they touch no global state and may run on any thread.

#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_menu_model.h"

#include <QByteArray>
#include <vector>

namespace product_reader {

// The "value" list of a query reply. A reply the library's parser refuses (or without a "value") throws
// json::MalformedJson, records of the wrong shape JsonError, and a reply is accepted only as it is there.
std::vector<MenuModel> menusFromReply(const QByteArray &body);
std::vector<ProductMenuModel> productMenusFromReply(const QByteArray &body);

// One record from its JSON text; throws JsonError like the record's fromJson.
template <class T> T fromText(const QByteArray &text);

} // namespace product_reader

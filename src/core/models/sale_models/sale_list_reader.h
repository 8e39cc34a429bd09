#pragma once

// The open bills of a query reply read straight from its bytes: the table plan reads every open bill of
// the outlet, each with all its columns, once a second while the cashier works. The bills equal those of
// SaleModel::fromJson. A pure function: it touches no global state and may run on any thread.

#include "core/models/sale_models/sale_model.h"

#include <QByteArray>
#include <vector>

namespace sale_reader {

// The "value" list of a query reply. A reply the library's parser refuses (or without a "value", or with a
// null one) throws json::MalformedJson, bills of the wrong shape JsonError, and a reply is accepted only as
// it is there.
std::vector<SaleModel> salesFromReply(const QByteArray &body);

} // namespace sale_reader

#pragma once

#include "core/models/json_codec.h"

#include <QByteArray>

// Texts of records that hold records of their own kind, chained deeper than any reader may recurse.
namespace nested_json {

// Where a chain goes on: a JSON text "@@" in a record's written form.
inline const Json kHole("@@");

// The text of `outer` with a chain `links` deep where its "@@" stands: each link is `link`, holding
// the next where its "@@" stands, and `last` ends the chain.
QByteArray chain(const Json &outer, const Json &link, const Json &last, int links);

// A "ProductMenu" reply of one placement whose product's modifier tree nests `links` deep. Every
// record in it is valid, so only its depth can make it unreadable.
QByteArray deepModifierReply(int links);

} // namespace nested_json

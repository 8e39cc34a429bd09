/*
 * Builds deeply nested JSON by joining pieces of text, so the nested value itself is never built
 * or written recursively.
 */
#include "nested_json.h"

#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"
#include "core/models/product_models/product_modifier_model.h"

namespace nested_json {

QByteArray chain(const Json &outer, const Json &link, const Json &last, int links)
{
    // The written form includes the quotes, so the whole string value gives way to a record.
    const QByteArray hole = json::dumpUtf8(kHole);
    const QByteArray outerText = json::dumpUtf8(outer);
    const QByteArray linkText = json::dumpUtf8(link);
    const qsizetype outerAt = outerText.indexOf(hole);
    const qsizetype linkAt = linkText.indexOf(hole);
    Q_ASSERT(outerAt >= 0 && linkAt >= 0);
    // With two links, outer {"v":["@@"]} and link {"c":["@@"]} give {"v":[{"c":[{"c":[LAST]}]}]},
    // where LAST is the text of `last`. With no links, `last` stands directly in `outer`.
    return outerText.left(outerAt) + linkText.left(linkAt).repeated(links) + json::dumpUtf8(last)
        + linkText.mid(linkAt + hole.size()).repeated(links) + outerText.mid(outerAt + hole.size());
}

QByteArray deepModifierReply(int links)
{
    Json modifier = ProductModifierModel {}.toJson();
    modifier["children"] = Json::array({ kHole });
    Json product = ProductModel {}.toJson();
    product["id"] = 7;
    product["product_modifiers"] = Json::array({ kHole });
    Json placement = ProductMenuModel {}.toJson();
    placement["menu_id"] = 1;
    placement["product"] = product;
    Json reply = Json::object();
    reply["value"] = Json::array({ placement });
    return chain(reply, modifier, ProductModifierModel {}.toJson(), links);
}

} // namespace nested_json

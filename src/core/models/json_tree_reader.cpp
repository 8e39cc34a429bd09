#include "core/models/json_tree_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace json {

namespace {

// Thrown inside the walk when the tree would come out differently from the library's parser.
struct NotTheSame
{
};

bool hasDuplicateKey(simdjson::dom::object object)
{
    const size_t n = object.size();
    if (n < 2)
        return false;
    thread_local std::vector<std::string_view> keys;
    keys.clear();
    keys.reserve(n);
    for (const auto field : object)
        keys.push_back(field.key);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

Json build(simdjson::dom::element e)
{
    using simdjson::dom::element_type;
    switch (e.type()) {
    case element_type::OBJECT: {
        const simdjson::dom::object object = e.get_object().value_unsafe();
        // The library keeps the first place and the last value of a repeated key.
        if (hasDuplicateKey(object))
            throw NotTheSame {};
        Json j = Json::object();
        auto &members = j.get_ref<Json::object_t &>();
        members.reserve(object.size());
        for (const auto field : object)
            members.emplace_back(std::string(field.key), build(field.value));
        return j;
    }
    case element_type::ARRAY: {
        const simdjson::dom::array array = e.get_array().value_unsafe();
        Json j = Json::array();
        auto &items = j.get_ref<Json::array_t &>();
        items.reserve(array.size());
        for (const auto item : array)
            items.push_back(build(item));
        return j;
    }
    case element_type::STRING:
        return Json(std::string(e.get_string().value_unsafe()));
    case element_type::INT64: {
        // The library reads a number without a sign as unsigned.
        const std::int64_t v = e.get_int64().value_unsafe();
        return v >= 0 ? Json(std::uint64_t(v)) : Json(v);
    }
    case element_type::UINT64:
        return Json(e.get_uint64().value_unsafe());
    case element_type::DOUBLE: {
        const double v = e.get_double().value_unsafe();
        if (v == 0 && std::signbit(v))
            throw NotTheSame {}; // "-0" is an integer there, "-0.0" a float: only the text tells
        return Json(v);
    }
    case element_type::BOOL:
        return Json(e.get_bool().value_unsafe());
    case element_type::NULL_VALUE:
        return Json(nullptr);
    }
    throw NotTheSame {};
}

} // namespace

std::optional<Json> readTreeFast(std::string_view text)
{
    thread_local simdjson::dom::parser parser;
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    try {
        return build(root);
    } catch (const NotTheSame &) {
        return std::nullopt;
    }
}

} // namespace json

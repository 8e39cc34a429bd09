#pragma once

// Decoding of the reference replies, run on a worker thread so the screens never wait for it. Every function
// here is pure: it reads only its arguments, touches no global state and never throws.

#include "core/models/json_codec.h"
#include "core/models/json_depth.h"
#include "core/models/product_models/menu_model.h"
#include "core/models/product_models/product_menu_model.h"
#include "core/models/product_models/product_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace reference_decoding {

// How a reply decoded: its records, a reply that is not readable JSON (or, for a query read, has no
// "value"), or readable JSON whose records have the wrong shape.
enum class Outcome { Ok, Unreadable, BadRecords };

template <class T> struct Decoded
{
    Outcome outcome = Outcome::Unreadable;
    std::vector<T> list;
    bool ok() const { return outcome == Outcome::Ok; }
};

// Parses a reply's text with the nesting bound; throws JsonError.
Json parseChecked(const QByteArray &text);

// The "value" list of a query reply, each element through T::fromJson.
template <class T> Decoded<T> odataList(const QByteArray &body)
{
    Decoded<T> out;
    Json value;
    try {
        value = json::replyValue(std::string_view(body.constData(), size_t(body.size())));
    } catch (const std::exception &) {
        return out;
    }
    try {
        out.list = json::toList<T>(value, "value");
        out.outcome = Outcome::Ok;
    } catch (const std::exception &) {
        out.outcome = Outcome::BadRecords;
    }
    return out;
}

// A reply whose whole text is a list of records.
template <class T> Decoded<T> textList(const QString &text)
{
    Decoded<T> out;
    Json value;
    try {
        value = parseChecked(text.toUtf8());
    } catch (const std::exception &) {
        return out;
    }
    try {
        out.list = json::toList<T>(value, "list");
        out.outcome = Outcome::Ok;
    } catch (const std::exception &) {
        out.outcome = Outcome::BadRecords;
    }
    return out;
}

// The four lists one menu load gives App.
struct MenuProductLists
{
    std::vector<MenuModel> menuList;
    std::vector<MenuModel> shortcutMenuList;
    std::vector<ProductMenuModel> productMenuList;
    std::vector<SharedRecord<ProductModel>> productList;
};

Decoded<MenuModel> menus(const QByteArray &body);
Decoded<ProductMenuModel> productMenus(const QByteArray &body);
// The shortcut menus, every placement's product, and each menu's own placements.
MenuProductLists menuProductLists(std::vector<MenuModel> menus, std::vector<ProductMenuModel> placements);

// Runs `work` on the worker that decodes reference replies (one at a time, so that two large loads never
// hold their half-built lists at once) and resumes on the calling thread when it is done.
QCoro::Task<void> offThread(std::function<void()> work);

// A menu load's hold on the allocator's thresholds for large loads (heap_thresholds.h), from its first read until
// the lists it replaced are freed: while any is held, what is freed goes back to the system; the last one let go has
// the worker set the day's thresholds again and trim the heaps.
struct LargeLoadHold
{
    LargeLoadHold();
    ~LargeLoadHold();
    LargeLoadHold(const LargeLoadHold &) = delete;
    LargeLoadHold &operator=(const LargeLoadHold &) = delete;
};
using LargeLoad = std::shared_ptr<LargeLoadHold>;

// Lets a large value go on the worker: freeing a whole product list takes long enough to be felt. The load's hold,
// when given, is let go there after the value.
template <class T> void releaseOffThread(T &&value, LargeLoad load = {})
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    releaseLater([held = std::move(held), load = std::move(load)]() mutable {
        held.reset();
        load.reset();
    });
}
void releaseLater(std::function<void()> release);

} // namespace reference_decoding

#pragma once

#include "core/app/observable.h"
#include "core/models/json_codec.h"
#include "core/services/api_service/api.h"

#include <iterator>
#include <vector>

namespace paged_rows {

// Takes one page of a paged list read: the rows replace the list (a refresh or a new filter) or are added
// after it (load more), where a non-empty page moves `page` on. A failed or unreadable page changes
// nothing; the result says whether the page was taken.
template <class T>
bool apply(const ODATAGETResponse &reply, const char *what, bool isReplace, Observable<std::vector<T>> &list,
    Observable<int> &page)
{
    if (!reply.isSuccess || !reply.value)
        return false;
    std::vector<T> rows;
    try {
        rows = json::toList<T>(*reply.value, what);
    } catch (const JsonError &) {
        return false;
    }
    if (isReplace) {
        list = std::move(rows);
        return true;
    }
    if (!rows.empty())
        page = page() + 1;
    list.update([&rows](std::vector<T> &all) {
        all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    });
    return true;
}

} // namespace paged_rows

#pragma once

// How the check of a kept new record looks for it on the server: among the records its creator made on the days
// around the moment it was made, bounded by whole days ("yyyy-MM-dd", the day before to the day after: room for the
// server's and the station's zones), never by a date-time literal that a server may read in a zone of its own or
// refuse. The moment is matched on the rows read (post_match::sameMoment). Every row of those days is read, page by
// page, so that records its creator made later never push the kept one out of the read.

#include "core/models/date_time.h"
#include "core/reads/read_answer.h"

#include <QCoroTask>
#include <QString>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace kept_lookup {

// "`field` ge <the day before> and `field` le <the day after>" around `made`, as days of the station; nothing when
// `made` is no moment.
std::optional<QString> daysAround(const QString &field, const std::optional<DateTime> &made);

// The records `createdBy` made on the days around `made` (every one it made, when `made` is no moment).
QString madeBy(const std::optional<QString> &createdBy, const std::optional<DateTime> &made);

// Rows asked for a read. A server may give fewer a read (a page size of its own): the next read starts after the rows
// given, and only a read that gives none is the last.
inline constexpr int kPageRows = 100;
// Reads at most: a server that never stops giving rows is not read for ever.
inline constexpr int kMostPages = 50;

// The read of what `head` ("Expense?", "Sale?$expand=...&") lists under `filter` after its first `skip` rows, in an
// order that does not move between reads.
QString pageQuery(const QString &head, const QString &filter, int skip);

// Every row `head` lists under `filter`, read after read; nothing, with what the read answered, when a read failed (or
// the rows never ended).
template <class T> QCoro::Task<server_read::Rows<T>> everyRow(QString head, QString filter)
{
    std::vector<T> all;
    for (int page = 0; page < kMostPages; ++page) {
        auto reading = server_read::readRows<T>(pageQuery(head, filter, int(all.size())));
        server_read::Rows<T> read = co_await reading;
        if (!read.rows)
            co_return read;
        if (read.rows->empty())
            co_return server_read::Rows<T> { std::move(all), QString() };
        all.insert(all.end(), std::make_move_iterator(read.rows->begin()), std::make_move_iterator(read.rows->end()));
    }
    co_return server_read::Rows<T> { std::nullopt, server_read::unreadableReply() };
}

} // namespace kept_lookup

#pragma once

#include "core/app/observable.h"
#include "core/controllers/widget_controllers/paged_rows.h"
#include "core/services/api_service/api.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QObject;
class RefreshController;

// The paging steps the list controllers share: the read of the page that `page` names, the pull-to-refresh
// (page 1, then page 2 is next) and load more. Reads that cross are settled by number: each read takes the
// next one, and a reply whose number is no longer the last is dropped, leaving the page and the busy flag
// to the read that took its place.
//
// Held by its controller and given the controller's fields; every step ends quietly once the controller
// is gone.
class PagedListLoader
{
public:
    // The query of the page that `page` names; nothing when it must not be sent.
    using Query = std::function<std::optional<QString>()>;
    // The busy flag the list shows, looked up at each use: it may belong to another controller.
    using Busy = std::function<Observable<bool> &()>;

    // The controller's fields the loader reads and moves; all live as long as `owner`. The rows of each
    // page are read from the reply's `rowsKey` into `rows`; `page` is the next page to read, counted from 1.
    template <class T>
    PagedListLoader(QObject *owner, Observable<std::vector<T>> &rows, const char *rowsKey, Observable<int> &page,
        RefreshController *refresh, Query query, Busy busy)
        : m_owner(owner), m_page(page), m_refresh(refresh), m_query(std::move(query)), m_busy(std::move(busy)),
          m_take([rowsKey, &rows, &page](const ODATAGETResponse &reply, bool isReplace) {
              return paged_rows::apply(reply, rowsKey, isReplace, rows, page);
          })
    {
    }

    // A busy flag of the controller's own.
    static Busy flag(Observable<bool> &busy)
    {
        return [&busy]() -> Observable<bool> & { return busy; };
    }

    // The list's start, not awaited: `initState` runs, then the busy flag goes off unless the controller is gone.
    void start(std::function<QCoro::Task<void>()> initState);

    // Reads the page that `page` names into the rows: replacing them, or after them for load more. False
    // when the read failed, was refused or a later read took its place.
    QCoro::Task<bool> read(bool isReplace);

    // When the step given to a refresh runs: Latest, only when no later read took page 1's place, just
    // before page 2 becomes the next; AnyReply, once page 1's reply is in, also when a later read took its place.
    enum class When { Latest, AnyReply };
    // Page 1 again, then the pull completed and page 2 next.
    QCoro::Task<void> refresh(std::function<void()> then = {}, When when = When::Latest);
    // Page 1 again without the pull's state, then page 2 next.
    QCoro::Task<void> readFirstPage();
    QCoro::Task<void> loadMore();

    // The number the next read will take; `isLatest` tells after it whether it is still the last read.
    quint64 nextRead() const { return m_lastRead + 1; }
    bool isLatest(quint64 read) const { return read == m_lastRead; }

private:
    enum class Outcome { Gone, Overtaken, Latest };
    // A read of the pull-to-refresh list, whose indicator it then ends.
    QCoro::Task<Outcome> readPulled(bool isReplace);

    QObject *m_owner;
    Observable<int> &m_page;
    RefreshController *m_refresh;
    Query m_query;
    Busy m_busy;
    std::function<bool(const ODATAGETResponse &, bool)> m_take;
    quint64 m_lastRead = 0;
};

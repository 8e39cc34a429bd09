#pragma once

// The posts that are not kept among the unsettled posts: a close, a delete, an edit of a record that exists, a
// guest count. Posting one again makes no second record, so the page keeps nothing across a restart; but after an
// outcome that is not known it reads back whether the post held (is the day closed, the record gone, the edit
// held?) and ends as after a success or a failure, never with a false failure. When the check cannot read, the page
// is told what the check's read answered and that the post may have gone through; the page's next press of that
// post reads back first.

#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <utility>

namespace plain_post {

enum class Ended {
    Done, // the server answered that it did it, or the check found it done
    Failed, // refused, or the check found it not done (a second read agreeing)
    NotKnown, // the check could not read: the post may have gone through
};

template <class T> struct End
{
    Ended ended = Ended::Failed;
    POSTResponse reply; // the post's own answer (none for a read back alone)
    std::optional<T> found; // the record as the check read it, when it found the post done
};

// Reads back, as the pages show it, whether a post of `what` whose outcome is not known held.
template <class T> QCoro::Task<End<T>> readBack(QString title, QString what, save_check::Check<T> check)
{
    auto before = App::onCloseSnackBar();
    co_await before;
    save_check::sayChecking(title);
    auto reading = unsettled::readTwice<T>(std::move(check));
    save_check::Answer<T> answer = co_await reading;
    auto clearing = save_check::clearChecking();
    co_await clearing;
    unsettled::detail::tell(title, QString(), answer.read, answer.found.has_value(), answer.failure, what);
    End<T> end;
    end.ended = answer.found ? Ended::Done : answer.read ? Ended::Failed : Ended::NotKnown;
    end.found = std::move(answer.found);
    co_return end;
}

// Posts `body` to `path` and, when the outcome is not known, reads back with `check`. With `isRecord`, a 2xx whose
// body it does not accept is an outcome not known too. A post found not done ends Failed with its own answer, for
// the page to show as any failure. With `readBackFirst` (the page's last post of this record ended NotKnown), the
// record is read back first and posted again only when that post is found not done.
template <class T>
QCoro::Task<End<T>> post(QString path, std::optional<QString> body, QString title, QString what,
    save_check::Check<T> check, unsettled::IsRecord isRecord = {}, bool readBackFirst = false)
{
    if (readBackFirst) {
        auto reading = readBack<T>(title, what, check);
        End<T> earlier = co_await reading;
        if (earlier.ended != Ended::Failed)
            co_return earlier;
    }
    auto posting = API::POST(App::localApi, std::move(path), std::move(body));
    POSTResponse reply = co_await posting;
    unsettled::holdToRecord(reply, isRecord);
    if (!reply.isOutcomeUnknown()) {
        End<T> end;
        end.ended = reply.isSuccess ? Ended::Done : Ended::Failed;
        end.reply = std::move(reply);
        co_return end;
    }
    auto reading = readBack<T>(std::move(title), std::move(what), std::move(check));
    End<T> end = co_await reading;
    end.reply = std::move(reply);
    co_return end;
}

} // namespace plain_post

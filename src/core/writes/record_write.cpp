/*
 * Supplies the parts of a record write that do not depend on the record's type: the reads made
 * before posting, the keys kept posts are stored under, and the messages shown. It also holds the
 * process-wide set of kinds being settled, which settleOthers waits on and then marks through
 * Settling.
 */
#include "core/writes/record_write.h"

#include "core/app/ui_port.h"
#include "core/writes/posts_on_their_way.h"

#include <QSet>

namespace record_write {

namespace {

QSet<QString> &settlingKinds()
{
    static QSet<QString> kinds;
    return kinds;
}

} // namespace

Reads Reads::none()
{
    return Reads {};
}

Reads Reads::intoPeriod()
{
    Reads reads;
    reads.steps.push_back([] { return detail::readPeriod(); });
    return reads;
}

Reads Reads::ofRecord(Read record)
{
    Reads reads;
    reads.steps.push_back(std::move(record));
    return reads;
}

Reads Reads::then(Read more) &&
{
    // Appended last, so it runs only when the reads before it all came back fresh.
    steps.push_back(std::move(more));
    return std::move(*this);
}

QString formKey()
{
    return QStringLiteral("form:") + uuid::v4().toLower();
}

void tellTypedSince(const QString &title)
{
    App::notice(title, translate(QStringLiteral("kept_post_changed_here_unsaved")));
}

QString keyOf(const std::optional<QString> &id, const QString &formKey)
{
    const QString saved = id.value_or(QString());
    // Lower case, because settleOthers compares keys case-sensitively when it leaves out this
    // record's own posts.
    return uuid::isEmpty(saved) ? formKey : saved.toLower();
}

namespace detail {

QCoro::Task<SaleFreshness> readPeriod()
{
    auto reading = sale_freshness::readWorkingPeriod();
    SaleFreshness verdict = co_await reading;
    // A message starting with working_day becomes the day's text, any other the shift's;
    // working_period_not_held passes unchanged.
    if (verdict.kind == SaleFreshness::Kind::PeriodClosed && verdict.message != u"working_period_not_held")
        verdict.message = verdict.message.startsWith(QStringLiteral("working_day"))
            ? QStringLiteral("working_day_was_closed_not_saved")
            : QStringLiteral("cashier_shift_was_closed_not_saved");
    co_return verdict;
}

void tellKept(const QString &title, const QString &what, bool found)
{
    // Queued even behind another text: the cashier must learn what became of a save that may have gone through.
    if (!ui_port::isInstalled())
        return;
    const QString key = found ? QStringLiteral("kept_post_saved") : QStringLiteral("kept_post_not_there");
    ui_port::get().showSnackbar(found ? SnackbarKind::Success : SnackbarKind::Error, title,
        translate(key, { { QStringLiteral("what"), what } }));
}

bool sameId(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isSettling(const QString &kind)
{
    return settlingKinds().contains(kind);
}

Settling::Settling(QString kind) : m_kind(std::move(kind))
{
    // The set holds a kind once, uncounted: of two marks alive together, the first to go would
    // free it, hence the wait before marking.
    settlingKinds().insert(m_kind);
}

Settling::~Settling()
{
    settlingKinds().remove(m_kind);
}

QCoro::Task<void> whileSettling(QString kind)
{
    auto waiting = unsettled::waitWhile([kind] { return isSettling(kind); });
    co_await waiting;
}

} // namespace detail

} // namespace record_write

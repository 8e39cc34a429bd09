#include "core/writes/kept_bill_posts.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_road.h"
#include "core/writes/bill_write.h"
#include "core/writes/posts_on_their_way.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_settle.h"

#include <QStringList>
#include <optional>

namespace kept_bill_posts {

namespace {

bool g_settling = false;

QString text(const Json &context, const char *key)
{
    const auto it = context.find(key);
    return it != context.end() && it->is_string() ? json::str(it->get<std::string>()) : QString();
}

std::optional<SaleModel> postedBill(const unsettled::Post &post)
{
    try {
        return SaleModel::fromJson(json::parse(post.body));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// How the cashier knows the bill: its number, else a new bill on its table or at the counter.
QString billNamed(const unsettled::Post &post, const std::optional<SaleModel> &found)
{
    const std::optional<SaleModel> posted = postedBill(post);
    QString number = found ? found->sale_number.value_or(QString()) : QString();
    if (number.isEmpty() && posted)
        number = posted->sale_number.value_or(QString());
    if (number.isEmpty() && !text(post.context, "sale_number").isEmpty())
        number = text(post.context, "sale_number");
    if (!number.isEmpty())
        return translate(QStringLiteral("kept_bill_number")).replace(QStringLiteral("@number"), number);
    const QString table = posted ? posted->table_name.value_or(QString()) : text(post.context, "table_name");
    if (table.isEmpty())
        return translate(QStringLiteral("kept_bill_new_at_counter"));
    return translate(QStringLiteral("kept_bill_new_on_table")).replace(QStringLiteral("@table"), table);
}

QString when(const unsettled::Post &post, const std::optional<SaleModel> &found)
{
    if (found && found->last_modified_date)
        return App::dateTimeFormat(found->last_modified_date->toLocal());
    const std::optional<DateTime> posted = DateTime::parse(text(post.context, "posted_at"));
    return posted && posted->isValid() ? App::dateTimeFormat(posted->toLocal()) : QString();
}

QCoro::Task<QString> settleOne(unsettled::Post each)
{
    // Read back without a word on screen: what became of each goes into the one list the cashier is shown.
    auto how = write_settle::How<SaleModel>::of(QString(), bill_write::check, bill_write::readsAsPost);
    how.onScreen = false;
    auto reading = write_settle::one<SaleModel>(std::move(each), std::move(how));
    const write_settle::Settled<SaleModel> settled = co_await reading;
    using Became = write_settle::Became;
    if (settled.became == Became::Gone || settled.became == Became::SetAside)
        co_return settled.setAside;
    const unsettled::Post &post = settled.post;
    const QString named = billNamed(post, settled.found);
    if (settled.became == Became::Unread)
        co_return translate(QStringLiteral("kept_bill_still_unknown")).replace(QStringLiteral("@bill"), named);
    if (settled.became == Became::CannotTell)
        co_return translate(QStringLiteral("kept_bill_cannot_tell")).replace(QStringLiteral("@bill"), named);
    if (settled.became == Became::NotThere)
        co_return translate(QStringLiteral("kept_bill_not_there")).replace(QStringLiteral("@bill"), named);
    const SaleModel &saved = *settled.found;
    // The steps of its success: not awaited, the prints go out while the cashier reads.
    after_save::Prints prints = after_save::of(post.context, saved);
    Q_UNUSED(prints);
    QString line = translate(QStringLiteral("kept_bill_saved")).replace(QStringLiteral("@bill"), named);
    line.replace(QStringLiteral("@amount"), App::mainCurrencyFormat(saved.get_total_amount()));
    line.replace(QStringLiteral("@time"), when(post, settled.found));
    co_return line;
}

// Every kept bill post but the roads' own: a post of a road still kept is settled with its road.
std::vector<unsettled::Post> keptPosts()
{
    std::vector<unsettled::Post> kept;
    for (const QString &kind : sale_posts::all()) {
        if (kind == sale_posts::kRoad)
            continue;
        for (unsettled::Post &post : unsettled::all(kind)) {
            if (!bill_road::isKept(bill_road::roadOf(post)))
                kept.push_back(std::move(post));
        }
    }
    return kept;
}

} // namespace

// Marks the kept bills as being settled while it lives.
struct SettlingMark
{
    SettlingMark() { g_settling = true; }
    ~SettlingMark() { g_settling = false; }
    SettlingMark(const SettlingMark &) = delete;
    SettlingMark &operator=(const SettlingMark &) = delete;
};

bool isSettling()
{
    return g_settling;
}

QCoro::Task<void> whileSettling()
{
    auto waiting = unsettled::waitWhile([] { return g_settling; });
    co_await waiting;
}

QCoro::Task<void> settleAll()
{
    if (g_settling) {
        auto waiting = whileSettling();
        co_await waiting;
        co_return;
    }
    if (keptPosts().empty() && unsettled::all(sale_posts::kRoad).empty())
        co_return;
    // Held by the frame: a settle whose frame goes leaves no later settle waiting for it.
    std::optional<SettlingMark> held;
    held.emplace();
    // The roads of several posts first: their own posts are read back with them.
    auto roads = bill_road::settleKept();
    QStringList told = co_await roads;
    for (unsettled::Post &post : keptPosts()) {
        auto settling = settleOne(std::move(post));
        const QString line = co_await settling;
        if (!line.isEmpty())
            told.append(line);
    }
    held.reset();
    if (told.isEmpty())
        co_return;
    App::notice(translate(QStringLiteral("kept_bills_checked")), told.join(u'\n'));
}

} // namespace kept_bill_posts

/*
 * Writes a post to a local store before it is sent and removes it once its outcome is known, so
 * that a post left in doubt can be found again and checked. Entries are JSON objects keyed by kind
 * and key; postKept runs the whole round of keep, send and drop, while find and all give back what
 * is still open. After a check, detail::settled drops the entry only if the server could be read.
 * The delay that detail::pause waits is shared by the whole process.
 */
#include "core/app/unsettled_posts.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/ui_port.h"
#include "core/languages/language.h"
#include "core/models/clock.h"

#include <algorithm>

namespace unsettled {

namespace {

std::chrono::milliseconds g_secondReadDelay { 1500 };

// Without the station's stores (a page run on its own) the posts are kept for this run only.
LocalStore &store()
{
    const QString name = QString::fromUtf16(kStoreName);
    if (LocalStore::isOpen(name))
        return LocalStore::get(name);
    static LocalStore inMemory(name, QString());
    return inMemory;
}

QString text(const Json &j)
{
    return j.is_string() ? json::str(j.get<std::string>()) : QString();
}

// Kind "sale" with key "42" gives "sale/42", so equal keys of different kinds do not collide.
QString entryKey(const QString &kind, const QString &key)
{
    return kind + u'/' + key;
}

Json toJson(const Post &post)
{
    Json j = Json::object();
    j["kind"] = json::write(post.kind);
    j["key"] = json::write(post.key);
    j["body"] = json::write(post.body);
    j["context"] = post.context;
    // The time of keeping is stored beside the post and is not part of Post; all() sorts by it.
    j["kept"] = clock_source::now().microsSinceEpoch();
    return j;
}

// An entry without kind, key or body is no post. A field that is present but not a text becomes an
// empty string, and a context that is not an object is left out.
std::optional<Post> fromJson(const Json &j)
{
    if (!j.is_object() || !j.contains("kind") || !j.contains("key") || !j.contains("body"))
        return std::nullopt;
    Post post;
    post.kind = text(j["kind"]);
    post.key = text(j["key"]);
    post.body = text(j["body"]);
    if (j.contains("context") && j["context"].is_object())
        post.context = j["context"];
    return post;
}

} // namespace

bool keep(const Post &post)
{
    const bool written = store().write(entryKey(post.kind, post.key), toJson(post));
    // Kept for this run only: a restart before the check ends would forget it, so the cashier must know.
    if (!written && ui_port::isInstalled())
        ui_port::get().showSnackbar(SnackbarKind::Error, translate(QStringLiteral("error")),
            translate(QStringLiteral("unsettled_post_not_kept")));
    return written;
}

// The post is kept before the request starts, so a program that ends in mid-request still leaves
// its trace. It is sent even when keep could not write it.
QCoro::Task<POSTResponse> postKept(QString path, std::optional<QString> body, Post post, IsRecord isRecord)
{
    keep(post);
    auto posting = API::POST(App::localApi, std::move(path), std::move(body));
    POSTResponse reply = co_await posting;
    // A success whose content is not the expected record proves nothing about the save, so it is
    // turned into an unknown outcome and the post stays kept.
    if (reply.isSuccess && isRecord && !isRecord(reply.content)) {
        reply.isSuccess = false;
        reply.outcome = PostOutcome::Unknown;
        reply.message = QStringLiteral("error");
    }
    if (!reply.isOutcomeUnknown())
        drop(post.kind, post.key);
    co_return reply;
}

std::optional<Post> find(const QString &kind, const QString &key)
{
    const std::optional<Json> j = store().read(entryKey(kind, key));
    return j ? fromJson(*j) : std::nullopt;
}

// Matches the kind stored in the entry, not the key's prefix, and returns the oldest first.
// Entries without a time count as 0 and come before the others.
std::vector<Post> all(const QString &kind)
{
    std::vector<std::pair<qint64, Post>> found;
    for (const QString &k : store().keys()) {
        const std::optional<Json> j = store().read(k);
        if (!j)
            continue;
        if (std::optional<Post> post = fromJson(*j); post && post->kind == kind)
            found.emplace_back(j->value("kept", qint64(0)), std::move(*post));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Post> out;
    for (auto &f : found)
        out.push_back(std::move(f.second));
    return out;
}

void drop(const QString &kind, const QString &key)
{
    store().remove(entryKey(kind, key));
}

std::chrono::milliseconds secondReadDelay()
{
    return g_secondReadDelay;
}

void setSecondReadDelay(std::chrono::milliseconds delay)
{
    g_secondReadDelay = delay;
}

namespace detail {

QCoro::Task<void> pause()
{
    auto wait = clock_source::current().sleep(g_secondReadDelay);
    co_await wait;
}

// A failed read leaves the entry in place, so the check can be run again later.
void settled(const Post &post, bool read)
{
    if (read)
        drop(post.kind, post.key);
}

} // namespace detail

} // namespace unsettled

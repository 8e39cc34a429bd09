#include "core/writes/unsettled_posts.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/json_embedded_text.h"

#include <QFileInfo>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace unsettled {

namespace {

std::chrono::milliseconds g_secondReadDelay { 1500 };

// Entries set aside since the start-up last told of them: their names and the file they were kept in.
struct SetAside
{
    QStringList names;
    QStringList files;
};

SetAside &setAside()
{
    static SetAside s;
    return s;
}

QString text(const Json &j)
{
    return j.is_string() ? json::str(j.get<std::string>()) : QString();
}

QString entryKey(const QString &kind, const QString &key)
{
    return kind + u'/' + key;
}

// Appends `j` as its dump would be. A long text (a bill kept as text in a context) is escaped once and its escape
// reused while the same text comes again: a road keeps its intent anew after each step, with the same bills in it.
void appendEntryValue(std::string &out, const Json &j)
{
    constexpr std::size_t kLong = 4096;
    if (j.is_string() && j.get_ref<const std::string &>().size() >= kLong) {
        struct Escaped
        {
            std::string text;
            std::string dump;
        };
        static std::vector<Escaped> made;
        const std::string &text = j.get_ref<const std::string &>();
        auto it = std::find_if(made.begin(), made.end(), [&text](const Escaped &e) { return e.text == text; });
        if (it == made.end()) {
            // The texts of the posts kept lately; a road has a few bills, each with its copies.
            constexpr std::size_t kKept = 6;
            if (made.size() == kKept)
                made.erase(made.begin());
            made.push_back({ text, json::dumpStd(j) });
            it = std::prev(made.end());
        }
        out += it->dump;
        return;
    }
    if (j.is_object() || j.is_array()) {
        const bool object = j.is_object();
        out += object ? '{' : '[';
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it != j.begin())
                out += ',';
            if (object) {
                json::appendText(out, Json(it.key()));
                out += ':';
            }
            appendEntryValue(out, it.value());
        }
        out += object ? '}' : ']';
        return;
    }
    json::appendText(out, j);
}

// A post as its entry in the store: the text its tree would dump to, written straight from the post, so that keeping a
// post copies none of what it holds.
std::string entryText(const Post &post)
{
    std::string out;
    out.reserve(std::size_t(post.body.size()) + 256);
    const auto member = [&out](const char *key, const Json &value) {
        out += out.empty() ? "{\"" : ",\"";
        out += key;
        out += "\":";
        appendEntryValue(out, value);
    };
    member("kind", json::write(post.kind));
    member("key", json::write(post.key));
    member("body", json::write(post.body));
    member("context", post.context);
    member("id", json::write(post.id));
    member("label", json::write(post.label));
    member("amount", json::write(post.amount));
    member("kept", Json(post.keptAt));
    out += '}';
    return out;
}

bool isText(const Json &j, const char *key)
{
    return j.contains(key) && j[key].is_string();
}

// Absent, null or of its type.
bool isOptional(const Json &j, const char *key, bool (Json::*ofType)() const noexcept)
{
    const auto it = j.find(key);
    return it == j.end() || it->is_null() || ((*it).*ofType)();
}

// The entry stored under `name` as a post; nothing when it is not one (a field of another type, a field
// missing, filed under another record).
std::optional<Post> fromJson(const QString &name, const Json &j)
{
    if (!j.is_object() || !isText(j, "kind") || !isText(j, "key") || !isText(j, "body")
        || !isOptional(j, "context", &Json::is_object) || !isOptional(j, "id", &Json::is_string)
        || !isOptional(j, "label", &Json::is_string) || !isOptional(j, "amount", &Json::is_string)
        || !isOptional(j, "kept", &Json::is_number_integer))
        return std::nullopt;
    Post post;
    post.kind = text(j["kind"]);
    post.key = text(j["key"]);
    if (name != entryKey(post.kind, post.key))
        return std::nullopt;
    post.body = text(j["body"]);
    if (j.contains("context") && j["context"].is_object())
        post.context = j["context"];
    post.id = text(j.value("id", Json()));
    post.label = text(j.value("label", Json()));
    post.amount = text(j.value("amount", Json()));
    const Json kept = j.value("kept", Json());
    post.keptAt = kept.is_number_integer() ? kept.get<qint64>() : 0;
    return post;
}

// The store's posts as read from it: read once when it opened (or when something else wrote to it since) and kept
// beside it as posts, so that a look-up neither reads nor copies the store's entries again.
struct Read
{
    std::uint64_t revision = 0; // the store's, when its posts were last read or written here
    std::map<QString, Post> posts; // by entry name
};

Read &read()
{
    static Read r;
    return r;
}

// Sets aside every entry that is not a post, and gives an id to a post kept without one, so that what the pages
// read is always a post of their own.
void sweep(LocalStore &s)
{
    Read &r = read();
    r.posts.clear();
    Json aside = Json::object();
    for (const QString &name : s.keys()) {
        const std::optional<Json> j = s.read(name);
        if (!j)
            continue;
        std::optional<Post> post = fromJson(name, *j);
        if (!post) {
            aside[name.toStdString()] = *j;
            continue;
        }
        if (post->id.isEmpty()) {
            post = identified(std::move(*post));
            s.writeText(name, entryText(*post));
        }
        r.posts.emplace(name, std::move(*post));
    }
    r.revision = s.revision();
    if (aside.empty())
        return;
    const QString file = s.keepAside(aside);
    SetAside &told = setAside();
    if (!file.isEmpty() && !told.files.contains(file))
        told.files << file;
    for (auto it = aside.begin(); it != aside.end(); ++it) {
        const QString name = QString::fromStdString(it.key());
        told.names << name;
        s.remove(name);
    }
    r.revision = s.revision();
}

// Without the station's stores (a page run on its own) the posts are kept for this run only.
LocalStore &store()
{
    const QString name = QString::fromUtf16(kStoreName);
    static LocalStore inMemory(name, QString());
    LocalStore &s = LocalStore::isOpen(name) ? LocalStore::get(name) : inMemory;
    if (read().revision != s.revision())
        sweep(s);
    return s;
}

bool write(LocalStore &s, const QString &name, Post post)
{
    const bool written = s.writeText(name, entryText(post));
    Read &r = read();
    r.posts.insert_or_assign(name, std::move(post));
    r.revision = s.revision();
    return written;
}

void remove(LocalStore &s, const QString &name)
{
    s.remove(name);
    Read &r = read();
    r.posts.erase(name);
    r.revision = s.revision();
}

// The post kept under `name`, as read; null when none is.
const Post *held(const QString &name)
{
    store();
    const auto it = read().posts.find(name);
    return it == read().posts.end() ? nullptr : &it->second;
}

// This post as it is kept: the one of its id, or without an id the one of its record with the same body.
const Post *held(const Post &post)
{
    const Post *h = held(entryKey(post.kind, post.key));
    if (h && (post.id.isEmpty() ? h->body == post.body : h->id == post.id))
        return h;
    return nullptr;
}

} // namespace

Post identified(Post post)
{
    if (post.id.isEmpty())
        post.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return post;
}

bool keep(const Post &post)
{
    Post kept = identified(post);
    kept.keptAt = clock_source::now().microsSinceEpoch();
    const QString name = entryKey(kept.kind, kept.key);
    const bool written = write(store(), name, std::move(kept));
    // Kept for this run only: a restart before the check ends would forget it, so the cashier must know.
    if (!written && ui_port::isInstalled())
        ui_port::get().showSnackbar(SnackbarKind::Error, translate(QStringLiteral("error")),
            translate(QStringLiteral("unsettled_post_not_kept")));
    return written;
}

void holdToRecord(POSTResponse &reply, const IsRecord &isRecord)
{
    if (!reply.isSuccess || !isRecord || isRecord(reply.content))
        return;
    reply.isSuccess = false;
    reply.outcome = PostOutcome::Unknown;
    reply.message = QStringLiteral("error");
}

QCoro::Task<POSTResponse> postKept(QString path, std::optional<QString> body, Post post, IsRecord isRecord)
{
    post = identified(std::move(post));
    keep(post);
    auto posting = API::POST(App::localApi, std::move(path), std::move(body));
    POSTResponse reply = co_await posting;
    holdToRecord(reply, isRecord);
    if (!reply.isOutcomeUnknown())
        drop(post);
    co_return reply;
}

std::optional<Post> find(const QString &kind, const QString &key)
{
    const Post *h = held(entryKey(kind, key));
    return h ? std::optional<Post>(*h) : std::nullopt;
}

std::vector<Post> all(const QString &kind)
{
    std::vector<Post> found;
    LocalStore &s = store();
    // In the store's order, so that posts kept at the same moment come as they were kept.
    for (const QString &name : s.keys()) {
        if (const Post *h = held(name); h && h->kind == kind)
            found.push_back(*h);
    }
    std::stable_sort(found.begin(), found.end(), [](const Post &a, const Post &b) { return a.keptAt < b.keptAt; });
    return found;
}

std::optional<Post> kept(const Post &post)
{
    const Post *h = held(post);
    return h ? std::optional<Post>(*h) : std::nullopt;
}

bool isKept(const Post &post)
{
    return held(post) != nullptr;
}

void drop(const Post &post)
{
    if (held(post))
        remove(store(), entryKey(post.kind, post.key));
}

QString describe(const Post &post)
{
    QString out = translate(post.label.isEmpty() ? post.kind : post.label);
    if (!post.amount.isEmpty())
        out += u' ' + post.amount;
    if (post.keptAt != 0)
        out += QStringLiteral(", ") + App::dateTimeFormat(DateTime::fromMicrosSinceEpoch(post.keptAt));
    return out;
}

QString setAside(const Post &post)
{
    LocalStore &s = store();
    const QString name = entryKey(post.kind, post.key);
    const std::optional<Json> entry = s.read(name);
    if (!entry)
        return QString();
    Json aside = Json::object();
    aside[name.toStdString()] = *entry;
    const QString file = s.keepAside(aside);
    remove(s, name);
    // Dropped whether or not a file took it, so that it never blocks; one that no file took (a store kept in memory,
    // a disk that failed) is named with the store it was in, as the start-up names such entries.
    return translate(QStringLiteral("unsettled_entries_set_aside"),
        { { QStringLiteral("file"), file.isEmpty() ? QFileInfo(s.filePath()).fileName() : file },
            { QStringLiteral("entries"), name } });
}

QString takeDamageNotice(const std::optional<LocalStore::Unread> &file)
{
    store(); // reads the store entry by entry first
    SetAside told = std::exchange(setAside(), {});
    const bool fileDamaged = file && file->opened != LocalStore::Opened::Read;
    if (!fileDamaged && told.names.isEmpty())
        return QString();
    QStringList lines;
    if (fileDamaged && file->opened == LocalStore::Opened::SetAside)
        lines << translate(QStringLiteral("unsettled_posts_set_aside"), { { QStringLiteral("file"), file->keptAs } });
    else if (fileDamaged)
        lines << translate(
            QStringLiteral("unsettled_posts_cannot_be_read"), { { QStringLiteral("file"), file->file } });
    if (!told.names.isEmpty()) {
        // Not written anywhere else, they are left in the store's own file.
        const QString where
            = told.files.isEmpty() ? QFileInfo(store().filePath()).fileName() : told.files.join(QStringLiteral(", "));
        lines << translate(QStringLiteral("unsettled_entries_set_aside"),
            { { QStringLiteral("file"), where }, { QStringLiteral("entries"), told.names.join(u", ") } });
    }
    QStringList kept;
    for (const QString &name : store().keys()) {
        if (const Post *post = held(name))
            kept << describe(*post);
    }
    if (!kept.isEmpty())
        lines << translate(
            QStringLiteral("unsettled_posts_still_kept"), { { QStringLiteral("posts"), kept.join(u"; ") } });
    return lines.join(u'\n');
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

void settled(const Post &post, bool read)
{
    if (read)
        drop(post);
}

void tell(
    const QString &title, const QString &failureKey, bool read, bool found, const QString &failure, const QString &what)
{
    if (found || (read && failureKey.isEmpty()))
        return;
    if (read)
        save_check::sayNotFound(title, true, failureKey);
    else
        save_check::sayNotRead(title, failure, what);
}

void offerSetAside(const QString &title, const Post &post, const QString &what)
{
    DialogAction keep(
        translate(QStringLiteral("keep_checking")), DialogAction::Role::Error, [] { App::onCloseDialog(); });
    DialogAction aside(translate(QStringLiteral("set_aside")), DialogAction::Role::Success, [post, title] {
        App::onCloseDialog();
        if (isKept(post))
            App::warning(title, setAside(post));
    });
    App::confirmDialogBox(
        translate(QStringLiteral("kept_post_cannot_tell_set_aside"), { { QStringLiteral("what"), what } }), {}, title,
        QList<DialogAction> { keep, aside });
}

} // namespace detail

} // namespace unsettled

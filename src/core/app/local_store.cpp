/*
 * Keeps each store as a JSON object in memory, mirrored by one file that is rewritten in full at
 * every change. openAll() creates and opens the named stores, and get() hands them out until
 * closeAll(). Two caches sit beside the values: m_texts holds the compact text of entries, so a
 * write encodes only what changed, and m_textOnly marks entries whose value exists only as such
 * text. A file that cannot be parsed is renamed before anything new is written, and while
 * m_unreadable is set persist() refuses to write.
 */
#include "core/app/local_store.h"

#include "core/models/json_embedded_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {
// A function-local static is built at first use, so it does not depend on the order in which other
// files' globals are set up.
std::map<QString, std::unique_ptr<LocalStore>> &stores()
{
    static std::map<QString, std::unique_ptr<LocalStore>> s;
    return s;
}

QList<LocalStore::Unread> &unread()
{
    static QList<LocalStore::Unread> u;
    return u;
}

// Kept copies of unreadable files are numbered rather than replaced; this many is more than any station has.
constexpr int kKeptCopies = 1000;

// Shared by all stores. It is raised before it is handed out, so a store never has revision 0 and
// two stores never show the same number.
std::uint64_t g_revisions = 0;

// The top-level entries of a JSON object text that were read whole before the text ended or went wrong.
Json wholeEntries(const QByteArray &bytes)
{
    Json out = Json::object();
    if (!json::depthWithin(std::string_view(bytes.constData(), size_t(bytes.size()))))
        return out;
    // The key still waiting for its value. It is cleared when the value is stored, so a value is
    // never filed under an earlier key.
    std::optional<std::string> key;
    bool isObject = false;
    // Depth 1 is where the top object's keys and finished values are reported; deeper events are
    // passed over. For a text cut short as {"a":1,"b":[2 the entry "a" is stored, while "b" is
    // not, because its array never ends.
    const Json::parser_callback_t keep = [&](int depth, Json::parse_event_t event, Json &parsed) {
        if (depth == 0 && event == Json::parse_event_t::object_start)
            isObject = true;
        else if (depth == 1 && event == Json::parse_event_t::key)
            key = parsed.get<std::string>();
        else if (depth == 1 && isObject && key
            && (event == Json::parse_event_t::value || event == Json::parse_event_t::object_end
                || event == Json::parse_event_t::array_end))
            out[*std::exchange(key, std::nullopt)] = parsed;
        return true;
    };
    // What was read whole is in `out`; the parse itself ends where the text stops being readable.
    [[maybe_unused]] const Json whole = Json::parse(bytes.begin(), bytes.end(), keep, false);
    return out;
}
} // namespace

// Does not touch the disk. open() must come before the first write, which would otherwise replace
// an existing file with only what memory holds.
LocalStore::LocalStore(QString name, QString folder) : m_name(std::move(name)), m_folder(std::move(folder))
{
    changed();
}

void LocalStore::changed()
{
    m_revision = ++g_revisions;
}

QString LocalStore::filePath() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".json"));
}

LocalStore::Opened LocalStore::open()
{
    m_data = Json::object();
    m_texts.clear();
    m_textOnly.clear();
    changed();
    m_keptAs.clear();
    // Until the file is read or set aside, nothing is written over it.
    m_unreadable = true;
    if (!QDir().mkpath(m_folder))
        return Opened::Unreadable;
    QFile f(filePath());
    if (!f.exists()) {
        m_unreadable = false;
        return Opened::Read;
    }
    if (!f.open(QIODevice::ReadOnly))
        return Opened::Unreadable;
    const QByteArray bytes = f.readAll();
    // Taken before close(), which can reset the error. A read that broke off must not reach the
    // parser, or an intact file would be set aside as damaged.
    const bool readWhole = f.error() == QFileDevice::NoError;
    f.close();
    if (!readWhole)
        return Opened::Unreadable;
    try {
        Json j = json::parse(bytes);
        // Valid JSON of another kind, such as an array, falls through and is set aside like a
        // broken text.
        if (j.is_object()) {
            m_data = std::move(j);
            m_unreadable = false;
            return Opened::Read;
        }
    } catch (const JsonError &) {
    }
    // Keep the unreadable file for inspection instead of silently overwriting it.
    if (!setAside())
        return Opened::Unreadable;
    // The old file now lies under another name, so writing is allowed again; persist() below
    // depends on this.
    m_unreadable = false;
    if (m_keepsReadableEntries) {
        m_data = wholeEntries(bytes);
        // Written at once, so the rescued entries are back in the store's file even if no later
        // write comes.
        if (!m_data.empty())
            persist();
    }
    return Opened::SetAside;
}

QString LocalStore::freeKeptPath() const
{
    const QString path = filePath();
    for (int n = 0; n < kKeptCopies; ++n) {
        const QString kept = path + QStringLiteral(".bad") + (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        // exists() follows links and reports a dangling one as absent, so links are checked for
        // separately. The names tried run from ".bad" through ".bad.1" to ".bad.999".
        if (!QFileInfo::exists(kept) && !QFileInfo(kept).isSymLink())
            return kept;
    }
    return QString();
}

bool LocalStore::setAside()
{
    const QString kept = freeKeptPath();
    if (kept.isEmpty() || !QFile::rename(filePath(), kept))
        return false;
    m_keptAs = QFileInfo(kept).fileName();
    return true;
}

QString LocalStore::keepAside(const Json &entries) const
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return QString();
    const QString kept = freeKeptPath();
    if (kept.isEmpty())
        return QString();
    QSaveFile f(kept);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray bytes = json::dumpUtf8(entries);
    // A short write is dropped, so the kept name never appears with half its content; the name is
    // given back only after the commit succeeds.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return QString();
    }
    return f.commit() ? QFileInfo(kept).fileName() : QString();
}

bool LocalStore::contains(const QString &key) const
{
    return m_data.contains(key.toStdString());
}

QStringList LocalStore::keys() const
{
    QStringList out;
    for (auto it = m_data.begin(); it != m_data.end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return out;
}

std::optional<Json> LocalStore::read(const QString &key) const
{
    const std::string name = key.toStdString();
    const auto it = m_data.find(name);
    if (it == m_data.end())
        return std::nullopt;
    // For an entry written as text m_data holds only a null placeholder, so the value has to be
    // parsed from its text at each read.
    if (!m_textOnly.contains(name))
        return *it;
    // As the file would be read after a restart.
    try {
        return json::parse(std::string_view(m_texts.at(name)));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

std::optional<QString> LocalStore::readString(const QString &key) const
{
    const auto v = read(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::str(v->get<std::string>());
}

bool LocalStore::write(const QString &key, Json value)
{
    std::string name = key.toStdString();
    // The cached text must go, or persist() would write the old value again. The name is moved
    // from last, since the erasures still need it.
    m_texts.erase(name);
    m_textOnly.erase(name);
    m_data[std::move(name)] = std::move(value);
    changed();
    return persist();
}

bool LocalStore::writeText(const QString &key, std::string text)
{
    std::string name = key.toStdString();
    // The placeholder keeps the key visible to contains(), keys() and the loop in persist(). The
    // text goes into the file unchecked, so it must be valid JSON, or the whole file will fail to
    // parse at the next open.
    m_data[name] = Json();
    m_texts.insert_or_assign(name, std::move(text));
    m_textOnly.insert(std::move(name));
    changed();
    return persist();
}

// Removing a key that is not there still gives a new revision and rewrites the file.
bool LocalStore::remove(const QString &key)
{
    const std::string name = key.toStdString();
    m_texts.erase(name);
    m_textOnly.erase(name);
    m_data.erase(name);
    changed();
    return persist();
}

// Writes to a temporary file that takes the place of the real one only at commit, so a failure at
// any step leaves the previous file as it was. Entries a = 1 and b = "x" come out as
// {"a":1,"b":"x"}.
bool LocalStore::persist()
{
    if (m_unreadable || !QDir().mkpath(m_folder))
        return false;
    QSaveFile f(filePath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The text of the whole object (as its dump would be), written entry by entry: an entry's own text is made
    // once, when it is written, and every later write of the store takes it as it is.
    bool whole = true;
    const auto put = [&f, &whole](std::string_view bytes) {
        whole = whole && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    };
    put("{");
    std::string name;
    for (auto it = m_data.begin(); it != m_data.end() && whole; ++it) {
        name.clear();
        if (it != m_data.begin())
            name += ',';
        // The key goes through Json so that quotes and control characters in it are escaped.
        json::appendText(name, Json(it.key()));
        name += ':';
        put(name);
        // Only entries without a cached text are encoded here, and the result is kept for the next
        // write.
        auto text = m_texts.find(it.key());
        if (text == m_texts.end())
            text = m_texts.emplace(it.key(), json::dumpStd(it.value())).first;
        put(text->second);
    }
    put("}");
    if (!whole) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void LocalStore::openAll(const QString &folder)
{
    for (const QString &name :
        { QStringLiteral("appConfig"), QStringLiteral("appSetting"), QStringLiteral("unsettledPosts") }) {
        auto store = std::make_unique<LocalStore>(name, folder);
        // Each entry of the unsettled posts is a save that may have gone through: a damaged file keeps what it can.
        store->setKeepsReadableEntries(name == QStringLiteral("unsettledPosts"));
        if (const Opened opened = store->open(); opened != Opened::Read)
            unread().append({ name + QStringLiteral(".json"), opened, store->keptAs() });
        // A store already open under this name is destroyed here, which ends any reference get()
        // gave to it.
        stores()[name] = std::move(store);
    }
}

// The store must have been opened by openAll(); an unknown name throws. The reference holds until
// closeAll() or another openAll().
LocalStore &LocalStore::get(const QString &name)
{
    const auto it = stores().find(name);
    if (it == stores().end())
        throw std::logic_error("local store not open: " + name.toStdString());
    return *it->second;
}

QList<LocalStore::Unread> LocalStore::takeUnread()
{
    return std::exchange(unread(), {});
}

bool LocalStore::isOpen(const QString &name)
{
    return stores().count(name) != 0;
}

void LocalStore::closeAll()
{
    stores().clear();
    unread().clear();
}

QString LocalStore::defaultFolder(const QString &overrideDir)
{
    if (!overrideDir.isEmpty())
        return overrideDir;
#if defined(Q_OS_WIN)
    return QDir::current().filePath(QStringLiteral("binData/station"));
#else
    // Qt builds this path from the application's name, so that must be set before the call.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::home().filePath(QStringLiteral(".orlix"));
    return dir;
#endif
}

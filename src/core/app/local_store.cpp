#include "core/app/local_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

namespace {
std::map<QString, std::unique_ptr<LocalStore>> &stores()
{
    static std::map<QString, std::unique_ptr<LocalStore>> s;
    return s;
}

QList<std::pair<QString, LocalStore::Opened>> &unread()
{
    static QList<std::pair<QString, LocalStore::Opened>> u;
    return u;
}
} // namespace

LocalStore::LocalStore(QString name, QString folder)
    : m_name(std::move(name))
    , m_folder(std::move(folder))
{
}

QString LocalStore::filePath() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".json"));
}

LocalStore::Opened LocalStore::open()
{
    m_data = Json::object();
    if (!QDir().mkpath(m_folder))
        return Opened::Unreadable;
    QFile f(filePath());
    if (!f.exists())
        return Opened::Read;
    if (!f.open(QIODevice::ReadOnly))
        return Opened::Unreadable;
    const QByteArray bytes = f.readAll();
    f.close();
    try {
        Json j = json::parse(bytes);
        if (j.is_object()) {
            m_data = std::move(j);
            return Opened::Read;
        }
    } catch (const JsonError &) {
    }
    // Keep the unreadable file for inspection instead of silently overwriting it.
    const QString kept = filePath() + QStringLiteral(".bad");
    QFile::remove(kept);
    return QFile::rename(filePath(), kept) ? Opened::SetAside : Opened::Unreadable;
}

bool LocalStore::contains(const QString &key) const
{
    return m_data.contains(key.toStdString());
}

std::optional<Json> LocalStore::read(const QString &key) const
{
    const auto it = m_data.find(key.toStdString());
    if (it == m_data.end())
        return std::nullopt;
    return *it;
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
    m_data[key.toStdString()] = std::move(value);
    return persist();
}

bool LocalStore::remove(const QString &key)
{
    m_data.erase(key.toStdString());
    return persist();
}

bool LocalStore::persist()
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile f(filePath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = json::dumpUtf8(m_data);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void LocalStore::openAll(const QString &folder)
{
    for (const QString &name : {QStringLiteral("appConfig"), QStringLiteral("appSetting")}) {
        auto store = std::make_unique<LocalStore>(name, folder);
        if (const Opened opened = store->open(); opened != Opened::Read)
            unread().append({ name + QStringLiteral(".json"), opened });
        stores()[name] = std::move(store);
    }
}

LocalStore &LocalStore::get(const QString &name)
{
    const auto it = stores().find(name);
    if (it == stores().end())
        throw std::logic_error("local store not open: " + name.toStdString());
    return *it->second;
}

QList<std::pair<QString, LocalStore::Opened>> LocalStore::takeUnread()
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
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::home().filePath(QStringLiteral(".orlix"));
    return dir;
#endif
}

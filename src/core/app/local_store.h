#pragma once

#include "core/models/json_codec.h"

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// A small key-value store kept as one JSON file in a folder. The file is read once when the store
// opens; every write replaces it atomically so a crash never leaves half a file behind.
class LocalStore
{
public:
    LocalStore(QString name, QString folder);

    // How a store opened. Every way but Read starts an empty store: a file that is not a readable JSON
    // object is set aside as <name>.json.bad (nothing lost, the next write starts a new file); a folder
    // that cannot be made or a file that cannot be opened or set aside leaves the store unreadable.
    enum class Opened { Read, SetAside, Unreadable };
    // Opens, reading the file when it exists (no file yet is Read).
    Opened open();

    const QString &name() const { return m_name; }
    QString filePath() const;

    bool contains(const QString &key) const;
    std::optional<Json> read(const QString &key) const;
    std::optional<QString> readString(const QString &key) const; // a text value only
    // Writes and persists; false when the file could not be written (the value stays in memory).
    bool write(const QString &key, Json value);
    bool remove(const QString &key);

    // The named stores of this process ("appConfig", "appSetting"). A store that did not open as Read is
    // noted for takeUnread(), so that the start-up can tell the user.
    static void openAll(const QString &folder);
    // The stores openAll could not read since the last call, as (file name, how it opened); each is given
    // once.
    static QList<std::pair<QString, Opened>> takeUnread();
    static LocalStore &get(const QString &name);
    static bool isOpen(const QString &name);
    static void closeAll();

    // Where the stores live: the override when set (--data-dir), else "<working dir>/binData" on
    // Windows and the platform's application-data folder elsewhere.
    static QString defaultFolder(const QString &overrideDir = {});

private:
    bool persist();

    QString m_name;
    QString m_folder;
    Json m_data = Json::object();
};

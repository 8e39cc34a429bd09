#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

// A small key-value store kept as one JSON file in a folder. The file is read once when the store
// opens; every write replaces it atomically so a crash never leaves half a file behind.
class LocalStore
{
public:
    LocalStore(QString name, QString folder);

    // Opens (reading the file when it exists). False when the folder cannot be created or the file
    // cannot be read; an unreadable file starts an empty store and is kept aside as <name>.bad.
    bool open();

    const QString &name() const { return m_name; }
    QString filePath() const;

    bool contains(const QString &key) const;
    std::optional<Json> read(const QString &key) const;
    std::optional<QString> readString(const QString &key) const; // a text value only
    // Writes and persists; false when the file could not be written (the value stays in memory).
    bool write(const QString &key, Json value);
    bool remove(const QString &key);

    // The named stores of this process ("appConfig", "appSetting").
    static void openAll(const QString &folder);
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

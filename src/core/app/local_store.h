#pragma once

#include "core/models/json_codec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// A small key-value store kept as one JSON file in a folder. The file is read once when the store
// opens; every write replaces it atomically so a crash never leaves half a file behind.
class LocalStore
{
public:
    LocalStore(QString name, QString folder);

    // How a store opened. Every way but Read starts an empty store: a file that is not a readable JSON
    // object is set aside as <name>.json.bad, or .bad.1, .bad.2, ... when earlier copies are there (nothing
    // lost, the next write starts a new file); a folder that cannot be made or a file that cannot be opened
    // or set aside leaves the store unreadable, and an unreadable store never writes over its file. A store
    // that keeps readable entries starts instead with the entries of the set-aside file that were whole (a
    // file cut short keeps the entries before the cut).
    enum class Opened { Read, SetAside, Unreadable };
    // Opens, reading the file when it exists (no file yet is Read).
    Opened open();

    const QString &name() const { return m_name; }
    QString filePath() const;
    // The name the unreadable file was set aside as; empty when none was.
    const QString &keptAs() const { return m_keptAs; }
    // Whether a file set aside gives the store the entries of it that are whole.
    void setKeepsReadableEntries(bool on) { m_keepsReadableEntries = on; }
    // Writes `entries` to the next free kept name beside the store's file (as a file set aside is named) and
    // gives that name; empty when it could not be written.
    QString keepAside(const Json &entries) const;

    bool contains(const QString &key) const;
    QStringList keys() const;
    std::optional<Json> read(const QString &key) const;
    std::optional<QString> readString(const QString &key) const; // a text value only
    // Writes and persists; false when the file could not be written or the store is unreadable (the value
    // stays in memory).
    bool write(const QString &key, Json value);
    // The same for a value given as its compact text (as dumpStd writes it), by a writer that makes the text without
    // a tree: the store keeps the text as it is and reads a value from it only when that entry is read.
    bool writeText(const QString &key, std::string text);
    bool remove(const QString &key);
    // A number no other state of any store had: a new one at each open, write and remove, so that what is read
    // from the store once knows whether it still holds.
    std::uint64_t revision() const { return m_revision; }

    // The named stores of this process ("appConfig", "appSetting"). A store that did not open as Read is
    // noted for takeUnread(), so that the start-up can tell the user.
    static void openAll(const QString &folder);
    // A store openAll could not read: its file name, how it opened and where the file was set aside.
    struct Unread
    {
        QString file;
        Opened opened = Opened::Unreadable;
        QString keptAs;
    };
    // The stores openAll could not read since the last call; each is given once.
    static QList<Unread> takeUnread();
    static LocalStore &get(const QString &name);
    static bool isOpen(const QString &name);
    static void closeAll();

    // Where the stores live: the override when set (--data-dir), else "<working dir>/binData" on
    // Windows and the platform's application-data folder elsewhere.
    static QString defaultFolder(const QString &overrideDir = {});

private:
    bool persist();
    // Moves the unreadable file to the first free kept name; false when it cannot.
    bool setAside();
    // The first kept name beside the store's file that is free; empty when none is.
    QString freeKeptPath() const;

    void changed();

    QString m_name;
    QString m_folder;
    Json m_data = Json::object();
    // Each entry's compact text as it was last written, so that a write writes out anew only the entry it changes.
    std::unordered_map<std::string, std::string> m_texts;
    // The entries written as text whose value in m_data stands empty until they are read.
    std::unordered_set<std::string> m_textOnly;
    std::uint64_t m_revision = 0;
    bool m_unreadable = false;
    bool m_keepsReadableEntries = false;
    QString m_keptAs;
};

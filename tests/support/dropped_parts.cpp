/*
 * Notes the names of a widget's descendants, listens for their destroyed signals while a callback
 * runs, and returns the names in the order the parts went.
 */
#include "dropped_parts.h"

#include <QHash>
#include <QWidget>

QStringList partsDestroyedWhile(QWidget *root, const std::function<void()> &act)
{
    QStringList destroyed;
    if (!root) {
        act();
        return destroyed;
    }
    // Named before: a destroyed object no longer knows its class.
    QHash<QObject *, QString> names;
    for (QObject *part : root->findChildren<QObject *>())
        names.insert(part, QString::fromLatin1(part->metaObject()->className()) + u'#' + part->objectName());
    {
        // Its end cuts the connections, so a part deleted later cannot write to the list after
        // this function has returned.
        QObject watch;
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            const QString name = it.value();
            QObject::connect(it.key(), &QObject::destroyed, &watch, [&destroyed, name] { destroyed << name; });
        }
        act();
    }
    return destroyed;
}

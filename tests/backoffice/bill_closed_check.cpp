/*
 * Unwraps and decodes the parameter, then checks every listed bill against its stored "Sale" row,
 * leaving with "1" at the first one that cannot be confirmed. "0" is reached only after the whole
 * list has passed, so an empty list answers "0" too.
 */
#include "bill_closed_check.h"

#include <QByteArray>
#include <QDateTime>

namespace bill_closed_check {

namespace {

using Json = nlohmann::ordered_json;

// "2024-06-01 09:05:00.000" and "2024-06-01T09:05:00.000" name the same moment; an unreadable text none.
QDateTime moment(QString text)
{
    text.replace(u' ', u'T');
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    return t;
}

bool isTrue(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

QString answer(const EntityStore &store, const QString &parameter)
{
    QString encoded = parameter.trimmed();
    if (encoded.size() >= 2 && encoded.startsWith(u'\'') && encoded.endsWith(u'\''))
        encoded = encoded.mid(1, encoded.size() - 2);
    // By default Qt skips characters outside the Base64 alphabet; with this option a damaged text
    // fails instead of decoding to other bytes.
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QStringLiteral("1");
    // With exceptions switched off, unreadable JSON comes back as a discarded value, which is no
    // array and so falls to the test below.
    const Json bills = Json::parse(decoded.decoded.toStdString(), nullptr, false);
    if (!bills.is_array())
        return QStringLiteral("1");
    for (const Json &entry : bills) {
        if (!entry.is_object())
            return QStringLiteral("1");
        const auto row = store.findById(QStringLiteral("Sale"), EntityStore::text(entry.value("sale_id", Json())));
        if (!row || isTrue(*row, "is_closed") || isTrue(*row, "is_deleted"))
            return QStringLiteral("1");
        const QDateTime stored = moment(EntityStore::text(row->value("last_modified_date", Json())));
        const QDateTime sent = moment(EntityStore::text(entry.value("last_modified_date", Json())));
        // A stored bill without a readable date is not compared, while an unreadable sent date
        // differs from every valid stored one.
        if (stored.isValid() && stored != sent)
            return QStringLiteral("1");
    }
    return QStringLiteral("0");
}

} // namespace bill_closed_check

/*
 * Creates and checks UUID text, with one replaceable generator for the whole program.
 */
#include "core/models/uuid.h"

#include <QRegularExpression>
#include <QUuid>

namespace uuid {

namespace {
// The static inside the function is built on first use, so it exists even if setSource() runs
// during another file's static initialisation.
std::function<QString()> &source()
{
    static std::function<QString()> s;
    return s;
}
} // namespace

QString v4()
{
    // An empty std::function would throw when called, so it selects the random path. Text from a
    // custom source is returned without a format check.
    if (source())
        return source()();
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool isUuid(const QString &text)
{
    // Both letter cases and every UUID version match, and so does kEmpty; use isEmpty() to rule
    // that one out.
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return re.match(text).hasMatch();
}

void setSource(std::function<QString()> s)
{
    source() = std::move(s);
}

} // namespace uuid

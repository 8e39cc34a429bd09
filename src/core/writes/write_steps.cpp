/*
 * Turns a failed reply into an outcome's message: "Not found." gives "Not found".
 */
#include "core/writes/write_steps.h"

namespace write_steps {

QString failureOf(const POSTResponse &reply)
{
    return QString(reply.message.isEmpty() ? QStringLiteral("error") : reply.message).remove(u'.');
}

} // namespace write_steps

/*
 * Words the failures that read answers carry; a status above 0 goes before the translated message,
 * while 0 leaves the message alone.
 */
#include "core/reads/read_answer.h"

#include "core/languages/language.h"

namespace server_read {

QString failureOf(int statusCode, const QString &message)
{
    const QString text = translate(message);
    return statusCode > 0 ? QString::number(statusCode) + u' ' + text : text;
}

QString unreadableReply()
{
    return translate(QStringLiteral("save_check_reply_unreadable"));
}

QString notAnId()
{
    return failureOf(0, QStringLiteral("bad_request"));
}

} // namespace server_read

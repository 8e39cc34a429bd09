/*
 * Walks the text once from left to right and cuts it into arguments, unescaping the quoted ones
 * and trimming the bare ones.
 */
#include "procedure_arguments.h"

namespace procedure_arguments {

QStringList split(const QString &parameter)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = parameter.size();
    while (i < n) {
        // A run of commas and spaces counts as one gap, so a,,b gives two arguments; an empty
        // argument keeps its place when written as ''.
        while (i < n && (parameter[i].isSpace() || parameter[i] == u','))
            ++i;
        if (i >= n)
            break;
        // N is skipped just before a quote, so a bare word such as Name keeps its first letter.
        if (parameter[i] == u'N' && i + 1 < n && parameter[i + 1] == u'\'')
            ++i;
        if (parameter[i] == u'\'') {
            QString value;
            ++i;
            while (i < n) {
                if (parameter[i] == u'\'') {
                    if (i + 1 < n && parameter[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += parameter[i++];
            }
            out << value;
        } else {
            const qsizetype start = i;
            while (i < n && parameter[i] != u',')
                ++i;
            out << parameter.mid(start, i - start).trimmed();
        }
    }
    return out;
}

} // namespace procedure_arguments

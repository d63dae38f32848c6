/*
 * Turns text into a file-name part by replacing each disallowed UTF-16 unit with "_", one for one.
 */
#include "core/utils/file_names.h"

namespace tessivo::file_names {

QString safe(const QString& text, bool keepBlanks)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                          u == u'_' || u == u'-' || (keepBlanks && u == u' ');
        // Non-ASCII letters are replaced too: "é/x" gives "__x", keeping the length.
        name += kept ? c : QLatin1Char('_');
    }
    return name;
}

}  // namespace tessivo::file_names

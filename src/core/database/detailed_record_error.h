#pragma once

#include "core/database/db_error.h"

#include <QByteArray>
#include <QString>

namespace tessivo {

// A RecordError whose detail (a parser's own message, the stored text) is for the console line
// alone: text() names what could not be read in the program's words, what() gives both.
class DetailedRecordError : public RecordError {
public:
    DetailedRecordError(const QString& text, const QString& detail)
        : RecordError(text), m_detail(detail), m_console(consoleText(text, detail).toUtf8())
    {
    }
    const char* what() const noexcept override { return m_console.constData(); }
    const QString& detail() const { return m_detail; }

    static QString consoleText(const QString& text, const QString& detail)
    {
        return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
    }

private:
    QString m_detail;
    QByteArray m_console;
};

// The detail of a RecordError: empty unless it carries one.
inline QString detailOf(const RecordError& error)
{
    const auto* detailed = dynamic_cast<const DetailedRecordError*>(&error);
    return detailed ? detailed->detail() : QString();
}

// A RecordError with the words and, when there is one, the detail.
[[noreturn]] inline void throwRecordError(const QString& text, const QString& detail)
{
    if (detail.isEmpty())
        throw RecordError(text);
    throw DetailedRecordError(text, detail);
}

}  // namespace tessivo

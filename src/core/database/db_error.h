#pragma once

#include <QString>
#include <stdexcept>

namespace tessivo {

// Thrown by the database layer; the text starts with SQLite's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Thrown when a stored row cannot be turned into a record. The text names what could not be
// read in the program's words; the detail (a parser's own message, the stored text) is for the
// console line alone, which what() gives with both.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString& text, const QString& detail = {})
        : std::runtime_error(consoleText(text, detail).toStdString()), m_text(text), m_detail(detail)
    {
    }
    const QString& text() const { return m_text; }
    const QString& detail() const { return m_detail; }

    static QString consoleText(const QString& text, const QString& detail)
    {
        return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
    }

private:
    QString m_text;
    QString m_detail;
};

}  // namespace tessivo

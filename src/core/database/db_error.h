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

// Thrown when a stored row cannot be turned into a record.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace tessivo

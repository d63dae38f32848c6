#pragma once

#include <QDebug>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tessivo::store_failure {

// Runs one store operation's work. Any exception is caught here, so none leaves a store:
// its text is written as one console line after `consolePrefix` ("Error adding class: ")
// and handed back for the operation's own result. Absent when the work succeeded.
template <typename F>
std::optional<QString> attempt(const QString& consolePrefix, F&& work)
{
    QString text;
    try {
        std::forward<F>(work)();
        return std::nullopt;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    qWarning().noquote() << consolePrefix + text;
    return text;
}

// A failure the store itself detects; its text is the message.
[[noreturn]] inline void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

}  // namespace tessivo::store_failure

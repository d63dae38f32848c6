#pragma once

#include <QDebug>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

// How a store meets a failure: it catches it, writes one console line and answers its
// neutral result, so no exception leaves a store.
namespace tessivo::store_failure {

// Writes one console line.
inline void warn(const QString& line)
{
    qWarning().noquote() << line;
}

// Runs the work and hands back the text of any exception it threw, writing nothing; for the
// forms that pass the failure on to their caller. Absent when the work succeeded.
template <typename F>
std::optional<QString> failureOf(F&& work)
{
    try {
        std::forward<F>(work)();
        return std::nullopt;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Runs one store operation's work. Any exception is caught here: its text is written as one
// console line after `consolePrefix` ("Error adding class: ") and handed back for the
// operation's own result. Absent when the work succeeded.
template <typename F>
std::optional<QString> attempt(const QString& consolePrefix, F&& work)
{
    std::optional<QString> text = failureOf(std::forward<F>(work));
    if (text)
        warn(consolePrefix + *text);
    return text;
}

// A database failure in words for the user; `action` names what was being done ("adding
// student"). The first test that matches decides.
QString friendlyText(const QString& error, const QString& action);

// The red bar of a page whose load failed.
inline QString loadFailureText(const QString& error)
{
    return QStringLiteral("Error loading data: ") + friendlyText(error, QStringLiteral("loading data"));
}

// The refusal of an amount that is NaN or infinite, in every store.
inline QString invalidNumbersText()
{
    return QStringLiteral("Values must be valid numbers");
}

// A failure the store itself detects; its text is the message.
[[noreturn]] inline void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

}  // namespace tessivo::store_failure

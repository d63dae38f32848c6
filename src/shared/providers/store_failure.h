#pragma once

#include "core/database/db_error.h"
#include "core/utils/result.h"

#include <QDebug>
#include <QString>

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

// How a store meets a failure: it catches it, writes one console line and answers a Result,
// so no exception leaves a store. The operations that answer a neutral value take it from
// that Result.
namespace tessivo::store_failure {

// Writes one console line.
inline void warn(const QString& line)
{
    qWarning().noquote() << line;
}

namespace detail {

template <typename T>
struct AnswerOf {
    using type = Result<T>;
};
// Work that answers a Result itself (a refusal it found) is answered as it stands.
template <typename T>
struct AnswerOf<Result<T>> {
    using type = Result<T>;
};

template <typename T>
inline constexpr bool isResult = false;
template <typename T>
inline constexpr bool isResult<Result<T>> = true;

// The error's text as the failure's result carries it.
struct Verbatim {
    QString operator()(const QString& error) const { return error; }
};

}  // namespace detail

// Runs one store operation's work and answers its Result: what the work answered, or, when it
// threw, the failure. The exception's text is written as one console line after
// `consolePrefix` ("Error adding class: ") and handed to `userText` for the failure's text
// (by default the text itself); of a RecordError the user's text leaves out its detail. A refusal that the work answers as a failed Result writes no
// line here.
template <typename F, typename UserText = detail::Verbatim>
auto attempt(const QString& consolePrefix, F&& work, UserText&& userText = {})
    -> typename detail::AnswerOf<std::invoke_result_t<F&>>::type
{
    using Returned = std::invoke_result_t<F&>;
    using Answer = typename detail::AnswerOf<Returned>::type;
    QString error;
    QString console;
    try {
        if constexpr (std::is_void_v<Returned>) {
            work();
            return Answer::ok();
        } else if constexpr (detail::isResult<Returned>) {
            return work();
        } else {
            return Answer::ok(work());
        }
    } catch (const RecordError& thrown) {
        // The user is told what could not be read; the parser's own text goes to the console.
        error = thrown.text();
        console = QString::fromUtf8(thrown.what());
    } catch (const std::exception& thrown) {
        error = QString::fromUtf8(thrown.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    warn(consolePrefix + (console.isEmpty() ? error : console));
    return Answer::failure(std::forward<UserText>(userText)(error));
}

// A failure's text for the user: `fixed` whatever the error was.
inline auto always(QString fixed)
{
    return [fixed = std::move(fixed)](const QString&) { return fixed; };
}

// A failure's text for the user: `lead` followed by the error ("Failed to add class: ").
inline auto prefixed(QString lead)
{
    return [lead = std::move(lead)](const QString& error) { return lead + error; };
}

// A failure's words for the user followed by why it failed, so a clerk knows to wait or to
// free space: "Failed to update payroll: database is locked". Words that end a sentence keep
// it whole: "Failed to add fees master. Please try again. Reason: database is locked". No
// reason, no addition.
inline QString withReason(const QString& words, const QString& reason)
{
    if (reason.isEmpty())
        return words;
    return words + (words.endsWith(QLatin1Char('.')) ? QStringLiteral(" Reason: ") : QStringLiteral(": ")) + reason;
}

// A failure's text for the user: `words` followed by the error, as withReason puts it.
inline auto followedByReason(QString words)
{
    return [words = std::move(words)](const QString& error) { return withReason(words, error); };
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

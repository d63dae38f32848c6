#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tessivo {

// A value, or the text of the error that kept it from being made. Lets a screen tell
// a failed read from an empty answer. The one answer of a store operation that can fail.
template <typename T>
class Result {
public:
    using ValueType = T;

    static Result ok(T value) { return Result(std::move(value), QString()); }
    static Result failure(QString error) { return Result(std::nullopt, std::move(error)); }

    bool isOk() const { return m_value.has_value(); }
    explicit operator bool() const { return isOk(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // The value, or `fallback` when the operation failed.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const QString& error() const { return m_error; }

private:
    Result(std::optional<T> value, QString error) : m_value(std::move(value)), m_error(std::move(error)) {}
    std::optional<T> m_value;
    QString m_error;
};

// The answer of an operation that makes no value: done, or the text of why not.
template <>
class Result<void> {
public:
    using ValueType = void;

    static Result ok() { return Result(true, QString()); }
    static Result failure(QString error) { return Result(false, std::move(error)); }

    bool isOk() const { return m_ok; }
    explicit operator bool() const { return isOk(); }
    const QString& error() const { return m_error; }

private:
    Result(bool ok, QString error) : m_ok(ok), m_error(std::move(error)) {}
    bool m_ok;
    QString m_error;
};

// The answer of a check whether a record is in use: unused, used, or failed with the text of
// why, which the refusal shows ("Failed to delete category: database is locked"). A failed
// check must never read as unused.
class UseCheck {
public:
    enum Answer { Unused, Used, Failed };

    // An answer without a reason: an unasked record reads as failed.
    UseCheck(Answer answer = Failed) : m_answer(answer) {}
    static UseCheck failed(QString error)
    {
        UseCheck check(Failed);
        check.m_error = std::move(error);
        return check;
    }

    Answer answer() const { return m_answer; }
    // Why the check failed; empty for an answer.
    const QString& error() const { return m_error; }
    friend bool operator==(const UseCheck& check, Answer answer) { return check.m_answer == answer; }

private:
    Answer m_answer;
    QString m_error;
};

// An in-use check from the Result of its question "is it used?".
inline UseCheck useCheckOf(const Result<bool>& used)
{
    if (!used)
        return UseCheck::failed(used.error());
    return used.value() ? UseCheck::Used : UseCheck::Unused;
}

}  // namespace tessivo

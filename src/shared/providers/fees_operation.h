#pragma once

#include "core/utils/result.h"
#include "shared/providers/store_failure.h"

#include <QString>

#include <optional>
#include <utility>

// The fee store's failure handling: every operation catches every failure, writes one console
// line that starts with its own "Error ..." text, and answers its neutral result or a Result.
namespace tessivo::fees_operation {

// The fee store's own forms on top of the catching that every store shares.
using store_failure::failureOf;

inline void logError(const char* failure, const QString& error)
{
    store_failure::warn(QLatin1String(failure) + error);
}

// Runs `body`; on a failure writes `failure` and the error, runs `onFailure` and answers `neutral`.
template <typename T, typename Body, typename OnFailure>
T attempt(const char* failure, T neutral, Body&& body, OnFailure&& onFailure)
{
    std::optional<T> value;
    if (const auto error = failureOf([&] { value.emplace(body()); })) {
        logError(failure, *error);
        onFailure();
        return neutral;
    }
    return std::move(*value);
}

template <typename T, typename Body>
T attempt(const char* failure, T neutral, Body&& body)
{
    return attempt(failure, std::move(neutral), std::forward<Body>(body), [] {});
}

// The same for the forms that let a screen tell a failure from an empty answer.
template <typename T, typename Body>
Result<T> attemptResult(const char* failure, Body&& body)
{
    std::optional<T> value;
    if (const auto error = failureOf([&] { value.emplace(body()); })) {
        logError(failure, *error);
        return Result<T>::failure(*error);
    }
    return Result<T>::ok(std::move(*value));
}

}  // namespace tessivo::fees_operation

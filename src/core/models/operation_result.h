#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tessivo {

// The answer of the academic store's add and update operations: success, or a failure
// with the message the dialog shows.
struct OperationResult {
    bool isSuccess = false;
    std::optional<QString> message;

    static OperationResult success() { return OperationResult(true, std::nullopt); }
    static OperationResult error(QString text) { return OperationResult(false, std::move(text)); }

private:
    OperationResult(bool ok, std::optional<QString> text) : isSuccess(ok), message(std::move(text)) {}
};

}  // namespace tessivo

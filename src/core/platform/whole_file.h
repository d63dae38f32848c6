#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessivo {

// Writes the bytes to the path whole or not at all: a failure leaves the file that was
// there. Nothing on success, else the reason as the system gives it ("No space left on
// device"), never Qt's "Unknown error".
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace tessivo

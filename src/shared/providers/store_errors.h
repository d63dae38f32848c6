#pragma once

#include <QString>

// How a store reports a failure it caught: one console line, and no exception beyond it.
namespace tessivo::store_errors {

// The text of the exception being handled; call only inside a catch block.
QString caught();

// Throws the text as an error of the store's own, for a refusal found before any write.
[[noreturn]] void fail(const QString& text);

// Writes one console line.
void warn(const QString& line);

}  // namespace tessivo::store_errors

#pragma once

#include <QString>

namespace tessivo {
class ConfirmDialog;
}

namespace tessivo::test {

// Why the confirmation does not show `question` whole, wrapped inside its panel with its last
// character in view; empty when it does.
QString questionNotWhole(ConfirmDialog* dialog, const QString& question);

}  // namespace tessivo::test

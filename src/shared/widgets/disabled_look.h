#pragma once

#include <QColor>

namespace tessivo::disabled_look {

// The greyed look every button kind takes while it cannot be used: its face, and its caption
// or icon.
inline const QColor kFill = QColor::fromRgba(0x1F000000u);     // 12 % black
inline const QColor kContent = QColor::fromRgba(0x61000000u);  // 38 % black

}  // namespace tessivo::disabled_look

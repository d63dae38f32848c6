#pragma once

#include <QColor>

namespace tessivo::colors {

// The colours that carry meaning across the program, in one place.
inline const QColor kPrimary{0xFF2196F3u};
inline const QColor kFailure{0xFFB00020u};
inline const QColor kFailureAlt{0xFFF44336u};  // the payroll edit dialog, staff photo and report export
inline const QColor kSuccess{0xFF4CAF50u};
inline const QColor kWarning{0xFFFF9800u};
inline const QColor kInfo{0xFF2196F3u};
inline const QColor kPageBackground{0xFFF5F5F5u};
inline const QColor kSidebar{0xFF263238u};

// Form controls and message bars.
inline const QColor kTextDark{0xFF212121u};
inline const QColor kFieldBorder{0xFFBDBDBDu};
inline const QColor kFieldDisabledFill{0xFFF5F5F5u};
inline const QColor kMessageDefault{0xFF323232u};  // the plain bar, without a colour of its own

// Secondary texts and icons: captions, dates, hints, placeholders.
inline const QColor kGrey{0xFF757575u};

// The contrast of two opaque colours as WCAG measures it, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace tessivo::colors

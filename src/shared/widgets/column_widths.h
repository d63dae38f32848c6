#pragma once

#include <QList>

namespace tessivo {

// What one column of a table asks of the width.
struct ColumnNeed {
    // The least width: its title, and for a column that fits its content its widest value too.
    int minimum = 0;
    // For a shared column, the width its widest text needs; -1 where that text is not known.
    int wanted = -1;
    // Its part of the room the shared columns of unknown texts divide, and of the room left over
    // once every shared text fits.
    int ratio = 1;
    // Money, counts, dates: exactly as wide as its minimum, never cut.
    bool fitsContent = false;
};

// The widths of `columns` in `width`. A column that fits its content takes its minimum; the
// others share the rest, never narrower than their minimum. A shared column whose widest text is
// known takes no more than that text needs, so a column of short texts leaves its room to the
// ones that would be cut, which share it evenly; columns of unknown texts, and the room left when
// every text fits, go by the ratios. The widths fill `width` exactly unless even the minimums do
// not fit.
QList<int> shareColumnWidths(const QList<ColumnNeed>& columns, int width);

}  // namespace tessivo

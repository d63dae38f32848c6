#pragma once

#include <QList>

namespace tessivo {

// What one column of a table asks of the width.
struct ColumnNeed {
    // The least width: its title with its words wrapped, and for a column that fits its content
    // its widest value too.
    int minimum = 0;
    // For a shared column, the width its widest text needs; -1 where that text is not known.
    int wanted = -1;
    // Its part of the room the shared columns of unknown texts divide, and of the room left over
    // once every shared text fits.
    int ratio = 1;
    // Money, counts, dates: exactly as wide as its minimum, never cut.
    bool fitsContent = false;
    // A shared column whose texts must show whole (a class): its minimum holds its widest
    // text, and it keeps that however narrow the table, though it shares room to spare.
    bool keepsWhole = false;
    // The width that keeps its title on one line; 0 where the least width already does.
    int titleLine = 0;
};

// The widths of `columns` in `width`. A column that fits its content takes its minimum; the
// others share the rest, never narrower than their minimum. A shared column whose widest text is
// known takes no more than that text needs, so a column of short texts leaves its room to the
// ones that would be cut, which share it evenly; columns of unknown texts, and the room left when
// every text fits, go by the ratios. Titles stay on one line while every text fits so; else they
// wrap before any text is cut, and room that is left unwraps the titles that cost least. When even
// the minimums do not fit, the shared columns give below theirs (down to `kLeastShared`), so the
// columns that fit their content, and those that keep their texts whole, stay whole and in view.
// The widths fill `width` exactly unless even that does not fit.
QList<int> shareColumnWidths(const QList<ColumnNeed>& columns, int width);

// The narrowest a shared column goes: an ellipsis with a letter or two.
inline constexpr int kLeastShared = 32;

// Whether the width given to a column leaves its title on two lines or more.
inline bool titleWraps(const ColumnNeed& column, int width)
{
    return width < column.titleLine;
}

}  // namespace tessivo

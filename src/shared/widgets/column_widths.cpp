#include "shared/widgets/column_widths.h"

#include <algorithm>

namespace tessivo {

QList<int> shareColumnWidths(const QList<ColumnNeed>& columns, int width)
{
    QList<int> widths;
    widths.reserve(columns.size());
    for (const ColumnNeed& column : columns)
        widths.append(column.minimum);
    int left = width;
    // While texts are cut, a column whose widest text is known shares evenly with the others,
    // so the cut falls on the longest texts; one of unknown texts takes its ratio.
    const auto weight = [&](int i) { return columns.at(i).wanted >= 0 ? 1 : columns.at(i).ratio; };
    QList<int> open;
    int weights = 0;
    int ratios = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).fitsContent) {
            left -= widths.at(i);
        } else {
            open.append(i);
            weights += weight(i);
            ratios += columns.at(i).ratio;
        }
    }
    const QList<int> shared = open;
    // A column whose share is more than its widest text needs takes only that, and the others
    // share what it leaves; then a column held at its minimum takes its share out of the others'.
    bool settled = false;
    while (!settled && !open.isEmpty() && weights > 0) {
        settled = true;
        for (qsizetype k = 0; k < open.size(); ++k) {
            const int i = open.at(k);
            const int wanted = columns.at(i).wanted;
            if (wanted >= 0 && qint64(left) * weight(i) / weights >= wanted) {
                widths[i] = wanted;
                left -= wanted;
                weights -= weight(i);
                open.removeAt(k--);
                settled = false;
            }
        }
        if (!settled)
            continue;
        for (qsizetype k = 0; k < open.size(); ++k) {
            const int i = open.at(k);
            if (qint64(left) * weight(i) / weights < columns.at(i).minimum) {
                left -= columns.at(i).minimum;
                weights -= weight(i);
                open.removeAt(k);
                settled = false;
                break;
            }
        }
    }
    // Every shared column has the width its text needs: the room to spare goes to them all by
    // their ratios, on top, so the columns still fill the width.
    const bool spare = open.isEmpty();
    if (spare) {
        open = shared;
        weights = ratios;
    }
    int used = 0;
    for (qsizetype k = 0; k < open.size() && weights > 0 && left > 0; ++k) {
        const int i = open.at(k);
        const int part = spare ? columns.at(i).ratio : weight(i);
        // The last takes what rounding left, so the columns fill the width exactly.
        const int share = k + 1 == open.size() ? left - used : int(qint64(left) * part / weights);
        used += share;
        widths[i] = spare ? widths.at(i) + share : std::max(columns.at(i).minimum, share);
    }
    return widths;
}

}  // namespace tessivo

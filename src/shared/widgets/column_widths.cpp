#include "shared/widgets/column_widths.h"

#include <algorithm>

namespace tessivo {

namespace {

QList<int> share(const QList<ColumnNeed>& columns, int width)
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

// The column as wide as its title on one line needs, beside what it holds.
ColumnNeed onOneLine(ColumnNeed column)
{
    column.minimum = std::max(column.minimum, column.titleLine);
    if (column.wanted >= 0)
        column.wanted = std::max(column.wanted, column.titleLine);
    return column;
}

// The room every column's text needs whole: a shared one of unknown texts counts its minimum.
qint64 wholeWidth(const QList<ColumnNeed>& columns)
{
    qint64 total = 0;
    for (const ColumnNeed& column : columns)
        total += column.fitsContent || column.wanted < 0 ? column.minimum : std::max(column.minimum, column.wanted);
    return total;
}

}  // namespace

QList<int> shareColumnWidths(const QList<ColumnNeed>& columns, int width)
{
    QList<ColumnNeed> oneLine;
    for (const ColumnNeed& column : columns)
        oneLine.append(onOneLine(column));
    if (wholeWidth(oneLine) <= width)
        return share(oneLine, width);

    QList<ColumnNeed> needs = columns;
    qint64 spare = width - wholeWidth(needs);
    if (spare > 0) {
        // Every text fits once titles wrap: the room left unwraps the titles that cost least.
        QList<int> order;
        for (int i = 0; i < needs.size(); ++i)
            order.append(i);
        const auto cost = [&](int i) {
            return qint64(std::max(oneLine.at(i).minimum, oneLine.at(i).wanted)) -
                   std::max(needs.at(i).minimum, needs.at(i).wanted);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cost(a) < cost(b); });
        for (int i : order) {
            if (cost(i) > 0 && cost(i) <= spare) {
                spare -= cost(i);
                needs[i] = oneLine.at(i);
            }
        }
        return share(needs, width);
    }

    // Texts are cut even with the titles wrapped. Where the least widths do not fit either, the
    // shared columns give below theirs, evenly, so the columns that fit their content, and those
    // that keep their texts whole, stay in view.
    const auto gives = [](const ColumnNeed& column) { return !column.fitsContent && !column.keepsWhole; };
    qint64 least = 0;
    int giving = 0;
    for (const ColumnNeed& column : needs) {
        least += column.minimum;
        giving += gives(column) ? 1 : 0;
    }
    if (least > width && giving > 0) {
        qint64 kept = 0;
        for (const ColumnNeed& column : needs)
            kept += gives(column) ? 0 : column.minimum;
        const int each = int(std::max<qint64>(kLeastShared, (width - kept) / giving));
        for (ColumnNeed& column : needs) {
            if (gives(column))
                column.minimum = std::min(column.minimum, each);
        }
    }
    return share(needs, width);
}

}  // namespace tessivo

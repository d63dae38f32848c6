#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace tessivo {

// A fee master's amount per fee category, in the master's own order.
using CategoryAmounts = QList<QPair<qint64, double>>;

namespace category_amounts {

// {"13":2000.0,"1":1500.0}: no blanks, members in the given order, every amount in its
// shortest round-trip form with a fraction part.
QString write(const CategoryAmounts& amounts);
// The same text for members named as they stood in older data (the upgrade writes these).
QString writeNamed(const QList<QPair<QString, double>>& amounts);

// Reads the stored object; member names must be decimal integers and values numbers that
// money can hold (money::paiseOf).
// Throws RecordError otherwise. A category named twice keeps its first place and amount.
CategoryAmounts read(const QString& text);

// The older column forms: category_ids as a JSON array of integers, every listed category
// getting the whole amount; a repeated id keeps its first place. Throws RecordError.
CategoryAmounts readLegacy(const QString& categoryIds, double amount);

}  // namespace category_amounts
}  // namespace tessivo

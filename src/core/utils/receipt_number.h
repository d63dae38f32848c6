#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// Receipt numbers ("RCP" and a number of at least three digits, RCP007, RCP1000) and their
// stored form, which adds the paid category: RCP007_CAT12. The table has no category column,
// so every reader of a payment's number or category goes through these functions.
namespace tessivo::receipt_number {

// RCP007 for 7, RCP1000 for 1000.
QString format(qint64 number);
// "_CAT12": how every stored receipt number of category 12 ends.
QString categorySuffix(qint64 categoryId);
// The stored receipt number of one category's payment: RCP007_CAT12.
QString stored(const QString& receiptNo, qint64 categoryId);

// The number of a stored receipt number: the digits after "RCP" up to the first "_CAT"
// (RCP041_CAT3 gives 41). Absent when that text is not all digits or does not fit.
std::optional<qint64> number(QStringView storedNo);

// Whether the stored text carries a category part at all.
bool hasCategory(QStringView storedNo);
// The category id after the last "_CAT": decimal digits with no leading zero, as they are
// written. Absent when there is no "_CAT" or the text after it is not such an id.
std::optional<qint64> categoryId(QStringView storedNo);
// The same for the UTF-8 text SQLite hands to a function.
std::optional<qint64> categoryIdOfUtf8(std::string_view storedNo);

// The receipt number that the screens show: the text before the first "_CAT".
QString withoutCategory(QStringView storedNo);

// SQL over fees_collections.receipt_no: the number's digits without leading zeros. Ordered
// by its length and then its text, both descending, the numbers that parse come in
// descending numeric order, so an index on it finds the highest without reading every row.
// Only an ordering: number() decides what a stored receipt number holds.
extern const char* const kNumberOrderKeySql;

}  // namespace tessivo::receipt_number

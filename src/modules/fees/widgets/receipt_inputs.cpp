/*
 * Turns stored payment and student rows, and lines of the collection history, into the maps and
 * FeesReceipt values the receipt writer takes. A payment's category comes from its receipt number
 * when it carries one, else from the first member of its stored category amounts, and is named
 * from the given category list. Missing amounts become 0 and missing student texts "N/A". A line
 * whose payment date does not read gives a failure instead of a receipt.
 */
#include "modules/fees/widgets/receipt_inputs.h"

#include "core/utils/iso_time.h"
#include "core/utils/receipt_number.h"

#include <nlohmann/json.hpp>

namespace tessivo {

namespace {

// A linear search where the first match wins when ids repeat; an id no category has is still
// named, e.g. id 7 gives "Category 7".
QString categoryName(qint64 id, const QList<FeesCategory>& categories)
{
    for (const FeesCategory& category : categories) {
        if (category.id == id)
            return category.name;
    }
    return QStringLiteral("Category ") + QString::number(id);
}

// The first member's name of the stored amounts, when it is a category id.
std::optional<qint64> firstCategoryOf(const QString& categoryAmountsText)
{
    if (categoryAmountsText.isEmpty())
        return std::nullopt;
    // Parsing with exceptions off gives a discarded value on malformed text instead of throwing.
    // The ordered type keeps members in their written order, so begin() is the first one stored:
    // {"12": 500, "3": 200} gives "12".
    const auto json = nlohmann::ordered_json::parse(categoryAmountsText.toStdString(), nullptr, false);
    // An array, a scalar or an empty object gives no id, as malformed text does.
    if (json.is_discarded() || !json.is_object() || json.empty())
        return std::nullopt;
    // An id is read the one way a receipt number's category is.
    return receipt_number::categoryId(QStringLiteral("_CAT") + QString::fromStdString(json.begin().key()));
}

QVariant amountOrZero(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    // An absent or null amount reads as 0.0, so the receipt gets a number for each of the three
    // amounts.
    return value.isValid() && !value.isNull() ? value : QVariant(0.0);
}

QVariant textOrNotAvailable(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    return value.isValid() && !value.isNull() ? value : QVariant(QStringLiteral("N/A"));
}

}  // namespace

QStringList categoryNamesOfPayment(const QString& receiptNo, const QString& categoryAmountsText,
                                   const QList<FeesCategory>& categories)
{
    std::optional<qint64> id;
    // The receipt number wins. A number that has a category but gives no id still falls through to
    // the stored amounts.
    if (receipt_number::hasCategory(receiptNo))
        id = receipt_number::categoryId(receiptNo);
    if (!id)
        id = firstCategoryOf(categoryAmountsText);
    if (!id)
        return {};
    return {categoryName(*id, categories)};
}

// receipt_no goes through toString, so a missing one is an empty string. payment_date is passed on
// untouched, even when it is absent.
Row receiptPaymentOf(const Row& payment)
{
    return {{QStringLiteral("receipt_no"), payment.value(QStringLiteral("receipt_no")).toString()},
            {QStringLiteral("payment_date"), payment.value(QStringLiteral("payment_date"))},
            {QStringLiteral("paid_amount"), amountOrZero(payment, QStringLiteral("paid_amount"))},
            {QStringLiteral("discount_amount"), amountOrZero(payment, QStringLiteral("discount_amount"))},
            {QStringLiteral("fine_amount"), amountOrZero(payment, QStringLiteral("fine_amount"))}};
}

// The names and roll_no are passed as they are, null or absent included. Only the three texts
// below fall back to "N/A".
Row receiptStudentOf(const Row& student)
{
    return {{QStringLiteral("first_name"), student.value(QStringLiteral("first_name"))},
            {QStringLiteral("last_name"), student.value(QStringLiteral("last_name"))},
            {QStringLiteral("roll_no"), student.value(QStringLiteral("roll_no"))},
            {QStringLiteral("guardian_name"), textOrNotAvailable(student, QStringLiteral("guardian_name"))},
            {QStringLiteral("class_name"), textOrNotAvailable(student, QStringLiteral("class_name"))},
            {QStringLiteral("section_name"), textOrNotAvailable(student, QStringLiteral("section_name"))}};
}

Result<FeesReceipt> receiptOfLine(const CollectionLine& line, const QList<FeesCategory>& categories)
{
    // The date is read before anything is copied, so a bad date returns at once with the stored
    // text in the error.
    const std::optional<QDateTime> date = iso_time::parse(line.paymentDate);
    if (!date)
        return Result<FeesReceipt>::failure(QStringLiteral("payment_date is not a date: ") + line.paymentDate);
    FeesReceipt receipt;
    receipt.receiptNo = line.receiptNo;
    receipt.paymentDate = *date;
    receipt.paid = line.paidAmount;
    receipt.discount = line.discountAmount;
    receipt.fine = line.fineAmount;
    receipt.feesTypeName = line.feesTypeName;
    // Only the category this payment was for: the master's other categories were not paid here.
    receipt.categoryNames = categoryNamesOfPayment(line.receiptNo, line.categoryAmounts, categories);
    receipt.student.firstName = line.studentFirstName;
    receipt.student.lastName = line.studentLastName;
    receipt.student.className = line.className;
    receipt.student.sectionName = line.sectionName;
    // Here an empty guardian counts as missing. receiptStudentOf only replaces a null or absent
    // one.
    receipt.student.guardianName = line.guardianName.isEmpty() ? QStringLiteral("N/A") : line.guardianName;
    return Result<FeesReceipt>::ok(receipt);
}

}  // namespace tessivo

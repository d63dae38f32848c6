#pragma once

#include "core/database/values.h"
#include "core/models/fees_category.h"
#include "core/services/pdf_service.h"
#include "core/utils/result.h"
#include "shared/providers/fees_report_queries.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the pages that print a stored payment's receipt hand to the receipt writer.
namespace tessivo {

// The category a stored payment was for, as a list of at most one name: the id after the
// last "_CAT" of its receipt number, else the first member of its master's category amounts;
// named from `categories`, or "Category " and the id when none of them has it. Empty when
// neither gives an id.
QStringList categoryNamesOfPayment(const QString& receiptNo, const QString& categoryAmountsText,
                                   const QList<FeesCategory>& categories);

// The payment map of a stored payment's receipt: receipt_no (empty when missing), payment_date
// as stored, and paid_amount, discount_amount and fine_amount (0 when missing).
Row receiptPaymentOf(const Row& payment);

// The student map of a receipt from a student row: first_name, last_name, roll_no, and
// guardian_name, class_name and section_name ("N/A" when the row has none).
Row receiptStudentOf(const Row& student);

// The receipt of one line of the collection history, straight from the line: its category
// as categoryNamesOfPayment names it, no roll number, a missing guardian as "N/A". The error
// when the stored date does not read.
Result<FeesReceipt> receiptOfLine(const CollectionLine& line, const QList<FeesCategory>& categories);

}  // namespace tessivo

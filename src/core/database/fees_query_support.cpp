#include "core/database/fees_query_support.h"

#include "core/database/database_helper.h"
#include "core/utils/receipt_number.h"

#include <QDebug>

namespace tessivo {

namespace {

QStringList feesQueryStatements()
{
    const QString numberKey = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
    return {
        // 64 MiB instead of SQLite's 2 MiB: a year's payments are read again by every report.
        QStringLiteral("PRAGMA cache_size = -65536"),
        // A student's payments: dues, histories, receipts, the admission form's check.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_student_year "
                       "ON fees_collections (student_id, academic_year_id)"),
        // A year's payments newest first, without a sort: the history and a year's dues. It
        // holds each payment's student and master too, so the history's order and count of a
        // whole year are read from the index alone; it replaces the index without them.
        QStringLiteral("DROP INDEX IF EXISTS fees_query_collections_year_date"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_year_list "
                       "ON fees_collections (academic_year_id, payment_date, created_at, id, student_id, fees_master_id)"),
        // The day and month lists and the summary.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_payment_date "
                       "ON fees_collections (payment_date)"),
        // A master's payments: the in-use check, and a year's dues, whose sums per student and
        // category are read from the index alone rather than by a seek into the table for each
        // payment; it replaces the index of the master alone.
        QStringLiteral("DROP INDEX IF EXISTS fees_query_collections_master"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_master_sums "
                       "ON fees_collections (fees_master_id, academic_year_id, student_id, receipt_no, paid_amount,"
                       " discount_amount, fine_amount)"),
        // The next receipt number without reading every payment.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_receipt_number "
                       "ON fees_collections (length(%1), %1)")
            .arg(numberKey),
        // The active admission of a payment's student, with its class and section.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_admissions_student "
                       "ON student_admissions (student_id, is_active, class_id, section_id)"),
    };
}

}  // namespace

void prepareFeesQueries(DatabaseHelper& db)
{
    try {
        for (const QString& statement : feesQueryStatements())
            db.execute(statement);
    } catch (const DbError& error) {
        qWarning().noquote() << "Error preparing the fee queries:" << error.text();
    }
}

}  // namespace tessivo

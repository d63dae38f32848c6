#include "core/database/fees_query_support.h"

#include "core/database/database_helper.h"
#include "core/utils/receipt_number.h"

#include <QDebug>

#include <sqlite3.h>

namespace tessivo {

namespace {

void receiptCategory(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const std::string_view bytes(text, size_t(sqlite3_value_bytes(args[0])));
    if (const auto id = receipt_number::categoryIdOfUtf8(bytes))
        sqlite3_result_int64(context, *id);
    else
        sqlite3_result_null(context);
}

QStringList feesIndexStatements()
{
    const QString numberKey = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
    return {
        // A student's payments: dues, receipts, the admission form's check.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_student_year "
                       "ON fees_collections (student_id, academic_year_id)"),
        // The day and month lists and the summary.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_payment_date "
                       "ON fees_collections (payment_date)"),
        // The store's list of payments, newest created first.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_created_at "
                       "ON fees_collections (created_at)"),
        // A master's payments: the due report of one year, the in-use check.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_master "
                       "ON fees_collections (fees_master_id)"),
        // The next receipt number without reading every payment.
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_collections_receipt_number "
                       "ON fees_collections (length(%1), %1)")
            .arg(numberKey),
        QStringLiteral("CREATE INDEX IF NOT EXISTS fees_query_admissions_student "
                       "ON student_admissions (student_id)"),
    };
}

}  // namespace

void prepareFeesQueries(DatabaseHelper& db)
{
    const int rc = sqlite3_create_function_v2(db.database(), "receipt_category", 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              &receiptCategory, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db.database())));

    try {
        for (const QString& statement : feesIndexStatements())
            db.execute(statement);
    } catch (const DbError& error) {
        qWarning().noquote() << "Error creating the fee query indexes:" << error.text();
    }
}

}  // namespace tessivo

#pragma once

#include "core/database/values.h"
#include "core/utils/date_range.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The collection lists on the database alone: the payments of a range with their student,
// class, section and fee type. They throw on a failure (DbError, RecordError).
namespace tessivo {

class DatabaseHelper;

// The FROM clause of the payment lists: each payment with its student, the class and section
// of the student's active admission (fc, s, sa, c, sec), its fee master (fm) and fee type (ft).
// A payment of a student without an active admission is not listed.
extern const char* const kPaymentListFromSql;

// The payment dates a list covers: from (inclusive) up to until (exclusive), stored texts
// compared as text. An absent end is open.
struct PaymentDateBounds {
    std::optional<QString> from;
    std::optional<QString> until;

    PaymentDateBounds() = default;
    PaymentDateBounds(const StoredDateRange& range) : from(range.from), until(range.until) {}
    PaymentDateBounds(std::optional<QString> first, std::optional<QString> end)
        : from(std::move(first)), until(std::move(end))
    {
    }
};

// Conditions of the collection lists; each applies only when given.
struct CollectionListQuery {
    PaymentDateBounds range = {};
    std::optional<qint64> academicYearId = std::nullopt;  // the fee master's year (fm.academic_year_id)
    std::optional<qint64> classId = std::nullopt;         // of the student's active admission
    std::optional<qint64> feesTypeId = std::nullopt;
    std::optional<QString> feesTypeName = std::nullopt;  // "all" does not filter
    bool withPaymentDay = false;                         // the Rows form only
    std::optional<qint64> paymentYearId = std::nullopt;  // the payment's own year (fc.academic_year_id)
};

// The payments of the range, newest payment first (equal times: newest id first), with the
// student, class, section, fee type and category amounts (and payment_day when asked);
// category_name is left to the caller.
Rows readCollectionList(DatabaseHelper& db, const CollectionListQuery& query);

// One payment of a collection list, compact: a list of a month holds thousands, and the names
// repeated over them share one string each. The fee collection history and the report pages
// read these rather than Rows.
struct CollectionLine {
    qint64 id = 0;
    qint64 studentId = 0;
    qint64 feesMasterId = 0;
    qint64 academicYearId = 0;  // the payment's own
    QString studentFirstName;
    QString studentLastName;
    QString guardianName;
    QString className;  // of the student's active admission
    QString sectionName;
    QString feesTypeName;
    QString categoryName;     // left empty here: the fee store names it from its categories
    QString receiptNo;        // as stored, with its "_CAT" part
    QString paymentDate;      // as stored
    QString categoryAmounts;  // the fee master's, as stored
    std::optional<qint64> paymentWallMs;  // absent when the stored date does not read
    double paidAmount = 0.0;
    double discountAmount = 0.0;  // a stored NULL reads 0
    double fineAmount = 0.0;
};

// The payments readCollectionList gives, with the same conditions and in the same order, as
// lines.
QList<CollectionLine> readCollectionLines(DatabaseHelper& db, const CollectionListQuery& query);

// The lines readCollectionLines gives, read as a view needs them: the order and the count of
// every line at once from the payments' keys, the lines themselves a chunk at a time. A copy
// shares what was read; the chunks are read afresh each time.
class CollectionLinePages {
public:
    // No lines.
    CollectionLinePages();
    static CollectionLinePages read(DatabaseHelper& db, const CollectionListQuery& query);

    qsizetype size() const;
    // The lines from `first`, at most `count` of them; category_name is left to the caller.
    QList<CollectionLine> lines(DatabaseHelper& db, qsizetype first, qsizetype count) const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};

}  // namespace tessivo

Q_DECLARE_TYPEINFO(tessivo::CollectionLine, Q_RELOCATABLE_TYPE);

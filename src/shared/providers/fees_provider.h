#pragma once

#include "core/database/values.h"
#include "core/models/fees_category.h"
#include "core/models/fees_collection.h"
#include "core/models/fees_master.h"
#include "core/models/fees_type.h"
#include "core/utils/result.h"
#include "shared/providers/fees_report_queries.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;

// One category's share of a receipt, as the payment dialog collects it.
struct CategoryPayment {
    qint64 categoryId = 0;
    qint64 feesMasterId = 0;
    double totalAmount = 0.0;  // what was due for the category before this payment
    double discount = 0.0;
    double fine = 0.0;
    double paid = 0.0;
};

// One category of one fee master as a student owes it, read straight from the store's cursor;
// toRow() gives the map form of readStudentFeesDetails.
struct StudentFeeDue {
    qint64 feesMasterId = 0;
    qint64 categoryId = 0;
    QString categoryName;
    qint64 feesTypeId = 0;
    QString feesTypeName;  // null when the type's name is not stored
    double amount = 0.0;
    qint64 paidPaise = 0;
    qint64 discountPaise = 0;
    qint64 finePaise = 0;
    qint64 balancePaise = 0;  // never below 0
    QString status;           // "Unpaid", "Partial", "Paid"
    qint64 academicYearId = 0;
    QVariant createdAt;
    QVariant updatedAt;

    // "<fees_master_id>_<category_id>"
    QString id() const;
    Row toRow() const;
};

// The optional conditions of getFeesCollectionsWithDetails; each applies only when set. The
// dates are compared as stored text, so the caller chooses their times of day.
struct FeesCollectionFilter {
    std::optional<qint64> academicYearId;
    std::optional<QDateTime> startDate;  // payment_date at or after
    std::optional<QDateTime> endDate;    // payment_date at or before
    std::optional<qint64> classId;
};

// The store of everything about fees: categories, types, masters and their class assignments;
// a student's dues, the payments and receipt numbers; the fee report queries. Operations are
// synchronous and never throw: each failure writes one console line starting "Error ". The
// read..., check... and try... forms let a screen tell a failure from an empty answer and carry
// the words the screen shows; the forms that answer a neutral result (a bool, an empty list)
// are written on top of them. The lists change only after a write has been committed.
class FeesProvider : public QObject {
    Q_OBJECT

public:
    FeesProvider(DatabaseHelper& db, const Clock& clock, QObject* parent = nullptr);

    // All categories and types by name (character codes, capitals first).
    const QList<FeesCategory>& feesCategories() const { return m_feesCategories; }
    const QList<FeesType>& feesTypes() const { return m_feesTypes; }
    // The masters of the year last loaded, newest created first.
    const QList<FeesMaster>& feesMasters() const { return m_feesMasters; }
    // Of each master the last load of the masters left out because its stored amounts cannot be
    // read, the words for the user: its name and why (unreadableMasterText).
    const QStringList& unreadableMasters() const { return m_unreadableMasters; }
    // Every payment, newest created first (of two created at one moment, the later stored
    // first). Read from the file at the first call after loadFeesCollections, since no page
    // lists it and half a million payments would weigh on every reload; the store's own
    // payments and deletions patch it. A read that fails writes its console line once and
    // leaves the list as it was.
    const QList<FeesCollection>& feesCollections() const;
    // The text of the last failure of addFeesMaster, updateFeesMaster,
    // assignFeesToMultipleClasses or deletePaymentRecord, or the summary of the last class
    // assignment; cleared only by clearLastError(). The try... forms of those operations answer
    // their words instead and leave it alone.
    const std::optional<QString>& lastError() const { return m_lastError; }
    void clearLastError();

    // Each load's try... form answers the read's failure, so a page can tell it from an empty
    // list; the plain form answers nothing.
    void loadFeesCategories();
    Result<void> tryLoadFeesCategories();
    void loadFeesTypes();
    Result<void> tryLoadFeesTypes();
    // Without a year: the year marked active in the table, or every year when none is marked.
    void loadFeesMasters(std::optional<qint64> academicYearId = std::nullopt);
    Result<void> tryLoadFeesMasters(std::optional<qint64> academicYearId = std::nullopt);
    // Asks for the payments again: the list is read at its next use. Notifies once the newest
    // payment could be read; a file that cannot give it writes the load's console line, keeps
    // the list and notifies nothing.
    void loadFeesCollections();
    // The masters of the year marked active, the types, the categories and the payments.
    void refreshFeesData();
    // refreshFeesData, then one more notification; the academic-year change hook calls it.
    void refreshDataForAcademicYear();

    // Done, or why not ("database is locked"); the boolean forms are written on them.
    Result<void> tryAddFeesCategory(const FeesCategory& category);
    bool addFeesCategory(const FeesCategory& category);
    // Refused when the category is in use (without a reason) or the check fails.
    Result<void> tryUpdateFeesCategory(const FeesCategory& category);
    bool updateFeesCategory(const FeesCategory& category);
    Result<void> tryDeleteFeesCategory(qint64 categoryId);
    bool deleteFeesCategory(qint64 categoryId);
    // In use: some fee master of any year has an amount for it.
    UseCheck checkFeesCategoryUsed(qint64 categoryId);
    // True also when the check fails, so that a failure never reads as "not in use".
    bool isFeesCategoryUsed(qint64 categoryId);

    Result<void> tryAddFeesType(const FeesType& type);
    bool addFeesType(const FeesType& type);
    Result<void> tryUpdateFeesType(const FeesType& type);
    bool updateFeesType(const FeesType& type);
    Result<void> tryDeleteFeesType(qint64 typeId);
    bool deleteFeesType(qint64 typeId);
    // In use: some fee master has it.
    UseCheck checkFeesTypeUsed(qint64 typeId);
    bool isFeesTypeUsed(qint64 typeId);

    // Refused with the words the dialog shows when another master has the name.
    Result<void> tryAddFeesMaster(const FeesMaster& master);
    bool addFeesMaster(const FeesMaster& master);
    Result<void> tryUpdateFeesMaster(const FeesMaster& master);
    bool updateFeesMaster(const FeesMaster& master);
    Result<void> tryDeleteFeesMaster(qint64 masterId);
    bool deleteFeesMaster(qint64 masterId);
    // In use: some payment refers to it.
    UseCheck checkFeesMasterUsed(qint64 masterId);
    bool isFeesMasterUsed(qint64 masterId);

    // The classes a master is assigned to, by class name.
    QList<qint64> getAssignedClassIds(qint64 masterId);
    // The same ids, or the failure's text (after its console line).
    Result<QList<qint64>> readAssignedClassIds(qint64 masterId);
    QStringList getAssignedClassNames(qint64 masterId);
    // The same names, or the failure's text (after its console line).
    Result<QStringList> readAssignedClassNames(qint64 masterId);
    // The new assignments, stored in one transaction. The value is the summary for the user
    // ("Fees assigned to: LKG successfully."); refused when no class is newly assigned.
    Result<QString> tryAssignFeesToMultipleClasses(qint64 masterId, const QList<qint64>& classIds);
    // True when at least one class was newly assigned; lastError then holds the summary.
    bool assignFeesToMultipleClasses(qint64 masterId, const QList<qint64>& classIds);

    // The student's due rows for the masters of the year assigned to the class of the
    // student's active admission in that year: by fee type name, then each master's own
    // category order. Keys: id, fees_master_id, category_id, category_name, fees_type_id,
    // fees_type_name, amount, total_paid, total_discount, total_fine, balance, status
    // ("Unpaid", "Partial", "Paid"), academic_year_id, created_at, updated_at.
    Result<Rows> readStudentFeesDetails(qint64 studentId, qint64 academicYearId);
    // The same dues as records, in the same order. A master whose stored amounts cannot be read
    // gives no dues: the words for the user (unreadableMasterText) go to `unreadable`, when given.
    Result<QList<StudentFeeDue>> readStudentDues(qint64 studentId, qint64 academicYearId,
                                                 QStringList* unreadable = nullptr);
    Rows getStudentFeesDetails(qint64 studentId, qint64 academicYearId);

    // One more than the highest stored receipt number: RCP001, ..., RCP999, RCP1000. The
    // Result form gives the error when the stored numbers cannot be read; the plain form then
    // answers an empty text, never a number that may already be taken.
    Result<QString> readNextReceiptNumber();
    QString generateReceiptNumber();
    // One payment of one category, stored as receiptNo + "_CAT" + categoryId.
    bool collectCategoryFees(qint64 academicYearId, qint64 categoryId, qint64 feesMasterId, const QString& receiptNo,
                             qint64 studentId, double totalAmount, double discount, double fine, double paid);
    // Every category payment of one receipt in one transaction: all are stored or none, and
    // none when any payment of any student already carries the receipt number.
    bool collectReceiptFees(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                            const QList<CategoryPayment>& payments);
    // collectReceiptFees under the next receipt number: the number stored, or why nothing was
    // stored ("could not read the receipt numbers: database is locked", "database or disk is full").
    Result<QString> collectNewReceipt(qint64 studentId, qint64 academicYearId, const QList<CategoryPayment>& payments);

    // The student's payments of one master and category in the year, newest payment first:
    // every column of the payment, category_amounts and fees_type_name.
    Rows getCategoryPaymentHistory(qint64 studentId, qint64 feesMasterId, qint64 categoryId,
                                   qint64 academicYearId);
    // The same payments, or the failure's text (after its console line).
    Result<Rows> readCategoryPaymentHistory(qint64 studentId, qint64 feesMasterId, qint64 categoryId,
                                            qint64 academicYearId);
    Result<void> tryDeletePaymentRecord(qint64 paymentId);
    bool deletePaymentRecord(qint64 paymentId);
    // Whether the student has paid towards a master assigned to the class of one of the
    // student's active admissions. The Result form tells a failed check from "no fees"; the
    // boolean form answers false on a failure.
    Result<bool> readStudentCollectedFeesForCurrentClass(qint64 studentId);
    bool hasStudentCollectedFeesForCurrentClass(qint64 studentId);
    // Payments with first_name, last_name, guardian_name, class_name, section_name,
    // fees_type_name and category_amounts; newest payment first.
    Rows getFeesCollectionsWithDetails(const FeesCollectionFilter& filter = {});
    // The rows of one receipt: the student's payments stored as receiptNo + "_CAT" + a
    // category id, with the columns and order of getFeesCollectionsWithDetails.
    Rows getPaymentsOfReceipt(const QString& receiptNo, qint64 studentId);
    // The same rows, or the failure's text (after its console line).
    Result<Rows> readPaymentsOfReceipt(const QString& receiptNo, qint64 studentId);
    // Every assignment with its master's fees_type_id, fees_master_name, category_amounts,
    // academic_year_id, fees_type_name and class_name; by class name, then fee type name.
    Rows getAllFeesAssignments();

    // The report queries load the categories first when the store holds none. Day and month
    // run from their first 00:00:00.000 up to, not including, the next day's.
    //
    // Rows: student_id, first_name, last_name, class_name, section_name, fees_type_name,
    // category_name, amount, total_paid, total_discount, total_fine, balance (above 0),
    // academic_year_name. An empty class or fee type name does not filter.
    Result<Rows> readDueFeesReport(std::optional<qint64> academicYearId, const QString& className = {},
                                   const QString& feesTypeName = {});
    Rows getDueFeesReportWithFilters(std::optional<qint64> academicYearId, const QString& className = {},
                                     const QString& feesTypeName = {});
    // The same lines as entries, the category named as in the Rows: a year of a large school
    // holds tens of thousands, too many to keep as maps.
    Result<QList<DueEntry>> readDueReportEntries(std::optional<qint64> academicYearId, const QString& className = {},
                                                 const QString& feesTypeName = {});
    // The row readDueFeesReport gives for one of its entries.
    static Row dueFeesRow(const DueEntry& entry);
    // Every column of the payment, student_first_name, student_last_name, class_name,
    // section_name, fees_type_name, category_amounts and category_name; newest first.
    Result<Rows> readDailyFeesCollection(std::optional<qint64> academicYearId, std::optional<qint64> classId,
                                         const QDate& day, std::optional<qint64> feesTypeId);
    Rows getDailyFeesCollection(std::optional<qint64> academicYearId, std::optional<qint64> classId,
                                const QDate& day, std::optional<qint64> feesTypeId);
    // As the daily list, with payment_day; a fee type name of "all" does not filter.
    Result<Rows> readMonthlyFeesCollection(std::optional<qint64> academicYearId,
                                           const std::optional<QString>& feesTypeName,
                                           std::optional<qint64> classId, std::optional<qint64> feesTypeId,
                                           int month, int year);
    Rows getMonthlyFeesCollection(std::optional<qint64> academicYearId, const std::optional<QString>& feesTypeName,
                                  std::optional<qint64> classId, std::optional<qint64> feesTypeId, int month,
                                  int year);
    // The payments of a collection list as compact lines, with the Rows forms' conditions and
    // order, category names as they give them.
    Result<QList<CollectionLine>> readCollectionLines(const CollectionListQuery& query);
    // The same lines for a view that reads them a chunk at a time; each chunk's lines named
    // as readCollectionLines names them.
    Result<CollectionLinePages> readCollectionLinePages(const CollectionListQuery& query);
    Result<QList<CollectionLine>> readCollectionLinePage(const CollectionLinePages& pages, qsizetype first,
                                                         qsizetype count);
    // The lines of readCollectionLines and the summary of every payment
    // of the query's range, as readMonthlyCollectionSummary gives it for a month.
    Result<CollectionReport> readCollectionReport(const CollectionListQuery& query);
    // total_receipts, total_collected, average_collection, class_wise (class_name,
    // receipt_count, class_total) and fee_type_wise (fee_type_name, receipt_count, type_total).
    Result<Row> readMonthlyCollectionSummary(int month, int year);
    Row getMonthlyCollectionSummary(int month, int year);

Q_SIGNALS:
    void changed();

private:
    UseCheck checkUsage(const char* failure, const QString& countSql, qint64 id);
    bool categoryUsed(qint64 categoryId);
    Rows assignedClasses(qint64 masterId);
    // A payment of a receipt, stamped with the receipt's one moment `at`.
    FeesCollection newPayment(qint64 academicYearId, qint64 studentId, const QString& receiptNo,
                              const CategoryPayment& payment, const QDateTime& at) const;
    // collectReceiptFees's work.
    Result<void> storeReceipt(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                              const QList<CategoryPayment>& payments);
    bool keptInLastError(const Result<void>& result);
    QList<FeesCollection> readFeesCollections() const;
    // Reads the categories into the list and notifies; throws when they cannot be read.
    void readFeesCategories();
    // The categories when the list holds none; throws when they cannot be read.
    void ensureCategoriesLoaded();
    QString categoryNameOf(qint64 categoryId) const;
    QString categoryNameOfReceipt(const QString& storedNo) const;
    Rows withCategoryNames(Rows rows) const;
    void nameCategories(QList<CollectionLine>& lines) const;

    DatabaseHelper& m_db;
    const Clock& m_clock;
    QList<FeesCategory> m_feesCategories;
    QList<FeesType> m_feesTypes;
    QList<FeesMaster> m_feesMasters;
    QStringList m_unreadableMasters;
    mutable QList<FeesCollection> m_feesCollections;
    // A load was asked and the list not read since.
    mutable bool m_collectionsAsked = false;
    std::optional<QString> m_lastError;
};

}  // namespace tessivo

/*
 * Answers the fee store's report reads by running the collection, due and summary queries against
 * m_db and attaching a category name to each line, entry or row. Every read that names categories
 * first calls ensureCategoriesLoaded, so the in-memory category list is filled before
 * categoryNameOf scans it. Names come from the category id inside a receipt number, or from a due
 * entry's own category id. Each read runs inside attempt, so a thrown store error becomes a failed
 * Result carrying the read's prefix. Each get* wrapper turns that failure into an empty or default
 * result.
 */
#include "shared/providers/fees_provider.h"

#include "core/utils/date_range.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "shared/providers/fees_provider_support.h"
#include "shared/providers/fees_report_queries.h"
#include "shared/providers/store_failure.h"

#include <QDebug>
#include <QHash>

// The fee store's report reads: the report queries, with the categories named.

namespace tessivo {

using namespace fees_store;
using store_failure::attempt;

namespace {

// Returned by categoryNameOf for any id that no loaded category has, including every id when the
// list is empty.
const QString kUnknownCategory = QStringLiteral("Unknown Category");

}  // namespace

// Fills the list lazily, only while m_feesCategories is empty, so a store with no categories at
// all rereads the table on every report.
void FeesProvider::ensureCategoriesLoaded()
{
    // A list that could not be read would name every category "Unknown Category".
    if (m_feesCategories.isEmpty())
        readFeesCategories();
}

QString FeesProvider::categoryNameOf(qint64 categoryId) const
{
    // Linear scan of the loaded list; the first category with a matching id wins.
    for (const FeesCategory& category : m_feesCategories) {
        if (category.id == categoryId)
            return category.name;
    }
    return kUnknownCategory;
}

// The category a collection list names for a stored receipt number.
QString FeesProvider::categoryNameOfReceipt(const QString& stored) const
{
    // A receipt stored without a category part names no category at all, so it shows N/A rather
    // than an unknown category.
    if (!receipt_number::hasCategory(stored))
        return QStringLiteral("N/A");
    // A receipt with a category part but no extractable id falls through to the warning below and
    // also shows N/A.
    if (const auto categoryId = receipt_number::categoryId(stored))
        return categoryNameOf(*categoryId);
    qWarning().noquote() << QStringLiteral("Error extracting category from receipt: \"%1\" has no category id "
                                           "after its last _CAT")
                                .arg(stored);
    return QStringLiteral("N/A");
}

// Takes the rows by value and returns them with a category_name column, added or overwritten,
// derived from each row's receipt_no. requireNumbers runs over the payment amount columns before
// any naming.
Rows FeesProvider::withCategoryNames(Rows rows) const
{
    requireNumbers(rows, paymentAmountColumns());
    const QString key = QStringLiteral("category_name");
    for (Row& row : rows)
        row.insert(key, categoryNameOfReceipt(row.value(QStringLiteral("receipt_no")).toString()));
    return rows;
}

// Lines whose receipt yields no category id are named through categoryNameOfReceipt, so they get
// N/A and possibly a warning. With ids 4, 4 and 7, the category list is scanned twice, not three
// times.
void FeesProvider::nameCategories(QList<CollectionLine>& lines) const
{
    // Looked up once per category; lines of one category share the name.
    QHash<qint64, QString> names;
    for (CollectionLine& line : lines) {
        const auto categoryId = receipt_number::categoryId(line.receiptNo);
        if (!categoryId) {
            line.categoryName = categoryNameOfReceipt(line.receiptNo);
            continue;
        }
        auto found = names.constFind(*categoryId);
        if (found == names.constEnd())
            found = names.insert(*categoryId, categoryNameOf(*categoryId));
        line.categoryName = *found;
    }
}

// Categories are loaded inside the attempt, so a category read that throws fails this read under
// the same prefix instead of naming every line Unknown Category.
Result<QList<CollectionLine>> FeesProvider::readCollectionLines(const CollectionListQuery& query)
{
    return attempt("Error getting fees collection lines: ", [&] {
        ensureCategoriesLoaded();
        QList<CollectionLine> lines = tessivo::readCollectionLines(m_db, query);
        nameCategories(lines);
        return lines;
    });
}

Result<CollectionLinePages> FeesProvider::readCollectionLinePages(const CollectionListQuery& query)
{
    // The lines' category names come from the categories.
    return attempt("Error getting fees collection lines: ", [&] {
        // Loaded here so that later readCollectionLinePage calls find the list filled; this read
        // itself names nothing.
        ensureCategoriesLoaded();
        return CollectionLinePages::read(m_db, query);
    });
}

Result<QList<CollectionLine>> FeesProvider::readCollectionLinePage(const CollectionLinePages& pages, qsizetype first,
                                                                   qsizetype count)
{
    return attempt("Error getting fees collection lines: ", [&] {
        ensureCategoriesLoaded();
        // Only the requested slice, count lines from first, is read and named, so each page costs
        // one category lookup per distinct category on it.
        QList<CollectionLine> lines = pages.lines(m_db, first, count);
        nameCategories(lines);
        return lines;
    });
}

Result<CollectionReport> FeesProvider::readCollectionReport(const CollectionListQuery& query)
{
    return attempt("Error getting fees collection lines: ", [&] {
        ensureCategoriesLoaded();
        // Only the report's lines are named; anything else in the report is returned as the query
        // built it.
        CollectionReport report = tessivo::readCollectionReport(m_db, query);
        nameCategories(report.lines);
        return report;
    });
}

Result<QList<DueEntry>> FeesProvider::readDueReportEntries(std::optional<qint64> academicYearId,
                                                           const QString& className, const QString& feesTypeName)
{
    return attempt("Error getting due fees report with filters: ", [&] {
        ensureCategoriesLoaded();
        QList<DueEntry> entries = tessivo::readDueEntries(m_db, {academicYearId, className, feesTypeName});
        // Looked up once per category; entries of one category share the name.
        QHash<qint64, QString> names;
        // A due entry carries its category id directly, so no receipt is parsed, and an id with no
        // loaded category reads Unknown Category rather than N/A.
        for (DueEntry& entry : entries) {
            auto found = names.constFind(entry.categoryId);
            if (found == names.constEnd())
                found = names.insert(entry.categoryId, categoryNameOf(entry.categoryId));
            entry.categoryName = *found;
        }
        return entries;
    });
}

// Maps one entry to the due report's flat row. amount is passed through as stored, while the paise
// totals and the balance are converted with money::fromPaise.
Row FeesProvider::dueFeesRow(const DueEntry& entry)
{
    return {{QStringLiteral("student_id"), entry.owner.studentId},
            {QStringLiteral("first_name"), entry.owner.firstName},
            {QStringLiteral("last_name"), entry.owner.lastName},
            {QStringLiteral("class_name"), entry.owner.className},
            {QStringLiteral("section_name"), entry.owner.sectionName},
            {QStringLiteral("fees_type_name"), entry.owner.feesTypeName},
            {QStringLiteral("category_name"), entry.categoryName},
            {QStringLiteral("amount"), entry.amount},
            {QStringLiteral("total_paid"), money::fromPaise(entry.totals.paidPaise)},
            {QStringLiteral("total_discount"), money::fromPaise(entry.totals.discountPaise)},
            {QStringLiteral("total_fine"), money::fromPaise(entry.totals.finePaise)},
            {QStringLiteral("balance"), money::fromPaise(entry.balancePaise)},
            {QStringLiteral("academic_year_name"), entry.owner.academicYearName}};
}

Result<Rows> FeesProvider::readDueFeesReport(std::optional<qint64> academicYearId, const QString& className,
                                             const QString& feesTypeName)
{
    // A failed entry read is passed on with its message intact rather than turned into an empty
    // list.
    Result<QList<DueEntry>> entries = readDueReportEntries(academicYearId, className, feesTypeName);
    if (!entries)
        return Result<Rows>::failure(entries.error());
    Rows rows;
    rows.reserve(entries.value().size());
    for (const DueEntry& entry : std::as_const(entries.value()))
        rows.append(dueFeesRow(entry));
    return Result<Rows>::ok(std::move(rows));
}

Rows FeesProvider::getDueFeesReportWithFilters(std::optional<qint64> academicYearId, const QString& className,
                                               const QString& feesTypeName)
{
    // A failed read yields empty Rows, which looks the same as a report with no dues; callers that
    // need the reason use readDueFeesReport.
    return readDueFeesReport(academicYearId, className, feesTypeName).valueOr({});
}

Result<Rows> FeesProvider::readDailyFeesCollection(std::optional<qint64> academicYearId,
                                                   std::optional<qint64> classId, const QDate& day,
                                                   std::optional<qint64> feesTypeId)
{
    // Same query as the monthly read, but over one day's range; its two trailing arguments are
    // std::nullopt and false, where the monthly read passes the fees type name and true.
    return attempt("Error getting daily fees collection: ", [&] {
        ensureCategoriesLoaded();
        return withCategoryNames(
            readCollectionList(m_db, {date_range::day(day), academicYearId, classId, feesTypeId, std::nullopt, false}));
    });
}

Rows FeesProvider::getDailyFeesCollection(std::optional<qint64> academicYearId, std::optional<qint64> classId,
                                          const QDate& day, std::optional<qint64> feesTypeId)
{
    return readDailyFeesCollection(academicYearId, classId, day, feesTypeId).valueOr({});
}

Result<Rows> FeesProvider::readMonthlyFeesCollection(std::optional<qint64> academicYearId,
                                                     const std::optional<QString>& feesTypeName,
                                                     std::optional<qint64> classId, std::optional<qint64> feesTypeId,
                                                     int month, int year)
{
    return attempt("Error getting monthly fees collection: ", [&] {
        ensureCategoriesLoaded();
        // date_range::month takes the year first, the reverse of this method's month, year
        // parameter order.
        return withCategoryNames(readCollectionList(
            m_db, {date_range::month(year, month), academicYearId, classId, feesTypeId, feesTypeName, true}));
    });
}

Rows FeesProvider::getMonthlyFeesCollection(std::optional<qint64> academicYearId,
                                            const std::optional<QString>& feesTypeName,
                                            std::optional<qint64> classId, std::optional<qint64> feesTypeId,
                                            int month, int year)
{
    return readMonthlyFeesCollection(academicYearId, feesTypeName, classId, feesTypeId, month, year).valueOr({});
}

Result<Row> FeesProvider::readMonthlyCollectionSummary(int month, int year)
{
    // A summary names no categories, so no category load precedes it.
    return attempt("Error getting monthly collection summary: ",
                              [&] { return readCollectionSummary(m_db, date_range::month(year, month)); });
}

Row FeesProvider::getMonthlyCollectionSummary(int month, int year)
{
    // A failed summary falls back to emptyCollectionSummary rather than to an empty Row.
    return readMonthlyCollectionSummary(month, year).valueOr(emptyCollectionSummary());
}

}  // namespace tessivo

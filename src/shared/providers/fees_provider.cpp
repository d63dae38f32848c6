#include "shared/providers/fees_provider.h"

#include "core/database/database_helper.h"
#include "core/models/record_fields.h"
#include "core/platform/clock.h"
#include "core/utils/category_amounts.h"
#include "core/utils/date_range.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "shared/providers/fees_operation.h"
#include "shared/providers/fees_report_queries.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tessivo {

using fees_operation::attempt;
using fees_operation::attemptResult;

namespace {

const QString kCategoriesTable = QStringLiteral("fees_categories");
const QString kTypesTable = QStringLiteral("fees_types");
const QString kMastersTable = QStringLiteral("fees_master");
const QString kAssignmentsTable = QStringLiteral("fees_assignments");
const QString kCollectionsTable = QStringLiteral("fees_collections");
const QString kIdIs = QStringLiteral("id = ?");
const QString kUnknownCategory = QStringLiteral("Unknown Category");

// A payment's amounts as its rows hand them to the screens.
QStringList paymentAmountColumns()
{
    return {QStringLiteral("total_amount"), QStringLiteral("paid_amount"), QStringLiteral("discount_amount"),
            QStringLiteral("fine_amount"), QStringLiteral("balance_amount")};
}

Rows withNumberAmounts(Rows rows)
{
    requireNumbers(rows, paymentAmountColumns());
    return rows;
}

QString sql(const char* text)
{
    return QString::fromLatin1(text);
}

QueryOptions matching(const QString& condition, QVariantList args)
{
    QueryOptions options;
    options.where = condition;
    options.whereArgs = std::move(args);
    return options;
}

QueryOptions orderedBy(const QString& order)
{
    QueryOptions options;
    options.orderBy = order;
    return options;
}

QString yearText(std::optional<qint64> yearId)
{
    return yearId ? QString::number(*yearId) : QStringLiteral("null");
}

// The shortest text that reads back as the same double, with ".0" for whole numbers (500.0).
QString amountText(double amount)
{
    return QString::fromStdString(nlohmann::json(amount).dump());
}

template <typename Record>
void sortByName(QList<Record>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.name < b.name; });
}

template <typename Record>
void replaceById(QList<Record>& records, const Record& record)
{
    for (Record& entry : records) {
        if (entry.id == record.id) {
            entry = record;
            return;
        }
    }
}

template <typename Record>
void removeById(QList<Record>& records, qint64 id)
{
    records.removeIf([id](const Record& entry) { return entry.id == id; });
}

// The name-only tables (categories and types) share their loads and writes.
template <typename Record>
QList<Record> readNamed(DatabaseHelper& db, const QString& table)
{
    QList<Record> records;
    for (const Row& row : db.query(table, orderedBy(QStringLiteral("name ASC"))))
        records.append(Record::fromMap(row));
    return records;
}

template <typename Record>
void insertNamed(DatabaseHelper& db, const QString& table, QList<Record>& records, const Record& record)
{
    Record stored = record;
    stored.id = db.insert(table, record.toMap());
    records.append(stored);
    sortByName(records);
}

// A missing row fails the operation: nothing was changed, so nothing is notified.
[[noreturn]] void failMissing(const char* what, qint64 id)
{
    store_failure::fail(QStringLiteral("no %1 with id %2").arg(QLatin1String(what)).arg(id));
}

template <typename Record>
void updateNamed(DatabaseHelper& db, const QString& table, QList<Record>& records, const Record& record,
                 const char* what)
{
    if (db.update(table, record.toMap(), kIdIs, {*record.id}) == 0)
        failMissing(what, *record.id);
    replaceById(records, record);
    sortByName(records);
}

// Newest created first; of two created at the same moment, the later stored first.
void sortNewestCreatedFirst(QList<FeesCollectionEntry>& payments)
{
    const auto newer = [](const FeesCollectionEntry& a, const FeesCollectionEntry& b) {
        return a.createdAtMs != b.createdAtMs ? a.createdAtMs > b.createdAtMs : a.id > b.id;
    };
    if (std::is_sorted(payments.cbegin(), payments.cend(), newer))
        return;
    QList<qsizetype> order(payments.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return newer(payments.at(a), payments.at(b)); });
    QList<FeesCollectionEntry> sorted;
    sorted.reserve(payments.size());
    for (const qsizetype index : order)
        sorted.append(std::move(payments[index]));
    payments = std::move(sorted);
}

const char* const kDetailsSelectSql =
    "SELECT fc.*, s.first_name, s.last_name, s.guardian_name, c.name AS class_name, sec.name AS section_name,"
    " ft.name AS fees_type_name, fm.category_amounts";
// Of payments stored at the same moment, the last written first.
const char* const kNewestPaymentFirstSql = " ORDER BY fc.payment_date DESC, fc.created_at DESC, fc.id DESC";

// Why a stored master's category amounts cannot be read, or nothing when they can.
std::optional<QString> unreadableAmounts(const Row& master)
{
    const QVariant stored = master.value(QStringLiteral("category_amounts"));
    if (!stored.isValid())
        return std::nullopt;
    try {
        category_amounts::read(stored.toString());
        return std::nullopt;
    } catch (const RecordError& error) {
        return error.text();
    }
}

// A NaN or infinite amount would be stored as null and fail every later load of the year's masters.
void requireFiniteAmounts(const FeesMaster& master)
{
    for (const auto& [categoryId, amount] : master.categoryAmounts) {
        if (!std::isfinite(amount))
            store_failure::fail(store_failure::invalidNumbersText() + QStringLiteral(" (category %1)").arg(categoryId));
    }
}

// A payment of the receipt: exactly the receipt number, "_CAT" and a category id, so that
// RCP001 does not take RCP0010's rows nor RCP001_CAT02.
bool isPaymentOfReceipt(const QString& storedNo, const QString& receiptNo)
{
    const auto categoryId = receipt_number::categoryId(storedNo);
    return categoryId && storedNo == receipt_number::stored(receiptNo, *categoryId);
}

// Whether any student's payment already carries the receipt number. The candidates share the
// number part of receiptNo + "_CAT", which every stored form of the receipt has, and are found
// through the receipt-number index rather than by reading every payment.
bool receiptNumberUsed(DatabaseHelper& db, const QString& receiptNo)
{
    const QString key = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
    QString keyOfGiven = key;
    keyOfGiven.replace(QStringLiteral("receipt_no"), QStringLiteral("?1"));
    const Rows candidates = db.rawQuery(QStringLiteral("SELECT receipt_no FROM fees_collections"
                                                       " WHERE length(%1) = length(%2) AND %1 = %2")
                                            .arg(key, keyOfGiven),
                                        {receiptNo + QStringLiteral("_CAT")});
    return std::any_of(candidates.cbegin(), candidates.cend(), [&](const Row& row) {
        return isPaymentOfReceipt(row.value(QStringLiteral("receipt_no")).toString(), receiptNo);
    });
}

// Runs a load or a write that answers whether it changed the store; the store notifies when it did.
template <typename Body>
bool notifyingAfter(FeesProvider& store, const char* failure, Body&& body)
{
    const bool done = attempt(failure, false, std::forward<Body>(body));
    if (done)
        emit store.changed();
    return done;
}

template <typename Record>
void deleteById(DatabaseHelper& db, const QString& table, QList<Record>& records, qint64 id, const char* what)
{
    if (db.remove(table, kIdIs, {id}) == 0)
        failMissing(what, id);
    removeById(records, id);
}

}  // namespace

FeesProvider::FeesProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

void FeesProvider::clearLastError()
{
    m_lastError.reset();
}

// --- Loads ------------------------------------------------------------------------------------

void FeesProvider::loadFeesCategories()
{
    notifyingAfter(*this, "Error loading fees categories: ", [&] {
        m_feesCategories = readNamed<FeesCategory>(m_db, kCategoriesTable);
        return true;
    });
}

void FeesProvider::loadFeesTypes()
{
    notifyingAfter(*this, "Error loading fees types: ", [&] {
        m_feesTypes = readNamed<FeesType>(m_db, kTypesTable);
        return true;
    });
}

void FeesProvider::loadFeesMasters(std::optional<qint64> academicYearId)
{
    notifyingAfter(*this, "Error loading fees masters: ", [&] {
        std::optional<qint64> yearId = academicYearId;
        // The year marked in the table, not the academic store's: with none marked, every year.
        if (!yearId) {
            const Rows active =
                m_db.query(QStringLiteral("academic_years"), matching(QStringLiteral("is_active = ?"), {1}));
            if (!active.isEmpty()) {
                yearId = record_fields::requiredInt(active.first(), QStringLiteral("id"));
                qInfo().noquote() << QStringLiteral("No academic year ID provided, using active academic year: ") +
                                         QString::number(*yearId);
            }
        }
        qInfo().noquote() << QStringLiteral("Loading fees masters with academic year ID: ") + yearText(yearId);

        QueryOptions options = orderedBy(QStringLiteral("created_at DESC"));
        if (yearId) {
            options.where = QStringLiteral("academic_year_id = ?");
            options.whereArgs = {*yearId};
        }
        const Rows rows = m_db.query(kMastersTable, options);
        qInfo().noquote() << QStringLiteral("Found %1 fees masters for academic year %2")
                                 .arg(rows.size())
                                 .arg(yearText(yearId));
        QList<FeesMaster> masters;
        masters.reserve(rows.size());
        for (const Row& row : rows) {
            qInfo().noquote() << QStringLiteral("  - ID: %1, Name: %2, Academic Year: %3")
                                     .arg(row.value(QStringLiteral("id")).toString(),
                                          row.value(QStringLiteral("name")).toString(),
                                          row.value(QStringLiteral("academic_year_id")).toString());
            // One master whose amounts cannot be read must not hide the year's others.
            if (const auto error = unreadableAmounts(row)) {
                fees_operation::logError("Error reading fees master ",
                                         row.value(QStringLiteral("id")).toString() + QStringLiteral(": ") + *error);
                continue;
            }
            masters.append(FeesMaster::fromMap(row));
        }
        m_feesMasters = std::move(masters);
        return true;
    });
}

QList<FeesCollectionEntry> FeesProvider::readFeesCollections() const
{
    // Read in table order, which is creation order but for edited data, and sorted here only
    // when it is not: SQLite's walk of a created_at index costs more than the whole load.
    QList<FeesCollectionEntry> payments;
    m_db.forEachRow(sql("SELECT ") + sql(FeesCollectionEntry::kSelectColumns) +
                        sql(" FROM fees_collections ORDER BY id DESC"),
                    {}, [&](const RowCursor& row) { payments.append(FeesCollectionEntry::read(row)); });
    sortNewestCreatedFirst(payments);
    return payments;
}

void FeesProvider::loadFeesCollections()
{
    notifyingAfter(*this, "Error loading fees collections: ", [&] {
        m_feesCollections = readFeesCollections();
        m_collectionsUnread = false;
        return true;
    });
}

const QList<FeesCollectionEntry>& FeesProvider::feesCollections() const
{
    if (m_collectionsUnread) {
        m_collectionsUnread = false;
        m_feesCollections = attempt("Error loading fees collections: ", QList<FeesCollectionEntry>(),
                                    [&] { return readFeesCollections(); });
    }
    return m_feesCollections;
}

void FeesProvider::refreshFeesData()
{
    loadFeesMasters();
    loadFeesTypes();
    loadFeesCategories();
    // The payments are read when the list is first used; listeners hear of the reload as before.
    m_collectionsUnread = true;
    m_feesCollections.clear();
    emit changed();
}

void FeesProvider::refreshDataForAcademicYear()
{
    refreshFeesData();
    emit changed();
}

// --- Categories and types ---------------------------------------------------------------------

bool FeesProvider::addFeesCategory(const FeesCategory& category)
{
    return notifyingAfter(*this, "Error adding fees category: ", [&] {
        insertNamed(m_db, kCategoriesTable, m_feesCategories, category);
        return true;
    });
}

bool FeesProvider::updateFeesCategory(const FeesCategory& category)
{
    return notifyingAfter(*this, "Error updating fees category: ", [&] {
        if (!category.id)
            throw RecordError(QStringLiteral("the fees category has no id"));
        // A failed check throws and refuses the update like a category in use.
        if (categoryUsed(*category.id)) {
            qWarning().noquote() << "Cannot update fees category: Category is in use";
            return false;
        }
        updateNamed(m_db, kCategoriesTable, m_feesCategories, category, "fees category");
        return true;
    });
}

bool FeesProvider::deleteFeesCategory(qint64 categoryId)
{
    return notifyingAfter(*this, "Error deleting fees category: ", [&] {
        deleteById(m_db, kCategoriesTable, m_feesCategories, categoryId, "fees category");
        return true;
    });
}

bool FeesProvider::categoryUsed(qint64 categoryId)
{
    for (const Row& row : m_db.rawQuery(sql("SELECT id, category_amounts FROM fees_master"))) {
        try {
            const CategoryAmounts amounts =
                category_amounts::read(row.value(QStringLiteral("category_amounts")).toString());
            for (const auto& entry : amounts) {
                if (entry.first == categoryId)
                    return true;
            }
        } catch (const RecordError& error) {
            qWarning().noquote() << QStringLiteral("Error parsing category_amounts for record %1: %2")
                                        .arg(row.value(QStringLiteral("id")).toString(), error.text());
        }
    }
    return false;
}

UseCheck FeesProvider::checkFeesCategoryUsed(qint64 categoryId)
{
    return attempt("Error checking fees category usage: ", UseCheck::Failed,
                   [&] { return categoryUsed(categoryId) ? UseCheck::Used : UseCheck::Unused; });
}

bool FeesProvider::isFeesCategoryUsed(qint64 categoryId)
{
    return checkFeesCategoryUsed(categoryId) != UseCheck::Unused;
}

bool FeesProvider::addFeesType(const FeesType& type)
{
    return notifyingAfter(*this, "Error adding fees type: ", [&] {
        insertNamed(m_db, kTypesTable, m_feesTypes, type);
        return true;
    });
}

bool FeesProvider::updateFeesType(const FeesType& type)
{
    return notifyingAfter(*this, "Error updating fees type: ", [&] {
        // Without an id the update would match no row and still read as done.
        if (!type.id)
            throw RecordError(QStringLiteral("the fees type has no id"));
        updateNamed(m_db, kTypesTable, m_feesTypes, type, "fees type");
        return true;
    });
}

bool FeesProvider::deleteFeesType(qint64 typeId)
{
    return notifyingAfter(*this, "Error deleting fees type: ", [&] {
        deleteById(m_db, kTypesTable, m_feesTypes, typeId, "fees type");
        return true;
    });
}

UseCheck FeesProvider::checkUsage(const char* failure, const QString& countSql, qint64 id)
{
    return attempt(failure, UseCheck::Failed, [&] {
        const Rows rows = m_db.rawQuery(countSql, {id});
        const qint64 count = rows.isEmpty() ? 0 : record_fields::requiredInt(rows.first(), QStringLiteral("count"));
        return count >= 1 ? UseCheck::Used : UseCheck::Unused;
    });
}

UseCheck FeesProvider::checkFeesTypeUsed(qint64 typeId)
{
    return checkUsage("Error checking fees type usage: ",
                      sql("SELECT COUNT(*) as count FROM fees_master WHERE fees_type_id = ?"), typeId);
}

bool FeesProvider::isFeesTypeUsed(qint64 typeId)
{
    return checkFeesTypeUsed(typeId) != UseCheck::Unused;
}

// --- Masters and class assignments ------------------------------------------------------------

bool FeesProvider::addFeesMaster(const FeesMaster& master)
{
    const bool added = attempt(
        "Error adding fees master: ", false,
        [&] {
            requireFiniteAmounts(master);
            if (!m_db.query(kMastersTable, matching(QStringLiteral("name = ?"), {master.name})).isEmpty()) {
                m_lastError = QStringLiteral("Fees master with this name already exists. Please choose a different name.");
                qWarning().noquote() << "Error adding fees master: Fees master name already exists";
                return false;
            }
            FeesMaster stored = master;
            stored.id = m_db.insert(kMastersTable, master.toMap());
            m_feesMasters.prepend(stored);
            return true;
        },
        [&] { m_lastError = QStringLiteral("Failed to add fees master. Please try again."); });
    if (added)
        refreshFeesData();
    return added;
}

bool FeesProvider::updateFeesMaster(const FeesMaster& master)
{
    const bool updated = attempt(
        "Error updating fees master: ", false,
        [&] {
            if (!master.id)
                throw RecordError(QStringLiteral("the fees master has no id"));
            requireFiniteAmounts(master);
            if (!m_db.query(kMastersTable, matching(QStringLiteral("name = ? AND id != ?"), {master.name, *master.id}))
                     .isEmpty()) {
                m_lastError =
                    QStringLiteral("Another fees master with this name already exists. Please choose a different name.");
                qWarning().noquote() << "Error updating fees master: Fees master name already exists";
                return false;
            }
            if (m_db.update(kMastersTable, master.toMap(), kIdIs, {*master.id}) == 0)
                failMissing("fees master", *master.id);
            replaceById(m_feesMasters, master);
            return true;
        },
        [&] { m_lastError = QStringLiteral("Failed to update fees master. Please try again."); });
    if (updated)
        refreshFeesData();
    return updated;
}

bool FeesProvider::deleteFeesMaster(qint64 masterId)
{
    // Only the master's row: its assignments stay, and every query joins them to the masters.
    return notifyingAfter(*this, "Error deleting fees master: ", [&] {
        deleteById(m_db, kMastersTable, m_feesMasters, masterId, "fees master");
        return true;
    });
}

UseCheck FeesProvider::checkFeesMasterUsed(qint64 masterId)
{
    return checkUsage("Error checking fees master usage: ",
                      sql("SELECT COUNT(*) as count FROM fees_collections WHERE fees_master_id = ?"), masterId);
}

bool FeesProvider::isFeesMasterUsed(qint64 masterId)
{
    return checkFeesMasterUsed(masterId) != UseCheck::Unused;
}

Rows FeesProvider::assignedClasses(qint64 masterId)
{
    return m_db.rawQuery(sql("SELECT c.id AS class_id, c.name AS class_name FROM fees_assignments AS fa"
                             " JOIN classes AS c ON fa.class_id = c.id"
                             " WHERE fa.fees_master_id = ? ORDER BY c.name"),
                         {masterId});
}

QList<qint64> FeesProvider::getAssignedClassIds(qint64 masterId)
{
    return attempt("Error getting assigned class IDs: ", QList<qint64>(), [&] {
        QList<qint64> ids;
        for (const Row& row : assignedClasses(masterId))
            ids.append(record_fields::requiredInt(row, QStringLiteral("class_id")));
        return ids;
    });
}

QStringList FeesProvider::getAssignedClassNames(qint64 masterId)
{
    return attempt("Error getting assigned class names: ", QStringList(), [&] {
        QStringList names;
        for (const Row& row : assignedClasses(masterId))
            names.append(row.value(QStringLiteral("class_name")).toString());
        return names;
    });
}

bool FeesProvider::assignFeesToMultipleClasses(qint64 masterId, const QList<qint64>& classIds)
{
    struct Outcome {
        bool assigned = false;
        QString message;
    };
    const Outcome outcome = attempt(
        "Error assigning fees to multiple classes: ", Outcome{false, QStringLiteral("Failed to assign fees to classes. Please try again.")},
        [&] {
            // All or nothing: a reported failure leaves no assignment of this call behind.
            return m_db.transaction([&](DatabaseHelper& db) {
                QStringList alreadyAssigned;
                QStringList newNames;
                QList<qint64> newIds;
                for (const qint64 classId : classIds) {
                    const bool exists = !db.query(kAssignmentsTable, matching(QStringLiteral("fees_master_id = ? AND class_id = ?"),
                                                                              {masterId, classId}))
                                             .isEmpty();
                    const Rows classRows = db.query(QStringLiteral("classes"), matching(kIdIs, {classId}));
                    const QString name = classRows.isEmpty()
                                             ? QStringLiteral("Unknown")
                                             : classRows.first().value(QStringLiteral("name")).toString();
                    if (exists) {
                        alreadyAssigned.append(name);
                    } else {
                        newIds.append(classId);
                        newNames.append(name);
                    }
                }
                const QString separator = QStringLiteral(", ");
                if (newIds.isEmpty()) {
                    return Outcome{false, alreadyAssigned.isEmpty()
                                              ? QStringLiteral("No new classes to assign fees to.")
                                              : QStringLiteral("Fees already assigned to all selected classes: ") +
                                                    alreadyAssigned.join(separator)};
                }
                for (const qint64 classId : newIds) {
                    db.insert(kAssignmentsTable, {{QStringLiteral("fees_master_id"), masterId},
                                                  {QStringLiteral("class_id"), classId},
                                                  {QStringLiteral("created_at"), iso_time::format(m_clock.now())},
                                                  {QStringLiteral("updated_at"), iso_time::format(m_clock.now())}});
                }
                const QString assigned = QStringLiteral("Fees assigned to: ") + newNames.join(separator);
                return Outcome{true, alreadyAssigned.isEmpty()
                                         ? assigned + QStringLiteral(" successfully.")
                                         : assigned + QStringLiteral(". Already assigned to: ") +
                                               alreadyAssigned.join(separator) + QStringLiteral(".")};
            });
        });
    m_lastError = outcome.message;
    if (outcome.assigned)
        refreshFeesData();
    return outcome.assigned;
}

// --- Dues, payments and receipt numbers -------------------------------------------------------

QString StudentFeeDue::id() const
{
    return QStringLiteral("%1_%2").arg(feesMasterId).arg(categoryId);
}

Row StudentFeeDue::toRow() const
{
    return {{QStringLiteral("id"), id()},
            {QStringLiteral("fees_master_id"), feesMasterId},
            {QStringLiteral("category_id"), categoryId},
            {QStringLiteral("category_name"), categoryName},
            {QStringLiteral("fees_type_id"), feesTypeId},
            {QStringLiteral("fees_type_name"), feesTypeName.isNull() ? QVariant() : QVariant(feesTypeName)},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("total_paid"), money::fromPaise(paidPaise)},
            {QStringLiteral("total_discount"), money::fromPaise(discountPaise)},
            {QStringLiteral("total_fine"), money::fromPaise(finePaise)},
            {QStringLiteral("balance"), money::fromPaise(balancePaise)},
            {QStringLiteral("status"), status},
            {QStringLiteral("academic_year_id"), academicYearId},
            {QStringLiteral("created_at"), createdAt},
            {QStringLiteral("updated_at"), updatedAt}};
}

Result<Rows> FeesProvider::readStudentFeesDetails(qint64 studentId, qint64 academicYearId)
{
    const Result<QList<StudentFeeDue>> dues = readStudentDues(studentId, academicYearId);
    if (!dues)
        return Result<Rows>::failure(dues.error());
    Rows rows;
    rows.reserve(dues.value().size());
    for (const StudentFeeDue& due : dues.value())
        rows.append(due.toRow());
    return Result<Rows>::ok(std::move(rows));
}

Result<QList<StudentFeeDue>> FeesProvider::readStudentDues(qint64 studentId, qint64 academicYearId)
{
    return attemptResult<QList<StudentFeeDue>>("Error getting student fees details: ", [&] {
        struct Master {
            qint64 id = 0;
            qint64 feesTypeId = 0;
            QString categoryAmounts;
            QVariant createdAt;
            QVariant updatedAt;
            QString feesTypeName;
        };
        QList<Master> masters;
        // Grouped so that each master comes once, also for a student with two active admissions.
        m_db.forEachRow(
            sql("SELECT fm.id, fm.fees_type_id, fm.category_amounts, fm.created_at, fm.updated_at, ft.name"
                " FROM fees_master AS fm"
                " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                " JOIN fees_assignments AS fa ON fm.id = fa.fees_master_id"
                " JOIN student_admissions AS sa ON fa.class_id = sa.class_id AND sa.student_id = ?"
                " AND sa.academic_year_id = ? AND sa.is_active = 1"
                " WHERE fm.academic_year_id = ?"
                " GROUP BY fm.id, fm.name, fm.fees_type_id, fm.category_amounts, fm.academic_year_id, fm.created_at,"
                " fm.updated_at, ft.name"
                " ORDER BY ft.name, fm.id"),
            {studentId, academicYearId, academicYearId}, [&masters](const RowCursor& row) {
                masters.append({row.integer(0), row.integer(1), row.text(2), row.value(3), row.value(4), row.text(5)});
            });
        const PaymentTotals totals = PaymentTotals::read(m_db, academicYearId, studentId);

        QList<StudentFeeDue> dues;
        for (const Master& master : std::as_const(masters)) {
            CategoryAmounts amounts;
            try {
                amounts = category_amounts::read(master.categoryAmounts);
            } catch (const RecordError& error) {
                // One unreadable master must not hide the dues of the others.
                qWarning().noquote()
                    << QStringLiteral("Error getting student fees details: fees master %1 skipped: %2")
                           .arg(master.id)
                           .arg(error.text());
                continue;
            }
            forEachCategoryDue(amounts, totals, studentId, master.id, [&](qint64 categoryId, double amount,
                                                                         const CategoryTotals& paid, qint64 balance) {
                StudentFeeDue due;
                due.feesMasterId = master.id;
                due.categoryId = categoryId;
                due.categoryName = categoryNameOf(categoryId);
                due.feesTypeId = master.feesTypeId;
                due.feesTypeName = master.feesTypeName;
                due.amount = amount;
                due.paidPaise = paid.paidPaise;
                due.discountPaise = paid.discountPaise;
                due.finePaise = paid.finePaise;
                due.balancePaise = std::max<qint64>(balance, 0);
                due.status = paid.paidPaise == 0  ? QStringLiteral("Unpaid")
                             : balance <= 0       ? QStringLiteral("Paid")
                             : paid.paidPaise > 0 ? QStringLiteral("Partial")
                                                  : QStringLiteral("Unpaid");
                due.academicYearId = academicYearId;
                due.createdAt = master.createdAt;
                due.updatedAt = master.updatedAt;
                dues.append(std::move(due));
            });
        }
        return dues;
    });
}

Rows FeesProvider::getStudentFeesDetails(qint64 studentId, qint64 academicYearId)
{
    return readStudentFeesDetails(studentId, academicYearId).valueOr({});
}

Result<QString> FeesProvider::readNextReceiptNumber()
{
    return attemptResult<QString>("Error generating receipt number: ", [&] {
        // Candidates come highest number first by the indexed key; the parser has the last word,
        // so a stored number that does not parse is passed over.
        const QString key = QString::fromLatin1(receipt_number::kNumberOrderKeySql);
        const QString statement = QStringLiteral("SELECT receipt_no FROM fees_collections ORDER BY length(%1) DESC, %1 DESC"
                                                 " LIMIT ? OFFSET ?")
                                      .arg(key);
        constexpr qint64 kBatch = 64;
        for (qint64 offset = 0;; offset += kBatch) {
            const Rows rows = m_db.rawQuery(statement, {kBatch, offset});
            for (const Row& row : rows) {
                const auto number = receipt_number::number(row.value(QStringLiteral("receipt_no")).toString());
                // The largest 64-bit number has no successor: it is passed over like any
                // other number that cannot be read, rather than wrap around.
                if (!number || *number == std::numeric_limits<qint64>::max())
                    continue;
                return receipt_number::format(*number + 1);
            }
            if (rows.size() < kBatch)
                return receipt_number::format(1);
        }
    });
}

QString FeesProvider::generateReceiptNumber()
{
    return readNextReceiptNumber().valueOr(QString());
}

FeesCollection FeesProvider::newPayment(qint64 academicYearId, qint64 studentId, const QString& receiptNo,
                                        const CategoryPayment& payment) const
{
    // A NaN amount would store a balance of -9.22e16.
    if (!money::allFinite({payment.totalAmount, payment.discount, payment.fine, payment.paid})) {
        store_failure::fail(store_failure::invalidNumbersText() +
                            QStringLiteral(" (category %1)").arg(payment.categoryId));
    }
    FeesCollection record;
    record.studentId = studentId;
    record.feesMasterId = payment.feesMasterId;
    record.academicYearId = academicYearId;
    record.totalAmount = payment.totalAmount;
    record.paidAmount = payment.paid;
    record.discountAmount = payment.discount;
    record.fineAmount = payment.fine;
    // Exact to the paisa, so a category paid off in parts leaves a stored balance of 0.
    record.balanceAmount = money::fromPaise(unclampedBalancePaise(
        payment.totalAmount,
        {money::toPaise(payment.paid), money::toPaise(payment.discount), money::toPaise(payment.fine)}));
    record.receiptNo = receipt_number::stored(receiptNo, payment.categoryId);
    record.paymentDate = m_clock.now();
    record.createdAt = m_clock.now();
    record.updatedAt = m_clock.now();
    return record;
}

namespace {

void logCollected(const CategoryPayment& payment, const QString& storedReceiptNo)
{
    qInfo().noquote() << QStringLiteral("Category fee collected: Category %1, Amount ₹%2, Receipt: %3")
                             .arg(QString::number(payment.categoryId), amountText(payment.paid), storedReceiptNo);
}

}  // namespace

bool FeesProvider::collectCategoryFees(qint64 academicYearId, qint64 categoryId, qint64 feesMasterId,
                                       const QString& receiptNo, qint64 studentId, double totalAmount,
                                       double discount, double fine, double paid)
{
    const CategoryPayment payment{categoryId, feesMasterId, totalAmount, discount, fine, paid};
    const auto entry = attempt("Error collecting category fees: ", std::optional<FeesCollectionEntry>(), [&] {
        FeesCollection record = newPayment(academicYearId, studentId, receiptNo, payment);
        record.id = m_db.insert(kCollectionsTable, record.toMap());
        return std::optional(FeesCollectionEntry::fromRecord(record));
    });
    if (!entry)
        return false;
    if (!m_collectionsUnread)
        m_feesCollections.prepend(*entry);
    logCollected(payment, entry->receiptNo);
    emit changed();
    return true;
}

bool FeesProvider::collectReceiptFees(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                                      const QList<CategoryPayment>& payments)
{
    return !storeReceipt(receiptNo, studentId, academicYearId, payments);
}

Result<QString> FeesProvider::collectNewReceipt(qint64 studentId, qint64 academicYearId,
                                                const QList<CategoryPayment>& payments)
{
    const Result<QString> receiptNo = readNextReceiptNumber();
    if (!receiptNo) {
        // A number guessed without the stored ones could be one already given.
        const QString reason = QStringLiteral("could not read the receipt numbers: ") + receiptNo.error();
        fees_operation::logError("Error collecting fees: ", reason);
        return Result<QString>::failure(reason);
    }
    if (const auto reason = storeReceipt(receiptNo.value(), studentId, academicYearId, payments))
        return Result<QString>::failure(*reason);
    return receiptNo;
}

std::optional<QString> FeesProvider::storeReceipt(const QString& receiptNo, qint64 studentId,
                                                  qint64 academicYearId, const QList<CategoryPayment>& payments)
{
    const char* const failure = "Error collecting receipt fees: ";
    if (payments.isEmpty()) {
        const QString reason = QStringLiteral("no category payment to store");
        fees_operation::logError(failure, reason);
        return reason;
    }
    bool alreadyUsed = false;
    QList<FeesCollectionEntry> stored;
    const auto error = fees_operation::failureOf([&] {
        stored = m_db.transaction([&](DatabaseHelper& db) {
            QList<FeesCollectionEntry> entries;
            // Checked inside the write lock, so no other writer can take the number between the
            // check and the inserts: a receipt is never merged with another.
            if (receiptNumberUsed(db, receiptNo)) {
                alreadyUsed = true;
                return entries;
            }
            for (const CategoryPayment& payment : payments) {
                FeesCollection record = newPayment(academicYearId, studentId, receiptNo, payment);
                record.id = db.insert(kCollectionsTable, record.toMap());
                entries.append(FeesCollectionEntry::fromRecord(record));
            }
            return entries;
        });
    });
    if (error) {
        fees_operation::logError(failure, *error);
        return error;
    }
    if (alreadyUsed) {
        const QString reason = QStringLiteral("receipt number %1 is already used").arg(receiptNo);
        fees_operation::logError("Error collecting fees: ", reason);
        return reason;
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (!m_collectionsUnread)
            m_feesCollections.prepend(stored.at(i));
        logCollected(payments.at(i), stored.at(i).receiptNo);
    }
    emit changed();
    return std::nullopt;
}

Rows FeesProvider::getCategoryPaymentHistory(qint64 studentId, qint64 feesMasterId, qint64 categoryId,
                                             qint64 academicYearId)
{
    return attempt("Error getting category payment history: ", Rows(), [&] {
        // The stored number must end in exactly "_CAT" and the id: category 1 is not 11 or 21.
        const QString suffix = receipt_number::categorySuffix(categoryId);
        return withNumberAmounts(
            m_db.rawQuery(sql("SELECT fc.*, fm.category_amounts, ft.name AS fees_type_name"
                              " FROM fees_collections AS fc"
                              " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
                              " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                              " WHERE fc.student_id = ? AND fc.fees_master_id = ? AND fc.academic_year_id = ?"
                              " AND substr(fc.receipt_no, -length(?)) = ?"
                              " ORDER BY fc.payment_date DESC"),
                          {studentId, feesMasterId, academicYearId, suffix, suffix}));
    });
}

bool FeesProvider::deletePaymentRecord(qint64 paymentId)
{
    const bool deleted = attempt(
        "Error deleting payment record: ", false,
        [&] {
            if (m_db.query(kCollectionsTable, matching(kIdIs, {paymentId})).isEmpty()) {
                m_lastError = QStringLiteral("Payment record not found");
                return false;
            }
            m_db.remove(kCollectionsTable, kIdIs, {paymentId});
            return true;
        },
        [&] { m_lastError = QStringLiteral("Failed to delete payment record"); });
    if (!deleted)
        return false;
    if (!m_collectionsUnread)
        removeById(m_feesCollections, paymentId);
    qInfo().noquote() << QStringLiteral("Payment record deleted successfully: ID %1").arg(paymentId);
    emit changed();
    return true;
}

Result<bool> FeesProvider::readStudentCollectedFeesForCurrentClass(qint64 studentId)
{
    return attemptResult<bool>("Error checking student fees collection status: ", [&] {
        const Rows rows = m_db.rawQuery(
            sql("SELECT COUNT(*) as count FROM fees_collections AS fc"
                " JOIN fees_master AS fm ON fc.fees_master_id = fm.id"
                " JOIN fees_assignments AS fa ON fm.id = fa.fees_master_id"
                " JOIN student_admissions AS sa ON fa.class_id = sa.class_id AND sa.student_id = ? AND sa.is_active = 1"
                " WHERE fc.student_id = ?"),
            {studentId, studentId});
        return !rows.isEmpty() && record_fields::requiredInt(rows.first(), QStringLiteral("count")) > 0;
    });
}

bool FeesProvider::hasStudentCollectedFeesForCurrentClass(qint64 studentId)
{
    return readStudentCollectedFeesForCurrentClass(studentId).valueOr(false);
}

Rows FeesProvider::getFeesCollectionsWithDetails(const FeesCollectionFilter& filter)
{
    return attempt("Error getting fees collections with details: ", Rows(), [&] {
        QStringList conditions;
        QVariantList args;
        if (filter.academicYearId) {
            conditions << QStringLiteral("fc.academic_year_id = ?");
            args << *filter.academicYearId;
        }
        if (filter.startDate) {
            conditions << QStringLiteral("fc.payment_date >= ?");
            args << iso_time::format(*filter.startDate);
        }
        if (filter.endDate) {
            conditions << QStringLiteral("fc.payment_date <= ?");
            args << iso_time::format(*filter.endDate);
        }
        if (filter.classId) {
            conditions << QStringLiteral("sa.class_id = ?");
            args << *filter.classId;
        }
        const QString where =
            conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        return withNumberAmounts(
            m_db.rawQuery(sql(kDetailsSelectSql) + sql(kPaymentListFromSql) + where + sql(kNewestPaymentFirstSql), args));
    });
}

Rows FeesProvider::getPaymentsOfReceipt(const QString& receiptNo, qint64 studentId)
{
    return attempt("Error getting payments of receipt: ", Rows(), [&] {
        const QString prefix = receiptNo + QStringLiteral("_CAT");
        Rows rows = m_db.rawQuery(sql(kDetailsSelectSql) + sql(kPaymentListFromSql) +
                                      sql(" WHERE fc.student_id = ? AND substr(fc.receipt_no, 1, length(?)) = ?") +
                                      sql(kNewestPaymentFirstSql),
                                  {studentId, prefix, prefix});
        rows.removeIf([&](const Row& row) {
            return !isPaymentOfReceipt(row.value(QStringLiteral("receipt_no")).toString(), receiptNo);
        });
        return withNumberAmounts(std::move(rows));
    });
}

Rows FeesProvider::getAllFeesAssignments()
{
    return attempt("Error getting fees assignments: ", Rows(), [&] {
        const Rows rows = m_db.rawQuery(
            sql("SELECT fa.*, fm.fees_type_id, fm.name AS fees_master_name, fm.category_amounts, fm.academic_year_id,"
                " ft.name AS fees_type_name, c.name AS class_name"
                " FROM fees_assignments AS fa"
                " JOIN fees_master AS fm ON fa.fees_master_id = fm.id"
                " JOIN fees_types AS ft ON fm.fees_type_id = ft.id"
                " JOIN classes AS c ON fa.class_id = c.id"
                " ORDER BY c.name, ft.name"));
        qInfo().noquote() << "All fees assignments:";
        for (const Row& row : rows) {
            qInfo().noquote() << QStringLiteral("  - %1: %2 - %3")
                                     .arg(row.value(QStringLiteral("class_name")).toString(),
                                          row.value(QStringLiteral("fees_type_name")).toString(),
                                          row.value(QStringLiteral("fees_master_name")).toString());
        }
        return rows;
    });
}

// --- Report queries ---------------------------------------------------------------------------

void FeesProvider::ensureCategoriesLoaded()
{
    if (m_feesCategories.isEmpty())
        loadFeesCategories();
}

QString FeesProvider::categoryNameOf(qint64 categoryId) const
{
    for (const FeesCategory& category : m_feesCategories) {
        if (category.id == categoryId)
            return category.name;
    }
    return kUnknownCategory;
}

// The category a collection list names for a stored receipt number.
QString FeesProvider::categoryNameOfReceipt(const QString& stored) const
{
    if (!receipt_number::hasCategory(stored))
        return QStringLiteral("N/A");
    if (const auto categoryId = receipt_number::categoryId(stored))
        return categoryNameOf(*categoryId);
    qWarning().noquote() << QStringLiteral("Error extracting category from receipt: \"%1\" has no category id "
                                           "after its last _CAT")
                                .arg(stored);
    return QStringLiteral("N/A");
}

Rows FeesProvider::withCategoryNames(Rows rows) const
{
    requireNumbers(rows, paymentAmountColumns());
    const QString key = QStringLiteral("category_name");
    for (Row& row : rows)
        row.insert(key, categoryNameOfReceipt(row.value(QStringLiteral("receipt_no")).toString()));
    return rows;
}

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

Result<QList<CollectionLine>> FeesProvider::readCollectionLines(const CollectionListQuery& query)
{
    ensureCategoriesLoaded();
    return attemptResult<QList<CollectionLine>>("Error getting fees collection lines: ", [&] {
        QList<CollectionLine> lines = tessivo::readCollectionLines(m_db, query);
        nameCategories(lines);
        return lines;
    });
}

Result<CollectionLinePages> FeesProvider::readCollectionLinePages(const CollectionListQuery& query)
{
    // The lines' category names come from the categories.
    ensureCategoriesLoaded();
    return attemptResult<CollectionLinePages>("Error getting fees collection lines: ",
                                              [&] { return CollectionLinePages::read(m_db, query); });
}

Result<QList<CollectionLine>> FeesProvider::readCollectionLinePage(const CollectionLinePages& pages, qsizetype first,
                                                                   qsizetype count)
{
    ensureCategoriesLoaded();
    return attemptResult<QList<CollectionLine>>("Error getting fees collection lines: ", [&] {
        QList<CollectionLine> lines = pages.lines(m_db, first, count);
        nameCategories(lines);
        return lines;
    });
}

Result<CollectionReport> FeesProvider::readCollectionReport(const CollectionListQuery& query)
{
    ensureCategoriesLoaded();
    return attemptResult<CollectionReport>("Error getting fees collection lines: ", [&] {
        CollectionReport report = tessivo::readCollectionReport(m_db, query);
        nameCategories(report.lines);
        return report;
    });
}

Result<QList<DueEntry>> FeesProvider::readDueReportEntries(std::optional<qint64> academicYearId,
                                                           const QString& className, const QString& feesTypeName)
{
    ensureCategoriesLoaded();
    return attemptResult<QList<DueEntry>>("Error getting due fees report with filters: ", [&] {
        QList<DueEntry> entries = tessivo::readDueEntries(m_db, {academicYearId, className, feesTypeName});
        // Looked up once per category; entries of one category share the name.
        QHash<qint64, QString> names;
        for (DueEntry& entry : entries) {
            auto found = names.constFind(entry.categoryId);
            if (found == names.constEnd())
                found = names.insert(entry.categoryId, categoryNameOf(entry.categoryId));
            entry.categoryName = *found;
        }
        return entries;
    });
}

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
    return readDueFeesReport(academicYearId, className, feesTypeName).valueOr({});
}

Result<Rows> FeesProvider::readDailyFeesCollection(std::optional<qint64> academicYearId,
                                                   std::optional<qint64> classId, const QDate& day,
                                                   std::optional<qint64> feesTypeId)
{
    ensureCategoriesLoaded();
    return attemptResult<Rows>("Error getting daily fees collection: ", [&] {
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
    ensureCategoriesLoaded();
    return attemptResult<Rows>("Error getting monthly fees collection: ", [&] {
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
    return attemptResult<Row>("Error getting monthly collection summary: ",
                              [&] { return readCollectionSummary(m_db, date_range::month(year, month)); });
}

Row FeesProvider::getMonthlyCollectionSummary(int month, int year)
{
    return readMonthlyCollectionSummary(month, year).valueOr(emptyCollectionSummary());
}

}  // namespace tessivo

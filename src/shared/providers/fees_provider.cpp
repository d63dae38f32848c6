#include "shared/providers/fees_provider.h"

#include "core/database/database_helper.h"
#include "core/models/record_fields.h"
#include "core/platform/clock.h"
#include "core/utils/category_amounts.h"
#include "core/utils/date_range.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/receipt_number.h"
#include "shared/providers/fees_report_queries.h"
#include "shared/providers/named_table.h"
#include "shared/providers/record_list.h"
#include "shared/providers/store_failure.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessivo {

using store_failure::always;
using store_failure::attempt;

namespace {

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

// The name-only tables, in name order.
const NamedTable<FeesCategory> kCategories{QStringLiteral("fees_categories"), QStringLiteral("fees category"),
                                           QStringLiteral("fees category")};
const NamedTable<FeesType> kTypes{QStringLiteral("fees_types"), QStringLiteral("fees type"),
                                  QStringLiteral("fees type")};

// A missing row fails the operation: nothing was changed, so nothing is notified.
[[noreturn]] void failMissing(const char* what, qint64 id)
{
    store_failure::fail(QStringLiteral("no %1 with id %2").arg(QLatin1String(what)).arg(id));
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
    const bool done = attempt(QLatin1String(failure), std::forward<Body>(body)).valueOr(false);
    if (done)
        emit store.changed();
    return done;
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
        m_feesCategories = kCategories.read(m_db);
        return true;
    });
}

void FeesProvider::loadFeesTypes()
{
    notifyingAfter(*this, "Error loading fees types: ", [&] {
        m_feesTypes = kTypes.read(m_db);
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
                store_failure::warn(QStringLiteral("Error reading fees master ") +
                                    row.value(QStringLiteral("id")).toString() + QStringLiteral(": ") + *error);
                continue;
            }
            masters.append(FeesMaster::fromMap(row));
        }
        m_feesMasters = std::move(masters);
        return true;
    });
}

void FeesProvider::refreshFeesData()
{
    loadFeesMasters();
    loadFeesTypes();
    loadFeesCategories();
    // The payments the pages read may have changed too.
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
        kCategories.insert(m_db, m_feesCategories, category);
        return true;
    });
}

bool FeesProvider::updateFeesCategory(const FeesCategory& category)
{
    return notifyingAfter(*this, "Error updating fees category: ", [&] {
        // A failed check throws and refuses the update like a category in use.
        if (categoryUsed(kCategories.idOf(category))) {
            qWarning().noquote() << "Cannot update fees category: Category is in use";
            return false;
        }
        kCategories.update(m_db, m_feesCategories, category);
        return true;
    });
}

bool FeesProvider::deleteFeesCategory(qint64 categoryId)
{
    return notifyingAfter(*this, "Error deleting fees category: ", [&] {
        kCategories.remove(m_db, m_feesCategories, categoryId);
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
    return useCheckOf(attempt(QStringLiteral("Error checking fees category usage: "),
                              [&] { return categoryUsed(categoryId); }));
}

bool FeesProvider::isFeesCategoryUsed(qint64 categoryId)
{
    return checkFeesCategoryUsed(categoryId) != UseCheck::Unused;
}

bool FeesProvider::addFeesType(const FeesType& type)
{
    return notifyingAfter(*this, "Error adding fees type: ", [&] {
        kTypes.insert(m_db, m_feesTypes, type);
        return true;
    });
}

bool FeesProvider::updateFeesType(const FeesType& type)
{
    return notifyingAfter(*this, "Error updating fees type: ", [&] {
        kTypes.update(m_db, m_feesTypes, type);
        return true;
    });
}

bool FeesProvider::deleteFeesType(qint64 typeId)
{
    return notifyingAfter(*this, "Error deleting fees type: ", [&] {
        kTypes.remove(m_db, m_feesTypes, typeId);
        return true;
    });
}

UseCheck FeesProvider::checkUsage(const char* failure, const QString& countSql, qint64 id)
{
    return useCheckOf(attempt(QLatin1String(failure), [&] { return countUses(m_db, countSql, id) > 0; }));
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

// The forms that answer true or false keep the text of a failure for clearLastError.
bool FeesProvider::keptInLastError(const Result<void>& result)
{
    if (!result)
        m_lastError = result.error();
    return result.isOk();
}

Result<void> FeesProvider::tryAddFeesMaster(const FeesMaster& master)
{
    const Result<void> added = attempt(
        QStringLiteral("Error adding fees master: "),
        [&]() -> Result<void> {
            requireFiniteAmounts(master);
            if (!m_db.query(kMastersTable, matching(QStringLiteral("name = ?"), {master.name})).isEmpty()) {
                qWarning().noquote() << "Error adding fees master: Fees master name already exists";
                return Result<void>::failure(
                    QStringLiteral("Fees master with this name already exists. Please choose a different name."));
            }
            FeesMaster stored = master;
            stored.id = m_db.insert(kMastersTable, master.toMap());
            m_feesMasters.prepend(stored);
            return Result<void>::ok();
        },
        always(QStringLiteral("Failed to add fees master. Please try again.")));
    if (added)
        refreshFeesData();
    return added;
}

bool FeesProvider::addFeesMaster(const FeesMaster& master)
{
    return keptInLastError(tryAddFeesMaster(master));
}

Result<void> FeesProvider::tryUpdateFeesMaster(const FeesMaster& master)
{
    const Result<void> updated = attempt(
        QStringLiteral("Error updating fees master: "),
        [&]() -> Result<void> {
            if (!master.id)
                throw RecordError(QStringLiteral("the fees master has no id"));
            requireFiniteAmounts(master);
            if (!m_db.query(kMastersTable, matching(QStringLiteral("name = ? AND id != ?"), {master.name, *master.id}))
                     .isEmpty()) {
                qWarning().noquote() << "Error updating fees master: Fees master name already exists";
                return Result<void>::failure(
                    QStringLiteral("Another fees master with this name already exists. Please choose a different name."));
            }
            if (m_db.update(kMastersTable, master.toMap(), kIdIs, {*master.id}) == 0)
                failMissing("fees master", *master.id);
            record_list::replace(m_feesMasters, master);
            return Result<void>::ok();
        },
        always(QStringLiteral("Failed to update fees master. Please try again.")));
    if (updated)
        refreshFeesData();
    return updated;
}

bool FeesProvider::updateFeesMaster(const FeesMaster& master)
{
    return keptInLastError(tryUpdateFeesMaster(master));
}

bool FeesProvider::deleteFeesMaster(qint64 masterId)
{
    // Only the master's row: its assignments stay, and every query joins them to the masters.
    return notifyingAfter(*this, "Error deleting fees master: ", [&] {
        if (m_db.remove(kMastersTable, kIdIs, {masterId}) == 0)
            failMissing("fees master", masterId);
        record_list::removeId(m_feesMasters, masterId);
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
    return attempt(QStringLiteral("Error getting assigned class IDs: "), [&] {
        QList<qint64> ids;
        for (const Row& row : assignedClasses(masterId))
            ids.append(record_fields::requiredInt(row, QStringLiteral("class_id")));
        return ids;
    }).valueOr({});
}

QStringList FeesProvider::getAssignedClassNames(qint64 masterId)
{
    return attempt(QStringLiteral("Error getting assigned class names: "), [&] {
        QStringList names;
        for (const Row& row : assignedClasses(masterId))
            names.append(row.value(QStringLiteral("class_name")).toString());
        return names;
    }).valueOr({});
}

Result<QString> FeesProvider::tryAssignFeesToMultipleClasses(qint64 masterId, const QList<qint64>& classIds)
{
    const Result<QString> summary = attempt(
        QStringLiteral("Error assigning fees to multiple classes: "),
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
                    return Result<QString>::failure(alreadyAssigned.isEmpty()
                                                        ? QStringLiteral("No new classes to assign fees to.")
                                                        : QStringLiteral("Fees already assigned to all selected classes: ") +
                                                              alreadyAssigned.join(separator));
                }
                for (const qint64 classId : newIds) {
                    db.insert(kAssignmentsTable, {{QStringLiteral("fees_master_id"), masterId},
                                                  {QStringLiteral("class_id"), classId},
                                                  {QStringLiteral("created_at"), iso_time::format(m_clock.now())},
                                                  {QStringLiteral("updated_at"), iso_time::format(m_clock.now())}});
                }
                const QString assigned = QStringLiteral("Fees assigned to: ") + newNames.join(separator);
                return Result<QString>::ok(alreadyAssigned.isEmpty()
                                               ? assigned + QStringLiteral(" successfully.")
                                               : assigned + QStringLiteral(". Already assigned to: ") +
                                                     alreadyAssigned.join(separator) + QStringLiteral("."));
            });
        },
        always(QStringLiteral("Failed to assign fees to classes. Please try again.")));
    if (summary)
        refreshFeesData();
    return summary;
}

bool FeesProvider::assignFeesToMultipleClasses(qint64 masterId, const QList<qint64>& classIds)
{
    const Result<QString> summary = tryAssignFeesToMultipleClasses(masterId, classIds);
    if (!summary)
        m_lastError = summary.error();
    return summary.isOk();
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
    return attempt("Error getting student fees details: ", [&] {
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
            for (const auto& [categoryId, amount] : amounts) {
                const CategoryTotals paid = totals.of(studentId, master.id, categoryId);
                const qint64 balance = unclampedBalancePaise(amount, paid);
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
            }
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
    return attempt("Error generating receipt number: ", [&] {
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
    const Result<QString> stored = attempt(QStringLiteral("Error collecting category fees: "), [&] {
        const FeesCollection record = newPayment(academicYearId, studentId, receiptNo, payment);
        m_db.insert(kCollectionsTable, record.toMap());
        return record.receiptNo;
    });
    if (!stored)
        return false;
    logCollected(payment, stored.value());
    emit changed();
    return true;
}

bool FeesProvider::collectReceiptFees(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                                      const QList<CategoryPayment>& payments)
{
    return storeReceipt(receiptNo, studentId, academicYearId, payments).isOk();
}

Result<QString> FeesProvider::collectNewReceipt(qint64 studentId, qint64 academicYearId,
                                                const QList<CategoryPayment>& payments)
{
    const Result<QString> receiptNo = readNextReceiptNumber();
    if (!receiptNo) {
        // A number guessed without the stored ones could be one already given.
        const QString reason = QStringLiteral("could not read the receipt numbers: ") + receiptNo.error();
        store_failure::warn(QStringLiteral("Error collecting fees: ") + reason);
        return Result<QString>::failure(reason);
    }
    const Result<void> stored = storeReceipt(receiptNo.value(), studentId, academicYearId, payments);
    if (!stored)
        return Result<QString>::failure(stored.error());
    return receiptNo;
}

Result<void> FeesProvider::storeReceipt(const QString& receiptNo, qint64 studentId, qint64 academicYearId,
                                        const QList<CategoryPayment>& payments)
{
    const QString failure = QStringLiteral("Error collecting receipt fees: ");
    if (payments.isEmpty()) {
        const QString reason = QStringLiteral("no category payment to store");
        store_failure::warn(failure + reason);
        return Result<void>::failure(reason);
    }
    // None when the receipt number is taken already.
    const Result<std::optional<QStringList>> stored = attempt(failure, [&] {
        return m_db.transaction([&](DatabaseHelper& db) -> std::optional<QStringList> {
            // Checked inside the write lock, so no other writer can take the number between the
            // check and the inserts: a receipt is never merged with another.
            if (receiptNumberUsed(db, receiptNo))
                return std::nullopt;
            QStringList storedNos;
            for (const CategoryPayment& payment : payments) {
                const FeesCollection record = newPayment(academicYearId, studentId, receiptNo, payment);
                db.insert(kCollectionsTable, record.toMap());
                storedNos.append(record.receiptNo);
            }
            return storedNos;
        });
    });
    if (!stored)
        return Result<void>::failure(stored.error());
    if (!stored.value()) {
        const QString reason = QStringLiteral("receipt number %1 is already used").arg(receiptNo);
        store_failure::warn(QStringLiteral("Error collecting fees: ") + reason);
        return Result<void>::failure(reason);
    }
    const QStringList& storedNos = *stored.value();
    for (qsizetype i = 0; i < storedNos.size(); ++i)
        logCollected(payments.at(i), storedNos.at(i));
    emit changed();
    return Result<void>::ok();
}

Rows FeesProvider::getCategoryPaymentHistory(qint64 studentId, qint64 feesMasterId, qint64 categoryId,
                                             qint64 academicYearId)
{
    return attempt(QStringLiteral("Error getting category payment history: "), [&] {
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
    }).valueOr({});
}

Result<void> FeesProvider::tryDeletePaymentRecord(qint64 paymentId)
{
    const Result<void> deleted = attempt(
        QStringLiteral("Error deleting payment record: "),
        [&]() -> Result<void> {
            if (m_db.query(kCollectionsTable, matching(kIdIs, {paymentId})).isEmpty())
                return Result<void>::failure(QStringLiteral("Payment record not found"));
            m_db.remove(kCollectionsTable, kIdIs, {paymentId});
            return Result<void>::ok();
        },
        always(QStringLiteral("Failed to delete payment record")));
    if (!deleted)
        return deleted;
    qInfo().noquote() << QStringLiteral("Payment record deleted successfully: ID %1").arg(paymentId);
    emit changed();
    return deleted;
}

bool FeesProvider::deletePaymentRecord(qint64 paymentId)
{
    return keptInLastError(tryDeletePaymentRecord(paymentId));
}

Result<bool> FeesProvider::readStudentCollectedFeesForCurrentClass(qint64 studentId)
{
    return attempt(QStringLiteral("Error checking student fees collection status: "), [&] {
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
    return attempt(QStringLiteral("Error getting fees collections with details: "), [&] {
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
    }).valueOr({});
}

Rows FeesProvider::getPaymentsOfReceipt(const QString& receiptNo, qint64 studentId)
{
    return attempt(QStringLiteral("Error getting payments of receipt: "), [&] {
        const QString prefix = receiptNo + QStringLiteral("_CAT");
        Rows rows = m_db.rawQuery(sql(kDetailsSelectSql) + sql(kPaymentListFromSql) +
                                      sql(" WHERE fc.student_id = ? AND substr(fc.receipt_no, 1, length(?)) = ?") +
                                      sql(kNewestPaymentFirstSql),
                                  {studentId, prefix, prefix});
        rows.removeIf([&](const Row& row) {
            return !isPaymentOfReceipt(row.value(QStringLiteral("receipt_no")).toString(), receiptNo);
        });
        return withNumberAmounts(std::move(rows));
    }).valueOr({});
}

Rows FeesProvider::getAllFeesAssignments()
{
    return attempt(QStringLiteral("Error getting fees assignments: "), [&] {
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
    }).valueOr({});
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
    return attempt("Error getting fees collection lines: ", [&] {
        QList<CollectionLine> lines = tessivo::readCollectionLines(m_db, query);
        nameCategories(lines);
        return lines;
    });
}

Result<CollectionLinePages> FeesProvider::readCollectionLinePages(const CollectionListQuery& query)
{
    // The lines' category names come from the categories.
    ensureCategoriesLoaded();
    return attempt("Error getting fees collection lines: ",
                                              [&] { return CollectionLinePages::read(m_db, query); });
}

Result<QList<CollectionLine>> FeesProvider::readCollectionLinePage(const CollectionLinePages& pages, qsizetype first,
                                                                   qsizetype count)
{
    ensureCategoriesLoaded();
    return attempt("Error getting fees collection lines: ", [&] {
        QList<CollectionLine> lines = pages.lines(m_db, first, count);
        nameCategories(lines);
        return lines;
    });
}

Result<CollectionReport> FeesProvider::readCollectionReport(const CollectionListQuery& query)
{
    ensureCategoriesLoaded();
    return attempt("Error getting fees collection lines: ", [&] {
        CollectionReport report = tessivo::readCollectionReport(m_db, query);
        nameCategories(report.lines);
        return report;
    });
}

Result<QList<DueEntry>> FeesProvider::readDueReportEntries(std::optional<qint64> academicYearId,
                                                           const QString& className, const QString& feesTypeName)
{
    ensureCategoriesLoaded();
    return attempt("Error getting due fees report with filters: ", [&] {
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
    return attempt("Error getting daily fees collection: ", [&] {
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
    return attempt("Error getting monthly fees collection: ", [&] {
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
    return attempt("Error getting monthly collection summary: ",
                              [&] { return readCollectionSummary(m_db, date_range::month(year, month)); });
}

Row FeesProvider::getMonthlyCollectionSummary(int month, int year)
{
    return readMonthlyCollectionSummary(month, year).valueOr(emptyCollectionSummary());
}

}  // namespace tessivo

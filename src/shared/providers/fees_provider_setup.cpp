/*
 * Maintains the fee set-up tables (categories, types, masters and master-to-class assignments) and
 * the in-memory lists that mirror them. Loads and writes run inside attempt, which turns a thrown
 * store error into a failed Result with a prefix. notifyingAfter and loadingInto emit changed only
 * after a body that succeeded. Adding or updating a master and assigning classes call
 * refreshFeesData instead. Each try* method returns the Result, and its bool wrapper drops or
 * keeps the reason. Usage checks scan fees_master and fees_collections, and a master whose stored
 * category amounts cannot be read is reported rather than loaded.
 */
#include "shared/providers/fees_provider.h"

#include "core/database/database_helper.h"
#include "core/database/detailed_record_error.h"
#include "core/models/record_fields.h"
#include "core/platform/clock.h"
#include "core/utils/category_amounts.h"
#include "core/utils/iso_time.h"
#include "shared/providers/fees_due_queries.h"
#include "shared/providers/fees_provider_support.h"
#include "shared/providers/named_table.h"
#include "shared/providers/record_list.h"
#include "shared/providers/store_failure.h"

#include <QDebug>

#include <cmath>

// The fee store's set-up: categories, types, masters and their class assignments.

namespace tessivo {

using namespace fees_store;
using store_failure::followedByReason;
using store_failure::attempt;

namespace {

const QString kMastersTable = QStringLiteral("fees_master");
const QString kAssignmentsTable = QStringLiteral("fees_assignments");

// Builds options carrying only an order, for whole-table reads; callers add any filter themselves.
QueryOptions orderedBy(const QString& order)
{
    QueryOptions options;
    options.orderBy = order;
    return options;
}

// Used in log lines only; an absent year prints as null, meaning masters of every year.
QString yearText(std::optional<qint64> yearId)
{
    return yearId ? QString::number(*yearId) : QStringLiteral("null");
}

// The name-only tables, in name order.
const NamedTable<FeesCategory> kCategories{QStringLiteral("fees_categories"), QStringLiteral("fees category"),
                                           QStringLiteral("fees category")};
const NamedTable<FeesType> kTypes{QStringLiteral("fees_types"), QStringLiteral("fees type"),
                                  QStringLiteral("fees type")};

// A missing row fails the operation: nothing was changed, so nothing is notified.
[[noreturn]] void failMissing(const char* what, qint64 id)
{
    // For example, failMissing("fees master", 12) fails with the text no fees master with id 12.
    store_failure::fail(QStringLiteral("no %1 with id %2").arg(QLatin1String(what)).arg(id));
}

// Why a stored master's category amounts cannot be read, or nothing when they can.
std::optional<DetailedRecordError> unreadableAmounts(const Row& master)
{
    // A row without the column yields an invalid QVariant and counts as readable. Otherwise the
    // stored text is parsed and the result discarded; only a RecordError matters, and it is kept
    // with its detail.
    const QVariant stored = master.value(QStringLiteral("category_amounts"));
    if (!stored.isValid())
        return std::nullopt;
    try {
        category_amounts::read(stored.toString());
        return std::nullopt;
    } catch (const RecordError& error) {
        return DetailedRecordError(error.text(), detailOf(error));
    }
}

// A NaN or infinite amount would be stored as null and fail every later load of the year's masters.
void requireFiniteAmounts(const FeesMaster& master)
{
    // Each category's amount is checked in turn; the first non-finite one fails the write before
    // anything touches the database.
    for (const auto& [categoryId, amount] : master.categoryAmounts) {
        if (!std::isfinite(amount))
            store_failure::fail(store_failure::invalidNumbersText() + QStringLiteral(" (category %1)").arg(categoryId));
    }
}

// Runs a load or a write that answers whether it changed the store; the store notifies when it
// did. A write it refused (false) fails without a reason: its caller has the words for it.
template <typename Body>
Result<void> notifyingAfter(FeesProvider& store, const char* failure, Body&& body)
{
    // The body answers true when it changed the store; a thrown error becomes a failure carrying
    // the given prefix.
    const Result<bool> done = attempt(QLatin1String(failure), std::forward<Body>(body));
    if (!done)
        return Result<void>::failure(done.error());
    // The empty message marks a refusal, kept apart from a failure that carries text, and no
    // changed signal is sent.
    if (!done.value())
        return Result<void>::failure(QString());
    emit store.changed();
    return Result<void>::ok();
}

// Runs a load; the store notifies when it succeeded.
template <typename Body>
Result<void> loadingInto(FeesProvider& store, const char* failure, Body&& body)
{
    // Unlike notifyingAfter, the body returns nothing: reaching its end counts as success.
    const Result<void> loaded = attempt(QLatin1String(failure), std::forward<Body>(body));
    if (loaded)
        emit store.changed();
    return loaded;
}

}  // namespace

void FeesProvider::loadFeesCategories()
{
    // The Result is dropped; callers that need the reason use tryLoadFeesCategories.
    tryLoadFeesCategories();
}

Result<void> FeesProvider::tryLoadFeesCategories()
{
    // Not wrapped in loadingInto, because readFeesCategories emits changed itself and wrapping it
    // would notify twice.
    return attempt(QStringLiteral("Error loading fees categories: "), [&] { readFeesCategories(); });
}

void FeesProvider::readFeesCategories()
{
    // Replaces the whole list only after the read returns; if the read throws, the old list stays
    // and no signal is sent.
    m_feesCategories = kCategories.read(m_db);
    emit changed();
}

void FeesProvider::loadFeesTypes()
{
    tryLoadFeesTypes();
}

Result<void> FeesProvider::tryLoadFeesTypes()
{
    return loadingInto(*this, "Error loading fees types: ", [&] { m_feesTypes = kTypes.read(m_db); });
}

void FeesProvider::loadFeesMasters(std::optional<qint64> academicYearId)
{
    tryLoadFeesMasters(academicYearId);
}

Result<void> FeesProvider::tryLoadFeesMasters(std::optional<qint64> academicYearId)
{
    return loadingInto(*this, "Error loading fees masters: ", [&] {
        std::optional<qint64> yearId = academicYearId;
        // The year marked in the table, not the academic store's: with none marked, every year.
        if (!yearId) {
            const Rows active =
                m_db.query(QStringLiteral("academic_years"), matching(QStringLiteral("is_active = ?"), {1}));
            if (!active.isEmpty()) {
                // Takes the first active row; with several years marked active, the one the query
                // returns first is used.
                yearId = record_fields::requiredInt(active.first(), QStringLiteral("id"));
                qInfo().noquote() << QStringLiteral("No academic year ID provided, using active academic year: ") +
                                         QString::number(*yearId);
            }
        }
        qInfo().noquote() << QStringLiteral("Loading fees masters with academic year ID: ") + yearText(yearId);

        // Newest first; tryAddFeesMaster prepends to keep the same order in memory.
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
        QStringList unreadable;
        for (const Row& row : rows) {
            qInfo().noquote() << QStringLiteral("  - ID: %1, Name: %2, Academic Year: %3")
                                     .arg(row.value(QStringLiteral("id")).toString(),
                                          row.value(QStringLiteral("name")).toString(),
                                          row.value(QStringLiteral("academic_year_id")).toString());
            // One master whose amounts cannot be read must not hide the year's others.
            if (const auto error = unreadableAmounts(row)) {
                store_failure::warn(QStringLiteral("Error reading fees master ") +
                                    row.value(QStringLiteral("id")).toString() + QStringLiteral(": ") +
                                    QString::fromUtf8(error->what()));
                // The master's name and reason are kept for the user in m_unreadableMasters,
                // beside the warning logged with its id.
                unreadable.append(unreadableMasterText(row.value(QStringLiteral("name")).toString(), error->text()));
                continue;
            }
            masters.append(FeesMaster::fromMap(row));
        }
        // Both lists are replaced together, and only after every row has been handled, so a query
        // that throws leaves the previous masters and unreadable names in place.
        m_feesMasters = std::move(masters);
        m_unreadableMasters = std::move(unreadable);
    });
}

Result<void> FeesProvider::tryAddFeesCategory(const FeesCategory& category)
{
    // The body always answers true: a failed insert throws and becomes a prefixed failure, so the
    // refusal path is never taken here.
    return notifyingAfter(*this, "Error adding fees category: ", [&] {
        kCategories.insert(m_db, m_feesCategories, category);
        return true;
    });
}

bool FeesProvider::addFeesCategory(const FeesCategory& category)
{
    return tryAddFeesCategory(category).isOk();
}

Result<void> FeesProvider::tryUpdateFeesCategory(const FeesCategory& category)
{
    return notifyingAfter(*this, "Error updating fees category: ", [&] {
        // A failed check throws and refuses the update like a category in use.
        if (categoryUsed(kCategories.idOf(category))) {
            qWarning().noquote() << "Cannot update fees category: Category is in use";
            // Returning false makes notifyingAfter fail with an empty message and without emitting
            // changed.
            return false;
        }
        kCategories.update(m_db, m_feesCategories, category);
        return true;
    });
}

bool FeesProvider::updateFeesCategory(const FeesCategory& category)
{
    return tryUpdateFeesCategory(category).isOk();
}

Result<void> FeesProvider::tryDeleteFeesCategory(qint64 categoryId)
{
    return notifyingAfter(*this, "Error deleting fees category: ", [&] {
        // Deletion does not consult categoryUsed, unlike the update above.
        kCategories.remove(m_db, m_feesCategories, categoryId);
        return true;
    });
}

bool FeesProvider::deleteFeesCategory(qint64 categoryId)
{
    return tryDeleteFeesCategory(categoryId).isOk();
}

// Scans the masters of every year, not only the loaded ones. It returns true at the first master
// holding the id, even if earlier masters were unreadable, and throws only when no match is found
// and some master could not be read. For example, with master A unreadable and master B holding
// category 3, checking 3 answers true but checking 5 throws.
bool FeesProvider::categoryUsed(qint64 categoryId)
{
    // A master whose amounts cannot be read may hold the category: the check fails, naming it.
    QStringList unreadable;
    QStringList details;
    for (const Row& row : m_db.rawQuery(sql("SELECT id, name, category_amounts FROM fees_master"))) {
        try {
            const CategoryAmounts amounts =
                category_amounts::read(row.value(QStringLiteral("category_amounts")).toString());
            for (const auto& entry : amounts) {
                if (entry.first == categoryId)
                    return true;
            }
        } catch (const RecordError& error) {
            unreadable.append(unreadableMasterText(row.value(QStringLiteral("name")).toString(), error.text()));
            details.append(detailOf(error));
        }
    }
    if (!unreadable.isEmpty())
        throwRecordError(unreadableMastersText(unreadable), details.join(QStringLiteral("; ")));
    return false;
}

UseCheck FeesProvider::checkFeesCategoryUsed(qint64 categoryId)
{
    return useCheckOf(attempt(QStringLiteral("Error checking fees category usage: "),
                              [&] { return categoryUsed(categoryId); }));
}

bool FeesProvider::isFeesCategoryUsed(qint64 categoryId)
{
    // Every UseCheck value other than Unused counts as used here.
    return checkFeesCategoryUsed(categoryId) != UseCheck::Unused;
}

Result<void> FeesProvider::tryAddFeesType(const FeesType& type)
{
    return notifyingAfter(*this, "Error adding fees type: ", [&] {
        kTypes.insert(m_db, m_feesTypes, type);
        return true;
    });
}

bool FeesProvider::addFeesType(const FeesType& type)
{
    return tryAddFeesType(type).isOk();
}

Result<void> FeesProvider::tryUpdateFeesType(const FeesType& type)
{
    return notifyingAfter(*this, "Error updating fees type: ", [&] {
        kTypes.update(m_db, m_feesTypes, type);
        return true;
    });
}

bool FeesProvider::updateFeesType(const FeesType& type)
{
    return tryUpdateFeesType(type).isOk();
}

Result<void> FeesProvider::tryDeleteFeesType(qint64 typeId)
{
    return notifyingAfter(*this, "Error deleting fees type: ", [&] {
        kTypes.remove(m_db, m_feesTypes, typeId);
        return true;
    });
}

bool FeesProvider::deleteFeesType(qint64 typeId)
{
    return tryDeleteFeesType(typeId).isOk();
}

UseCheck FeesProvider::checkUsage(const char* failure, const QString& countSql, qint64 id)
{
    // Shared by the type and master checks: countSql takes the id as its one bound parameter, and
    // any count above zero means used.
    return useCheckOf(attempt(QLatin1String(failure), [&] { return countUses(m_db, countSql, id) > 0; }));
}

UseCheck FeesProvider::checkFeesTypeUsed(qint64 typeId)
{
    // Counts masters of every year that reference the type.
    return checkUsage("Error checking fees type usage: ",
                      sql("SELECT COUNT(*) as count FROM fees_master WHERE fees_type_id = ?"), typeId);
}

bool FeesProvider::isFeesTypeUsed(qint64 typeId)
{
    return checkFeesTypeUsed(typeId) != UseCheck::Unused;
}

Result<void> FeesProvider::tryAddFeesMaster(const FeesMaster& master)
{
    const Result<void> added = attempt(
        QStringLiteral("Error adding fees master: "),
        [&]() -> Result<void> {
            // Non-finite amounts are refused before the duplicate check and the insert.
            requireFiniteAmounts(master);
            // Names are unique across all years, since the lookup has no year filter; a duplicate
            // is a returned failure with a user message, not a thrown error.
            if (!m_db.query(kMastersTable, matching(QStringLiteral("name = ?"), {master.name})).isEmpty()) {
                qWarning().noquote() << "Error adding fees master: Fees master name already exists";
                return Result<void>::failure(
                    QStringLiteral("Fees master with this name already exists. Please choose a different name."));
            }
            FeesMaster stored = master;
            // The copy differs from the input only by the id the insert returns.
            stored.id = m_db.insert(kMastersTable, master.toMap());
            // Prepended to match the created_at DESC order of a load.
            m_feesMasters.prepend(stored);
            return Result<void>::ok();
        },
        followedByReason(QStringLiteral("Failed to add fees master. Please try again.")));
    // The refresh runs outside the attempt and only after a successful add.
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
            // A master without an id cannot name its row, so this throws and is reported under the
            // update prefix.
            if (!master.id)
                throw RecordError(QStringLiteral("the fees master has no id"));
            requireFiniteAmounts(master);
            // The id != ? clause lets a master keep its own name.
            if (!m_db.query(kMastersTable, matching(QStringLiteral("name = ? AND id != ?"), {master.name, *master.id}))
                     .isEmpty()) {
                qWarning().noquote() << "Error updating fees master: Fees master name already exists";
                return Result<void>::failure(
                    QStringLiteral("Another fees master with this name already exists. Please choose a different name."));
            }
            // Zero rows changed means no row has this id; failMissing then fails the update before
            // the in-memory list is touched.
            if (m_db.update(kMastersTable, master.toMap(), kIdIs, {*master.id}) == 0)
                failMissing("fees master", *master.id);
            record_list::replace(m_feesMasters, master);
            return Result<void>::ok();
        },
        followedByReason(QStringLiteral("Failed to update fees master. Please try again.")));
    if (updated)
        refreshFeesData();
    return updated;
}

bool FeesProvider::updateFeesMaster(const FeesMaster& master)
{
    return keptInLastError(tryUpdateFeesMaster(master));
}

Result<void> FeesProvider::tryDeleteFeesMaster(qint64 masterId)
{
    // Only the master's row: its assignments stay, and every query joins them to the masters.
    return notifyingAfter(*this, "Error deleting fees master: ", [&] {
        // Zero rows removed fails the delete, so deleting the same id twice reports the second
        // call as missing and sends no signal.
        if (m_db.remove(kMastersTable, kIdIs, {masterId}) == 0)
            failMissing("fees master", masterId);
        record_list::removeId(m_feesMasters, masterId);
        return true;
    });
}

bool FeesProvider::deleteFeesMaster(qint64 masterId)
{
    return tryDeleteFeesMaster(masterId).isOk();
}

UseCheck FeesProvider::checkFeesMasterUsed(qint64 masterId)
{
    // A master counts as used once any collection references it.
    return checkUsage("Error checking fees master usage: ",
                      sql("SELECT COUNT(*) as count FROM fees_collections WHERE fees_master_id = ?"), masterId);
}

bool FeesProvider::isFeesMasterUsed(qint64 masterId)
{
    return checkFeesMasterUsed(masterId) != UseCheck::Unused;
}

// The inner join leaves out an assignment whose class row is gone. Rows come in class name order,
// which both the id reader and the name reader keep.
Rows FeesProvider::assignedClasses(qint64 masterId)
{
    return m_db.rawQuery(sql("SELECT c.id AS class_id, c.name AS class_name FROM fees_assignments AS fa"
                             " JOIN classes AS c ON fa.class_id = c.id"
                             " WHERE fa.fees_master_id = ? ORDER BY c.name"),
                         {masterId});
}

QList<qint64> FeesProvider::getAssignedClassIds(qint64 masterId)
{
    return readAssignedClassIds(masterId).valueOr({});
}

Result<QList<qint64>> FeesProvider::readAssignedClassIds(qint64 masterId)
{
    return attempt(QStringLiteral("Error getting assigned class IDs: "), [&] {
        QList<qint64> ids;
        for (const Row& row : assignedClasses(masterId))
            ids.append(record_fields::requiredInt(row, QStringLiteral("class_id")));
        return ids;
    });
}

QStringList FeesProvider::getAssignedClassNames(qint64 masterId)
{
    return readAssignedClassNames(masterId).valueOr({});
}

Result<QStringList> FeesProvider::readAssignedClassNames(qint64 masterId)
{
    return attempt(QStringLiteral("Error getting assigned class names: "), [&] {
        QStringList names;
        for (const Row& row : assignedClasses(masterId))
            names.append(row.value(QStringLiteral("class_name")).toString());
        return names;
    });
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
                    // Checked against rows stored before this call; all inserts happen after the
                    // loop, so every class is sorted into new or existing first.
                    const bool exists = !db.query(kAssignmentsTable, matching(QStringLiteral("fees_master_id = ? AND class_id = ?"),
                                                                              {masterId, classId}))
                                             .isEmpty();
                    const Rows classRows = db.query(QStringLiteral("classes"), matching(kIdIs, {classId}));
                    // A class id with no class row is still assigned, and is named Unknown in the
                    // summary.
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
                // Empty classIds and all-already-assigned both fail without inserting anything;
                // the message tells the two cases apart.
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
                // Example: with class 1, Grade 1, already assigned and class 2, Grade 2, new, the
                // summary reads Fees assigned to: Grade 2. Already assigned to: Grade 1.
                return Result<QString>::ok(alreadyAssigned.isEmpty()
                                               ? assigned + QStringLiteral(" successfully.")
                                               : assigned + QStringLiteral(". Already assigned to: ") +
                                                     alreadyAssigned.join(separator) + QStringLiteral("."));
            });
        },
        followedByReason(QStringLiteral("Failed to assign fees to classes. Please try again.")));
    if (summary)
        refreshFeesData();
    return summary;
}

bool FeesProvider::assignFeesToMultipleClasses(qint64 masterId, const QList<qint64>& classIds)
{
    // The dialog shows lastError after the assignment either way: the summary or the refusal.
    const Result<QString> summary = tryAssignFeesToMultipleClasses(masterId, classIds);
    // Success and refusal both land in m_lastError, so a summary replaces any earlier error text.
    m_lastError = summary ? summary.value() : summary.error();
    return summary.isOk();
}

Rows FeesProvider::getAllFeesAssignments()
{
    // A failure is flattened to empty Rows through valueOr.
    return attempt(QStringLiteral("Error getting fees assignments: "), [&] {
        // The inner joins leave out assignments whose master, type or class row is missing, so
        // assignments left behind by tryDeleteFeesMaster are not listed.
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

}  // namespace tessivo

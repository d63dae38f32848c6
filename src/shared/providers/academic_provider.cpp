/*
 * Keeps the loaded academic years, classes and sections in step with the database and tells
 * listeners through changed(). Each operation does its database work inside attempt, with
 * transactions where several rows must change together, and only after success edits the cached
 * list to match. The try methods give back that Result; addX and updateX turn it into an
 * OperationResult, and loadX, setActiveAcademicYear and deleteX drop it or reduce it to a bool.
 * Classes and sections share one set of templated helpers, chosen by a NamedTable and a NamedKind.
 * Activating a year queues the hook set by setOnActiveYearChanged.
 */
#include "shared/providers/academic_provider.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/utils/iso_time.h"
#include "shared/providers/named_table.h"
#include "shared/providers/store_failure.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>

namespace tessivo {

using store_failure::attempt;
using store_failure::fail;
using store_failure::prefixed;

namespace {

// Names of the years table and of the columns touched when active marks are cleared or set.
const QString kAcademicYears = QStringLiteral("academic_years");
const QString kIsActive = QStringLiteral("is_active");
const QString kUpdatedAt = QStringLiteral("updated_at");

// The number in a class or section name: the first run of ASCII digits once the words
// "class", "grade" and "std" are gone. A run too large for 64 bits gives none.
std::optional<qint64> extractNumber(const QString& name)
{
    // Lower-casing first lets "Class", "GRADE" and "Std" be removed too; for example "Class 10A"
    // becomes "10a", whose first digit run gives 10, and a name with no digits gives none.
    QString text = name.toLower();
    text.remove(QStringLiteral("class"));
    text.remove(QStringLiteral("grade"));
    text.remove(QStringLiteral("std"));
    text = text.trimmed();
    // Only ASCII digits count, so digits of other scripts neither start nor continue a run.
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto begin = std::find_if(text.cbegin(), text.cend(), isDigit);
    if (begin == text.cend())
        return std::nullopt;
    const auto end = std::find_if_not(begin, text.cend(), isDigit);
    bool ok = false;
    // The run is all digits, so the conversion fails only when the number is too large for qint64.
    const qint64 number = QStringView(begin, end).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

int compareLowerCased(const QString& a, const QString& b)
{
    // Both sides are lower-cased and then compared exactly, so "A" and "a" tie.
    return QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive);
}

int compareNumbers(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Numbered names first, by number; the rest by their lower-cased names.
int compareClassNames(const QString& a, const QString& b)
{
    const auto na = extractNumber(a);
    const auto nb = extractNumber(b);
    // Numbers decide when both names have one, so "Class 2" comes before "Class 10", unlike plain
    // text order.
    if (na && nb)
        return compareNumbers(*na, *nb);
    if (na || nb)
        return na ? -1 : 1;
    return compareLowerCased(a, b);
}

// Single letters compare as they are; otherwise names without a number come first.
// Mixed-case single letters beside longer names make this order inconsistent, so it is
// only ever used with a stable merge sort, which stays in bounds whatever it answers.
int compareSectionNames(const QString& a, const QString& b)
{
    if (a.size() == 1 && b.size() == 1)
        return QString::compare(a, b, Qt::CaseSensitive);
    const auto na = extractNumber(a);
    const auto nb = extractNumber(b);
    if (na && nb)
        return compareNumbers(*na, *nb);
    if (na || nb)
        return na ? 1 : -1;
    return compareLowerCased(a, b);
}

// The one place the store's answer is made, from the Result of the work beneath it.
OperationResult operationResultOf(const Result<void>& work)
{
    return work ? OperationResult::success() : OperationResult::error(work.error());
}

AcademicYear withActive(AcademicYear year, bool active)
{
    year.isActive = active;
    return year;
}

}  // namespace

AcademicProvider::AcademicProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

void AcademicProvider::setOnActiveYearChanged(std::function<void()> hook)
{
    m_onActiveYearChanged = std::move(hook);
}

// ---- academic years ----

AcademicYear AcademicProvider::createDefaultAcademicYear() const
{
    const QDateTime now = m_clock.now();
    const int year = now.date().year();
    AcademicYear result;
    // A clock reading in year Y gives the name "Y-Y+1", each padded to four digits, running from 1
    // April of Y to 31 March of Y+1.
    result.yearName = QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(year + 1, 4, 10, QLatin1Char('0'));
    result.startDate = QDateTime(QDate(year, 4, 1), QTime(0, 0));
    result.endDate = QDateTime(QDate(year + 1, 3, 31), QTime(0, 0));
    // The default is marked active but has no id and is not stored.
    result.isActive = true;
    result.createdAt = now;
    result.updatedAt = now;
    return result;
}

void AcademicProvider::loadAcademicYears()
{
    tryLoadAcademicYears();
}

Result<void> AcademicProvider::tryLoadAcademicYears()
{
    // changed() is sent twice, once so listeners can show the loading state and once when the
    // lists and m_academicYearsRead are set.
    m_isLoading = true;
    Q_EMIT changed();
    const Result<void> loaded = attempt(QStringLiteral("Error loading academic years: "), [&] {
        // Equal creation times (one clock reading for several rows) fall back to insertion order.
        const Rows rows = m_db.rawQuery(QStringLiteral("SELECT * FROM academic_years ORDER BY created_at DESC, id DESC"));
        qDebug().noquote() << "Loading academic years from database...";
        qDebug().noquote() << QStringLiteral("Found %1 academic years in database").arg(rows.size());
        QList<AcademicYear> years;
        years.reserve(rows.size());
        for (const Row& row : rows)
            years.append(AcademicYear::fromMap(row));
        for (const AcademicYear& year : years) {
            qDebug().noquote() << QStringLiteral("Academic Year: %1, ID: %2, Active: %3")
                                      .arg(year.yearName)
                                      .arg(year.id ? QString::number(*year.id) : QStringLiteral("null"))
                                      .arg(year.isActive ? QStringLiteral("true") : QStringLiteral("false"));
        }
        const auto marked = std::find_if(years.cbegin(), years.cend(), [](const AcademicYear& y) { return y.isActive; });
        // Rows arrive newest first, so the active year is the first row marked active; with none
        // marked it is the newest row, and an empty table gives an unsaved default year that is
        // not added to the list.
        const AcademicYear active = marked != years.cend() ? *marked
                                    : years.isEmpty()      ? createDefaultAcademicYear()
                                                           : years.first();
        // The cache is replaced only at the end of the work, so a failed read leaves the previous
        // list and active year.
        m_academicYears = std::move(years);
        m_activeAcademicYear = active;
        qDebug().noquote() << QStringLiteral("Active academic year set to: %1 (ID: %2)")
                                  .arg(active.yearName)
                                  .arg(active.id ? QString::number(*active.id) : QStringLiteral("null"));
    });
    // The read's outcome stays after this returns, whether the read succeeded or failed.
    m_academicYearsRead = loaded;
    m_isLoading = false;
    Q_EMIT changed();
    return loaded;
}

OperationResult AcademicProvider::addAcademicYear(const AcademicYear& year)
{
    return operationResultOf(tryAddAcademicYear(year));
}

Result<void> AcademicProvider::tryAddAcademicYear(const AcademicYear& year)
{
    AcademicYear saved = year;
    const Result<void> stored = attempt(
        QStringLiteral("Error adding academic year: "),
        [&]() -> Result<void> {
            // The lookup uses the trimmed name; a match refuses the year before anything is
            // written.
            const Rows same = m_db.rawQuery(QStringLiteral("SELECT id FROM academic_years WHERE year_name = ?"),
                                            {year.yearName.trimmed()});
            if (!same.isEmpty())
                return Result<void>::failure(QStringLiteral("Academic Year already exists"));
            // Clearing every active mark and inserting in one transaction: if the insert fails,
            // the earlier active year keeps its mark.
            m_db.transaction([&](DatabaseHelper& tx) {
                if (year.isActive) {
                    tx.update(kAcademicYears, {{kIsActive, 0}, {kUpdatedAt, iso_time::format(m_clock.now())}});
                }
                AcademicYear row = year;
                // The id is cleared so the insert makes a new one, which is copied into `saved`
                // for the cache.
                row.id.reset();
                saved.id = tx.insert(kAcademicYears, row.toMap());
            });
            return Result<void>::ok();
        },
        prefixed(QStringLiteral("Failed to add academic year: ")));
    if (!stored)
        return stored;

    // Mirrors the stored rows: every loaded year loses its mark and the new one becomes the active
    // year.
    if (saved.isActive) {
        for (AcademicYear& entry : m_academicYears)
            entry = withActive(entry, false);
        m_activeAcademicYear = saved;
    }
    // Prepending keeps the newest-first order that loading gives.
    m_academicYears.prepend(saved);
    Q_EMIT changed();
    return stored;
}

OperationResult AcademicProvider::updateAcademicYear(const AcademicYear& year)
{
    return operationResultOf(tryUpdateAcademicYear(year));
}

Result<void> AcademicProvider::tryUpdateAcademicYear(const AcademicYear& year)
{
    const Result<void> stored = attempt(
        QStringLiteral("Error updating academic year: "),
        [&]() -> Result<void> {
            if (!year.id)
                fail(QStringLiteral("the academic year has no id"));
            const Rows same =
                m_db.rawQuery(QStringLiteral("SELECT id FROM academic_years WHERE year_name = ? AND id != ?"),
                              {year.yearName.trimmed(), *year.id});
            if (!same.isEmpty())
                return Result<void>::failure(QStringLiteral("Academic Year already exists"));
            m_db.transaction([&](DatabaseHelper& tx) {
                if (year.isActive) {
                    // Clears the marks of every row but this one, so re-saving the active year
                    // never unmarks it first.
                    tx.update(kAcademicYears, {{kIsActive, 0}, {kUpdatedAt, iso_time::format(m_clock.now())}},
                              QStringLiteral("id != ?"), {*year.id});
                }
                // Without its row the cleared marks would be rolled back too: the file keeps its active year.
                if (tx.update(kAcademicYears, year.toMap(), QStringLiteral("id = ?"), {*year.id}) == 0)
                    fail(QStringLiteral("no academic year with id %1").arg(*year.id));
            });
            return Result<void>::ok();
        },
        prefixed(QStringLiteral("Failed to update academic year: ")));
    if (!stored)
        return stored;

    if (year.isActive) {
        // Leaves the cache as the transaction left the table: no year but this one is marked.
        for (AcademicYear& entry : m_academicYears) {
            if (entry.id != year.id)
                entry = withActive(entry, false);
        }
    }
    const auto found = std::find_if(m_academicYears.begin(), m_academicYears.end(),
                                    [&](const AcademicYear& y) { return y.id == year.id; });
    // A year that is not in the loaded list is still written to the database, and the list stays
    // as it was.
    if (found != m_academicYears.end()) {
        *found = year;
        // The in-memory active year must never show an old name or old dates.
        if (year.isActive || (m_activeAcademicYear && m_activeAcademicYear->id == year.id))
            m_activeAcademicYear = year;
    }
    Q_EMIT changed();
    return stored;
}

Result<void> AcademicProvider::trySetActiveAcademicYear(qint64 id)
{
    const Result<void> marked = attempt(QStringLiteral("Error setting active academic year: "), [&] {
        // Only ids in the cache are accepted, so the cache can be brought to match the table after
        // the write.
        const bool loaded = std::any_of(m_academicYears.cbegin(), m_academicYears.cend(),
                                        [id](const AcademicYear& y) { return y.id == id; });
        if (!loaded)
            fail(QStringLiteral("academic year %1 is not loaded").arg(id));
        // Clearing and marking together: a failure between them must not leave no active year.
        m_db.transaction([&](DatabaseHelper& tx) {
            tx.update(kAcademicYears, {{kIsActive, 0}, {kUpdatedAt, iso_time::format(m_clock.now())}});
            tx.update(kAcademicYears, {{kIsActive, 1}, {kUpdatedAt, iso_time::format(m_clock.now())}},
                      QStringLiteral("id = ?"), {id});
        });
    });
    if (!marked)
        return marked;

    // Every loaded year is remarked, so exactly the chosen one is active in memory.
    for (AcademicYear& entry : m_academicYears) {
        entry = withActive(entry, entry.id == id);
        if (entry.id == id)
            m_activeAcademicYear = entry;
    }
    Q_EMIT changed();
    // The hook is queued only after listeners have had changed().
    startAcademicYearChangeHook();
    return marked;
}

bool AcademicProvider::setActiveAcademicYear(qint64 id)
{
    return trySetActiveAcademicYear(id).isOk();
}

void AcademicProvider::startAcademicYearChangeHook()
{
    if (!m_onActiveYearChanged)
        return;
    // Queued, so the caller has its answer and the screens were notified before the other
    // stores reload; the hook installed now is the one that runs.
    QMetaObject::invokeMethod(
        this,
        [hook = m_onActiveYearChanged] {
            // The hook's outcome goes through attempt and is then dropped; nothing here depends on
            // it.
            attempt(QStringLiteral("Error running the academic year change hook: "), hook);
        },
        Qt::QueuedConnection);
}

Result<void> AcademicProvider::tryDeleteAcademicYear(qint64 id)
{
    const Result<void> deleted = attempt(QStringLiteral("Error deleting academic year: "), [&] {
        // No use check is made here; checkAcademicYearUse answers that separately. An id with no
        // row still counts as deleted.
        m_db.remove(kAcademicYears, QStringLiteral("id = ?"), {id});
    });
    if (!deleted)
        return deleted;

    m_academicYears.removeIf([id](const AcademicYear& y) { return y.id == id; });
    // When the active year goes, the first loaded year, the newest, becomes active in memory only;
    // no row is marked in the database.
    if (m_activeAcademicYear && m_activeAcademicYear->id == id) {
        if (m_academicYears.isEmpty())
            m_activeAcademicYear.reset();
        else
            m_activeAcademicYear = m_academicYears.first();
    }
    Q_EMIT changed();
    return deleted;
}

bool AcademicProvider::deleteAcademicYear(qint64 id)
{
    return tryDeleteAcademicYear(id).isOk();
}

UseCheck AcademicProvider::checkAcademicYearUse(qint64 id)
{
    return useCheckOf(attempt(QStringLiteral("Error checking academic year usage: "), [&] {
        // `||` stops after the first query: fees_master is counted only when no admission uses the
        // year.
        return countUses(m_db,
                         QStringLiteral("SELECT COUNT(*) as count FROM student_admissions WHERE academic_year_id = ?"),
                         id) > 0 ||
               countUses(m_db, QStringLiteral("SELECT COUNT(*) as count FROM fees_master WHERE academic_year_id = ?"),
                         id) > 0;
    }));
}

bool AcademicProvider::isAcademicYearUsed(qint64 id)
{
    // Every answer other than Unused, including one from a check that could not finish, counts as
    // used.
    return checkAcademicYearUse(id) != UseCheck::Unused;
}

// ---- classes and sections ----

namespace {

// What tells the class operations from the section operations apart: texts and the in-use count.
struct NamedKind {
    QString duplicateLabel;  // "Class", in `Class "x" already exists`
    QString singular;        // "class", in the console lines and failure messages
    QString plural;          // "classes", in the load's console line
    QString useSql;          // the in-use count, aliased "count"
};

// Texts and the admissions count for classes; kSectionKind below differs only in its words and
// column.
const NamedKind kClassKind{QStringLiteral("Class"), QStringLiteral("class"), QStringLiteral("classes"),
                           QStringLiteral("SELECT COUNT(*) as count FROM student_admissions WHERE class_id = ?")};

const NamedKind kSectionKind{QStringLiteral("Section"), QStringLiteral("section"), QStringLiteral("sections"),
                             QStringLiteral("SELECT COUNT(*) as count FROM student_admissions WHERE section_id = ?")};

// The table helper for classes, given a less-than built from compareClassNames; kSections does the
// same with the section order.
const NamedTable<ClassModel> kClasses{QStringLiteral("classes"), QStringLiteral("class"), QStringLiteral("class"),
                                      [](const QString& a, const QString& b) { return compareClassNames(a, b) < 0; }};

const NamedTable<Section> kSections{QStringLiteral("sections"), QStringLiteral("section"), QStringLiteral("section"),
                                    [](const QString& a, const QString& b) { return compareSectionNames(a, b) < 0; }};

// The duplicate test runs on the loaded list, ignoring case; `ownId` never counts.
template <typename R>
std::optional<Result<void>> refuseDuplicate(const QList<R>& list, const NamedKind& kind, const QString& name,
                                            std::optional<qint64> ownId)
{
    const bool clash = std::any_of(list.cbegin(), list.cend(), [&](const R& entry) {
        // Clashes ignore case, so "class a" refuses "Class A"; the record's own id is skipped, and
        // a new record, with no id, is checked against every entry.
        return (!ownId || entry.id != ownId) && compareLowerCased(entry.name, name) == 0;
    });
    if (!clash)
        return std::nullopt;
    return Result<void>::failure(kind.duplicateLabel + QStringLiteral(" \"") + name +
                                 QStringLiteral("\" already exists"));
}

// Each helper below answers whether the list changed, so the caller notifies.

template <typename R>
Result<void> loadNamed(DatabaseHelper& db, QList<R>& list, const NamedTable<R>& table, const NamedKind& kind)
{
    // `list` is assigned only after the read returns.
    return attempt(QStringLiteral("Error loading %1: ").arg(kind.plural), [&] { list = table.read(db); });
}

template <typename R>
Result<void> addNamed(DatabaseHelper& db, QList<R>& list, const NamedTable<R>& table, const NamedKind& kind,
                      const R& record)
{
    // A duplicate is refused from the loaded list before the database is touched.
    if (auto refused = refuseDuplicate(list, kind, record.name, std::nullopt))
        return *refused;
    return attempt(
        QStringLiteral("Error adding %1: ").arg(kind.singular), [&] { table.insert(db, list, record); },
        prefixed(QStringLiteral("Failed to add %1: ").arg(kind.singular)));
}

template <typename R>
Result<void> updateNamed(DatabaseHelper& db, QList<R>& list, const NamedTable<R>& table, const NamedKind& kind,
                         const R& record)
{
    if (auto refused = refuseDuplicate(list, kind, record.name, record.id))
        return *refused;
    return attempt(
        QStringLiteral("Error updating %1: ").arg(kind.singular), [&] { table.update(db, list, record); },
        prefixed(QStringLiteral("Failed to update %1: ").arg(kind.singular)));
}

template <typename R>
Result<void> deleteNamed(DatabaseHelper& db, QList<R>& list, const NamedTable<R>& table, const NamedKind& kind,
                         qint64 id)
{
    return attempt(QStringLiteral("Error deleting %1: ").arg(kind.singular), [&] { table.remove(db, list, id); });
}

UseCheck checkNamedUse(DatabaseHelper& db, const NamedKind& kind, qint64 id)
{
    return useCheckOf(attempt(QStringLiteral("Error checking %1 usage: ").arg(kind.singular),
                              [&] { return countUses(db, kind.useSql, id) > 0; }));
}

}  // namespace

// The class and section operations notify only when their list changed.
Result<void> AcademicProvider::announce(Result<void> result)
{
    // Only a success sends changed(), so a refused duplicate or failed write leaves listeners
    // unnotified.
    if (result)
        Q_EMIT changed();
    return result;
}

bool AcademicProvider::announce(bool changedList)
{
    if (changedList)
        Q_EMIT changed();
    return changedList;
}

void AcademicProvider::loadClasses()
{
    tryLoadClasses();
}

Result<void> AcademicProvider::tryLoadClasses()
{
    return announce(loadNamed(m_db, m_classes, kClasses, kClassKind));
}

OperationResult AcademicProvider::addClass(const ClassModel& schoolClass)
{
    return operationResultOf(announce(addNamed(m_db, m_classes, kClasses, kClassKind, schoolClass)));
}

OperationResult AcademicProvider::updateClass(const ClassModel& schoolClass)
{
    return operationResultOf(announce(updateNamed(m_db, m_classes, kClasses, kClassKind, schoolClass)));
}

Result<void> AcademicProvider::tryDeleteClass(qint64 id)
{
    return announce(deleteNamed(m_db, m_classes, kClasses, kClassKind, id));
}

bool AcademicProvider::deleteClass(qint64 id)
{
    return tryDeleteClass(id).isOk();
}

UseCheck AcademicProvider::checkClassUse(qint64 id)
{
    return checkNamedUse(m_db, kClassKind, id);
}

bool AcademicProvider::isClassUsed(qint64 id)
{
    return checkClassUse(id) != UseCheck::Unused;
}

void AcademicProvider::loadSections()
{
    tryLoadSections();
}

Result<void> AcademicProvider::tryLoadSections()
{
    return announce(loadNamed(m_db, m_sections, kSections, kSectionKind));
}

OperationResult AcademicProvider::addSection(const Section& section)
{
    return operationResultOf(announce(addNamed(m_db, m_sections, kSections, kSectionKind, section)));
}

OperationResult AcademicProvider::updateSection(const Section& section)
{
    return operationResultOf(announce(updateNamed(m_db, m_sections, kSections, kSectionKind, section)));
}

Result<void> AcademicProvider::tryDeleteSection(qint64 id)
{
    return announce(deleteNamed(m_db, m_sections, kSections, kSectionKind, id));
}

bool AcademicProvider::deleteSection(qint64 id)
{
    return tryDeleteSection(id).isOk();
}

UseCheck AcademicProvider::checkSectionUse(qint64 id)
{
    return checkNamedUse(m_db, kSectionKind, id);
}

bool AcademicProvider::isSectionUsed(qint64 id)
{
    return checkSectionUse(id) != UseCheck::Unused;
}

}  // namespace tessivo

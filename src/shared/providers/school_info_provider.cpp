/*
 * Keeps the school's one profile row in memory and writes it back, announcing each load and each
 * successful save through the changed signal. A load reads the lowest-id row, or builds an unsaved
 * "My School" default when the table is empty. A save picks the row to update inside one
 * transaction and inserts only when no row exists. Failures are caught by attempt, which writes
 * one console line and answers a failed Result, so the held profile changes only after the
 * database step returned.
 */
#include "shared/providers/school_info_provider.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "shared/providers/store_failure.h"

namespace tessivo {

namespace {

const QString kTable = QStringLiteral("school_info");

}  // namespace

using store_failure::attempt;

SchoolInfoProvider::SchoolInfoProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

void SchoolInfoProvider::loadSchoolInfo()
{
    tryLoadSchoolInfo();
}

Result<void> SchoolInfoProvider::tryLoadSchoolInfo()
{
    // m_info is assigned only after the query returned, so a thrown error leaves the profile held
    // before.
    const Result<void> loaded = attempt(QStringLiteral("Error loading school info: "), [&] {
        const Rows rows = m_db.rawQuery(QStringLiteral("SELECT * FROM school_info ORDER BY id LIMIT 1"));
        if (rows.isEmpty()) {
            // Its id stays unset, the mark of a profile never stored, so a later save inserts it.
            SchoolInfo fallback;
            fallback.schoolName = QStringLiteral("My School");
            fallback.address = QString();
            fallback.phoneNo = QString();
            fallback.email = QString();
            fallback.createdAt = m_clock.now();
            fallback.updatedAt = m_clock.now();
            m_info = fallback;
        } else {
            m_info = SchoolInfo::fromMap(rows.first());
        }
    });
    Q_EMIT changed();
    return loaded;
}

const std::optional<SchoolInfo>& SchoolInfoProvider::loadedSchoolInfo()
{
    // Loads only while nothing is held; when that load fails m_info stays empty and the caller
    // gets none.
    if (!m_info)
        loadSchoolInfo();
    return m_info;
}

Result<void> SchoolInfoProvider::trySaveSchoolInfo(const SchoolInfo& profile)
{
    const Result<void> stored = attempt(QStringLiteral("Error saving school info: "), [&] {
        const SchoolInfo saved = m_db.transaction([&](DatabaseHelper& db) {
            // The row this store knows, else the first stored one: a save never adds a second row.
            std::optional<qint64> target = m_info ? m_info->id : std::nullopt;
            // A remembered id whose row is gone is dropped, so the first stored row is updated
            // instead: with id 5 held and only row 7 left, row 7 is updated.
            if (target && db.rawQuery(QStringLiteral("SELECT id FROM school_info WHERE id = ?"), {*target}).isEmpty())
                target.reset();
            if (!target) {
                const Rows first = db.rawQuery(QStringLiteral("SELECT id FROM school_info ORDER BY id LIMIT 1"));
                if (!first.isEmpty())
                    target = first.first().value(QStringLiteral("id")).toLongLong();
            }
            SchoolInfo row = profile;
            row.id = target;
            if (!target) {
                row.createdAt = m_clock.now();
                row.updatedAt = m_clock.now();
                row.id = db.insert(kTable, row.toMap());
                return row;
            }
            // On update createdAt is written as the caller's profile carries it; only updatedAt is
            // stamped here.
            row.updatedAt = m_clock.now();
            db.update(kTable, row.toMap(), QStringLiteral("id = ?"), {*target});
            return row;
        });
        // Reached only when the transaction returned, so a failed save keeps the held profile.
        m_info = saved;
    });
    if (stored)
        Q_EMIT changed();
    return stored;
}

bool SchoolInfoProvider::saveSchoolInfo(const SchoolInfo& profile)
{
    return trySaveSchoolInfo(profile).isOk();
}

}  // namespace tessivo

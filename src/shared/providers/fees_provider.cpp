#include "shared/providers/fees_provider.h"

#include "core/database/database_helper.h"
#include "shared/providers/store_failure.h"

#include <algorithm>

// The fee store itself: its reloads, its list of every payment and the texts its
// true-or-false forms keep. Its operations live beside it by concern:
// fees_provider_setup.cpp, _dues, _payments, _reports.

namespace tessivo {

FeesProvider::FeesProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

void FeesProvider::clearLastError()
{
    m_lastError.reset();
}

QList<FeesCollection> FeesProvider::readFeesCollections() const
{
    // Walked by id, which costs SQLite no sort, then put in creation order by the parsed time,
    // so a date stored in another text form ("2024-06-03 09:00") takes its true place; of two
    // created at one moment the later stored stays first.
    QList<FeesCollection> payments;
    for (const Row& row : m_db.rawQuery(QStringLiteral("SELECT * FROM fees_collections ORDER BY id DESC")))
        payments.append(FeesCollection::fromMap(row));
    std::stable_sort(payments.begin(), payments.end(),
                     [](const FeesCollection& a, const FeesCollection& b) { return a.createdAt > b.createdAt; });
    return payments;
}

void FeesProvider::loadFeesCollections()
{
    // The newest payment read now tells a file that cannot give its payments (locked, the table
    // gone) before anyone hears of a load; the rest waits for the list's first use.
    const Result<void> readable = store_failure::attempt(QStringLiteral("Error loading fees collections: "), [&] {
        for (const Row& row : m_db.rawQuery(QStringLiteral("SELECT * FROM fees_collections ORDER BY id DESC LIMIT 1")))
            FeesCollection::fromMap(row);
    });
    if (!readable)
        return;
    m_collectionsAsked = true;
    emit changed();
}

const QList<FeesCollection>& FeesProvider::feesCollections() const
{
    if (m_collectionsAsked) {
        m_collectionsAsked = false;
        Result<QList<FeesCollection>> read = store_failure::attempt(QStringLiteral("Error loading fees collections: "),
                                                                    [&] { return readFeesCollections(); });
        if (read)
            m_feesCollections = std::move(read.value());
    }
    return m_feesCollections;
}

void FeesProvider::refreshFeesData()
{
    loadFeesMasters();
    loadFeesTypes();
    loadFeesCategories();
    loadFeesCollections();
}

void FeesProvider::refreshDataForAcademicYear()
{
    refreshFeesData();
    emit changed();
}

// The forms that answer true or false keep the text of a failure for clearLastError.
bool FeesProvider::keptInLastError(const Result<void>& result)
{
    if (!result)
        m_lastError = result.error();
    return result.isOk();
}

}  // namespace tessivo

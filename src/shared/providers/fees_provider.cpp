#include "shared/providers/fees_provider.h"

// The fee store itself: its reloads and the failure text its true-or-false forms keep. Its
// operations live beside it by concern: fees_provider_setup.cpp, _dues, _payments, _reports.

namespace tessivo {

FeesProvider::FeesProvider(DatabaseHelper& db, const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_clock(clock)
{
}

void FeesProvider::clearLastError()
{
    m_lastError.reset();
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

// The forms that answer true or false keep the text of a failure for clearLastError.
bool FeesProvider::keptInLastError(const Result<void>& result)
{
    if (!result)
        m_lastError = result.error();
    return result.isOk();
}

}  // namespace tessivo

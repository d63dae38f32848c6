#pragma once

#include "core/models/school_info.h"
#include "core/utils/result.h"

#include <QObject>

#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;

// The school's profile: the first row of school_info, or "My School" while none is stored.
class SchoolInfoProvider : public QObject {
    Q_OBJECT

public:
    SchoolInfoProvider(DatabaseHelper& db, const Clock& clock, QObject* parent = nullptr);

    // None until the first load; a profile without id is the unsaved default.
    const std::optional<SchoolInfo>& schoolInfo() const { return m_info; }
    // The profile held, loaded first while none is (the start-up load failed): what a printed
    // page or a workbook names. None when that load fails too.
    const std::optional<SchoolInfo>& loadedSchoolInfo();

    // Notifies in every case; a failed load keeps the profile held before.
    void loadSchoolInfo();
    // The same, answering why a load failed.
    Result<void> tryLoadSchoolInfo();
    // Updates the stored row (the first one when this store knows none) and inserts only
    // into an empty table, so the table keeps one row. Notifies on success only. Done, or why
    // not ("database is locked").
    Result<void> trySaveSchoolInfo(const SchoolInfo& profile);
    bool saveSchoolInfo(const SchoolInfo& profile);

Q_SIGNALS:
    void changed();

private:
    DatabaseHelper& m_db;
    const Clock& m_clock;
    std::optional<SchoolInfo> m_info;
};

}  // namespace tessivo

#pragma once

#include <QString>

namespace tessivo {

// Where the program keeps its files on this machine.
class AppPaths {
public:
    virtual ~AppPaths() = default;
    // The database file "school_management.db" in the per-user application data folder.
    virtual QString databaseFile() const = 0;
    // The user's Documents folder (photos are copied below it).
    virtual QString documentsDir() const = 0;
};

// Reads the folders from QStandardPaths. Needs the organisation and application
// names set on the application first.
class StandardAppPaths final : public AppPaths {
public:
    QString databaseFile() const override;
    QString documentsDir() const override;
};

inline constexpr const char* kDatabaseFileName = "school_management.db";

}  // namespace tessivo

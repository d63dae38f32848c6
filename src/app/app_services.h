#pragma once

#include "core/services/backup_service.h"
#include "core/services/pdf_service.h"
#include "core/services/photo_service.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/dashboard_provider.h"
#include "shared/providers/expense_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/payroll_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/providers/student_provider.h"

namespace tessivo {

class AppPaths;
class Clock;
class DatabaseHelper;
class DocumentOutput;
class FileDialogs;

// The seven stores and the services on the open database, made once for the life of the
// program. Members are in the stores' registration order; the academic-year change hook
// is installed on construction.
class AppServices {
public:
    AppServices(DatabaseHelper& db, const Clock& clock, const AppPaths& paths, FileDialogs& fileDialogs,
                DocumentOutput& documents);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    StudentProvider students;
    AcademicProvider academic;
    FeesProvider fees;
    PayrollProvider payroll;
    ExpenseProvider expenses;
    SchoolInfoProvider schoolInfo;
    DashboardProvider dashboard;

    PhotoService photos;
    BackupService backup;
    PdfService pdf;

private:
    // Reloads what depends on the active year, in order, each finished before the next;
    // then points the expense filter at the year and has the dashboard follow it.
    void onActiveYearChanged();
};

}  // namespace tessivo

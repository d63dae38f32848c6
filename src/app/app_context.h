#pragma once

namespace tessivo {

class AcademicProvider;
class AppPaths;
class BackupService;
class Clock;
class DashboardProvider;
class DialogHost;
class ExpenseProvider;
class FeesProvider;
class FileDialogs;
class Messenger;
class Navigator;
class PayrollProvider;
class PdfService;
class PhotoService;
class SchoolInfoProvider;
class StudentProvider;

// What every page is handed: the seams of the desktop and the stores, all owned by
// the root and alive as long as any page.
struct AppContext {
    const Clock& clock;
    const AppPaths& paths;
    Navigator& navigator;
    DialogHost& dialogs;
    Messenger& messenger;
    FileDialogs& fileDialogs;
    PhotoService& photos;
    BackupService& backup;
    PdfService& pdf;

    StudentProvider& students;
    AcademicProvider& academic;
    FeesProvider& fees;
    PayrollProvider& payroll;
    ExpenseProvider& expenses;
    SchoolInfoProvider& schoolInfo;
    DashboardProvider& dashboard;
};

}  // namespace tessivo

#pragma once

#include "core/database/action_hold.h"

#include <functional>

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

    // A page takes it when it is made and lets it go when its first loads are over, so that
    // those loads, spread over several turns of the event loop, wait for another program's
    // lock once, as one action of the user.
    std::function<ActionHold()> holdAction = [] { return ActionHold(); };
};

}  // namespace tessivo

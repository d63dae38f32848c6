#pragma once

#include "app/navigator.h"
#include "app/page_registry.h"
#include "core/database/database_helper.h"
#include "core/platform/database_file_lock.h"

#include <QString>

#include <memory>

class QLockFile;

namespace tessivo {

class AppPaths;
class AppServices;
class Clock;
class DialogHost;
class MainWindow;
class Messenger;
class QtDocumentOutput;
class QtFileDialogs;
class MyApp;
struct AppContext;

// The root of the program. It owns, for the whole run, the seams of the desktop, the
// database connection, the stores and the main window, and hands them down to the
// pages. Members are declared so that the window goes first, then the stores, and the
// connection last.
class SchoolManagementApp {
public:
    SchoolManagementApp(std::unique_ptr<AppPaths> paths, std::unique_ptr<Clock> clock);
    ~SchoolManagementApp();
    SchoolManagementApp(const SchoolManagementApp&) = delete;
    SchoolManagementApp& operator=(const SchoolManagementApp&) = delete;

    enum class OpenResult {
        Opened,
        // Another copy of the program holds the database: its lock file, or the file itself.
        InUse,
        Failed,
    };
    // Takes the lock file beside the database and a lock on the file itself, then opens
    // (creating or upgrading) the file. Failed gives the reason in `reason`; InUse gives there
    // which other computer holds the lock file, since when and which file to remove (empty when
    // the holder is this computer). Either way no window is built and the file is untouched.
    OpenResult openDatabase(QString* reason);
    // "school_management.db.lock" beside the database file, or beside its target when the
    // path is a symbolic link.
    QString lockFilePath() const;
    // Builds the window on the open database and shows it, focused.
    void showMainWindow();

    DatabaseHelper& database() { return m_database; }
    const Clock& clock() const { return *m_clock; }
    const AppPaths& paths() const { return *m_paths; }
    Navigator& navigator() { return m_navigator; }
    MainWindow* mainWindow() const { return m_window.get(); }
    MyApp* myApp() const { return m_myApp; }
    // The stores and services; there once the database is open.
    AppServices* services() const { return m_services.get(); }
    AppContext* context() const { return m_context.get(); }

private:
    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<Clock> m_clock;
    // One copy of the program per database: held from before the open until after the
    // connection is closed.
    std::unique_ptr<QLockFile> m_lock;
    // The same for every name of the file: held as long as the lock file.
    DatabaseFileLock m_fileLock;
    DatabaseHelper m_database;

    std::unique_ptr<QtFileDialogs> m_fileDialogs;
    std::unique_ptr<QtDocumentOutput> m_documents;
    // The seven stores, made on the open database; they outlive every page and die
    // before the connection.
    std::unique_ptr<AppServices> m_services;

    Navigator m_navigator;
    PageRegistry m_pages;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_window;
    MyApp* m_myApp = nullptr;
};

}  // namespace tessivo

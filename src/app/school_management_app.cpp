#include "app/school_management_app.h"

#include "app/app_context.h"
#include "app/app_services.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"
#include "core/platform/database_lock.h"
#include "core/platform/qt_document_output.h"
#include "core/platform/qt_file_dialogs.h"
#include "shared/widgets/busy_cursor.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace tessivo {

namespace {

// What the clerk needs when the lock file comes from another computer: it may really have the
// database open through a shared folder, or the folder was copied from it after a power cut.
QString heldElsewhereText(const QString& host, const QString& lockPath)
{
    const QString since = QFileInfo(lockPath).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return QStringLiteral("It has been open on the computer \"%1\" since %2.\n"
                          "If Tessivo is not running there, remove this file and start again:\n%3")
        .arg(host, since, lockPath);
}

}  // namespace

SchoolManagementApp::SchoolManagementApp(std::unique_ptr<AppPaths> paths, std::unique_ptr<Clock> clock)
    : m_paths(std::move(paths)),
      m_clock(std::move(clock)),
      m_database(m_paths->databaseFile(), m_clock.get()),
      m_fileDialogs(std::make_unique<QtFileDialogs>()),
      m_documents(std::make_unique<QtDocumentOutput>(*m_paths))
{
    registerPages(m_pages);
    showBusyCursorWhileWaiting(m_database);
}

SchoolManagementApp::~SchoolManagementApp() = default;

QString SchoolManagementApp::lockFilePath() const
{
    return database_lock::lockFilePath(m_database.path());
}

SchoolManagementApp::OpenResult SchoolManagementApp::openDatabase(QString* reason)
{
    const auto failed = [reason](const QString& text) {
        if (reason)
            *reason = text;
        return OpenResult::Failed;
    };
    if (!m_lock) {
        // The lock lives beside the file, so the folder must be there before the open makes it.
        const QString folder = QFileInfo(m_database.path()).absolutePath();
        if (!QDir().mkpath(folder))
            return failed(QStringLiteral("unable to create the folder %1").arg(folder));
        const QString lockPath = lockFilePath();
        database_lock::removeUnreadableLock(lockPath);
        auto lock = std::make_unique<QLockFile>(lockPath);
        // Held for the whole run: only a lock whose process has died counts as stale.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() != QLockFile::LockFailedError) {
                const QString why = database_lock::whyLockCannotBeMade(lockPath);
                return failed(QStringLiteral("unable to create the lock file %1").arg(lockPath) +
                              (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
            }
            qint64 pid = 0;
            QString host;
            QString application;
            // QLockFile never takes over another computer's lock: that computer may be running.
            if (lock->getLockInfo(&pid, &host, &application) && !host.isEmpty() &&
                host != QSysInfo::machineHostName()) {
                if (reason)
                    *reason = heldElsewhereText(host, lockPath);
                return OpenResult::InUse;
            }
            if (database_lock::isHeldHere(lockPath))
                return OpenResult::InUse;
            // No copy holds it: one that has ended left it, and QLockFile could not replace it.
            const QString why = database_lock::whyLockCannotBeMade(lockPath);
            if (!why.isEmpty()) {
                return failed(
                    QStringLiteral("The lock file %1, left by a run that has ended, could not be replaced: %2")
                        .arg(lockPath, why));
            }
            // Nothing stands in the way: QLockFile kept it because the process it names runs, one
            // that has the ended run's number now, such as a copy on another database.
            if (!database_lock::removeUnheldLock(lockPath) || !lock->tryLock(0))
                return OpenResult::InUse;
        }
        if (m_fileLock.tryLock(m_database.path()) == DatabaseFileLock::Outcome::InUse)
            return OpenResult::InUse;  // the lock file goes with `lock`
        m_lock = std::move(lock);
    }
    try {
        m_database.open();
        m_services = std::make_unique<AppServices>(m_database, *m_clock, *m_paths, *m_fileDialogs, *m_documents);
        return OpenResult::Opened;
    } catch (const std::exception& failure) {
        return failed(QString::fromUtf8(failure.what()));
    }
}

void SchoolManagementApp::showMainWindow()
{
    Q_ASSERT(m_database.isOpen());
    if (m_window)
        return;
    MyApp::applyTheme(*qApp);
    m_window = std::make_unique<MainWindow>();
    m_fileDialogs->setParentWidget(m_window.get());
    m_documents->setParentWidget(m_window.get());
    // Dialogs and the message bar lie over the whole window, above pages pushed over the home page.
    auto* dialogs = new DialogHost(m_window.get(), m_window.get());
    auto* messenger = new Messenger(m_window.get(), m_window.get());
    dialogs->keepClearOf(messenger->bar());
    AppServices& s = *m_services;
    m_context = std::make_unique<AppContext>(AppContext{*m_clock, *m_paths, m_navigator, *dialogs, *messenger,
                                                        *m_fileDialogs, s.photos, s.backup, s.pdf, s.students, s.academic,
                                                        s.fees, s.payroll, s.expenses, s.schoolInfo, s.dashboard});
    m_context->holdAction = [this] { return m_database.holdAction(); };
    m_myApp = new MyApp(*m_context, m_pages, m_window->windowControl());
    m_window->setContent(m_myApp);
    m_window->placeOnScreenUnderPointer();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

}  // namespace tessivo

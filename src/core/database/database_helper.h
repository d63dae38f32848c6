#pragma once

#include "core/database/action_hold.h"
#include "core/database/db_error.h"
#include "core/database/values.h"

#include <QString>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace tessivo {

class Clock;

// The schema version this program writes.
inline constexpr int kSchemaVersion = 8;
// How long one action of the user waits in all for a lock that another program (a backup tool,
// the sqlite3 shell) holds for a moment. An action is the work done before the event loop next
// runs, or over several turns while a hold keeps it (a page's first loads); once it has waited
// so long, each of its statements that meets the lock fails at once with "database is locked",
// so a click that reads four times freezes the window once, not four times.
inline constexpr int kBusyTimeoutMs = 5000;
// The open's failure for a file the program may not write.
inline constexpr const char* kReadOnlyFileText = "The file is read-only.";

// Makes each commit on `connection` survive a power cut once it has returned: in rollback-journal
// mode the commit is the journal's deletion, which SQLite's default FULL leaves unsynced in the
// folder, so a cut could bring the journal back and roll a reported receipt away. EXTRA syncs the
// folder after the deletion. Set on every connection the program opens, before its first write;
// gives SQLite's result code.
int makeCommitsDurable(sqlite3* connection);

// The clock the lock wait reads and the pause it takes between two tries at the lock: the steady
// clock and SQLite's own sleep, unless a test gives its own to tell how long an action waited
// without sitting the wait out.
struct LockWaitClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
};

struct QueryOptions {
    QString where;             // condition with ? placeholders; empty for none
    QVariantList whereArgs;    // values for the placeholders, in order
    QString orderBy;           // ORDER BY text; empty for none
    std::optional<int> limit;  // LIMIT; absent for none
};

// The row a statement stands on while DatabaseHelper::forEachRow steps it, read by column
// index without building a Row. Valid only inside the visit.
class RowCursor {
public:
    enum class Kind { Integer, Real, Text, Blob, Null };

    explicit RowCursor(sqlite3_stmt* statement) : m_statement(statement) {}
    Kind kind(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The text's UTF-8 bytes, valid until the next row.
    std::string_view utf8(int column) const;
    QString text(int column) const;
    // The value as a Row would hold it.
    QVariant value(int column) const;
    // A stored amount as a number, as storedNumber reads it: absent for NULL, and a
    // RecordError naming the column for a text that is not one number, binary data, or an
    // amount money cannot hold.
    std::optional<double> number(int column) const;
    // The column's name as the statement gives it.
    const char* name(int column) const;

private:
    sqlite3_stmt* m_statement;
};

// The one owner of the program's SQLite connection. Every statement is prepared,
// bound with ? and finalized here; errors are thrown as DbError carrying SQLite's
// own message, never caught. Table and column names come from the program's own
// constants; values are always bound.
class DatabaseHelper {
public:
    // `clock` stamps the default rows of a new file; it must outlive the helper.
    explicit DatabaseHelper(QString path, const Clock* clock = nullptr);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    const QString& path() const { return m_path; }

    // Opens the file on first use: creates it at version 8 or upgrades an older one in
    // one exclusive transaction. A file that cannot be written is refused, untouched. A
    // failure leaves the helper closed, so the next call tries again.
    void open();
    bool isOpen() const { return m_db != nullptr; }
    // The open connection, opening it first when needed.
    sqlite3* database();

    Rows query(const QString& table, const QueryOptions& options = {});
    Rows rawQuery(const QString& sql, const QVariantList& args = {});
    // The rows `test` keeps, each as rawQuery gives it; for a long result that a cheap test
    // cuts down.
    Rows rawQuery(const QString& sql, const QVariantList& args, const RowTest& test);
    // Returns the new row's id.
    qint64 insert(const QString& table, const Values& values);
    // Without a condition every row is changed. Returns the number of rows changed.
    int update(const QString& table, const Values& values, const QString& where = {},
               const QVariantList& whereArgs = {});
    // Returns the number of rows deleted.
    int remove(const QString& table, const QString& where, const QVariantList& whereArgs);
    // Runs one statement that returns no rows (DDL, PRAGMA, plain writes).
    void execute(const QString& sql, const QVariantList& args = {});
    // Steps a query and hands each row to `visit` as it comes, for lists that grow with the
    // data and would be slow to turn into Row maps. An exception from `visit` ends the query.
    void forEachRow(const QString& sql, const QVariantList& args, const std::function<void(const RowCursor&)>& visit);

    // Runs `action` in a BEGIN IMMEDIATE transaction: committed when it returns, rolled
    // back and the exception rethrown when it throws. Nested calls use a savepoint.
    template <typename F>
    auto transaction(F&& action) -> std::invoke_result_t<F, DatabaseHelper&>
    {
        using R = std::invoke_result_t<F, DatabaseHelper&>;
        beginTransaction();
        try {
            if constexpr (std::is_void_v<R>) {
                action(*this);
                commitTransaction();
            } else {
                R result = action(*this);
                commitTransaction();
                return result;
            }
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }

    bool inTransaction() const { return m_transactionDepth > 0; }

    // The most one action waits for another program's lock; kBusyTimeoutMs unless a test
    // shortens it. Takes effect from the next action.
    void setLockWaitBudget(std::chrono::milliseconds budget);
    // Told true when an action starts to wait for another program's lock and false when that
    // action is over, so the window can show that it is waiting. The core shows nothing itself.
    // Without an application object no action ends: each statement then waits on its own, untold.
    void setLockWaitListener(std::function<void(bool waiting)> listener);
    // Keeps the action under way from ending while the hold lives (see ActionHold).
    ActionHold holdAction();
    // Replaces the wait's clock and pause; a missing part keeps the real one.
    void setLockWaitClock(LockWaitClock clock);

private:
    class LockWait;

    void openSequence();
    int readUserVersion();
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;
    Rows run(const QString& sql, const QVariantList& args, int* changes, qint64* lastId,
             const RowTest* test = nullptr);
    void closeHandle() noexcept;

    QString m_path;
    const Clock* m_clock;
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
    // SQLite's busy handler holds its address: made once, with the helper. Shared only so
    // that a hold let go after the helper has gone finds nothing.
    std::shared_ptr<LockWait> m_lockWait;
};

}  // namespace tessivo

#pragma once

#include "core/database/db_error.h"
#include "core/database/values.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <type_traits>

struct sqlite3;

namespace tessivo {

class Clock;

// The schema version this program writes.
inline constexpr int kSchemaVersion = 8;

struct QueryOptions {
    QString where;             // condition with ? placeholders; empty for none
    QVariantList whereArgs;    // values for the placeholders, in order
    QString orderBy;           // ORDER BY text; empty for none
    std::optional<int> limit;  // LIMIT; absent for none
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
    // one exclusive transaction. A failure leaves the helper closed, so the next call
    // tries again.
    void open();
    bool isOpen() const { return m_db != nullptr; }
    // The open connection, opening it first when needed.
    sqlite3* database();

    Rows query(const QString& table, const QueryOptions& options = {});
    Rows rawQuery(const QString& sql, const QVariantList& args = {});
    // Returns the new row's id.
    qint64 insert(const QString& table, const Values& values);
    // Without a condition every row is changed. Returns the number of rows changed.
    int update(const QString& table, const Values& values, const QString& where = {},
               const QVariantList& whereArgs = {});
    // Returns the number of rows deleted.
    int remove(const QString& table, const QString& where, const QVariantList& whereArgs);
    // Runs one statement that returns no rows (DDL, PRAGMA, plain writes).
    void execute(const QString& sql, const QVariantList& args = {});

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

private:
    void openSequence();
    int readUserVersion();
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;
    Rows run(const QString& sql, const QVariantList& args, int* changes, qint64* lastId);
    void closeHandle() noexcept;

    QString m_path;
    const Clock* m_clock;
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
};

}  // namespace tessivo

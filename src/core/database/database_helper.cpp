/*
 * Owns the program's single SQLite connection. It is opened on first use, and a new file is
 * created or an old one upgraded in one exclusive transaction. Each statement is compiled and
 * bound by prepare and stepped by run, which turns rows into key-ordered Row maps. The insert,
 * update, remove and query helpers all go through run, while forEachRow streams rows to a
 * RowCursor instead. Nested transactions use savepoints tracked by a depth counter. A LockWait
 * installed as the busy handler spreads one wait budget over a whole user action, which ends on
 * the next event-loop turn unless holds keep it open.
 */
#include "core/database/database_helper.h"

#include "core/database/fees_query_support.h"
#include "core/database/migrations.h"
#include "core/database/schema.h"
#include "core/platform/clock.h"
#include "core/utils/money.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace tessivo {

namespace {

// Finalizes the statement when its owning Statement goes out of scope, including when binding or
// stepping throws.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

QString errorText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Wraps an identifier in double quotes and doubles any quote inside it; for example a"b becomes
// "a""b".
QString quoted(const QString& identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Chooses the binding by the variant's type. Invalid or null binds NULL, and bool is tested first
// so it binds 0 or 1. Whole numbers bind as 64-bit integers, other numbers as doubles, byte arrays
// as blobs, and anything else as UTF-8 text.
void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else if (value.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
    } else if (values::isWholeNumber(value)) {
        const std::optional<qint64> whole = values::wholeNumber(value);
        // When values::wholeNumber gives nothing, the parameter is refused, naming its 1-based
        // index.
        if (!whole)
            throw DbError(QStringLiteral("integer value out of range for parameter %1").arg(index));
        rc = sqlite3_bind_int64(statement, index, *whole);
    } else if (values::isNumber(value)) {
        rc = sqlite3_bind_double(statement, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is gone once
        // this function returns.
        rc = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        throw DbError(errorText(db));
}

// Converts the stored type to a QVariant: integers to qint64, reals to double, text to QString,
// blobs to QByteArray, and NULL to an invalid QVariant.
QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The byte count is passed, so text is read to its stored length rather than to the first
        // NUL byte.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

// Compiles exactly one statement and binds args to its ? marks in order. It throws DbError on a
// compile error, on text holding no statement, on a second statement, or on a count mismatch.
Statement prepare(sqlite3* db, const QString& sql, const QVariantList& args)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK)
        throw DbError(errorText(db));
    Statement statement(raw);
    // sqlite3_prepare_v2 succeeds with a null statement when the text holds only whitespace or
    // comments, so that case is refused here.
    if (!statement)
        throw DbError(QStringLiteral("no statement in: %1").arg(sql));
    // One statement per call: anything after it but blanks and semicolons is refused.
    for (const char* rest = tail; rest && *rest; ++rest) {
        // For example, "SELECT 1; SELECT 2" leaves "SELECT 2" in the tail and is refused, while
        // "SELECT 1;;" passes.
        if (*rest != ';' && *rest != ' ' && *rest != '\n' && *rest != '\t' && *rest != '\r')
            throw DbError(QStringLiteral("more than one statement in: %1").arg(sql));
    }

    const int expected = sqlite3_bind_parameter_count(statement.get());
    // For example, "a = ? AND b = ?" with one value throws, reporting 2 expected and 1 given.
    if (expected != args.size()) {
        throw DbError(QStringLiteral("statement expects %1 values, %2 given: %3")
                          .arg(expected)
                          .arg(args.size())
                          .arg(sql));
    }
    // SQLite numbers parameters from 1.
    for (int i = 0; i < args.size(); ++i)
        bindValue(db, statement.get(), i + 1, args.at(i));
    return statement;
}

}  // namespace

int makeCommitsDurable(sqlite3* connection)
{
    return sqlite3_exec(connection, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
}

// The one wait of an action for another program's lock, as SQLite's busy handler. The first
// statement of an action that meets the lock starts the action's budget; each later wait of
// the action takes from what is left, and once it is spent a statement that meets the lock
// fails at once. The action ends when the event loop next runs, or, while a hold lives, when
// the loop next runs after the last hold is let go. Called only when a statement meets a
// lock, so statements that meet none pay nothing for it.
class DatabaseHelper::LockWait {
public:
    // Ends any action still under way, so a listener that was told true is told false before the
    // wait goes away.
    ~LockWait() { end(); }

    // Read only when an action begins, so a change applies from the next action.
    std::chrono::milliseconds budget{kBusyTimeoutMs};
    std::function<void(bool waiting)> listener;
    LockWaitClock clock;

    // C entry point for SQLite. Exceptions must not cross into SQLite, so any throw returns 0, and
    // the statement then gives up with SQLITE_BUSY.
    static int onBusy(void* self, int attempt) noexcept
    {
        try {
            return static_cast<LockWait*>(self)->wait(attempt);
        } catch (...) {
            return 0;
        }
    }

    // Counts live holds; while the count is above zero, a queued end does nothing.
    void hold() { ++m_holds; }

    // An action under way ends when the loop next runs, after the work queued by now.
    void letGo()
    {
        // Only letting go of the last hold queues a fresh end, and only while an action is still
        // under way.
        if (--m_holds == 0 && m_endQueued)
            queueEnd();
    }

private:
    using SteadyClock = std::chrono::steady_clock;

    SteadyClock::time_point now() const { return clock.now ? clock.now() : SteadyClock::now(); }

    void pause(std::chrono::milliseconds duration) const
    {
        if (clock.sleep)
            clock.sleep(duration);
        else
            sqlite3_sleep(int(duration.count()));
    }

    // Non-zero to try the lock again.
    int wait(int attempt)
    {
        // With a 5000 ms budget, a first statement that waits 3000 ms leaves the next statement of
        // the same action 2000 ms. Once that is used up, m_spent makes every further busy
        // statement of the action fail on its first call.
        const SteadyClock::time_point at = now();
        // Without an application there is no loop to end an action: each statement's wait stands alone.
        if (!m_deadline || (attempt == 0 && !m_endQueued))
            begin(at);
        // Once the budget is spent, later statements of the same action give up at once instead of
        // waiting again.
        if (m_spent)
            return 0;
        const SteadyClock::duration left = *m_deadline - at;
        if (left <= SteadyClock::duration::zero()) {
            m_spent = true;
            return 0;
        }
        // SQLite's own steps: a lock let go is seen within a few milliseconds at first, within 100 ms later.
        static constexpr int kStepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        // attempt indexes the table and stays on 100 ms from attempt 11 on; for example, attempt 3
        // sleeps 10 ms.
        const int step = kStepsMs[std::min(std::size_t(attempt), std::size(kStepsMs) - 1)];
        // The pause never goes past the deadline: with 2.4 ms left and a 10 ms step, ceil rounds
        // the remainder up and it sleeps 3 ms.
        pause(std::chrono::milliseconds(
            std::min<qint64>(step, std::chrono::ceil<std::chrono::milliseconds>(left).count())));
        return 1;
    }

    void begin(SteadyClock::time_point at)
    {
        // The deadline is fixed from the moment of the first wait, not from the start of the
        // action.
        m_deadline = at + budget;
        m_spent = false;
        // Without an application no end can be queued, so this deadline lasts until the next
        // statement's attempt 0 starts a new one, and the listener is never told.
        if (!QCoreApplication::instance())
            return;
        // The end is queued at once, so an action that never meets the lock again still ends on
        // the next loop turn and resets the listener.
        m_endQueued = true;
        queueEnd();
        if (listener)
            listener(true);
    }

    // Only the end queued last counts: one queued before a hold was let go would come before
    // the work queued under the hold.
    void queueEnd()
    {
        // Each queued end carries its serial. If ends 1 and 2 are queued, end 1 finds m_endsQueued
        // at 2 and returns without ending anything.
        const quint64 queued = ++m_endsQueued;
        // Using m_endContext as the context means Qt does not run the queued call once the
        // LockWait has been destroyed.
        QTimer::singleShot(0, &m_endContext, [this, queued] {
            // A hold taken after this end was queued keeps the action open; when it is let go,
            // letGo queues a newer end.
            if (queued == m_endsQueued && m_holds == 0)
                end();
        });
    }

    void end()
    {
        // The listener is told false only for an action whose end was queued, which is the case in
        // which it was told true.
        const bool told = m_endQueued;
        m_deadline.reset();
        m_spent = false;
        m_endQueued = false;
        if (told && listener)
            listener(false);
    }

    // The queued end goes with the helper.
    QObject m_endContext;
    std::optional<SteadyClock::time_point> m_deadline;
    bool m_spent = false;
    // An action is under way: its end is queued, or waits for the holds to be let go.
    bool m_endQueued = false;
    quint64 m_endsQueued = 0;
    int m_holds = 0;
};

// Without a clock, the system clock is used. The LockWait is created here, so the address handed
// to SQLite in open stays the same for the helper's life.
DatabaseHelper::DatabaseHelper(QString path, const Clock* clock)
    : m_path(std::move(path)),
      m_clock(clock ? clock : &SystemClock::instance()),
      m_lockWait(std::make_shared<LockWait>())
{
}

DatabaseHelper::~DatabaseHelper()
{
    closeHandle();
}

void DatabaseHelper::setLockWaitBudget(std::chrono::milliseconds budget)
{
    m_lockWait->budget = budget;
}

void DatabaseHelper::setLockWaitListener(std::function<void(bool waiting)> listener)
{
    m_lockWait->listener = std::move(listener);
}

ActionHold DatabaseHelper::holdAction()
{
    // Counts the hold now. The ActionHold's token does not own the LockWait; its deleter runs when
    // the last copy is released or destroyed, and the weak pointer makes that deleter do nothing
    // once the helper is gone.
    m_lockWait->hold();
    const std::weak_ptr<LockWait> wait = m_lockWait;
    return ActionHold(std::shared_ptr<void>(m_lockWait.get(), [wait](void*) {
        if (const std::shared_ptr<LockWait> alive = wait.lock())
            alive->letGo();
    }));
}

void DatabaseHelper::setLockWaitClock(LockWaitClock clock)
{
    m_lockWait->clock = std::move(clock);
}

// The depth is reset because closing the connection ends any transaction it had open.
void DatabaseHelper::closeHandle() noexcept
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_transactionDepth = 0;
}

sqlite3* DatabaseHelper::database()
{
    // Opens lazily, so any statement may be the one that creates or upgrades the file, and it may
    // throw DbError from open.
    if (!m_db)
        open();
    return m_db;
}

void DatabaseHelper::open()
{
    if (m_db)
        return;

    const QFileInfo info(m_path);
    // The folder is made only for a file not yet there, so a first run can create the database
    // under a path that does not exist yet.
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            throw DbError(QStringLiteral("unable to create the folder %1").arg(info.absolutePath()));
    }

    sqlite3* handle = nullptr;
    // Only the interface's thread uses the connection: without SQLite's own lock on it, which
    // every column read took, long lists read about a tenth quicker.
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // When SQLite gave no handle, only the result code's own text is available.
        const QString message = handle ? errorText(handle) : QString::fromUtf8(sqlite3_errstr(rc));
        // sqlite3_close_v2 accepts null and frees a handle that SQLite returned with the failure.
        sqlite3_close_v2(handle);
        throw DbError(message);
    }
    // SQLite falls back to reading a file it may not write (read-only, immutable); every
    // save would then fail, so such a file is refused before anything is read or written.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        sqlite3_close_v2(handle);
        throw DbError(QString::fromLatin1(kReadOnlyFileText));
    }
    sqlite3_extended_result_codes(handle, 0);
    sqlite3_busy_handler(handle, &LockWait::onBusy, m_lockWait.get());
    m_db = handle;

    try {
        // Before the open's own create or upgrade commits.
        if (makeCommitsDurable(m_db) != SQLITE_OK)
            throw DbError(errorText(m_db));
        openSequence();
        prepareFeesQueries(*this);
    } catch (const std::exception& error) {
        qWarning().noquote() << "error" << QString::fromUtf8(error.what()) << "during open, closing...";
        // A throw inside openSequence's BEGIN EXCLUSIVE leaves that transaction open; rolling it
        // back keeps the create or upgrade from being partly applied.
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Closed again, so the next database() call retries the whole open.
        closeHandle();
        throw;
    }
}

void DatabaseHelper::openSequence()
{
    // The version is first read outside any transaction, so an up-to-date file opens without
    // taking the exclusive lock.
    int version = readUserVersion();
    if (version == kSchemaVersion)
        return;
    if (version > kSchemaVersion || version < 0) {
        throw DbError(QStringLiteral("This database was created by a newer version of the program "
                                     "(schema version %1) and has not been changed.")
                          .arg(version));
    }

    // The version is read again under the exclusive lock, because another program may have created
    // or upgraded the file between the two reads.
    execute(QStringLiteral("BEGIN EXCLUSIVE"));
    version = readUserVersion();
    if (version > kSchemaVersion || version < 0) {
        throw DbError(QStringLiteral("This database was created by a newer version of the program "
                                     "(schema version %1) and has not been changed.")
                          .arg(version));
    }
    // Version 0 means a new or empty file, which is created in full; versions 1 to 7 are upgraded
    // from their own number.
    if (version == 0)
        schema::create(*this, *m_clock);
    else if (version < kSchemaVersion)
        migrations::upgrade(*this, version, *m_clock);
    // Set inside the same transaction, so a failed create or upgrade leaves the old version in
    // place and the next open tries again.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    execute(QStringLiteral("COMMIT"));
}

int DatabaseHelper::readUserVersion()
{
    // An empty or non-numeric result counts as version 0, a new file.
    const Rows rows = run(QStringLiteral("PRAGMA user_version"), {}, nullptr, nullptr);
    if (rows.isEmpty() || rows.first().isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = rows.first().first().toLongLong(&ok);
    if (!ok)
        return 0;
    return int(value);
}

namespace {

// A statement's columns as a Row's keys, in key order, so that a row's map is filled each key
// after the last and no insertion searches it. A name that comes twice keeps its last column,
// as inserting every column in turn would.
QList<QPair<QString, int>> columnsInKeyOrder(sqlite3_stmt* statement)
{
    const int count = sqlite3_column_count(statement);
    QList<QPair<QString, int>> order;
    order.reserve(count);
    for (int c = 0; c < count; ++c)
        order.append({QString::fromUtf8(sqlite3_column_name(statement, c)), c});
    // stable_sort keeps equal names in column order. For columns (b, a, b) the order is a:1, b:0,
    // b:2, and the merge below keeps b:2.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QPair<QString, int>> keys;
    keys.reserve(count);
    for (const auto& column : std::as_const(order)) {
        if (!keys.isEmpty() && keys.last().first == column.first)
            keys.last().second = column.second;
        else
            keys.append(column);
    }
    return keys;
}

Row rowOf(sqlite3_stmt* statement, const QList<QPair<QString, int>>& keys)
{
    Row row;
    for (const auto& [name, column] : keys)
        row.insert(row.cend(), name, columnValue(statement, column));
    return row;
}

}  // namespace

// Steps the statement to the end, collecting each row that the optional test keeps. It then
// reports the change count and last insert id as the connection holds them after this statement.
Rows DatabaseHelper::run(const QString& sql, const QVariantList& args, int* changes, qint64* lastId,
                         const RowTest* test)
{
    sqlite3* db = database();
    Statement statement = prepare(db, sql, args);

    Rows rows;
    const QList<QPair<QString, int>> keys = columnsInKeyOrder(statement.get());
    // Only those test columns that the statement actually returns are tested, kept in key order so
    // they match the order of tested's map.
    QList<QPair<QString, int>> testedKeys;
    if (test) {
        for (const auto& key : keys) {
            if (test->columns.contains(key.first))
                testedKeys.append(key);
        }
    }
    // One map of the tested columns serves every row: after the first row its values are
    // replaced in place.
    Row tested;
    bool testedBuilt = false;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            if (test) {
                if (!testedBuilt) {
                    tested = rowOf(statement.get(), testedKeys);
                    testedBuilt = true;
                } else {
                    // Walks the map in key order alongside testedKeys, since both come from the
                    // same sorted list.
                    auto value = tested.begin();
                    for (const auto& key : std::as_const(testedKeys))
                        (value++).value() = columnValue(statement.get(), key.second);
                }
                // A rejected row is skipped before its full Row is built.
                if (!test->keep(tested))
                    continue;
            }
            rows.append(rowOf(statement.get(), keys));
        } else if (rc == SQLITE_DONE) {
            break;
        } else {
            // Any other step result, such as SQLITE_BUSY after the lock wait gives up, throws with
            // SQLite's message; the Statement is finalized as the exception leaves.
            throw DbError(errorText(db));
        }
    }
    if (changes)
        *changes = sqlite3_changes(db);
    if (lastId)
        *lastId = sqlite3_last_insert_rowid(db);
    return rows;
}

Rows DatabaseHelper::query(const QString& table, const QueryOptions& options)
{
    // The table name is quoted, but where and orderBy go into the SQL as given; only whereArgs are
    // bound.
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(table);
    if (!options.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + options.where;
    if (!options.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + options.orderBy;
    // A limit of 0 is written as LIMIT 0; only an absent limit is left out.
    if (options.limit)
        sql += QStringLiteral(" LIMIT ") + QString::number(*options.limit);
    return run(sql, options.whereArgs, nullptr, nullptr);
}

Rows DatabaseHelper::rawQuery(const QString& sql, const QVariantList& args)
{
    return run(sql, args, nullptr, nullptr);
}

Rows DatabaseHelper::rawQuery(const QString& sql, const QVariantList& args, const RowTest& test)
{
    return run(sql, args, nullptr, nullptr, &test);
}

void DatabaseHelper::execute(const QString& sql, const QVariantList& args)
{
    run(sql, args, nullptr, nullptr);
}

void DatabaseHelper::forEachRow(const QString& sql, const QVariantList& args,
                                const std::function<void(const RowCursor&)>& visit)
{
    sqlite3* db = database();
    Statement statement = prepare(db, sql, args);
    // The cursor wraps the live statement, so it reads whichever row the last step reached.
    const RowCursor cursor(statement.get());
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW)
            visit(cursor);
        else if (rc == SQLITE_DONE)
            return;
        else
            throw DbError(errorText(db));
    }
}

RowCursor::Kind RowCursor::kind(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_TEXT:
        return Kind::Text;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Null;
    }
}

qint64 RowCursor::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double RowCursor::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string_view RowCursor::utf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // sqlite3_column_text gives null for a NULL column, which reads here as an empty view.
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
}

QString RowCursor::text(int column) const
{
    const std::string_view bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QVariant RowCursor::value(int column) const
{
    return columnValue(m_statement, column);
}

// Integers and reals are read directly and text is parsed with numberFromText. The value is
// returned only when money::paiseOf accepts it; otherwise storedNumber decides the result or the
// error.
std::optional<double> RowCursor::number(int column) const
{
    std::optional<double> read;
    switch (kind(column)) {
    case Kind::Integer:
        read = double(integer(column));
        break;
    case Kind::Real:
        read = real(column);
        break;
    case Kind::Null:
        return std::nullopt;
    case Kind::Text:
        read = numberFromText(utf8(column));
        break;
    case Kind::Blob:
        break;
    }
    // A blob leaves read empty, so it always goes through storedNumber.
    if (read && money::paiseOf(*read))
        return read;
    // The error, as a Row of the same value would give it; the column's name is looked up only for it.
    return storedNumber(value(column), QString::fromUtf8(name(column)));
}

const char* RowCursor::name(int column) const
{
    const char* text = sqlite3_column_name(m_statement, column);
    return text ? text : "";
}

qint64 DatabaseHelper::insert(const QString& table, const Values& values)
{
    // An empty Values is refused before any SQL is built.
    if (values.isEmpty())
        throw DbError(QStringLiteral("insert into %1 without values").arg(table));
    QStringList columns;
    QStringList placeholders;
    QVariantList args;
    for (const auto& [column, value] : values.items()) {
        columns.append(quoted(column));
        // Null values are written as the literal NULL instead of being bound, so args holds only
        // the non-null values and matches the count of ? marks.
        if (!value.isValid() || value.isNull()) {
            placeholders.append(QStringLiteral("NULL"));
        } else {
            placeholders.append(QStringLiteral("?"));
            args.append(value);
        }
    }
    const QString sql = QStringLiteral("INSERT INTO ") + quoted(table) + QStringLiteral(" (") +
                        columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        placeholders.join(QStringLiteral(", ")) + QStringLiteral(")");
    qint64 id = 0;
    // The new id is the connection's last insert rowid after this statement.
    run(sql, args, nullptr, &id);
    return id;
}

int DatabaseHelper::update(const QString& table, const Values& values, const QString& where,
                           const QVariantList& whereArgs)
{
    if (values.isEmpty())
        throw DbError(QStringLiteral("update of %1 without values").arg(table));
    QStringList assignments;
    QVariantList args;
    // For {name: "A", note: null} the SQL is SET "name" = ?, "note" = NULL, with one bound value.
    for (const auto& [column, value] : values.items()) {
        if (!value.isValid() || value.isNull()) {
            assignments.append(quoted(column) + QStringLiteral(" = NULL"));
        } else {
            assignments.append(quoted(column) + QStringLiteral(" = ?"));
            args.append(value);
        }
    }
    QString sql = QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") +
                  assignments.join(QStringLiteral(", "));
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
        // The where values go after the SET values, matching the order of the ? marks in the text.
        args += whereArgs;
    }
    int changes = 0;
    run(sql, args, &changes, nullptr);
    return changes;
}

// An empty where deletes every row of the table.
int DatabaseHelper::remove(const QString& table, const QString& where, const QVariantList& whereArgs)
{
    QString sql = QStringLiteral("DELETE FROM ") + quoted(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    int changes = 0;
    run(sql, whereArgs, &changes, nullptr);
    return changes;
}

// The outermost level takes the write lock at once with BEGIN IMMEDIATE. Inner levels open
// savepoints named by depth, so the first nested call opens nested_1.
void DatabaseHelper::beginTransaction()
{
    if (m_transactionDepth == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT nested_%1").arg(m_transactionDepth));
    // The depth grows only after the statement succeeds, so a failed BEGIN leaves it unchanged.
    ++m_transactionDepth;
}

void DatabaseHelper::commitTransaction()
{
    // At depth 2 this releases nested_1; at depth 1 it commits the whole transaction.
    const int depth = m_transactionDepth - 1;
    if (depth == 0)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE SAVEPOINT nested_%1").arg(depth));
    // A failed COMMIT or RELEASE throws before this line, leaving the depth for
    // rollbackTransaction to unwind.
    m_transactionDepth = depth;
}

void DatabaseHelper::rollbackTransaction() noexcept
{
    // This runs inside transaction's catch, so it must not throw; with no open level or no
    // connection there is nothing to undo.
    if (m_transactionDepth == 0 || !m_db)
        return;
    const int depth = m_transactionDepth - 1;
    if (depth == 0) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = QByteArray("nested_") + QByteArray::number(depth);
        // Rolling back to a savepoint leaves it open, so it is then released to take it off
        // SQLite's stack and keep the names in step with the depth.
        sqlite3_exec(m_db, ("ROLLBACK TO SAVEPOINT " + name).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, ("RELEASE SAVEPOINT " + name).constData(), nullptr, nullptr, nullptr);
    }
    // The depth drops even when the SQL failed, so the caller's next begin starts at the right
    // level.
    m_transactionDepth = depth;
}

}  // namespace tessivo

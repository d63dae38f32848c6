/*
 * Gives each test a temporary home with its own database file and a clock that stands still, plus
 * helpers that run or read SQL on a file directly. DbFixture builds its paths from the temporary
 * folder, opens a DatabaseHelper on the first db() call and drops it on close(), so a later db()
 * reopens the same file. execScript and rawScalar go through the plain sqlite3 C API on a path, so
 * they can prepare a file before the helper opens it or read it after close().
 */
#include "support/fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace tessivo::test {

FixedClock::FixedClock(QDateTime now) : m_now(std::move(now)) {}

QString TestAppPaths::databaseFile() const
{
    // The database sits below a data folder of the temporary root, apart from Documents, so a test
    // can tell the two apart.
    return QDir(m_root).filePath(QStringLiteral("data/Kestrova/Tessivo/") + QLatin1String(kDatabaseFileName));
}

QString TestAppPaths::documentsDir() const
{
    return QDir(m_root).filePath(QStringLiteral("Documents"));
}

// m_dir is declared before m_paths, so the temporary folder exists by the time its path is read
// here; reordering the members would break this.
DbFixture::DbFixture() : m_paths(m_dir.path())
{
    QDir().mkpath(m_paths.documentsDir());
}

DbFixture::~DbFixture() = default;

DatabaseHelper& DbFixture::db()
{
    // Every call returns the same connection until close(); the file is created and opened only on
    // first use, with m_clock as its clock.
    if (!m_db) {
        m_db = std::make_unique<DatabaseHelper>(m_paths.databaseFile(), &m_clock);
        m_db->open();
    }
    return *m_db;
}

void DbFixture::close()
{
    // Destroying the helper ends the connection; references from earlier db() calls must not be
    // used after this.
    m_db.reset();
}

bool execScript(const QString& dbPath, const QString& sql, QString* error)
{
    // A fresh home has no data folder yet, and sqlite3_open cannot create a file in a missing
    // folder.
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(dbPath).constData(), &db) != SQLITE_OK) {
        // sqlite3_open can leave a handle even when it fails; the message is read from it and the
        // handle must still be closed.
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    // sqlite3_exec runs the statements one after another and stops at the first error, keeping
    // those already run unless the script wraps them in a transaction.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

QString readTextFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty string, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QVariant scalar(DatabaseHelper& db, const QString& sql, const QVariantList& args)
{
    const Rows rows = db.rawQuery(sql, args);
    // No rows, or a row without columns, gives an invalid QVariant.
    if (rows.isEmpty() || rows.first().isEmpty())
        return {};
    return rows.first().first();
}

QVariant rawScalar(const QString& dbPath, const QString& sql)
{
    sqlite3* db = nullptr;
    QVariant result;
    // Read-only, so a missing file is never created: it yields an invalid QVariant.
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER:
                result = qint64(sqlite3_column_int64(statement, 0));
                break;
            case SQLITE_FLOAT:
                result = sqlite3_column_double(statement, 0);
                break;
            case SQLITE_NULL:
                break;
            default:
                // Text and blob values both come back as a string.
                result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file gives an empty array, which never equals a 32-byte digest.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace tessivo::test

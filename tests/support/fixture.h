#pragma once

#include "core/database/database_helper.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace tessivo::test {

// A clock that stands still until told otherwise.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

// A clock that moves on by `stepMs` each time it is read, as the real one does between two
// readings: code that reads it twice for one moment gets two moments.
class SteppingClock final : public Clock {
public:
    SteppingClock(QDateTime first, qint64 stepMs) : m_next(std::move(first)), m_stepMs(stepMs) {}
    QDateTime now() const override
    {
        const QDateTime read = m_next;
        m_next = m_next.addMSecs(m_stepMs);
        return read;
    }

private:
    mutable QDateTime m_next;
    qint64 m_stepMs;
};

// Paths below a temporary folder: its own data folder and Documents.
class TestAppPaths final : public AppPaths {
public:
    explicit TestAppPaths(QString root) : m_root(std::move(root)) {}
    QString databaseFile() const override;
    QString documentsDir() const override;

private:
    QString m_root;
};

// A temporary home with a database file of its own, opened at the current schema.
class DbFixture {
public:
    DbFixture();
    ~DbFixture();

    QString root() const { return m_dir.path(); }
    const TestAppPaths& paths() const { return m_paths; }
    FixedClock& clock() { return m_clock; }
    // Opens (creating when needed) the database file.
    DatabaseHelper& db();
    // Closes the connection so the file can be reopened or inspected.
    void close();

private:
    QTemporaryDir m_dir;
    FixedClock m_clock;
    TestAppPaths m_paths;
    std::unique_ptr<DatabaseHelper> m_db;
};

// Runs a script of several statements on a file with the plain C API (for seeding
// fixtures and older-version files). Fails the running test on error.
bool execScript(const QString& dbPath, const QString& sql, QString* error = nullptr);
QString readTextFile(const QString& path);
// The first column of the first row, or an invalid QVariant.
QVariant scalar(DatabaseHelper& db, const QString& sql, const QVariantList& args = {});
// Like scalar(), on a file opened with the plain C API (no open sequence, no upgrade).
QVariant rawScalar(const QString& dbPath, const QString& sql);
// SHA-256 of a file's bytes, to show a file was left untouched.
QByteArray fileDigest(const QString& path);

}  // namespace tessivo::test

#pragma once

#include <sqlite3.h>

namespace tessivo::test {

// Counts the statements run on a connection while it lives, so a test can tell that an
// action ran no query.
class StatementCounter {
public:
    explicit StatementCounter(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::onStatement, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int count() const { return m_count; }

private:
    static int onStatement(unsigned, void* context, void*, void*)
    {
        ++static_cast<StatementCounter*>(context)->m_count;
        return 0;
    }

    sqlite3* m_db;
    int m_count = 0;
};

}  // namespace tessivo::test

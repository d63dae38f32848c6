#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>

namespace tessivo::test {

// Counts the statements run on a connection while it lives, so a test can tell that an
// action ran no query, or which ones it ran.
class StatementCounter {
public:
    explicit StatementCounter(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::onStatement, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int count() const { return int(m_statements.size()); }
    // How many of them hold `text` (a trigger's statements show as "-- TRIGGER name").
    int count(const QString& text) const { return int(m_statements.filter(text).size()); }
    // Their texts as prepared, with ? for the bound values, in the order they ran.
    const QStringList& statements() const { return m_statements; }

private:
    static int onStatement(unsigned, void* context, void* statement, void* text)
    {
        // A trigger's steps carry a comment naming it; a statement of its own, its prepared text.
        const char* sql = static_cast<const char*>(text);
        if (!(sql && sql[0] == '-' && sql[1] == '-'))
            sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<StatementCounter*>(context)->m_statements.append(QString::fromUtf8(sql));
        return 0;
    }

    sqlite3* m_db;
    QStringList m_statements;
};

}  // namespace tessivo::test

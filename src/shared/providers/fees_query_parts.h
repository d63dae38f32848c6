#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>

// Pieces the fee queries share: the list conditions, a stored amount, names shared per id.
namespace tessivo {

class RowCursor;
struct CollectionListQuery;

// The tables a condition of a collection list bears on: the payment (fc), its fee master and
// fee type (fm, ft), the student's active admission (sa).
enum class ListedTable { Payment, Master, Admission };

// The conditions of a collection list, written once: the joined statement takes them all,
// the reads apart (the payments, their masters, their admissions) each take their own.
class ListConditions {
public:
    explicit ListConditions(const CollectionListQuery& query);

    // " WHERE 1=1" and the conditions on `tables`, their values appended to `args`.
    QString where(std::initializer_list<ListedTable> tables, QVariantList& args) const;

private:
    struct Condition {
        ListedTable table;
        const char* sql;
        QVariant value;
    };
    QList<Condition> m_conditions;
};

// A stored amount or a SUM: NULL (no payments) is 0; a text counts only as the one number it
// holds, any other fails the read, as does an amount money cannot hold.
double storedAmount(const RowCursor& row, int column);

// The names of a read, one string per id however many rows name it.
class SharedNames {
public:
    // The name of the id in `idColumn`, read from the column after it the first time.
    QString of(const RowCursor& row, int idColumn);

private:
    QHash<qint64, QString> m_names;
};

}  // namespace tessivo

/*
 * Turns a collection-list query's optional filters into SQL conditions, each tagged with the table
 * it bears on, so a read of one table takes only its own. Also reads a stored amount as a number,
 * and keeps one name per id across a read's rows.
 */
#include "shared/providers/fees_query_parts.h"

#include "core/database/database_helper.h"
#include "shared/providers/fees_collection_lines.h"

#include <algorithm>

namespace tessivo {

ListConditions::ListConditions(const CollectionListQuery& query)
{
    if (query.range.from)
        m_conditions.append({ListedTable::Payment, " AND fc.payment_date >= ?", *query.range.from});
    if (query.range.until)
        m_conditions.append({ListedTable::Payment, " AND fc.payment_date < ?", *query.range.until});
    if (query.classId)
        m_conditions.append({ListedTable::Admission, " AND sa.class_id = ?", *query.classId});
    if (query.feesTypeId)
        m_conditions.append({ListedTable::Master, " AND fm.fees_type_id = ?", *query.feesTypeId});
    if (query.academicYearId)
        m_conditions.append({ListedTable::Master, " AND fm.academic_year_id = ?", *query.academicYearId});
    if (query.paymentYearId)
        m_conditions.append({ListedTable::Payment, " AND fc.academic_year_id = ?", *query.paymentYearId});
    // A fee type name of "all" adds no condition.
    if (query.feesTypeName && *query.feesTypeName != QLatin1String("all"))
        m_conditions.append({ListedTable::Master, " AND ft.name = ?", *query.feesTypeName});
}

QString ListConditions::where(std::initializer_list<ListedTable> tables, QVariantList& args) const
{
    // "1=1" lets every condition begin with " AND", whether or not one comes before it.
    QString where = QStringLiteral(" WHERE 1=1");
    for (const Condition& condition : m_conditions) {
        // Conditions on other tables add neither SQL nor a value, so each "?" keeps its value in
        // order.
        if (std::find(tables.begin(), tables.end(), condition.table) == tables.end())
            continue;
        where += QLatin1String(condition.sql);
        args << condition.value;
    }
    return where;
}

double storedAmount(const RowCursor& row, int column)
{
    // NULL, as a SUM over no payments gives, reads as 0.
    return row.number(column).value_or(0.0);
}

QString SharedNames::of(const RowCursor& row, int idColumn)
{
    auto found = m_names.constFind(row.integer(idColumn));
    // Only an id's first row supplies its name; later rows with another name still get the first.
    if (found == m_names.constEnd())
        found = m_names.insert(row.integer(idColumn), row.text(idColumn + 1));
    return *found;
}

}  // namespace tessivo

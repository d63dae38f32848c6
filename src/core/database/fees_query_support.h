#pragma once

namespace tessivo {

class DatabaseHelper;

// Called by DatabaseHelper::open once the file stands at the current schema. Registers the
// SQL function receipt_category(receipt_no), the category id of a stored receipt number
// (NULL when it has none that reads), and creates, if missing, the indexes that keep the
// fee queries quick at the size of a large school. Tables and schema version stay as they
// are; an index that cannot be made is reported on the console and the file opens without it.
// The indexes' names begin with "fees_query_".
void prepareFeesQueries(DatabaseHelper& db);

}  // namespace tessivo

#pragma once

namespace tessivo {

class DatabaseHelper;

// Called by DatabaseHelper::open once the file stands at the current schema: gives the
// connection a page cache that holds the payments a fee report reads, and creates, when
// missing, the indexes that keep the fee queries quick at the size of a large school (their
// names begin with "fees_query_"). Tables and schema version stay as they are. A failure here
// is written to the console and the file opens all the same, only slower.
void prepareFeesQueries(DatabaseHelper& db);

}  // namespace tessivo

#pragma once

namespace tessivo {

class Clock;
class DatabaseHelper;

namespace migrations {

// Brings a file of schema version 1 to 7 up to the current schema, step by step.
// Runs inside the open's transaction; any failure rolls the whole upgrade back.
void upgrade(DatabaseHelper& db, int oldVersion, const Clock& clock);

}  // namespace migrations
}  // namespace tessivo

#pragma once

#include <QString>
#include <QStringList>

namespace tessivo::test {

// Every row of every table of the file, "table|value|value|..." in table and rowid order,
// read with a read-only connection of its own.
QStringList dumpRows(const QString& path);

// The names in a folder, hidden ones too, sorted.
QStringList folderEntries(const QString& folder);

}  // namespace tessivo::test

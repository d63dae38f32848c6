#pragma once

#include <QJsonObject>
#include <QString>

namespace tessivo::test {

// A workbook as openpyxl reads it (tests/support/read_xlsx.py under $TESSIVO_PYTHON):
// {"sheetnames": [...], "sheets": {name: {"cells": {"A1": {"value", "type", "python", "bold",
// "size", "align", "fill"}}, "widths": {"A": 12.71}, "merged": [...], "max_row": n}}}.
// Empty, with the reason in `error`, when the file does not open.
QJsonObject readXlsx(const QString& path, QString* error = nullptr);

// The sheet "Report" of a workbook read as above.
QJsonObject reportSheet(const QJsonObject& workbook);

// The width libxlsxwriter stores for a column set `characters` wide.
double storedColumnWidth(int characters);

}  // namespace tessivo::test

#pragma once

#include "core/database/values.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tessivo {

class AppPaths;
class Clock;
class FileDialogs;

// How an export shows its caller's user that it works and how it ended: the busy cursor and
// the message bar of the program.
class ExportFeedback {
public:
    virtual ~ExportFeedback() = default;
    virtual void setBusy(bool busy) = 0;
    virtual void succeeded(const QString& text) = 0;
    virtual void failed(const QString& text) = 0;
};

// What an export needs of the desktop: the time, the Documents folder, the save dialog and
// the feedback.
struct ExcelExportSeams {
    const Clock& clock;
    const AppPaths& paths;
    FileDialogs& fileDialogs;
    ExportFeedback& feedback;
};

// The one writer of the report workbooks: a sheet "Report" with the title, school, year,
// filter and time lines, a header row and one row per report line. A workbook is placed
// whole at the chosen path or not at all.
class ExcelExportUtil {
public:
    ExcelExportUtil() = delete;

    // Builds the workbook, asks where to save it ("Save Excel Report") and writes it there.
    // True when written; false on a cancel or a failure, which the feedback is told
    // while the page is still displayed. Each row's value under a header is its value under
    // getDataKeyForHeader(header): numbers become numeric cells, anything else text.
    static bool exportToExcel(const ExcelExportSeams& seams, const QString& academicYearName, QWidget* page,
                              const Rows& rows, const QString& filterText, const QStringList& headers,
                              const QString& title, const QString& schoolName);

    // "Class: 5, Fee Type: Tuition, Month: March, Year: 2025, From: 03/03/2025", each part
    // only when given (an empty text is none); "No filters applied" when none is.
    static QString buildFilterInfo(const QString& className, const QString& feeTypeName,
                                   std::optional<QDate> fromDate = std::nullopt, const QString& monthFilter = {},
                                   const QString& yearFilter = {});

    // The row key of a column header: "Fee Type" gives "fees_type_name", an unknown header
    // its lower-cased text with "_" for blanks.
    static QString getDataKeyForHeader(const QString& header);
};

}  // namespace tessivo

/*
 * Writes rows under given headers into an .xlsx file with libxlsxwriter and saves it where the
 * user chooses. exportToExcel builds the whole sheet in a temporary folder while busy is shown,
 * asks for the save path with busy cleared, then closes the workbook, which writes its file, and
 * copies those bytes to the chosen path. getDataKeyForHeader maps each header to a row key, and
 * buildFilterInfo makes the filter line the sheet shows. Each failure becomes one exception caught
 * at the top: it is logged, and shown only while the calling page is still visible.
 */
#include "core/utils/excel_export_util.h"

#include "core/database/values.h"
#include "core/platform/app_paths.h"
#include "core/platform/clock.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/whole_file.h"
#include "core/utils/file_names.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tessivo {

namespace {

constexpr int kMaxColumnWidth = 255;
constexpr lxw_color_t kHeaderFill = 0xE3F2FD;

// Busy while it lives, however the step ends.
class Busy {
public:
    explicit Busy(ExportFeedback& feedback) : m_feedback(feedback) { m_feedback.setBusy(true); }
    ~Busy() { m_feedback.setBusy(false); }
    // Copying is deleted so that one Busy clears the busy state exactly once.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ExportFeedback& m_feedback;
};

// A failure on the way, with the text the user and the console are shown.
struct ExportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void check(lxw_error error)
{
    // Every libxlsxwriter call that returns an error code goes through here, which turns that code
    // into the library's own message.
    if (error != LXW_NO_ERROR)
        throw ExportError(lxw_strerror(error));
}

template <typename T>
T* checked(T* made, const char* what)
{
    // The library's creators give null on failure; `what` becomes the message.
    if (!made)
        throw ExportError(what);
    return made;
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// The shortest text of a number, as a spreadsheet shows it: 1500 for 1500.0.
QString numberText(double value)
{
    // Fifteen significant digits keep binary noise out: 0.1 shows as "0.1" and 1500.0 as "1500".
    // The text only sizes the column.
    return QString::number(value, 'g', 15);
}

// Closes the workbook at most once: libxlsxwriter frees it in workbook_close, whose answer
// is the error of writing the file.
struct WorkbookCloser {
    lxw_workbook* workbook = nullptr;
    ~WorkbookCloser()
    {
        // A workbook still open when the exporter leaves, as after a cancelled dialog or an
        // exception, is closed here so libxlsxwriter frees it; its write error is then dropped.
        if (workbook)
            workbook_close(workbook);
    }
    lxw_error close()
    {
        // exchange clears the pointer first, so the destructor will not close the workbook a
        // second time.
        lxw_workbook* open = std::exchange(workbook, nullptr);
        return open ? workbook_close(open) : LXW_NO_ERROR;
    }
};

// The whole sheet, from row and column 0.
void writeSheet(lxw_workbook* workbook, const QDateTime& generatedAt, const QString& academicYearName,
                const Rows& rows, const QString& filterText, const QStringList& headers, const QString& title,
                const QString& schoolName)
{
    lxw_worksheet* sheet = checked(workbook_add_worksheet(workbook, "Report"), "could not add the sheet");
    lxw_format* titleFormat = checked(workbook_add_format(workbook), "could not add a cell style");
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 16);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    lxw_format* bold = checked(workbook_add_format(workbook), "could not add a cell style");
    format_set_bold(bold);
    lxw_format* headerFormat = checked(workbook_add_format(workbook), "could not add a cell style");
    format_set_bold(headerFormat);
    format_set_align(headerFormat, LXW_ALIGN_CENTER);
    format_set_pattern(headerFormat, LXW_PATTERN_SOLID);
    format_set_bg_color(headerFormat, kHeaderFill);

    const auto text = [&](lxw_row_t row, lxw_col_t column, const QString& value, lxw_format* format) {
        check(worksheet_write_string(sheet, row, column, utf8(value).constData(), format));
    };
    text(0, 0, title, titleFormat);
    text(2, 0, QStringLiteral("School: ") + schoolName, bold);
    text(3, 0, QStringLiteral("Academic Year: ") + academicYearName, bold);
    // Rows 0 to 3 hold the title, a blank row, the school and the year. A filter line takes row 4
    // and pushes the generated line to row 5.
    lxw_row_t heading = 4;
    if (!filterText.isEmpty())
        text(heading++, 0, QStringLiteral("Filters: ") + filterText, bold);
    text(heading, 0, QStringLiteral("Generated on: ") + generatedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
         nullptr);

    // Widths from the longest text of each column: the header and the data, not the
    // heading lines above them.
    const lxw_row_t headerRow = heading + 2;
    QList<int> widths;
    QStringList keys;
    for (qsizetype column = 0; column < headers.size(); ++column) {
        text(headerRow, lxw_col_t(column), headers.at(column), headerFormat);
        widths.append(int(headers.at(column).size()));
        // Each header's key is looked up once and used for that column in every row.
        keys.append(ExcelExportUtil::getDataKeyForHeader(headers.at(column)));
    }
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Row& row = rows.at(index);
        const auto rowNumber = lxw_row_t(headerRow + 1 + index);
        for (qsizetype column = 0; column < keys.size(); ++column) {
            // A row without that key gives an invalid value, and so an empty cell.
            const QVariant value = row.value(keys.at(column));
            const auto col = lxw_col_t(column);
            QString shown;
            if (!value.isValid() || value.isNull()) {
                // An empty text cell: libxlsxwriter writes none, which reads the same.
            } else if (values::isNumber(value)) {
                const double number = value.toDouble();
                // NaN or infinity would make a file no reader opens.
                if (std::isfinite(number)) {
                    check(worksheet_write_number(sheet, rowNumber, col, number, nullptr));
                    shown = numberText(number);
                }
            } else {
                shown = value.toString();
                text(rowNumber, col, shown, nullptr);
            }
            // Null cells and non-finite numbers leave `shown` empty, so they never widen the
            // column.
            widths[column] = std::max(widths.at(column), int(shown.size()));
        }
    }
    for (qsizetype column = 0; column < widths.size(); ++column) {
        // Two characters of margin are added. For example, header "Balance" with longest value
        // "12345.5" gives 7 + 2 = 9, and very long text stops at 255.
        const double width = std::min(widths.at(column) + 2, kMaxColumnWidth);
        check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
    }
}

// The closed workbook's bytes at exactly `path`, whole or not at all.
void place(const QByteArray& bytes, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw ExportError(("could not create the folder " + folder).toStdString());
    if (const auto error = writeWholeFile(path, bytes))
        throw ExportError(error->toStdString());
}

}  // namespace

bool ExcelExportUtil::exportToExcel(const ExcelExportSeams& seams, const QString& academicYearName, QWidget* page,
                                    const Rows& rows, const QString& filterText, const QStringList& headers,
                                    const QString& title, const QString& schoolName)
{
    // The save dialog waits for the user, who may leave the page meanwhile.
    const QPointer<QWidget> caller(page);
    const auto pageShown = [&] { return caller && caller->isVisible(); };
    try {
        // Busy while the workbook is made and written, not while the save dialog waits.
        std::optional<Busy> busy(std::in_place, seams.feedback);
        const QDateTime generatedAt = seams.clock.now();
        // The workbook file and libxlsxwriter's own temporary files (tmpdir) both go in this
        // folder, which is removed on return. It is declared before the workbook, so the workbook
        // is closed before its folder is removed.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw ExportError(scratch.errorString().toStdString());
        // These byte arrays live until the function returns, after the workbook is closed;
        // options.tmpdir points into scratchDir.
        const QByteArray scratchDir = QFile::encodeName(scratch.path());
        const QByteArray scratchFile = QFile::encodeName(scratch.filePath(QStringLiteral("report.xlsx")));
        lxw_workbook_options options{};
        options.tmpdir = const_cast<char*>(scratchDir.constData());
        WorkbookCloser workbook{
            checked(workbook_new_opt(scratchFile.constData(), &options), "could not create the workbook")};
        writeSheet(workbook.workbook, generatedAt, academicYearName, rows, filterText, headers, title, schoolName);
        busy.reset();

        // The clock is read a second time, so the suggested name can differ by seconds from the
        // sheet's generated time. It ends in "_" + yyyyMMdd_HHmmss + ".xlsx".
        const QString suggested = file_names::safe(title) + QLatin1Char('_') +
                                  seams.clock.now().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                                  QStringLiteral(".xlsx");
        // The dialog starts in Documents; a fresh home has none yet, and the dialog would start
        // in the working folder instead.
        QDir().mkpath(seams.paths.documentsDir());
        const std::optional<QString> path = seams.fileDialogs.saveFile(
            QStringLiteral("Save Excel Report"), QDir(seams.paths.documentsDir()).filePath(suggested),
            {QStringLiteral("xlsx")});
        // No message is shown on cancel; the closer still closes the unwritten workbook before the
        // scratch folder goes.
        if (!path)
            return false;  // the scratch copy goes with its folder

        busy.emplace(seams.feedback);
        // Closing is what writes the file, so it must come before reading it back; the closer is
        // empty afterwards.
        check(workbook.close());
        QFile written(scratch.filePath(QStringLiteral("report.xlsx")));
        if (!written.open(QIODevice::ReadOnly))
            throw ExportError(written.errorString().toStdString());
        const QByteArray bytes = written.readAll();
        if (bytes.isEmpty())
            return false;
        place(bytes, *path);
        busy.reset();

        // caller turns null when the page is destroyed during the dialog, so no message goes to a
        // page that is gone or hidden.
        if (pageShown())
            seams.feedback.succeeded(QStringLiteral("Report exported successfully to: ") + *path);
        return true;
    } catch (const std::exception& failure) {
        // Any std::exception lands here, whether from libxlsxwriter, file handling or elsewhere.
        // The console always gets it; the user sees it only while the page is shown.
        const QString error = QString::fromUtf8(failure.what());
        qWarning().noquote() << QStringLiteral("Error exporting to Excel: ") + error;
        if (pageShown())
            seams.feedback.failed(QStringLiteral("Error exporting report: ") + error);
        return false;
    }
}

QString ExcelExportUtil::buildFilterInfo(const QString& className, const QString& feeTypeName,
                                         std::optional<QDate> fromDate, const QString& monthFilter,
                                         const QString& yearFilter)
{
    // Parts keep a fixed order whatever is set: class "5A" and month "March" give "Class: 5A,
    // Month: March".
    QStringList parts;
    if (!className.isEmpty())
        parts << QStringLiteral("Class: ") + className;
    if (!feeTypeName.isEmpty())
        parts << QStringLiteral("Fee Type: ") + feeTypeName;
    if (!monthFilter.isEmpty())
        parts << QStringLiteral("Month: ") + monthFilter;
    if (!yearFilter.isEmpty())
        parts << QStringLiteral("Year: ") + yearFilter;
    if (fromDate)
        parts << QStringLiteral("From: ") + fromDate->toString(QStringLiteral("dd/MM/yyyy"));
    return parts.isEmpty() ? QStringLiteral("No filters applied") : parts.join(QStringLiteral(", "));
}

QString ExcelExportUtil::getDataKeyForHeader(const QString& header)
{
    static const QList<QPair<QString, QString>> known{
        {QStringLiteral("student name"), QStringLiteral("student_name")},
        {QStringLiteral("class"), QStringLiteral("class_name")},
        {QStringLiteral("fee type"), QStringLiteral("fees_type_name")},
        {QStringLiteral("fees type"), QStringLiteral("fees_type_name")},
        {QStringLiteral("category"), QStringLiteral("category_name")},
        {QStringLiteral("due amount"), QStringLiteral("due_amount")},
        {QStringLiteral("balance"), QStringLiteral("balance")},
        {QStringLiteral("amount paid"), QStringLiteral("paid_amount")},
        {QStringLiteral("payment date"), QStringLiteral("payment_date")},
        {QStringLiteral("paid amount"), QStringLiteral("paid_amount")},
        {QStringLiteral("total amount"), QStringLiteral("total_amount")},
        {QStringLiteral("month"), QStringLiteral("month")},
        {QStringLiteral("year"), QStringLiteral("year")},
        {QStringLiteral("collection date"), QStringLiteral("collection_date")},
    };
    // Matching is on the whole lowercased header, so "Amount Paid" and "paid amount" both give
    // "paid_amount"; surrounding blanks are not trimmed.
    const QString lower = header.toLower();
    for (const auto& [name, key] : known) {
        if (lower == name)
            return key;
    }
    // An unknown header becomes its lowercase text with each blank as "_". "Roll Number" gives
    // "roll_number", and " Class" gives "_class" because it matched nothing.
    return QString(lower).replace(QLatin1Char(' '), QLatin1Char('_'));
}

}  // namespace tessivo

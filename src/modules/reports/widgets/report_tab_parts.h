#pragma once

#include "shared/providers/fees_report_queries.h"
#include "shared/widgets/custom_dropdown.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace tessivo {

struct AppContext;
class AcademicProvider;
class CustomButton;
class CustomTextField;
class EmptyState;
class FeesProvider;
class Messenger;
class ReportSummaryCard;
class ReportTable;
struct ReportColumn;
class WrappingRow;

// The pieces the four report tabs of the reports page share.
namespace report_tabs {

// What a shown name reads when the store gave none.
QString orUnknown(const QString& name);
// First and last name joined by a blank.
QString studentName(const QString& firstName, const QString& lastName);
// Class and section as "Class 1-A", a missing part read as "Unknown".
QString classAndSection(const QString& className, const QString& sectionName);
// What a shown category or receipt number reads when there is none.
QString orNotAvailable(const QString& text);

// The columns of the daily and monthly tables, after the first (its date or time).
QList<ReportColumn> collectionColumns(const QString& firstTitle);
// The cells the daily and monthly tables share after their date or time column.
enum class LineCell { Student, ClassAndSection, FeesType, Category, Amount, ReceiptNo };
QString lineCell(const CollectionLine& line, LineCell cell);
// The payment's time in `format` ("HH:mm", "dd/MM"), "N/A" when the stored date did not read.
QString paymentTime(const CollectionLine& line, const QString& format);

// A thin bar showing a share (0 to 1) in `color` on light grey.
QProgressBar* shareBar(double fraction, const QColor& color, QWidget* parent);

// The drop-down lists of the daily, monthly and fee collection tabs: fee types, then classes.
void loadTypesAndClasses(AppContext& context);

// "Export PDF" and "Export Excel", outlined: a press only says the export is still to come.
QList<CustomButton*> exportButtons(Messenger& messenger, QWidget* parent);

// The tab's header line: the title (and a grey line under it when `subtitle` is asked for),
// then the export buttons and "Refresh" (filled, never busy), which go under the title on a
// narrow page.
QWidget* header(const QString& title, QLabel** subtitle, Messenger& messenger, std::function<void()> onRefresh,
                QWidget* parent);

// The red bar of a failed report load.
void showLoadFailure(Messenger& messenger, const QString& error);

// A white card; with a heading, the heading first ("Report Filters", bold 18).
QFrame* card(QWidget* parent, const QString& heading = {});
QVBoxLayout* cardLayout(QFrame* card);

// The filter row of a card: fields share the width, buttons keep theirs, wrapping when narrow.
WrappingRow* filterRow(QFrame* card);
// The row of summary cards (objectNames summaryCard_0, _1, ...), two to a line on a narrow page.
struct SummaryCardSpec {
    QString title;
    QString iconName;
    QColor color;
};
QList<ReportSummaryCard*> summaryRow(const QList<SummaryCardSpec>& cards, QVBoxLayout* into, QWidget* parent);

// Drop-down entries: the "all" entry (value none), then one per class or fee type, valued by
// the record's id or, with `byName`, by its name. The drop-down follows its store's changes.
void followClasses(CustomDropdown* dropdown, AcademicProvider& academic, const QString& allText, bool byName);
void followFeesTypes(CustomDropdown* dropdown, FeesProvider& fees, const QString& allText, bool byName);

// A read-only date field whose click, and Enter, run `onOpen` (which opens the picker).
CustomTextField* dateField(const QString& label, const QString& objectName, std::function<void()> onOpen,
                           QWidget* parent);
QString dayText(const QDate& date);  // dd/MM/yyyy

// The table card's body: a spinner while loading, the empty state without lines, else the table.
class TableBody {
public:
    TableBody(ReportTable* table, EmptyState* empty, QFrame* card);
    void showLoading();
    void showLines(bool any);
    QStackedWidget* stack() const { return m_stack; }

private:
    QStackedWidget* m_stack;
    QWidget* m_spinner;
    ReportTable* m_table;
    EmptyState* m_empty;
};

// A report load under way, for as long as it lives: the flag set, the load button busy and
// the table's spinner shown.
class LoadingScope {
public:
    LoadingScope(bool& loading, CustomButton* button, TableBody& body);
    ~LoadingScope();
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& m_loading;
    CustomButton* m_button;
};
// A line of text in a dialog's body.
QLabel* dialogLine(const QString& text, QWidget* parent);

// An empty display of the report tabs: a large pale icon, a grey line and a lighter second one.
EmptyState* emptyState(const QString& iconName, const QString& secondLine, QWidget* parent);

}  // namespace report_tabs
}  // namespace tessivo

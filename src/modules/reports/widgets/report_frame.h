#pragma once

#include "core/utils/result.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/page_states.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomTextField;
class EmptyState;
class Messenger;
class ReportSummaryCard;
class ReportTable;
class ReportTableModel;
struct ReportColumn;
class WrappingRow;

// The frame every report is made of, the four tabs of the reports page and the three report
// pages of the sidebar, top to bottom: the header (the title, an optional grey line under it,
// the actions at the right or under the title when narrow), the filter card (its heading and
// one row of controls: fields share the width, buttons keep theirs, wrapping when narrow), the
// summary cards, the report's own sections (strips, breakdowns) and the table card, which takes
// all the height left. The table's titles stay in view while a load's spinner or the display
// for no lines stands below them.
//
// The frame is never shorter than its parts above the table and seven lines of the table, so
// that at 800 x 600, above the message bar's band, a page scrolled to the report still shows
// its lines one page further down: a shorter window scrolls the page as a whole (a page of the sidebar scrolls itself;
// a tab scrolls with the reports page around it), and the table keeps the lines' scroll bar.
class ReportFrame : public QWidget {
    Q_OBJECT
public:
    // A tab sits in the reports page, which scrolls around it; a page scrolls itself.
    enum class Kind { Tab, Page };
    static constexpr int kMinimumLines = 7;

    ReportFrame(AppContext& context, Kind kind, const QString& objectName, QWidget* parent);

    ReportTable* table() const { return m_table; }
    ReportTableModel* tableModel() const { return m_model; }
    EmptyState* emptyState() const { return m_empty; }
    bool isEmptyStateShown() const;
    bool isLoading() const { return m_loading; }
    // The error of the last load, none once a load succeeded. Until then its display stands in
    // place of the summary cards, the report's own sections and the lines, made at the first
    // failure: nothing a failed load kept or left at zero reads as the school's figures.
    const std::optional<QString>& loadFailure() const { return m_failure.reason(); }
    EmptyState* loadFailureState() const { return m_failure.existingDisplay(); }
    bool isLoadFailureShown() const;
    // "Could not load the report: " and the error.
    static QString loadFailureText(const QString& error);
    // The page's own scroll area; none on a tab.
    QScrollArea* pageScroll() const { return m_scroll; }

Q_SIGNALS:
    // After every report load, whether it succeeded or not.
    void reportLoaded();

protected:
    // The title (bold, 24 on a tab, 28 on a page) and, asked for, a grey line under it.
    QLabel* setTitle(const QString& title, bool withSubtitle);
    void addHeaderAction(QWidget* action);
    // A bar of the report's own in place of the title and actions.
    void setHeaderBar(QWidget* bar);
    // "Export PDF", "Export Excel" and "Refresh" of the tabs.
    void addTabActions(std::function<void()> onRefresh);

    void setFilterHeading(const QString& heading);
    // A field takes its share of the row's width; a button keeps its own.
    void addField(QWidget* field);
    void addButton(QWidget* button);
    QList<QWidget*> filterControls() const;

    ReportSummaryCard* addSummaryCard(const QString& title, const QString& iconName, const QColor& color);
    QWidget* summaryRow() const { return m_summaryRow; }

    // A section of the report's own (a strip, breakdowns) beside the summary cards where the
    // width allows, else below them; `minimumWidth` is the least it takes beside them.
    void addSection(QWidget* section, int minimumWidth);

    // The table card: an optional strip over the table, the columns, the display for no lines.
    void addTableStrip(QWidget* strip);
    ReportTable* setColumns(const QList<ReportColumn>& columns);
    void setEmptyState(EmptyState* empty);

    // The button a load turns busy ("Apply Filters", "Generate Report").
    void setLoadButton(CustomButton* button) { m_loadButton = button; }

    // The store lists a report's filters are drawn from.
    enum class List { Classes, FeesTypes, FeesCategories };
    // Reads `list` at the head of every load, in the order first asked, before the report's own
    // read: a list that cannot be read fails the load as the lines would, and the lines are not read.
    void readList(List list);
    // A drop-down over the classes or the fee types, read at every load (readList): the "all"
    // entry (value none), then one per record, valued by its id or, with `byName`, by its name.
    // Its entries come only from a read of the list that succeeded: until the report's first
    // one it has none and cannot be opened, so no "All ..." alone stands for the school's list;
    // after it, it follows the store's changes.
    void followClasses(CustomDropdown* dropdown, const QString& allText, bool byName);
    void followFeesTypes(CustomDropdown* dropdown, const QString& allText, bool byName);

    // One report load, alike on every report: the busy display (the cursor, the load button,
    // the spinner below the table's titles) while the report's lists (readList) and then `read`
    // ask the store and keep what they answer; then what the report holds, or, when a read
    // failed, "Error loading report: " and the error on the bar (red on a tab, plain on a page)
    // and the failure in place of the cards and the lines until a load succeeds. While the
    // academic years cannot be read (read again first when their last read failed), no list
    // nor `read` is asked and their failure stands instead. Ends in reportLoaded().
    void runLoad(const std::function<Result<void>()>& read);
    // The report's first loads, run as every page's are (runFirstLoads); the failure's
    // "Try again" runs them again.
    void startLoads(std::function<void()> loads);
    // A read's value kept in `into`, for runLoad; a failure leaves `into` as it was.
    template <typename T>
    static Result<void> keep(Result<T> read, T& into)
    {
        if (!read)
            return Result<void>::failure(read.error());
        into = std::move(read.value());
        return Result<void>::ok();
    }
    // Shows what the report holds through showReport, with the lines or the display for none;
    // after a failed load, the failure instead.
    void redisplay();
    // The report's cards, sections and lines (the table model's rows) from what it holds.
    virtual void showReport() = 0;

    AppContext& context() const { return m_context; }

private:
    AppContext& m_context;
    Kind m_kind;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    WrappingRow* m_headerRow = nullptr;
    QWidget* m_titles = nullptr;
    QWidget* m_actions = nullptr;
    QFrame* m_filterCard = nullptr;
    QLabel* m_filterHeading = nullptr;
    WrappingRow* m_filterRow = nullptr;
    QWidget* m_summaryRow = nullptr;
    WrappingRow* m_summary = nullptr;
    WrappingRow* m_band = nullptr;
    QFrame* m_tableCard = nullptr;
    ReportTableModel* m_model = nullptr;
    ReportTable* m_table = nullptr;
    EmptyState* m_empty = nullptr;
    QWidget* m_bandHolder = nullptr;
    bool m_yearsUnread = false;  // the last load found the academic years unread
    // Told and shown the way every page shows a failed load; its display says "Could not load
    // the report: " and the reason, or what the failed read of the academic years says.
    LoadFailure m_failure{[this](const LoadOutcome& load) {
        return m_yearsUnread ? load.failure().value_or(QString()) : loadFailureText(load.error());
    }};
    QWidget* m_spinner = nullptr;
    CustomButton* m_loadButton = nullptr;
    bool m_loading = false;
    // The lists read at every load, in order, and those read at least once.
    QList<List> m_lists;
    QList<List> m_listsRead;
    // What fills each drop-down from its list.
    QList<std::pair<List, std::function<void()>>> m_listFills;

    Result<void> readLists();
    void follow(CustomDropdown* dropdown, List list, std::function<QList<DropdownEntry>()> entries);
    void showFailure();
};

namespace report_frame {

// A read-only date field whose click, and Enter, run `onOpen` (which opens the picker).
CustomTextField* dateField(const QString& label, const QString& objectName, std::function<void()> onOpen,
                           QWidget* parent);

// "Export PDF" and "Export Excel", outlined: a press only says the export is still to come.
QList<CustomButton*> exportButtons(Messenger& messenger, QWidget* parent);

// A white card; with a heading, the heading first (bold 18).
QFrame* card(QWidget* parent, const QString& heading = {});
QVBoxLayout* cardLayout(QFrame* card);

// A line of text in a dialog's body.
QLabel* dialogLine(const QString& text, QWidget* parent);

// The empty display of the tabs: a large pale icon, a grey line and a lighter second one.
EmptyState* tabEmptyState(const QString& iconName, const QString& secondLine, QWidget* parent);

}  // namespace report_frame
}  // namespace tessivo

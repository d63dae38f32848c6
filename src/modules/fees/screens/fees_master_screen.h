#pragma once

#include "core/models/fees_master.h"
#include "shared/widgets/page_states.h"

#include <QList>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QListView;
class QModelIndex;
class QStackedWidget;

namespace tessivo {

struct AppContext;
class AppBar;
class AssignToClassDialog;
class CustomButton;
class EmptyState;
class FeesMasterCardDelegate;
class FeesMasterCardMenu;
class FeesMasterDialog;
class FeesMasterListModel;
struct FeesMasterCardEntry;

// The page of "/fees-master": one card per fee master of the loaded year, from which a
// master is assigned to classes, edited or deleted; the header leads to the fee types and
// fee categories pages and adds a master. It keeps nothing of its own and draws the stores'
// lists again after they change.
class FeesMasterScreen : public QWidget {
    Q_OBJECT
public:
    explicit FeesMasterScreen(AppContext& context, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    CustomButton* feeTypesButton() const { return m_types; }
    CustomButton* feeCategoriesButton() const { return m_categories; }
    CustomButton* addButton() const { return m_add; }
    EmptyState* emptyState() const { return m_empty; }
    bool isEmptyStateShown() const;
    QListView* list() const { return m_view; }
    // Says, above the cards, what the list lacks, with "Try again": each master whose stored
    // amounts cannot be read, for as long as the store holds them unread, or the failed load
    // under which the cards of an earlier read stand.
    StandingFailure* unreadableNotice() const { return m_unreadable; }
    // The cards shown, in order.
    QList<const FeesMasterCardEntry*> cards() const;
    // Null when no card shows that master.
    const FeesMasterCardEntry* cardOf(qint64 id) const;
    // Opens the menu of the master's card below its button; null when no card shows it.
    FeesMasterCardMenu* showCardMenu(qint64 id);

    FeesMasterDialog* showFeesMasterDialog(const std::optional<FeesMaster>& master);
    AssignToClassDialog* assignToClass(const FeesMaster& master);
    void deleteFeesMaster(const FeesMaster& master);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadData();
    // The cards stand from an earlier read under the load's failure: nothing on them acts.
    bool holdsMasters() const;
    void scheduleRedraw();
    void redraw();
    // A failed read of the master's classes leaves its first failure in `failure`.
    FeesMasterCardEntry entryOf(const FeesMaster& master, std::optional<QString>& failure) const;
    FeesMasterCardMenu* showCardMenuAt(const QModelIndex& index, const QPoint& globalPosition);
    void arrangeHeading(int width);

    AppContext& m_context;
    bool m_redrawPending = false;
    AppBar* m_appBar = nullptr;
    QLabel* m_title = nullptr;
    CustomButton* m_types = nullptr;
    CustomButton* m_categories = nullptr;
    CustomButton* m_add = nullptr;
    QBoxLayout* m_heading = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    StandingFailure* m_unreadable = nullptr;
    QStackedWidget* m_stack = nullptr;
    EmptyState* m_empty = nullptr;
    // The page's load failed: no masters then says nothing of the school.
    std::optional<QString> m_loadFailure;
    // What stands in the list's place: the load's failure, or the cards' classes that could not be read.
    LoadFailure m_shownFailure;
    bool m_loaded = false;
    bool m_mastersUnread = false;  // the last read of the masters failed
    // The cards' classes could not be read, and the red bar has told it.
    bool m_assignmentFailureTold = false;
    FeesMasterListModel* m_model = nullptr;
    FeesMasterCardDelegate* m_delegate = nullptr;
    QListView* m_view = nullptr;
};

}  // namespace tessivo

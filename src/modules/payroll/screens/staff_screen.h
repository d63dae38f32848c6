#pragma once

#include "core/models/staff.h"
#include "shared/widgets/page_states.h"

#include <QWidget>

#include <optional>

class QListView;
class QStackedWidget;

namespace tessivo {

struct AppContext;
class CustomTextField;
class EmptyState;
class StaffCardDelegate;
class StaffListModel;
class StaffSearchProxy;

// Page 4 of the home screen: the staff register as cards, narrowed by a search text, with
// the ways to add, edit and delete staff, to generate one month's payroll for a member and
// to open the payroll list. The list follows the payroll store: whenever it notifies, the
// members are taken again once the burst of notices is over.
class StaffScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffScreen(AppContext& context, QWidget* parent = nullptr);

    StaffListModel* model() const { return m_model; }
    StaffSearchProxy* proxy() const { return m_proxy; }
    QListView* listView() const { return m_view; }
    StaffCardDelegate* delegate() const { return m_delegate; }
    QStackedWidget* stack() const { return m_stack; }

    void showStaffDialog(const std::optional<Staff>& staff = std::nullopt);
    void generatePayroll(const Staff& staff);
    void deleteStaff(const Staff& staff);
    void navigateToPayrollGeneration();

private:
    void loadStaff();
    void scheduleRebuild();
    void rebuild();
    void refreshView();
    void showCardMenu(const QModelIndex& index, const QPoint& globalPosition);

    AppContext& m_context;
    StaffListModel* m_model = nullptr;
    StaffSearchProxy* m_proxy = nullptr;
    StaffCardDelegate* m_delegate = nullptr;
    QListView* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    CustomTextField* m_search = nullptr;
    bool m_rebuildPending = false;
    // The page's load failed: no staff then says nothing of the school.
    LoadFailure m_loadFailure;
};

}  // namespace tessivo

/*
 * Builds the staff page: a heading row with the add and payroll-list buttons, a search field that
 * narrows a filtering proxy over the staff list model, and a stack that shows the card list, an
 * empty state or a progress indicator. Every changed notice from the payroll provider queues one
 * rebuild, which copies the provider's members into the model when it is not loading and then
 * picks the stack page. Editing, payroll generation and deletion refuse to act while m_loadFailure
 * holds records from an earlier read. Deletion asks for confirmation first and reports its outcome
 * through the messenger.
 */
#include "modules/payroll/screens/staff_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/utils/queued_once.h"
#include "modules/payroll/widgets/payroll_generation_dialog.h"
#include "modules/payroll/widgets/staff_card.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "modules/payroll/widgets/staff_list_model.h"
#include "shared/providers/payroll_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace tessivo {

namespace {

// The stack's pages in the order the constructor adds them; refreshView selects them by these
// indices, so the two must stay in step.
enum StackPage { ListPage, EmptyPage, LoadingPage };

}  // namespace

StaffScreen::StaffScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("StaffScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(16);
    QLabel* title = form_controls::heading(QStringLiteral("Staff Management"), 28, this);
    title->setObjectName(QStringLiteral("pageTitle"));
    // Beside the two buttons at 800 x 600 the title takes two lines rather than losing its end.
    title->setWordWrap(true);
    headingRow->addWidget(title, 1);
    auto* add = new CustomButton(QStringLiteral("Add Staff"), [this] { showStaffDialog(); }, this);
    add->setObjectName(QStringLiteral("addStaffButton"));
    add->setIconName(QStringLiteral("add"));
    headingRow->addWidget(add);
    headingRow->addWidget(form_controls::outlinedButton(QStringLiteral("View Payrolls"),
                                                             QStringLiteral("visibility"),
                                                             QStringLiteral("viewPayrollsButton"),
                                                             [this] { navigateToPayrollGeneration(); }, this));
    layout->addLayout(headingRow);
    layout->addSpacing(24);

    m_search = new CustomTextField(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setHint(QStringLiteral("Search staff by name, ID, position..."));
    m_search->setPrefixIcon(QStringLiteral("search"));
    // Each keystroke refilters the proxy and then picks the page again, so a search that matches
    // no one shows the empty state.
    m_search->setOnChanged([this](const QString& text) {
        m_proxy->setQuery(text);
        refreshView();
    });
    layout->addWidget(m_search);
    layout->addSpacing(24);
    // Cards held from an earlier visit stay under a failed load, with the failure said over them.
    auto* standing = new StandingFailure(this);
    standing->setContentsMargins(0, 0, 0, 16);
    m_loadFailure.setStandingLine(standing);
    layout->addWidget(standing);

    // The model holds every member and the proxy filters it by the search text; the view reads
    // only the proxy, so the row numbers it hands out are proxy rows.
    m_model = new StaffListModel(m_context.photos, this);
    m_proxy = new StaffSearchProxy(this);
    m_proxy->setSourceModel(m_model);
    m_delegate = new StaffCardDelegate(this);
    connect(m_delegate, &StaffCardDelegate::menuRequested, this, &StaffScreen::showCardMenu);

    m_stack = new QStackedWidget(this);
    m_view = new QListView(m_stack);
    m_view->setObjectName(QStringLiteral("staffList"));
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    card_face::setUpList(m_view);
    m_stack->addWidget(m_view);
    auto* empty = new EmptyState(QStringLiteral("people"), QStringLiteral("No staff members found"),
                                 QStringLiteral("Add First Staff Member"), m_stack);
    empty->button()->setOnPressed([this] { showStaffDialog(); });
    m_stack->addWidget(empty);
    // Third page, matching LoadingPage.
    m_stack->addWidget(createProgressIndicator(m_stack));
    layout->addWidget(m_stack, 1);

    connect(&m_context.payroll, &PayrollProvider::changed, this, &StaffScreen::scheduleRebuild);

    // The first cards come from what the store holds now; its load follows the first frame.
    runFirstLoads(this, m_context, [this] { loadStaff(); }, m_loadFailure);
    // A rebuild rather than refreshView, because the model stays empty until setStaff fills it.
    rebuild();
}

// Reads the staff through the provider, hands the outcome (with its "Error loading staff: "
// prefix) and the messenger to m_loadFailure, then picks the page again; the model itself is
// refilled by the rebuild that the provider's notices queue.
void StaffScreen::loadStaff()
{
    LoadOutcome load;
    load.read(QStringLiteral("Error loading staff: "), m_context.payroll.tryLoadStaff());
    m_loadFailure.finish(load, m_context.messenger);
    refreshView();
}

void StaffScreen::scheduleRebuild()
{
    // A load notifies at its start and its end; one rebuild after the burst is enough.
    runOnceQueued(this, m_rebuildPending, [this] { rebuild(); });
}

// While the provider is loading, the model keeps its current cards and refreshView shows the
// progress page over them.
void StaffScreen::rebuild()
{
    if (!m_context.payroll.isLoading()) {
        // The scroll position is read before the rows are replaced and restored afterwards, so a
        // reload keeps the reader's place in the list.
        const int scrolled = m_view->verticalScrollBar()->value();
        m_model->setStaff(m_context.payroll.staffMembers());
        m_view->verticalScrollBar()->setValue(scrolled);
    }
    refreshView();
}

// Loading comes first. Otherwise showLoadFailure may show the failure, told whether the model
// still holds cards from earlier. Only when it declines does the choice between list and empty
// depend on the filtered count, so a search matching nobody shows the empty page even with members
// held.
void StaffScreen::refreshView()
{
    if (m_context.payroll.isLoading())
        m_stack->setCurrentIndex(LoadingPage);
    else if (!showLoadFailure(m_stack, m_loadFailure, m_model->rowCount() > 0))
        m_stack->setCurrentIndex(m_proxy->rowCount() == 0 ? EmptyPage : ListPage);
}

void StaffScreen::showCardMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    // The row comes from the proxy, because the delegate's index is a view index; the record is
    // copied by value.
    const Staff staff = m_proxy->staffAt(index.row());
    auto* menu = new StaffCardMenu(this);
    // The menu deletes itself when closed, so a new one is built for each request.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each action runs after the menu has gone, with its own copy of the record: a reload in
    // between may replace the list the card came from.
    const auto later = [this](std::function<void()> work) {
        // A zero-delay single shot queues the work on the event loop with this screen as context,
        // so it is dropped if the screen is destroyed first.
        return [this, work = std::move(work)] { QTimer::singleShot(0, this, work); };
    };
    connect(menu->generatePayrollAction(), &QAction::triggered, this, later([this, staff] { generatePayroll(staff); }));
    connect(menu->editAction(), &QAction::triggered, this, later([this, staff] { showStaffDialog(staff); }));
    connect(menu->deleteAction(), &QAction::triggered, this, later([this, staff] { deleteStaff(staff); }));
    // The actions are greyed while old records are held; the methods they call check the same
    // condition again, so calls from elsewhere are refused too.
    greyWhileHeld({menu->generatePayrollAction(), menu->editAction(), menu->deleteAction()},
                  m_loadFailure.holdsRecords());
    popupInsideWindow(menu, globalPosition, this);
}

// No staff means adding a member, which is allowed even while old records are held; only editing
// an existing one is refused.
void StaffScreen::showStaffDialog(const std::optional<Staff>& staff)
{
    // A member held from an earlier read would be written back as it was read then.
    if (staff && m_loadFailure.holdsRecords())
        return;
    StaffDialog* dialog = StaffDialog::open(m_context, staff);
    // Whenever m_loadFailure reports a failure, the dialog is told to read the register before it
    // saves.
    if (m_loadFailure)
        dialog->readRegisterBeforeSave();
}

void StaffScreen::generatePayroll(const Staff& staff)
{
    if (m_loadFailure.holdsRecords())
        return;
    PayrollGenerationDialog::open(m_context, staff);
}

void StaffScreen::deleteStaff(const Staff& staff)
{
    // A member without an id is ignored.
    if (!staff.id || m_loadFailure.holdsRecords())
        return;
    const qint64 id = *staff.id;
    // The callback runs after the user answers. It holds a QPointer and the id rather than the
    // screen and the record, and it checks the pointer again after the store call before it
    // reaches the messenger through the screen.
    ConfirmDialog::askDelete(m_context.dialogs, QStringLiteral("Staff"),
                             QStringLiteral("Are you sure you want to delete %1?").arg(staff.name),
                             [self = QPointer<StaffScreen>(this), id](bool confirmed) {
                                 if (!confirmed || !self)
                                     return;
                                 const Result<void> deleted = self->m_context.payroll.tryDeleteStaff(id);
                                 if (!self)
                                     return;
                                 if (deleted)
                                     self->m_context.messenger.show(QStringLiteral("Staff deleted successfully"),
                                                                    MessageKind::Success);
                                 else
                                     self->m_context.messenger.show(
                                         store_failure::withReason(QStringLiteral("Failed to delete staff"),
                                                                   deleted.error()),
                                         MessageKind::Failure);
                             });
}

// Opens the payroll list by its named route.
void StaffScreen::navigateToPayrollGeneration()
{
    m_context.navigator.pushNamed(QStringLiteral("/payroll-generation"));
}

}  // namespace tessivo

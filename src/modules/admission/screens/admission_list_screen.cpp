/*
 * Shows the active academic year's students as cards and sends the clerk on to admit, view, edit,
 * delete or promote them. Rows come from readStudentsWithAdmissionDetails into StudentListModel,
 * and StudentFilterProxy narrows them by search text and filters in memory. refreshView then
 * chooses between the list, the empty state and a load failure. Store change signals go through
 * scheduleFetch, so a burst of them costs one fetchRows. The store loads record their failures in
 * m_storeLoads, and fetchRows folds that into the failure it keeps and tells, so the loads run
 * before any fetch whose outcome should include them.
 */
#include "modules/admission/screens/admission_list_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/utils/iso_time.h"
#include "core/utils/queued_once.h"
#include "core/widgets/colors.h"
#include "modules/admission/screens/admission_form_screen.h"
#include "modules/admission/widgets/student_card.h"
#include "modules/admission/widgets/student_details_dialog.h"
#include "modules/admission/widgets/student_filter_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/form_controls.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/page_states.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// A null column gives nullopt here, not the 0 that toLongLong would return for it.
std::optional<qint64> optionalId(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

}  // namespace

// Builds the heading, the tool row, the failure line and the stacked list and empty state, and
// connects both stores' change signals to scheduleFetch. It then fetches rows at once from what
// the stores already hold, while the store loads go through runFirstLoads.
AdmissionListScreen::AdmissionListScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AdmissionListScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* headingRow = new QHBoxLayout;
    QLabel* title = form_controls::heading(QStringLiteral("Student Admission"), 28, this);
    title->setObjectName(QStringLiteral("pageTitle"));
    headingRow->addWidget(title, 1);
    // Called with no row, so the form opens as a new admission rather than an edit.
    auto* newAdmission = new CustomButton(QStringLiteral("New Admission"), [this] { navigateToAdmissionForm(); }, this);
    newAdmission->setObjectName(QStringLiteral("newAdmissionButton"));
    newAdmission->setIconName(QStringLiteral("add"));
    headingRow->addWidget(newAdmission);
    layout->addLayout(headingRow);
    layout->addSpacing(24);

    auto* toolRow = new QHBoxLayout;
    toolRow->setSpacing(0);
    m_search = new CustomTextField(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setHint(QStringLiteral("Search by name, roll no, mobile..."));
    m_search->setPrefixIcon(QStringLiteral("search"));
    // The proxy takes the new text first, so refreshView counts the narrowed rows when it chooses
    // between the list and the empty state.
    m_search->setOnChanged([this](const QString& text) {
        m_proxy->setSearchText(text);
        refreshView();
    });
    toolRow->addWidget(m_search, 1);
    toolRow->addSpacing(16);
    using form_controls::outlinedButton;
    m_filterButton = outlinedButton(QStringLiteral("Filter"), QStringLiteral("filter_list"),
                                    QStringLiteral("filterButton"), [this] { showFilterDialog(); }, this);
    toolRow->addWidget(m_filterButton);
    m_clearButton = outlinedButton(QStringLiteral("Clear"), QStringLiteral("clear"),
                                   QStringLiteral("clearFiltersButton"), [this] { clearFilters(); }, this);
    toolRow->addSpacing(8);
    toolRow->addWidget(m_clearButton);
    toolRow->addSpacing(16);
    toolRow->addWidget(outlinedButton(QStringLiteral("Promote Students"), QStringLiteral("school"),
                                      QStringLiteral("promoteStudentsButton"), [this] { navigateToPromotion(); },
                                      this));
    layout->addLayout(toolRow);
    layout->addSpacing(24);

    m_model = new StudentListModel(m_context.photos, this);
    // The view is given the proxy, not the model, so search and filters never change the rows the
    // model holds.
    m_proxy = new StudentFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    m_delegate = new StudentCardDelegate(this);
    // The delegate reports a card's menu request with the card's index and the global point, which
    // showCardMenu uses to place the menu.
    connect(m_delegate, &StudentCardDelegate::menuRequested, this, &AdmissionListScreen::showCardMenu);

    // Rows that stand while a load behind them failed keep the failure said over them.
    auto* standing = new StandingFailure(this);
    standing->setContentsMargins(0, 0, 0, 16);
    // The standing line is handed to m_loadFailure, which decides what it says.
    m_loadFailure.setStandingLine(standing);
    layout->addWidget(standing);

    m_stack = new QStackedWidget(this);
    m_view = new QListView(m_stack);
    m_view->setObjectName(QStringLiteral("studentList"));
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    card_face::setUpList(m_view);
    // Stack index 0 is the list and index 1 the empty state; refreshView picks between them by
    // these indexes.
    m_stack->addWidget(m_view);
    m_stack->addWidget(buildEmptyState());
    layout->addWidget(m_stack, 1);

    connect(&m_context.students, &StudentProvider::changed, this, &AdmissionListScreen::scheduleFetch);
    connect(&m_context.academic, &AcademicProvider::changed, this, &AdmissionListScreen::scheduleFetch);

    // The first cards come from what the database holds now; the loads follow after the first frame.
    const auto loads = [this] {
        loadData();
        loadFilterOptions();
    };
    runFirstLoads(this, m_context, loads);
    // A retry reads the rows again too: a load that succeeds without news of a change fetches nothing.
    m_loadFailure.setRetry(loadsAgain(this, m_context, [this, loads] {
        loads();
        fetchRows();
    }));
    // This first fetch runs before the deferred loads, so the first cards show what the stores
    // hold now.
    fetchRows();
}

QWidget* AdmissionListScreen::buildEmptyState()
{
    auto* empty = new EmptyState(QStringLiteral("school"), QStringLiteral("No students found"),
                                 QStringLiteral("Add First Student"), m_stack);
    // Does the same as "New Admission": a new admission with no student row.
    empty->button()->setOnPressed([this] { navigateToAdmissionForm(); });
    return empty;
}

// ---- rows ----

void AdmissionListScreen::scheduleFetch()
{
    // A load notifies several times in a row; one fetch after the burst is enough.
    runOnceQueued(this, m_fetchPending, [this] { fetchRows(); });
}

// Does nothing while the student store reports it is loading. The scroll position is saved before
// the model is refilled and put back afterwards, so a refetch does not jump the list to the top.
void AdmissionListScreen::fetchRows()
{
    if (m_context.students.isLoading())
        return;
    const AcademicProvider& academic = m_context.academic;
    const auto& year = academic.activeAcademicYear();
    const std::optional<qint64> yearId = year ? year->id : std::nullopt;
    // Without a year read, every year's rows would stand as the active year's: none are fetched.
    const Result<void>& yearsRead = academic.academicYearsRead();
    // The fetch is skipped only when the years read failed and no active year is held. If the read
    // failed but an active year is still held from before, its id is used. If the read succeeded
    // but no year is active, the fetch runs with nullopt.
    const bool noYearRead = !yearsRead && !year;
    const int scrolled = m_view->verticalScrollBar()->value();
    const Result<Rows> rows =
        noYearRead ? Result<Rows>::ok({}) : m_context.students.readStudentsWithAdmissionDetails(yearId);
    // "No students found" alone would read as an empty school; the reason shows once until a read succeeds.
    LoadOutcome load;
    // On a failed read the model is still refilled below, with an empty list from valueOr, and the
    // kept failure explains the empty list.
    if (!rows)
        load.fail(store_failure::loadFailureText(rows.error()));
    academic_years_read::keepLastRead(load, academic);
    // Failures recorded by loadData and loadFilterOptions join the same outcome, so one line and
    // one message carry them all.
    if (m_storeLoads.failure())
        load.fail(*m_storeLoads.failure());
    // Read before keep: only a failure that follows a clean state goes to the messenger, so a
    // retry that fails again does not repeat the bar.
    const bool toldAlready = bool(m_loadFailure);
    m_loadFailure.keep(load);
    if (!toldAlready)
        load.tell(m_context.messenger);
    m_model->setRows(rows.valueOr({}));
    refreshView();
    m_view->verticalScrollBar()->setValue(scrolled);
}

// m_storeLoads is reset here and only here, so loadFilterOptions has to run after this; running it
// first would let the reset wipe its results.
void AdmissionListScreen::loadData()
{
    m_storeLoads = {};
    // The rows are the active year's: a year that could not be read is read again first.
    academic_years_read::readAgainIfFailed(m_storeLoads, m_context.academic);
    m_storeLoads.read(QStringLiteral("Error loading students: "), m_context.students.tryLoadStudents());
    m_storeLoads.read(QStringLiteral("Error loading admissions: "), m_context.students.tryLoadAdmissions());
}

void AdmissionListScreen::loadFilterOptions()
{
    m_storeLoads.read(QStringLiteral("Error loading classes: "), m_context.academic.tryLoadClasses());
    m_storeLoads.read(QStringLiteral("Error loading sections: "), m_context.academic.tryLoadSections());
}

// With two filters set, the button reads "Filter (2)" and Clear shows; with none, it reads
// "Filter" and Clear hides. The load failure is given whether the model has any rows at all,
// unfiltered. Only when it does not take over the stack does the proxy's count choose between the
// list and the empty state.
void AdmissionListScreen::refreshView()
{
    const int filters = m_proxy->filters().count();
    m_filterButton->setText(filters == 0 ? QStringLiteral("Filter") : QStringLiteral("Filter (%1)").arg(filters));
    m_clearButton->setVisible(filters > 0);
    if (!showLoadFailure(m_stack, m_loadFailure, m_model->rowCount() > 0))
        m_stack->setCurrentIndex(m_proxy->rowCount() == 0 ? 1 : 0);
}

// ---- filters ----

void AdmissionListScreen::showFilterDialog()
{
    // The callback holds a QPointer, so a screen destroyed before the dialog answers is never
    // touched.
    StudentFilterDialog::open(m_context, m_proxy->filters(),
                              [self = QPointer<AdmissionListScreen>(this)](const StudentFilters& filters) {
                                  if (self)
                                      self->applyFilters(filters);
                              });
}

void AdmissionListScreen::applyFilters(const StudentFilters& filters)
{
    m_proxy->setFilters(filters);
    refreshView();
}

void AdmissionListScreen::clearFilters()
{
    // Empties the filters only; the search text stays in the proxy and in the field.
    applyFilters(StudentFilters{});
}

// ---- actions ----

void AdmissionListScreen::showCardMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    // The row is copied into each action's lambda, so the actions work on the card as it was when
    // the menu opened. WA_DeleteOnClose frees the menu once it closes.
    const Row row = index.data(StudentCardDelegate::RowRole).toMap();
    auto* menu = new StudentCardMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->viewAction(), &QAction::triggered, this, [this, row] { viewStudent(row); });
    connect(menu->editAction(), &QAction::triggered, this, [this, row] { navigateToAdmissionForm(row); });
    connect(menu->deleteAction(), &QAction::triggered, this, [this, row] { deleteStudent(row); });
    popupInsideWindow(menu, globalPosition, this);
}

// With no row the form opens for a new admission. A row opens it for an edit, once the row
// converts into a Student; if the conversion fails, the bar shows why and nothing opens.
void AdmissionListScreen::navigateToAdmissionForm(const std::optional<Row>& student)
{
    AdmissionFormArguments arguments;
    if (student) {
        const QString lead = QStringLiteral("Error opening student: ");
        const Result<Student> built = store_failure::attempt(lead, [&] { return Student::fromMap(*student); });
        if (!built) {
            // Edit would do nothing the clerk could see: the bar says why.
            m_context.messenger.show(lead + built.error(), MessageKind::Failure);
            return;
        }
        arguments.student = built.value();
        arguments.isEdit = true;
        arguments.classId = optionalId(*student, QStringLiteral("class_id"));
        arguments.sectionId = optionalId(*student, QStringLiteral("section_id"));
        // An admission_date that iso_time::parse cannot read is passed to the form as whatever
        // that parse returns for it.
        arguments.admissionDate = iso_time::parse(student->value(QStringLiteral("admission_date")).toString());
        // Only the value 1 counts as active; a null or any other value gives false.
        arguments.admissionActive = student->value(QStringLiteral("is_active")).toLongLong() == 1;
    }
    auto* form = new AdmissionFormScreen(m_context, std::move(arguments));
    // The store's lists already hold what the save wrote; only the year's rows are read again.
    m_context.navigator.pushForResult(form, this, [this](const QVariant& result) {
        if (result.toBool())
            scheduleFetch();
    });
}

void AdmissionListScreen::viewStudent(const Row& student)
{
    StudentDetailsDialog::open(m_context.dialogs, student);
}

void AdmissionListScreen::deleteStudent(const Row& student)
{
    const QString message = QStringLiteral("Are you sure you want to delete %1 %2? This will also delete all related "
                                           "admission and fees data.")
                                .arg(student.value(QStringLiteral("first_name")).toString(),
                                     student.value(QStringLiteral("last_name")).toString());
    // The id is read before the dialog opens, so the callback needs only the id and a guarded
    // pointer, not the whole row.
    const qint64 id = student.value(QStringLiteral("id")).toLongLong();
    // The store is asked to delete only after a confirmation, and only while the screen still
    // exists.
    ConfirmDialog::askDelete(m_context.dialogs, QStringLiteral("Student"), message,
                             [self = QPointer<AdmissionListScreen>(this), id](bool confirmed) {
                                 if (!confirmed || !self)
                                     return;
                                 const Result<void> deleted = self->m_context.students.tryDeleteStudent(id);
                                 if (!deleted) {
                                     self->m_context.messenger.show(
                                         store_failure::withReason(QStringLiteral("Failed to delete student"),
                                                                   deleted.error()),
                                         MessageKind::Failure);
                                     return;
                                 }
                                 self->m_context.messenger.show(QStringLiteral("Student deleted successfully"),
                                                                MessageKind::Success);
                                 // As after a save: the store's lists are patched, the rows read again.
                                 self->scheduleFetch();
                             });
}

void AdmissionListScreen::navigateToPromotion()
{
    // Opens promotion as a named route; this screen passes it nothing.
    m_context.navigator.pushNamed(QStringLiteral("/student-promotion"));
}

}  // namespace tessivo

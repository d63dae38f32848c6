#include "modules/fees/screens/fees_collection_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/fees/screens/fees_setup_pages.h"
#include "modules/fees/widgets/fees_student_details_dialog.h"
#include "modules/fees/widgets/fees_student_list.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_due_queries.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/student_provider.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <QVBoxLayout>

namespace tessivo {

namespace {

const QColor kIdleGrey{0xFFBDBDBDu};

// The idle state's large icon gives way when the state has less height than it needs (a short
// window with a failure said over the page), so that its words stay whole and nothing overlaps.
class IconGivesWay : public QObject {
public:
    IconGivesWay(QWidget* state, QWidget* icon) : QObject(state), m_icon(icon) { state->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* state = static_cast<QWidget*>(watched);
            if (m_needed == 0 && m_icon->isVisibleTo(state))
                m_needed = state->layout()->minimumSize().height();
            m_icon->setVisible(state->height() >= m_needed);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_icon;
    int m_needed = 0;
};

QLabel* styledLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background: transparent; ") + style);
    return label;
}

}  // namespace

FeesCollectionScreen::FeesCollectionScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FeesCollectionScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header's buttons and the search are what the page is for: never squeezed on a short window.
    QWidget* header = buildHeader();
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(header);
    layout->addSpacing(24);
    QWidget* searchCard = buildSearchCard();
    searchCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(searchCard);
    layout->addSpacing(24);
    m_loadsFailure = new StandingFailure(this);
    m_loadsFailure->setObjectName(QStringLiteral("firstLoadsFailure"));
    layout->addWidget(m_loadsFailure);

    m_model = new FeesStudentListModel(this);
    m_delegate = new FeesStudentCardDelegate(this);
    connect(m_delegate, &FeesStudentCardDelegate::collectRequested, this,
            [this](const QModelIndex& index) { collectFees(m_model->row(index.row())); });
    connect(m_delegate, &FeesStudentCardDelegate::detailsRequested, this,
            [this](const QModelIndex& index) { viewStudentDetails(m_model->row(index.row())); });
    // Enter on a card collects; the Menu key offers both of its buttons.
    connect(m_delegate, &FeesStudentCardDelegate::cardActivated, this,
            [this](const QModelIndex& index) { collectFees(m_model->row(index.row())); });
    connect(m_delegate, &FeesStudentCardDelegate::menuRequested, this, &FeesCollectionScreen::showCardMenu);

    m_stack = new QStackedWidget(this);
    m_idle = buildIdleState();
    m_stack->addWidget(m_idle);
    m_view = new QListView(m_stack);
    m_view->setObjectName(QStringLiteral("studentResults"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    card_face::setUpList(m_view);
    // The cards follow the width both ways.
    m_view->setResizeMode(QListView::Adjust);
    m_stack->addWidget(m_view);
    layout->addWidget(m_stack, 1);

    runFirstLoads(this, m_context, [this] { loadProviders(); });
    m_loadsFailure->setRetry(loadsAgain(this, m_context, [this] { loadProviders(); }));
    // Every collection starts with a search: the page opens in its field, also when the home
    // screen has just given the focus to the page's first control.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_search->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    m_searchFailure.setRetry(loadsAgain(this, m_context, [this] {
        loadProviders();
        searchStudents();
    }));
}

QWidget* FeesCollectionScreen::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    m_title = styledLabel(QStringLiteral("Fees Collection"),
                          QStringLiteral("color: %1; font-size: 28px; font-weight: bold;").arg(colors::kTextDark.name()),
                          header);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    top->addWidget(m_title);
    top->addStretch(1);
    column->addLayout(top);

    auto* bar = new QWidget(header);
    bar->setObjectName(QStringLiteral("headerButtons"));
    m_headerGrid = new QGridLayout(bar);
    m_headerGrid->setContentsMargins(0, 0, 0, 0);
    m_headerGrid->setSpacing(8);
    const auto add = [&](const QString& text, const QString& icon, const QString& name, std::function<void()> action) {
        auto* button = new CustomButton(text, std::move(action), bar);
        button->setObjectName(name);
        button->setOutlined(true);
        button->setIconName(icon);
        m_headerButtons << button;
    };
    add(QStringLiteral("Fee Types"), QStringLiteral("category"), QStringLiteral("feeTypesButton"),
        [this] { m_context.navigator.push(createFeesTypeScreen(m_context)); });
    add(QStringLiteral("Fee Categories"), QStringLiteral("list"), QStringLiteral("feeCategoriesButton"),
        [this] { m_context.navigator.push(createFeesCategoryScreen(m_context)); });
    add(QStringLiteral("Fees Master"), QStringLiteral("account_balance"), QStringLiteral("feesMasterButton"),
        [this] { m_context.navigator.pushNamed(QStringLiteral("/fees-master")); });
    add(QStringLiteral("Collection History"), QStringLiteral("history"), QStringLiteral("collectionHistoryButton"),
        [this] { m_context.navigator.pushNamed(QStringLiteral("/fees-collection-history")); });
    top->addWidget(bar);
    placeHeaderButtons();
    return header;
}

void FeesCollectionScreen::placeHeaderButtons()
{
    // Beside the title while the row has room; below it otherwise, two by two when narrow.
    QWidget* bar = m_headerGrid->parentWidget();
    auto* column = static_cast<QVBoxLayout*>(bar->parentWidget()->layout());
    auto* top = static_cast<QHBoxLayout*>(column->itemAt(0)->layout());
    int rowWidth = 0;
    for (CustomButton* button : std::as_const(m_headerButtons))
        rowWidth += button->sizeHint().width();
    rowWidth += 8 * int(m_headerButtons.size() - 1);
    const int available = width() > 0 ? width() : 1200;
    const bool beside = available >= m_title->sizeHint().width() + 16 + rowWidth;
    const int columns = beside || available >= rowWidth ? 4 : 2;
    const bool isBeside = top->indexOf(bar) >= 0;
    if (beside == isBeside && columns == m_headerColumns)
        return;
    m_headerColumns = columns;
    for (int i = 0; i < m_headerButtons.size(); ++i)
        m_headerGrid->addWidget(m_headerButtons.at(i), i / columns, i % columns);
    if (beside && !isBeside) {
        column->removeWidget(bar);
        top->addWidget(bar);
    } else if (!beside && isBeside) {
        top->removeWidget(bar);
        column->addWidget(bar, 0, Qt::AlignLeft);
    }
}

void FeesCollectionScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHeaderButtons();
}

QWidget* FeesCollectionScreen::buildSearchCard()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("searchCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#searchCard { background: white; border-radius: 8px;"
                                       " border: 1px solid #E0E0E0; }"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(styledLabel(QStringLiteral("Search Student"),
                                  QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(colors::kTextDark.name()),
                                  card));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_search = new CustomTextField(card);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setHint(QStringLiteral("Search by name, roll no, mobile..."));
    m_search->setPrefixIcon(QStringLiteral("search"));
    m_search->setOnSubmitted([this](const QString&) { searchStudents(); });
    // Where the page opens, and where the focus goes back to when a "Try again" takes it.
    markAsPageStart(m_search);
    row->addWidget(m_search, 1);
    m_searchButton = new CustomButton(QStringLiteral("Search"), [this] { searchStudents(); }, card);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    row->addWidget(m_searchButton, 0, Qt::AlignTop);
    layout->addLayout(row);
    return card;
}

QWidget* FeesCollectionScreen::buildIdleState()
{
    auto* idle = new QWidget;
    idle->setObjectName(QStringLiteral("searchIdleState"));
    auto* layout = new QVBoxLayout(idle);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addStretch(1);
    auto* icon = new QLabel(idle);
    icon->setPixmap(icons::pixmap(QStringLiteral("search"), kIdleGrey, 80));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    icon->setObjectName(QStringLiteral("idleIcon"));
    layout->addWidget(icon);
    layout->addSpacing(8);
    new IconGivesWay(idle, icon);
    auto* line = styledLabel(QStringLiteral("Search for students to collect fees"),
                             QStringLiteral("color: %1; font-size: 18px;").arg(colors::kGrey.name()), idle);
    line->setObjectName(QStringLiteral("idleText"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
    auto* hint = styledLabel(QStringLiteral("Enter student name, roll number or mobile number in the search box above"),
                             QStringLiteral("color: %1; font-size: 14px;").arg(colors::kGrey.name()), idle);
    hint->setObjectName(QStringLiteral("idleHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch(2);
    return idle;
}

void FeesCollectionScreen::loadProviders()
{
    // Nothing of these stands on the page before a search, but a failure is told: the dues a
    // search opens are read from them.
    AcademicProvider& academic = m_context.academic;
    LoadOutcome load;
    // Years that could not be read are read first, and told first: the masters and the search
    // are the active year's, and neither is read without one.
    const bool yearsReadAgain = academic_years_read::readAgainIfFailed(load, academic);
    load.read(QStringLiteral("Error loading students: "), m_context.students.tryLoadStudents());
    load.read(QStringLiteral("Error loading fees categories: "), m_context.fees.tryLoadFeesCategories());
    load.read(QStringLiteral("Error loading fees types: "), m_context.fees.tryLoadFeesTypes());
    if (!yearsReadAgain)
        load.read(academic_years_read::lead(), academic.tryLoadAcademicYears());
    if (academic.academicYearsRead()) {
        load.read(QStringLiteral("Error loading fees masters: "),
                  m_context.fees.tryLoadFeesMasters(academic.activeAcademicYearId()));
    }
    // A master left out of the load is left out of every student's dues: said until it reads.
    if (!load.failure() && !m_context.fees.unreadableMasters().isEmpty())
        load.fail(unreadableMastersText(m_context.fees.unreadableMasters()));
    load.tell(m_context.messenger);
    // The search and the dues take the year and the fee lists from these: a failure stays said.
    m_loadsFailure->setText(load.failure().value_or(QString()));
}

void FeesCollectionScreen::searchStudents()
{
    const QString text = m_search->text();
    if (text.trimmed().isEmpty() || m_searching)
        return;
    m_searching = true;
    m_searchButton->setLoading(true);
    // The year's rows are read anew; only those that match are built in full. Without a year
    // read, every year's students would stand as the year's: none are read.
    const FeeSearch search(text);
    const AcademicProvider& academic = m_context.academic;
    LoadOutcome read;
    academic_years_read::keepLastRead(read, academic);
    const Result<Rows> rows =
        read.failure() ? Result<Rows>::failure(read.error())
                       : m_context.students.readStudentsWithAdmissionDetails(academic.activeAcademicYearId(),
                                                                            search.rowTest());
    read.read(QStringLiteral("Error searching students: "), rows);
    m_searchFailure.finish(read, m_context.messenger);
    if (rows) {
        showResults(rows.value());
    } else {
        // The idle state would read as "nobody matched", earlier cards as this text's matches:
        // the failure stands where the cards would.
        m_model->setRows({});
        showLoadFailure(m_stack, m_searchFailure);
    }
    m_searching = false;
    m_searchButton->setLoading(false);
}

void FeesCollectionScreen::showResults(Rows rows)
{
    const int scrolled = m_view->verticalScrollBar()->value();
    const bool none = rows.isEmpty();
    m_model->setRows(std::move(rows));
    m_stack->setCurrentWidget(none ? m_idle : static_cast<QWidget*>(m_view));
    m_view->verticalScrollBar()->setValue(scrolled);
}

void FeesCollectionScreen::collectFees(const Row& student)
{
    QPointer<FeesCollectionScreen> self(this);
    // A read that failed, or left masters out, is told in the dialog itself, with "Try again".
    PaymentDialog::open(m_context, student,
                        PaymentDialog::readDues(m_context, student.value(QStringLiteral("id")).toLongLong()), [self] {
                            // The page repeats its search when it is still shown; it waits for nothing.
                            if (self)
                                QTimer::singleShot(0, self, [self] {
                                    if (self)
                                        self->searchStudents();
                                });
                        });
}

void FeesCollectionScreen::showCardMenu(const QModelIndex& index, const QPoint& globalPosition)
{
    const Row student = m_model->row(index.row());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("studentCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the dialog opens after the menu has gone.
    const auto later = [this](std::function<void()> work) {
        return [this, work = std::move(work)] { QTimer::singleShot(0, this, work); };
    };
    QAction* collect = menu->addAction(QStringLiteral("Collect Fees"), this, later([this, student] { collectFees(student); }));
    collect->setObjectName(QStringLiteral("collectFeesAction"));
    QAction* details =
        menu->addAction(QStringLiteral("View Details"), this, later([this, student] { viewStudentDetails(student); }));
    details->setObjectName(QStringLiteral("viewDetailsAction"));
    popupInsideWindow(menu, globalPosition, this);
}

void FeesCollectionScreen::viewStudentDetails(const Row& student)
{
    FeesStudentDetailsDialog::open(m_context.dialogs, student);
}

}  // namespace tessivo

/*
 * Builds the home dashboard: a header with the title, a refresh button and a chip for the active
 * year; a standing failure line; and a stacked area that shows a spinner while the dashboard store
 * loads and otherwise a scrolling grid of eight figure cards, each leading to another page. The
 * academic provider's changed signal redraws the chip and the failure line. The dashboard
 * provider's changed signal redraws the cards, the failure line and the report of a failed load.
 * refreshDashboard, reached from the button, F5, the retry and the first paint, first reads the
 * academic years again when they were not read, then asks the store to reload. The cards are made
 * in the same order as DashboardProvider::Figure, because showFigures indexes both by one counter.
 */
#include "modules/home/screens/dashboard_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/home/widgets/dashboard_card.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/dashboard_provider.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/card_group_keys.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/after_first_paint.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/key_activation.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

namespace {

// Home page indexes the cards lead to.
constexpr int kAdmissions = 1;
constexpr int kAcademicYears = 2;
constexpr int kFeesCollection = 3;
constexpr int kStaff = 4;
constexpr int kExpenses = 5;
constexpr int kReports = 6;

// Room around the grid for the cards' shadows, which the scroll area would cut off.
constexpr int kShadowRoom = 6;

// Cards in rows of four square cells with even gaps; as tall as its width asks for, so
// the scroll area scrolls only when the squares do not fit.
class CardGrid : public QWidget {
public:
    // CardGroupKeys takes this same count, so the arrow keys move through the rows the grid draws.
    static constexpr int kColumns = 4;
    static constexpr int kGap = 16;

    explicit CardGrid(QWidget* parent = nullptr) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // With height-for-width set, the scroll area's layout asks heightForWidth for the grid's
        // height at the viewport's width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // The card is reparented to the grid and placed at once, so the layout does not position it.
    void addCard(QWidget* card)
    {
        card->setParent(this);
        m_cards.append(card);
        placeCards();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Rounds up: 8 cards give 2 rows and 5 cards give 2 as well.
        const int rows = (int(m_cards.size()) + kColumns - 1) / kColumns;
        // At width 880 the cell is 205 and the height is 12 + 2·205 + 16 = 438 for the eight
        // cards.
        return 2 * kShadowRoom + rows * cellSize(width) + std::max(0, rows - 1) * kGap;
    }
    QSize sizeHint() const override { return {880, heightForWidth(880)}; }
    // At the minimum width of 192 the cell is (192 − 12 − 48) / 4 = 33, so eight cards need a
    // height of 12 + 66 + 16 = 94.
    QSize minimumSizeHint() const override { return {kColumns * 48, heightForWidth(kColumns * 48)}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeCards();
    }

private:
    // The clamp keeps narrow widths from giving negative sizes: a width of 50 gives (50 − 12 − 48)
    // / 4 = −2, which becomes 0.
    static int cellSize(int width) { return std::max(0, (width - 2 * kShadowRoom - (kColumns - 1) * kGap) / kColumns); }

    void placeCards()
    {
        // Cards fill the rows in order: the fifth card (i = 4) goes to row 1, column 0, at x = 6
        // and y = 6 + cell + 16.
        const int cell = cellSize(width());
        for (int i = 0; i < m_cards.size(); ++i) {
            const int row = i / kColumns;
            const int column = i % kColumns;
            m_cards[i]->setGeometry(kShadowRoom + column * (cell + kGap), kShadowRoom + row * (cell + kGap), cell,
                                    cell);
        }
    }

    QList<QWidget*> m_cards;
};

}  // namespace

DashboardScreen::DashboardScreen(AppContext& context, std::function<void(int index)> onNavigate, QWidget* parent)
    : QWidget(parent), m_context(context), m_onNavigate(std::move(onNavigate))
{
    setObjectName(QStringLiteral("DashboardScreen"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid adds its own 6 of shadow room, so the gaps come to 16. The header and the failure
    // line take 6 at the sides to line up with the cards.
    layout->setSpacing(16 - kShadowRoom);
    layout->addWidget(buildHeader());
    m_failure = new StandingFailure(this);
    m_failure->setContentsMargins(kShadowRoom, 0, kShadowRoom, 0);
    // The retry runs the same refresh as the button and F5.
    m_failure->setRetry(loadsAgain(this, m_context, [this] { refreshDashboard(); }));
    layout->addWidget(m_failure);
    layout->addWidget(buildCardArea(), 1);

    // A desktop has no pull gesture: F5 reloads, like the button.
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reload->setContext(Qt::WindowShortcut);
    connect(reload, &QShortcut::activated, this, &DashboardScreen::refreshDashboard);

    connect(&m_context.academic, &AcademicProvider::changed, this, &DashboardScreen::showYear);
    connect(&m_context.dashboard, &DashboardProvider::changed, this, &DashboardScreen::showFigures);
    // Draws the providers' current state once, before either of them signals a change.
    showYear();
    showFigures();

    // The first load waits for the first paint, so the screen shows before the reads run.
    afterFirstPaint(this, [this] { refreshDashboard(); });
}

QWidget* DashboardScreen::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kShadowRoom, 0, kShadowRoom, 0);
    row->setSpacing(8);

    auto* title = new QLabel(QStringLiteral("Dashboard"), header);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    row->addWidget(title);
    row->addStretch(1);

    m_refreshButton = new QToolButton(header);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setIcon(icons::icon(QStringLiteral("refresh"), colors::kPrimary, 22));
    m_refreshButton->setIconSize(QSize(22, 22));
    m_refreshButton->setToolTip(QStringLiteral("Refresh (F5)"));
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    m_refreshButton->setAutoRaise(true);
    connect(m_refreshButton, &QToolButton::clicked, this, &DashboardScreen::refreshDashboard);
    pressOnEnter(m_refreshButton);
    row->addWidget(m_refreshButton);

    auto* chip = new QWidget(header);
    chip->setObjectName(QStringLiteral("yearChip"));
    chip->setAttribute(Qt::WA_StyledBackground, true);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(8);
    auto* chipIcon = new QLabel(chip);
    chipIcon->setPixmap(icons::pixmap(QStringLiteral("calendar_today"), colors::kPrimary, 18));
    m_yearChipText = new QLabel(chip);
    m_yearChipText->setObjectName(QStringLiteral("yearChipText"));
    chipRow->addWidget(chipIcon);
    chipRow->addWidget(m_yearChipText);
    row->addWidget(chip);
    return header;
}

QWidget* DashboardScreen::buildCardArea()
{
    m_cardArea = new QStackedWidget(this);
    m_cardArea->setObjectName(QStringLiteral("dashboardCardArea"));

    m_spinnerPage = new QWidget(m_cardArea);
    auto* spinnerLayout = new QVBoxLayout(m_spinnerPage);
    auto* spinner = new QProgressBar(m_spinnerPage);
    spinner->setObjectName(QStringLiteral("dashboardSpinner"));
    // A 0-to-0 range makes the bar a busy indicator with no progress.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 6);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_cardArea->addWidget(m_spinnerPage);

    auto* scroll = new QScrollArea(m_cardArea);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget takes the viewport's width. The grid's height for that width then decides
    // whether there is anything to scroll.
    scroll->setWidgetResizable(true);
    // With no horizontal bar, the grid shrinks its squares instead of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* grid = new CardGrid(scroll);
    grid->setObjectName(QStringLiteral("dashboardGrid"));
    m_grid = grid;
    scroll->setWidget(grid);
    m_gridPage = scroll;
    m_cardArea->addWidget(scroll);

    // The order of these calls is the order of the Figure values. Only the Classes card pushes a
    // route; the others pass a page index to m_onNavigate.
    addCard(QStringLiteral("totalStudentsCard"), QStringLiteral("Total Students"), QStringLiteral("school"),
            colors::kPrimary, [this] { m_onNavigate(kAdmissions); });
    addCard(QStringLiteral("totalStaffCard"), QStringLiteral("Total Staff"), QStringLiteral("people"),
            QColor(0xFF4CAF50u), [this] { m_onNavigate(kStaff); });
    addCard(QStringLiteral("feesCollectionCard"), QStringLiteral("Fees Collection"),
            QStringLiteral("account_balance_wallet"), QColor(0xFFFF9800u),
            [this] { m_onNavigate(kFeesCollection); });
    addCard(QStringLiteral("pendingFeesCard"), QStringLiteral("Pending Fees"), QStringLiteral("pending_actions"),
            QColor(0xFFB00020u), [this] { m_onNavigate(kReports); });
    addCard(QStringLiteral("monthlyRevenueCard"), QStringLiteral("Monthly Revenue"), QStringLiteral("trending_up"),
            colors::kPrimary, [this] { m_onNavigate(kFeesCollection); });
    addCard(QStringLiteral("totalExpensesCard"), QStringLiteral("Total Expenses"), QStringLiteral("money_off"),
            QColor(0xFFFF9800u), [this] { m_onNavigate(kExpenses); });
    addCard(QStringLiteral("classesCard"), QStringLiteral("Classes"), QStringLiteral("class"), QColor(0xFF9C27B0u),
            [this] { m_context.navigator.pushNamed(QStringLiteral("/classes")); });
    addCard(QStringLiteral("academicYearCard"), QStringLiteral("Academic Year"), QStringLiteral("calendar_today"),
            QColor(0xFF009688u), [this] { m_onNavigate(kAcademicYears); });
    // One Tab stop; the arrows move through the rows of four.
    auto* keys = new CardGroupKeys(scroll, CardGrid::kColumns);
    // The key handler gets the cards in grid order, so an arrow's row and column match the
    // squares.
    keys->setCards(QList<QWidget*>(m_cards.cbegin(), m_cards.cend()));
    return m_cardArea;
}

void DashboardScreen::addCard(const QString& name, const QString& title, const QString& icon, const QColor& color,
                              std::function<void()> onTap)
{
    auto* card = new DashboardCard(title, icon, color, std::move(onTap));
    card->setObjectName(name);
    // m_grid is the CardGrid set in buildCardArea; this cast needs addCard to run after it is set.
    static_cast<CardGrid*>(m_grid)->addCard(card);
    m_cards.append(card);
}

void DashboardScreen::refreshDashboard()
{
    const AcademicProvider& academic = m_context.academic;
    // The figures are the active year's: a year that could not be read is read again first.
    if (!academic.academicYearsRead())
        readAcademicYears(m_context);
    // The store gets a getter rather than an id, so the id is read from the provider when the
    // store calls it, after any reread above.
    m_context.dashboard.refreshDashboard([&academic] { return academic.activeAcademicYearId(); });
}

void DashboardScreen::readAcademicYears(AppContext& context)
{
    LoadOutcome load;
    // The outcome of the year read goes to the bar through the message bar's messenger.
    load.read(academic_years_read::lead(), context.academic.tryLoadAcademicYears());
    load.tell(context.messenger);
}

void DashboardScreen::showYear()
{
    const AcademicProvider& academic = m_context.academic;
    const std::optional<AcademicYear>& year = academic.activeAcademicYear();
    // A year that could not be read is no year "Not Set": the chip marks it failed, the line says why.
    const QString name = !academic.academicYearsRead() ? kFailedFigure
                         : year                        ? year->yearName
                                                       : QStringLiteral("Not Set");
    // Years that could not be read show the failed mark after "Academic Year: ", and an unset year
    // shows "Not Set".
    m_yearChipText->setText(QStringLiteral("Academic Year: ") + name);
    showFailure();
}

void DashboardScreen::showFailure()
{
    const DashboardProvider& store = m_context.dashboard;
    LoadOutcome shown;
    // The line holds the last failed academic-year read, if there is one. The dashboard's load
    // failure is added only when no load is running and the last one failed.
    academic_years_read::keepLastRead(shown, m_context.academic);
    if (!store.isLoading() && !store.loadResult())
        shown.fail(store_failure::loadFailureText(store.loadResult().error()));
    // An empty text clears the line when nothing failed.
    m_failure->setText(shown.failure().value_or(QString()));
}

void DashboardScreen::showFigures()
{
    const DashboardProvider& store = m_context.dashboard;
    // The spinner shows only while a load runs; at any other time the grid shows, figures or
    // failures alike.
    m_cardArea->setCurrentWidget(store.isLoading() ? m_spinnerPage : m_gridPage);
    const QStringList values{
        DashboardProvider::formatNumber(store.totalStudents()),
        QString::number(store.totalStaff()),
        DashboardProvider::formatCurrency(store.feesCollection()),
        DashboardProvider::formatCurrency(store.pendingFees()),
        DashboardProvider::formatCurrency(store.monthlyRevenue()),
        DashboardProvider::formatCurrency(store.totalExpenses()),
        QString::number(store.totalClasses()),
        store.academicYearName(),
    };
    // A figure whose read failed shows so in place of its number (a zero would read as a fact)
    // until a load reads it; the others show as usual.
    for (int i = 0; i < m_cards.size(); ++i) {
        // Figure(i) relies on the cards and `values` having the Figure order.
        const Result<void>& read = store.readOf(DashboardProvider::Figure(i));
        if (read)
            m_cards[i]->setValue(values[i]);
        else
            m_cards[i]->setFailure(store_failure::withReason(QStringLiteral("Could not be read"), read.error()));
    }
    showFailure();
    reportFailedLoad();
}

void DashboardScreen::reportFailedLoad()
{
    const DashboardProvider& store = m_context.dashboard;
    // A load is reported once, when its end is heard; one that ended before this page was built is not.
    if (store.isLoading()) {
        // Notes that a load was seen running, so its end can be told once.
        m_loadUnderWay = true;
        return;
    }
    // A change with no running load seen first, such as the call from the constructor after an
    // earlier load ended, reports nothing.
    if (!m_loadUnderWay)
        return;
    m_loadUnderWay = false;
    if (store.loadResult())
        return;
    // Two loads at start fail alike: one bar is enough.
    LoadOutcome load;
    // The same text stands on the failure line through showFailure, and it also goes once to the
    // bar here.
    load.fail(store_failure::loadFailureText(store.loadResult().error()));
    load.tell(m_context.messenger);
}

}  // namespace tessivo

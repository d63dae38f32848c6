/*
 * Builds the reports page as one scrolling column: a header with titles, three action buttons and
 * four quick cards, then a tab bar of four report titles, then a host that holds one report screen
 * at a time. Switching tabs by a click, a quick card or Ctrl+Tab deletes the shown screen and
 * builds a fresh one from the factory at that index, so a tab comes back with its defaults.
 * resizeEvent calls fitHeader, which moves the cards into or out of the title row, sets their
 * columns and stacks the buttons under the titles when room runs short. The print, export and
 * refresh actions show messages.
 */
#include "modules/reports/screens/reports_main_screen.h"

#include "app/app_context.h"
#include "core/widgets/colors.h"
#include "modules/reports/screens/daily_fee_report_screen.h"
#include "modules/reports/screens/due_fees_report_screen.h"
#include "modules/reports/screens/fees_collection_report_screen.h"
#include "modules/reports/screens/monthly_fees_collection_report_screen.h"
#include "modules/reports/widgets/quick_report_card.h"
#include "modules/reports/widgets/report_frame.h"
#include "shared/widgets/card_group_keys.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QWheelEvent>

namespace tessivo {

namespace {

const QColor kRule{0xFFBDBDBDu};
constexpr int kMargin = 24;
// Matches the four titles, the four factories and the four quick cards; showTab ignores any index
// outside 0 to 3.
constexpr int kTabCount = 4;
constexpr int kRefreshMessageMs = 2000;
// Below this width a quick card would cut its title short: the cards go two to a row.
constexpr int kNarrowCard = 150;
// From this width on a quick card fits between the titles and the buttons: the header takes
// one line and leaves the height to the tab's table.
constexpr int kInlineCard = 170;

// Every dialog action made here gets the same least width, whatever its text.
CustomButton* dialogButton(const QString& text, QWidget* parent)
{
    auto* button = new CustomButton(text, parent);
    button->setMinimumWidth(112);
    return button;
}

// A thin grey rule under a strip.
QWidget* rule(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(kRule.name()));
    return line;
}

// The wheel scrolls the page; a plain QTabBar would turn it into a tab switch.
class ReportsTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Ignoring the event passes it on to the parent widgets, which is how the wheel reaches the
    // page's scroll area.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace

// The order is the tab order and matches m_tabFactories and the quick cards' indices. The print
// code reads it with value(), so an index of -1 gives an empty title.
QStringList ReportsMainScreen::reportTitles()
{
    return {QStringLiteral("Due Fees Report"), QStringLiteral("Daily Fee Report"), QStringLiteral("Monthly Collection"),
            QStringLiteral("Fee Collection Report")};
}

ReportsMainScreen::ReportsMainScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("ReportsMainScreen"));
    const QStringList titles = reportTitles();
    // Indexed by tab. showTab calls one factory on every switch, so no screen is kept between
    // visits.
    m_tabFactories = {
        [](AppContext& context, QWidget* parent) { return new DueFeesReportScreen(context, parent); },
        [](AppContext& context, QWidget* parent) { return new DailyFeeReportScreen(context, parent); },
        [](AppContext& context, QWidget* parent) { return new MonthlyFeesCollectionReportScreen(context, parent); },
        [](AppContext& context, QWidget* parent) { return new FeesCollectionReportScreen(context, parent); },
    };

    // The shown tab's table takes the height left below the header and the tab bar; a window
    // too short for the tab's filters, totals and a screenful of lines scrolls the page as a
    // whole.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reportsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and with the horizontal bar off the page only ever
    // scrolls vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("reportsContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(QStringLiteral("QWidget#reportsContent { background: %1; }").arg(colors::kPageBackground.name()));
    m_scroll->setWidget(content);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(rule(this));

    auto* tabStrip = new QWidget(this);
    tabStrip->setObjectName(QStringLiteral("reportsTabStrip"));
    tabStrip->setAttribute(Qt::WA_StyledBackground, true);
    tabStrip->setStyleSheet(QStringLiteral("QWidget#reportsTabStrip { background: white; }"));
    auto* stripLayout = new QVBoxLayout(tabStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    m_tabBar = new ReportsTabBar(tabStrip);
    m_tabBar->setObjectName(QStringLiteral("reportsTabBar"));
    // A click on a tab takes the focus there, so the keys go on from the tab just chosen.
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(true);
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setElideMode(Qt::ElideRight);
    // An Ignored horizontal policy keeps the bar's width hint from widening the page; with
    // expanding tabs and no scroll buttons, titles are elided to fit.
    m_tabBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_tabBar->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: white; color: %1; font-size: 14px; font-weight: normal;"
                       " padding: 8px 8px 5px 8px; border: none; border-bottom: 3px solid transparent; }"
                       "QTabBar::tab:selected { color: %2; font-weight: 600; border-bottom: 3px solid %2; }"
                       "QTabBar::tab:hover:!selected { background: #FAFAFA; }")
            .arg(colors::kGrey.name(), colors::kPrimary.name()));
    for (const QString& title : titles)
        m_tabBar->addTab(title);
    stripLayout->addWidget(m_tabBar);
    layout->addWidget(tabStrip);
    layout->addWidget(rule(this));
    m_tabStrip = tabStrip;

    m_tabHost = new QWidget(this);
    m_tabHost->setObjectName(QStringLiteral("reportsTabHost"));
    m_tabLayout = new QVBoxLayout(m_tabHost);
    // fitHeader resets these margins on every resize, narrowing the sides below 700 pixels of
    // room.
    m_tabLayout->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin / 2);
    // Stretch 1 gives the tab host all the height left below the header and the tab strip.
    layout->addWidget(m_tabHost, 1);

    // switchToTab only sets the index, so building the page happens here. QTabBar emits
    // currentChanged only on a real change, so choosing the tab already shown builds nothing.
    connect(m_tabBar, &QTabBar::currentChanged, this, &ReportsMainScreen::showTab);
    // A tab bar has no keys of its own for moving between tabs.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, [this] { stepTab(1); });
    // With Shift held, Tab is usually delivered as Backtab, so both Ctrl+Shift+Backtab and
    // Ctrl+Shift+Tab step back.
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previous, &QShortcut::activated, this, [this] { stepTab(-1); });
    auto* previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    connect(previousTab, &QShortcut::activated, this, [this] { stepTab(-1); });

    // The tabs were added before the connect above, so the first page is built by this direct
    // call.
    showTab(0);
}

QWidget* ReportsMainScreen::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("reportsHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(QStringLiteral("QWidget#reportsHeader { background: %1; }").arg(colors::kPageBackground.name()));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(kMargin, kMargin - 8, kMargin, kMargin - 8);
    column->setSpacing(kMargin);
    // Kept so fitHeader can move the card grid between this column and the title row.
    m_headerColumn = column;

    m_titleBlock = new QWidget(header);
    auto* titles = new QVBoxLayout(m_titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Reports Dashboard"), m_titleBlock);
    title->setObjectName(QStringLiteral("reportsTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 32px; font-weight: bold;").arg(colors::kTextDark.name()));
    auto* subtitle = new QLabel(QStringLiteral("Comprehensive financial and academic reports"), m_titleBlock);
    subtitle->setObjectName(QStringLiteral("reportsSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(colors::kGrey.name()));
    titles->addWidget(title);
    titles->addWidget(subtitle);

    m_actions = new QWidget(header);
    auto* buttons = new QHBoxLayout(m_actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    auto* exportAll = new CustomButton(QStringLiteral("Export All"), [this] { exportAllReports(); }, m_actions);
    exportAll->setObjectName(QStringLiteral("exportAllButton"));
    exportAll->setOutlined(true);
    exportAll->setIconName(QStringLiteral("download"));
    auto* print = new CustomButton(QStringLiteral("Print Report"), [this] { printCurrentReport(); }, m_actions);
    print->setObjectName(QStringLiteral("printReportButton"));
    print->setOutlined(true);
    print->setIconName(QStringLiteral("print"));
    auto* refresh = new CustomButton(QStringLiteral("Refresh All"), [this] { refreshAllReports(); }, m_actions);
    refresh->setObjectName(QStringLiteral("refreshAllButton"));
    refresh->setIconName(QStringLiteral("refresh"));
    buttons->addWidget(exportAll);
    buttons->addWidget(print);
    buttons->addWidget(refresh);

    // Side by side when the header is wide enough, the buttons under the titles otherwise.
    m_titleRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_titleRow->setSpacing(16);
    m_titleRow->addWidget(m_titleBlock, 1);
    m_titleRow->addWidget(m_actions, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(m_titleRow);

    m_cardGrid = new QGridLayout;
    m_cardGrid->setContentsMargins(0, 0, 0, 0);
    m_cardGrid->setSpacing(kMargin);
    addQuickCard(0, QStringLiteral("Due Fees Report"), QStringLiteral("Students with pending fees"),
                 QStringLiteral("warning"), colors::kFailure);
    addQuickCard(1, QStringLiteral("Daily Collections"), QStringLiteral("Today's fee collections"),
                 QStringLiteral("today"), colors::kSuccess);
    addQuickCard(2, QStringLiteral("Monthly Report"), QStringLiteral("Monthly collection summary"),
                 QStringLiteral("calendar_month"), colors::kPrimary);
    addQuickCard(3, QStringLiteral("Collection Report"), QStringLiteral("Detailed fee collections"),
                 QStringLiteral("account_balance_wallet"), colors::kPrimary);
    // One Tab stop; the arrows move through the cards as they are laid out.
    m_cardKeys = new CardGroupKeys(m_scroll, 4);
    m_cardKeys->setCards(QList<QWidget*>(m_cards.cbegin(), m_cards.cend()));
    // Starts with one row of four; fitHeader may switch to two columns once the width is known.
    placeCards(4);
    column->addLayout(m_cardGrid);
    return header;
}

void ReportsMainScreen::addQuickCard(int tab, const QString& title, const QString& subtitle, const QString& iconName,
                                     const QColor& color)
{
    auto* card = new QuickReportCard(title, subtitle, iconName, color, this);
    card->setObjectName(QStringLiteral("quickCard_%1").arg(tab));
    // The card keeps the focus, whether pressed from the keys or clicked (the card group gives
    // its cards the click focus), and the keys go on from it.
    connect(card, &QAbstractButton::clicked, this, [this, tab] { switchToTab(tab); });
    m_cards.append(card);
}

// Returns early when the count is unchanged, so resizes that keep it do not re-add the cards. With
// 2 columns the cards land at (0,0), (0,1), (1,0) and (1,1), and only columns 0 and 1 stretch.
void ReportsMainScreen::placeCards(int columns)
{
    if (columns == m_cardColumns)
        return;
    m_cardColumns = columns;
    m_cardKeys->setColumns(columns);
    for (QuickReportCard* card : m_cards)
        m_cardGrid->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i)
        m_cardGrid->addWidget(m_cards.at(i), i / columns, i % columns);
    for (int column = 0; column < 4; ++column)
        m_cardGrid->setColumnStretch(column, column < columns ? 1 : 0);
}

int ReportsMainScreen::currentTabIndex() const
{
    return m_tabBar->currentIndex();
}

void ReportsMainScreen::switchToTab(int index)
{
    m_tabBar->setCurrentIndex(index);
}

void ReportsMainScreen::stepTab(int step)
{
    // Wraps in both directions: from tab 0 a step of -1 gives (0 - 1 + 4) % 4 = 3, and from tab 3
    // a step of +1 gives 0.
    switchToTab((currentTabIndex() + step + kTabCount) % kTabCount);
    // The keys switched the tab: the keyboard goes on in it.
    focusFirstControl(m_tabPage);
}

void ReportsMainScreen::showTab(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    if (m_tabPage) {
        // Hidden with the focus inside, the old page would hand it on along the window's chain,
        // to the sidebar's first entry: it stays on this page, on the tabs just used.
        if (m_tabPage->isAncestorOf(QApplication::focusWidget()))
            m_tabBar->setFocus(Qt::OtherFocusReason);
        // The old page leaves the layout and hides at once, and is deleted later so the host shows
        // only the new one.
        m_tabLayout->removeWidget(m_tabPage);
        m_tabPage->hide();
        // The switch may come from a control on the page being dropped.
        m_tabPage->deleteLater();
    }
    // The new page is parented to the host and built with its defaults.
    m_tabPage = m_tabFactories.at(index)(m_context, m_tabHost);
    m_tabLayout->addWidget(m_tabPage);
    m_tabPage->show();
    // Marks as active only the quick card whose index is the shown tab.
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setActive(i == index);
}

void ReportsMainScreen::refreshAllReports()
{
    // Shows a plain message for kRefreshMessageMs; no report is read here.
    m_context.messenger.show(QStringLiteral("Refreshing all reports..."), MessageKind::Plain, kRefreshMessageMs);
}

void ReportsMainScreen::printCurrentReport()
{
    // value() gives an empty title when no tab is current.
    const QString title = reportTitles().value(currentTabIndex());
    auto* panel = new DialogPanel(QStringLiteral("Print ") + title);
    panel->setObjectName(QStringLiteral("printReportDialog"));
    panel->setMinimumWidth(360);
    panel->bodyLayout()->setSpacing(6);
    panel->bodyLayout()->addWidget(report_frame::dialogLine(QStringLiteral("Report: ") + title, panel));
    panel->bodyLayout()->addSpacing(8);
    for (const char* line : {"Print options:", "\u2022 Include summary", "\u2022 Include detailed data",
                             "\u2022 Include charts/graphs"})
        panel->bodyLayout()->addWidget(report_frame::dialogLine(QString::fromUtf8(line), panel));

    QPushButton* cancel = DialogPanel::textButton(QStringLiteral("Cancel"), colors::kPrimary, panel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // The panel is the connection's context, so the connection ends when the panel is destroyed.
    connect(cancel, &QPushButton::clicked, panel, [this, panel] { m_context.dialogs.close(panel); });
    CustomButton* print = dialogButton(QStringLiteral("Print"), panel);
    print->setObjectName(QStringLiteral("printButton"));
    // The dialog closes before the print message is shown.
    print->setOnPressed([this, panel] {
        m_context.dialogs.close(panel);
        performPrint();
    });
    panel->addAction(cancel);
    panel->addAction(print);
    m_context.dialogs.open(panel);
    // Enter answers with the dialog's own action.
    print->setFocus(Qt::OtherFocusReason);
}

void ReportsMainScreen::performPrint()
{
    m_context.messenger.show(QStringLiteral("Printing ") + reportTitles().value(currentTabIndex()) +
                             QStringLiteral("..."));
}

void ReportsMainScreen::exportAllReports()
{
    auto* panel = new DialogPanel(QStringLiteral("Export All Reports"));
    panel->setObjectName(QStringLiteral("exportAllDialog"));
    panel->setMinimumWidth(400);
    panel->bodyLayout()->setSpacing(6);
    panel->bodyLayout()->addWidget(report_frame::dialogLine(QStringLiteral("Select export format:"), panel));
    panel->bodyLayout()->addSpacing(8);
    for (const char* line : {"\u2022 PDF - Complete formatted reports", "\u2022 Excel - Data for analysis",
                             "\u2022 CSV - Raw data export"})
        panel->bodyLayout()->addWidget(report_frame::dialogLine(QString::fromUtf8(line), panel));

    QPushButton* cancel = DialogPanel::textButton(QStringLiteral("Cancel"), colors::kPrimary, panel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, panel, [this, panel] { m_context.dialogs.close(panel); });
    panel->addAction(cancel);
    // Keeps the first export button, PDF, so it takes the focus once the dialog opens.
    CustomButton* first = nullptr;
    for (const QString& format : {QStringLiteral("PDF"), QStringLiteral("Excel")}) {
        CustomButton* button = dialogButton(QStringLiteral("Export ") + format, panel);
        button->setObjectName(QStringLiteral("export%1Button").arg(format));
        button->setOnPressed([this, panel, format] {
            m_context.dialogs.close(panel);
            performExportAll(format);
        });
        panel->addAction(button);
        if (!first)
            first = button;
    }
    m_context.dialogs.open(panel);
    first->setFocus(Qt::OtherFocusReason);
}

void ReportsMainScreen::performExportAll(const QString& format)
{
    // Nothing is exported yet, so the progress there is to view is none.
    m_context.messenger.show(QStringLiteral("Exporting all reports as ") + format + QStringLiteral("..."),
                             MessageKind::Plain, Messenger::kDefaultDurationMs, QStringLiteral("View Progress"),
                             [] {});
}

void ReportsMainScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header is refitted to the new width after the base handles the resize.
    fitHeader(event->size().width());
}

void ReportsMainScreen::fitHeader(int width)
{
    // A visible vertical bar takes its width from the content, so the header has that much less
    // room.
    if (m_scroll->verticalScrollBar()->isVisible())
        width -= m_scroll->verticalScrollBar()->width();
    // The room between the side margins: a 1200-pixel width with no scroll bar gives 1152.
    const int room = width - 2 * kMargin;
    // A narrow window keeps the tab's width for its table.
    const int inset = room < 700 ? kMargin / 2 : kMargin;
    // Above and below, half the margin: the height goes to the tab's table.
    m_tabLayout->setContentsMargins(inset, kMargin / 2, inset, kMargin / 2);
    const int titleAndActions =
        m_titleBlock->sizeHint().width() + 2 * m_titleRow->spacing() + m_actions->sizeHint().width();
    // Inline when the room left after the titles and buttons, less three 24-pixel gaps, gives each
    // of four cards at least 170. For example, 1600 of room and 700 for titles and buttons gives
    // (1600 - 700 - 72) / 4 = 207, so the cards go inline.
    const bool inlineCards = (room - titleAndActions - 3 * kMargin) / 4 >= kInlineCard;
    if (inlineCards != m_cardsInline) {
        m_cardsInline = inlineCards;
        if (inlineCards) {
            // The grid goes between the titles and the buttons, at index 1 with stretch 3, so the
            // cards take most of the row's free width.
            m_headerColumn->removeItem(m_cardGrid);
            m_titleRow->insertLayout(1, m_cardGrid, 3);
        } else {
            m_titleRow->removeItem(m_cardGrid);
            m_headerColumn->addLayout(m_cardGrid);
        }
    }
    // Four columns when inline or when each card would get at least 150; otherwise two. For
    // example, 560 of room gives (560 - 72) / 4 = 122, so the cards go two to a row.
    placeCards(inlineCards || (room - 3 * kMargin) / 4 >= kNarrowCard ? 4 : 2);
    // When inline, 0 keeps the row left to right at any width. Otherwise the titles and buttons
    // need their widths with one spacing between them.
    const int wanted = inlineCards ? 0 : titleAndActions - m_titleRow->spacing();
    m_titleRow->setDirection(wanted <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Stacked, the buttons line up at the left under the titles instead of at the right.
    m_titleRow->setAlignment(m_actions, wanted <= room ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
}

}  // namespace tessivo

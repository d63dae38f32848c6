/*
 * Builds the common frame of a report tab or page and runs its loads. The constructor stacks a
 * header of titles and actions, a filter card, a summary band of cards and sections, and a table
 * card. A Page puts these in a vertical scroll area, and a Tab puts them straight into itself.
 * setColumns must run before any load, since runLoad, redisplay and showFailure use the table,
 * model and spinner it makes. runLoad reads the years, then each followed list, then the caller's
 * read, keeps the outcome in m_failure, and redisplays either the failure or the report with its
 * empty state.
 */
#include "modules/reports/widgets/report_frame.h"

#include "app/app_context.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/academic_years_read.h"
#include "shared/widgets/busy_cursor.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

namespace {

constexpr int kSpacing = 12;
// The minimum width given to every drop-down that follow sets up.
constexpr int kFieldMinimum = 170;
constexpr int kDateFieldMinimum = 145;
// The minimum width of each summary card; it also gives the width the summary row needs to stay on
// one line.
constexpr int kSummaryMinimum = 180;

template <typename Record>
QList<DropdownEntry> entriesOf(const QList<Record>& records, const QString& allText, bool byName)
{
    // With byName, each entry's value is the record's name itself rather than what recordEntries
    // gives.
    if (!byName)
        return recordEntries(records, allText);
    const auto name = [](const Record& record) { return record.name; };
    return dropdownEntries(records, [&name](const Record& record) { return QVariant(name(record)); }, name, allText);
}

bool sameEntries(const QList<DropdownEntry>& one, const QList<DropdownEntry>& other)
{
    // The four-iterator form also compares lengths, so lists of different sizes are unequal; only
    // text and value are compared.
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [](const DropdownEntry& a, const DropdownEntry& b) {
                          return a.text == b.text && a.value == b.value;
                      });
}

// Covers the lines it stands over.
void paintWhite(QWidget* overlay)
{
    // Without auto-fill the palette's Window colour would not be painted, and the lines would show
    // through.
    overlay->setAutoFillBackground(true);
    QPalette palette = overlay->palette();
    palette.setColor(QPalette::Window, Qt::white);
    overlay->setPalette(palette);
}

}  // namespace

ReportFrame::ReportFrame(AppContext& context, Kind kind, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    setObjectName(objectName);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(kSpacing);
    if (kind == Kind::Page) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("reportScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        // The content resizes with the width and scrolls only vertically.
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Transparent, so the surface behind the page shows through the scroll area and its
        // content.
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#reportContent { background: transparent; }"));
        m_content = new QWidget(m_scroll);
        m_content->setObjectName(QStringLiteral("reportContent"));
        m_scroll->setWidget(m_content);
        outer->addWidget(m_scroll);
        m_layout = new QVBoxLayout(m_content);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(kSpacing);
    } else {
        // A Tab has no scroll area, so its parts go straight into this widget's own layout.
        m_content = this;
        m_layout = outer;
    }

    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("reportHeader"));
    m_headerRow = new WrappingRow(header, 12);
    m_titles = new QWidget(header);
    auto* titles = new QVBoxLayout(m_titles);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    m_actions = new QWidget(header);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    m_layout->addWidget(header);

    m_filterCard = report_frame::card(m_content);
    m_filterCard->setObjectName(QStringLiteral("filterCard"));
    m_filterHeading = new QLabel(m_filterCard);
    m_filterHeading->setObjectName(QStringLiteral("cardHeading"));
    m_filterHeading->setStyleSheet(
        QStringLiteral("color: %1; font-size: 18px; font-weight: bold; border: none;").arg(colors::kTextDark.name()));
    m_filterHeading->hide();
    // The heading leads the row of controls where the width allows, else stands above them.
    auto* filterHolder = new QWidget(m_filterCard);
    filterHolder->setObjectName(QStringLiteral("filterRow"));
    m_filterRow = new WrappingRow(filterHolder, 12);
    // Moved into filterHolder so the row lays it out with the controls; filterControls later skips
    // it.
    m_filterHeading->setParent(filterHolder);
    m_filterHeading->setContentsMargins(0, 0, 12, 10);
    m_filterRow->addWidget(m_filterHeading, 0, false);
    report_frame::cardLayout(m_filterCard)->addWidget(filterHolder);
    m_layout->addWidget(m_filterCard);

    auto* band = new QWidget(m_content);
    band->setObjectName(QStringLiteral("summaryBand"));
    m_bandHolder = band;
    m_band = new WrappingRow(band, kSpacing);
    m_band->setAlignTop(true);
    m_summaryRow = new QWidget(band);
    m_summaryRow->setObjectName(QStringLiteral("summaryRow"));
    m_summary = new WrappingRow(m_summaryRow, kSpacing);
    // The summary row is the band's first item, and sections added later follow it.
    m_band->addWidget(m_summaryRow);
    m_layout->addWidget(band);

    m_tableCard = report_frame::card(m_content);
    m_tableCard->setObjectName(QStringLiteral("tableCard"));
    // Thin margins and no spacing, so the strip and table fill the card.
    report_frame::cardLayout(m_tableCard)->setContentsMargins(1, 1, 1, 1);
    report_frame::cardLayout(m_tableCard)->setSpacing(0);
    // Stretch 1, so the table card takes the height left over by the parts above it.
    m_layout->addWidget(m_tableCard, 1);
}

QLabel* ReportFrame::setTitle(const QString& title, bool withSubtitle)
{
    auto* column = static_cast<QVBoxLayout*>(m_titles->layout());
    auto* titleLabel = new QLabel(title, m_titles);
    titleLabel->setObjectName(QStringLiteral("reportTitle"));
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold;")
                                  .arg(colors::kTextDark.name())
                                  .arg(m_kind == Kind::Tab ? 24 : 28));
    column->addWidget(titleLabel);
    QLabel* subtitle = nullptr;
    if (withSubtitle) {
        subtitle = new QLabel(m_titles);
        subtitle->setObjectName(QStringLiteral("tabSubtitle"));
        subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colors::kGrey.name()));
        column->addWidget(subtitle);
    }
    // The actions keep together, beside the title or on a line of their own.
    m_headerRow->addWidget(m_titles, titleLabel->sizeHint().width() + 16);
    m_headerRow->addWidget(m_actions, 0, false);
    // Null without a subtitle; otherwise the caller fills in the label's text.
    return subtitle;
}

void ReportFrame::addHeaderAction(QWidget* action)
{
    action->setParent(m_actions);
    m_actions->layout()->addWidget(action);
}

void ReportFrame::setHeaderBar(QWidget* bar)
{
    // Placed in the header row after the titles and the actions.
    bar->setParent(m_headerRow->parentWidget());
    m_headerRow->addWidget(bar, 1, true);
}

void ReportFrame::addTabActions(std::function<void()> onRefresh)
{
    // The two export buttons are added first and Refresh last.
    for (CustomButton* button : report_frame::exportButtons(m_context.messenger, m_actions))
        addHeaderAction(button);
    auto* refresh = new CustomButton(QStringLiteral("Refresh"), std::move(onRefresh), m_actions);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setIconName(QStringLiteral("refresh"));
    addHeaderAction(refresh);
}

void ReportFrame::setFilterHeading(const QString& heading)
{
    m_filterHeading->setText(heading);
    // An empty heading hides the label, so it takes no room in the row.
    m_filterHeading->setVisible(!heading.isEmpty());
}

void ReportFrame::addField(QWidget* field)
{
    field->setParent(m_filterRow->parentWidget());
    m_filterRow->addWidget(field, 0, true);
}

void ReportFrame::addButton(QWidget* button)
{
    button->setParent(m_filterRow->parentWidget());
    m_filterRow->addWidget(button, 0, false);
}

QList<QWidget*> ReportFrame::filterControls() const
{
    QList<QWidget*> controls;
    for (int i = 0; i < m_filterRow->count(); ++i) {
        // The heading is an item of the same row, so it is skipped. The result holds the fields
        // and buttons in the order they were added.
        if (m_filterRow->itemAt(i)->widget() != m_filterHeading)
            controls.append(m_filterRow->itemAt(i)->widget());
    }
    return controls;
}

ReportSummaryCard* ReportFrame::addSummaryCard(const QString& title, const QString& iconName, const QColor& color)
{
    // A Tab's cards use smaller sizes than a Page's.
    const ReportSummaryCard::Sizes sizes = m_kind == Kind::Tab ? ReportSummaryCard::Sizes{24, 12, 16}
                                                               : ReportSummaryCard::Sizes{24, 14, 18};
    auto* card = new ReportSummaryCard(title, iconName, color, sizes, m_summaryRow);
    // Named by the count before adding, so the first card is "summaryCard_0".
    card->setObjectName(QStringLiteral("summaryCard_%1").arg(m_summary->count()));
    m_summary->addWidget(card, kSummaryMinimum);
    // Beside a section only while the cards keep one line.
    m_band->setMinimumWidthOf(m_summaryRow, m_summary->count() * (kSummaryMinimum + kSpacing) - kSpacing);
    return card;
}

void ReportFrame::addSection(QWidget* section, int minimumWidth)
{
    section->setParent(m_band->parentWidget());
    m_band->addWidget(section, minimumWidth);
}

void ReportFrame::addTableStrip(QWidget* strip)
{
    strip->setParent(m_tableCard);
    // Index 0 keeps the strip above the table whether it is added before or after setColumns.
    report_frame::cardLayout(m_tableCard)->insertWidget(0, strip);
}

ReportTable* ReportFrame::setColumns(const QList<ReportColumn>& columns)
{
    // The model belongs to the frame and the table to the table card.
    m_model = new ReportTableModel(columns, this);
    m_table = new ReportTable(m_model, m_tableCard);
    m_table->setMinimumLines(kMinimumLines);
    report_frame::cardLayout(m_tableCard)->addWidget(m_table, 1);
    m_spinner = createProgressIndicator(m_table);
    // The spinner is a child of the table, painted white so it hides the lines below it while a
    // load runs.
    paintWhite(m_spinner);
    m_spinner->hide();
    return m_table;
}

void ReportFrame::setEmptyState(EmptyState* empty)
{
    m_empty = empty;
    // Shown only over no lines: left clear, so the table's focus mark shows through it.
    m_empty->setAutoFillBackground(false);
    m_empty->hide();
}

bool ReportFrame::isEmptyStateShown() const
{
    // Counts as shown only while it is the table's current overlay.
    return m_empty && m_table->overlay() == m_empty;
}

bool ReportFrame::isLoadFailureShown() const
{
    // existingDisplay is null until a failure display has been made, so before then this is false.
    return m_failure.existingDisplay() && m_table->overlay() == m_failure.existingDisplay();
}

QString ReportFrame::loadFailureText(const QString& error)
{
    return QStringLiteral("Could not load the report: ") + error;
}

void ReportFrame::runLoad(const std::function<Result<void>()>& read)
{
    {
        // A year of a large school takes longer than a glance.
        const BusyCursor busy;
        // Set while reading, so that a redisplay or showFailure during the read leaves the spinner
        // overlay in place.
        m_loading = true;
        if (m_loadButton)
            m_loadButton->setLoading(true);
        m_table->setOverlay(m_spinner);
        // Every report is the active year's: while the years cannot be read, it reads nothing.
        LoadOutcome load;
        // The years' failure, if any, goes into load; the report's own reads are then skipped.
        academic_years_read::readAgainIfFailed(load, m_context.academic);
        m_yearsUnread = load.failure().has_value();
        if (!m_yearsUnread) {
            Result<void> lists = readLists();
            // Lists are read first. If one fails, its failure goes to load.read in place of the
            // caller's read, which then does not run.
            load.read(QStringLiteral("Error loading report: "), lists ? read() : std::move(lists));
        }
        // m_failure takes the load's outcome; redisplay below tests it to choose between failure
        // and report.
        m_failure.finish(load, m_context.messenger);
        m_loading = false;
        if (m_loadButton)
            m_loadButton->setLoading(false);
    }
    // Runs after the scope ends, so the busy cursor is gone before the display updates and
    // reportLoaded is emitted.
    redisplay();
    emit reportLoaded();
}

void ReportFrame::readList(List list)
{
    // Each list is kept once, in the order it was first asked for.
    if (!m_lists.contains(list))
        m_lists.append(list);
}

// One read per list, stopping at the first that fails: under another program's lock the load
// waits once.
Result<void> ReportFrame::readLists()
{
    for (const List list : std::as_const(m_lists)) {
        // Any list other than Classes and FeesTypes reads the fee categories.
        Result<void> read = list == List::Classes     ? m_context.academic.tryLoadClasses()
                            : list == List::FeesTypes ? m_context.fees.tryLoadFeesTypes()
                                                      : m_context.fees.tryLoadFeesCategories();
        // The first failure stops the loop, and later lists are not tried.
        if (!read)
            return read;
        // Fills run only on a list's first successful read. After that, the providers' changed
        // signals drive them.
        if (m_listsRead.contains(list))
            continue;
        m_listsRead.append(list);
        // Every drop-down that follows this list is filled.
        for (const auto& [filled, fill] : std::as_const(m_listFills)) {
            if (filled == list)
                fill();
        }
    }
    return Result<void>::ok();
}

void ReportFrame::follow(CustomDropdown* dropdown, List list, std::function<QList<DropdownEntry>()> entries)
{
    readList(list);
    // The drop-down stays disabled until its list has been read once.
    const auto fill = [this, dropdown, list, entries = std::move(entries)] {
        const bool read = m_listsRead.contains(list);
        dropdown->setEnabled(read);
        if (!read)
            return;
        QList<DropdownEntry> items = entries();
        // Every load reads the list again; a drop-down whose entries stay is left as it stands.
        if (!sameEntries(items, dropdown->items()))
            dropdown->setItems(std::move(items));
    };
    // Kept so that readLists can run it after the list's first read.
    m_listFills.append({list, fill});
    if (list == List::Classes)
        connect(&m_context.academic, &AcademicProvider::changed, dropdown, fill);
    else
        connect(&m_context.fees, &FeesProvider::changed, dropdown, fill);
    // Run at once, so the drop-down starts disabled if the list has not been read yet.
    fill();
    dropdown->setMinimumWidth(kFieldMinimum);
}

void ReportFrame::followClasses(CustomDropdown* dropdown, const QString& allText, bool byName)
{
    follow(dropdown, List::Classes,
           [this, allText, byName] { return entriesOf(m_context.academic.classes(), allText, byName); });
}

void ReportFrame::followFeesTypes(CustomDropdown* dropdown, const QString& allText, bool byName)
{
    follow(dropdown, List::FeesTypes,
           [this, allText, byName] { return entriesOf(m_context.fees.feesTypes(), allText, byName); });
}

void ReportFrame::startLoads(std::function<void()> loads)
{
    runFirstLoads(this, m_context, std::move(loads), m_failure);
}

void ReportFrame::redisplay()
{
    // A failed load wins over every other display.
    if (m_failure) {
        showFailure();
        return;
    }
    // Shown again, since an earlier failure may have hidden the band.
    m_bandHolder->show();
    showReport();
    if (!m_loading)
        m_table->setOverlay(m_model->rowCount() > 0 ? nullptr : m_empty);
}

// The one place a failed load is shown: one display in place of the cards, the sections and
// the lines, below the table's titles.
void ReportFrame::showFailure()
{
    // The display is made on first use, over the table.
    EmptyState* display = m_failure.display(m_table);
    // Left clear like the display for no lines, so the table's focus mark shows through it.
    display->setAutoFillBackground(false);
    m_bandHolder->hide();
    // Cleared so no lines from an earlier load stay behind the failure.
    m_model->clear();
    // Made when the first load failed, after the page's controls: Tab reaches "Try again" from the table.
    QWidget::setTabOrder(m_table, display->button());
    // During a load the spinner stays; runLoad's redisplay puts the failure up afterwards.
    if (!m_loading)
        m_table->setOverlay(display);
}

namespace report_frame {

CustomTextField* dateField(const QString& label, const QString& objectName, std::function<void()> onOpen,
                           QWidget* parent)
{
    auto* field = new CustomTextField(label, parent);
    field->setObjectName(objectName);
    // Read-only: a tap or Enter calls onOpen, and the submitted text is ignored.
    field->setReadOnly(true);
    field->setSuffixIcon(QStringLiteral("calendar_today"));
    field->setOnTap(onOpen);
    field->setOnSubmitted([onOpen](const QString&) { onOpen(); });
    field->setMinimumWidth(kDateFieldMinimum);
    return field;
}


QList<CustomButton*> exportButtons(Messenger& messenger, QWidget* parent)
{
    auto* pdf = new CustomButton(
        QStringLiteral("Export PDF"),
        [&messenger] { messenger.show(QStringLiteral("PDF export functionality to be implemented")); }, parent);
    pdf->setObjectName(QStringLiteral("exportPdfButton"));
    pdf->setOutlined(true);
    pdf->setIconName(QStringLiteral("picture_as_pdf"));
    auto* excel = new CustomButton(
        QStringLiteral("Export Excel"),
        [&messenger] { messenger.show(QStringLiteral("Excel export functionality to be implemented")); }, parent);
    excel->setObjectName(QStringLiteral("exportExcelButton"));
    excel->setOutlined(true);
    excel->setIconName(QStringLiteral("table_chart"));
    return {pdf, excel};
}

QFrame* card(QWidget* parent, const QString& heading)
{
    auto* frame = new QFrame(parent);
    // A dynamic property that style rules can match for every card.
    frame->setProperty("card", true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    // Without a heading no label is added; the filter card shows its own heading in the row
    // instead.
    if (!heading.isEmpty()) {
        auto* label = new QLabel(heading, frame);
        label->setObjectName(QStringLiteral("cardHeading"));
        label->setStyleSheet(
            QStringLiteral("color: %1; font-size: 18px; font-weight: bold; border: none;").arg(colors::kTextDark.name()));
        layout->addWidget(label);
    }
    return frame;
}

QVBoxLayout* cardLayout(QFrame* card)
{
    // The cast holds only for frames made by card(), whose layout is a QVBoxLayout.
    return static_cast<QVBoxLayout*>(card->layout());
}

QLabel* dialogLine(const QString& text, QWidget* parent)
{
    auto* line = new QLabel(text, parent);
    // Plain text, so markup characters in the text show as written.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: 14px;").arg(colors::kTextDark.name()));
    return line;
}

EmptyState* tabEmptyState(const QString& iconName, const QString& secondLine, QWidget* parent)
{
    // Title and body are left empty; only the second line carries text.
    auto* empty = new EmptyState(iconName, QString(), QString(), parent);
    empty->setColors(QColor(0xFFBDBDBDu), QColor(0xFF616161u), false);
    empty->setSecondLine(secondLine);
    return empty;
}

}  // namespace report_frame
}  // namespace tessivo

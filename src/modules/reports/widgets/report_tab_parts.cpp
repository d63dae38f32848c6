/*
 * Gathers the parts the report tabs are built from. Text helpers fill the cells, names and days,
 * and collectionColumns gives the collection table's columns. Builders make the header with its
 * export and refresh buttons, white cards with filter and summary rows, date fields and a share
 * bar. Dropdowns fill from the class and fee-type stores at once and again whenever the store
 * emits changed. TableBody switches the table card between a spinner, the empty display and the
 * table. LoadingScope marks a load busy for its lifetime: it sets the caller's flag and the
 * button's busy state and shows the spinner. Its destructor clears the flag and the button but
 * leaves the body to showLines.
 */
#include "modules/reports/widgets/report_tab_parts.h"

#include "app/app_context.h"
#include "core/utils/wall_time.h"
#include "modules/reports/widgets/report_figures.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tessivo::report_tabs {

namespace {

const QColor kGrey{0xFF757575u};
// Set as the dropdowns' and date fields' own minimum widths, and as the width each summary card is
// added to its row with.
constexpr int kFieldMinimum = 180;
constexpr int kDateFieldMinimum = 145;
constexpr int kSummaryMinimum = 190;

template <typename Record>
QList<DropdownEntry> entriesOf(const QList<Record>& records, const QString& allText, bool byName)
{
    // The first entry has a null QVariant as its value, so choosing it names no single record. For
    // example, classes A (id 3) and B (no id) without byName give [all, A→3]: a record with no id
    // is skipped. With byName every record gets an entry, repeated names included.
    QList<DropdownEntry> entries{{QVariant(), allText}};
    for (const Record& record : records) {
        if (byName)
            entries.append({record.name, record.name});
        else if (record.id)
            entries.append({*record.id, record.name});
    }
    return entries;
}

}  // namespace

QString orUnknown(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString studentName(const QString& firstName, const QString& lastName)
{
    // Nothing is trimmed, so an empty first name leaves a leading space.
    return firstName + QLatin1Char(' ') + lastName;
}

QString classAndSection(const QString& className, const QString& sectionName)
{
    // For example, "10" and an empty section give "10-Unknown".
    return orUnknown(className) + QLatin1Char('-') + orUnknown(sectionName);
}

QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

QList<ReportColumn> collectionColumns(const QString& firstTitle)
{
    // Only the first title comes from the caller. The six after it are fixed, in the order of
    // lineCell's six cells.
    return {{firstTitle},
            {QStringLiteral("Student Name"), 2},
            {QStringLiteral("Class")},
            {QStringLiteral("Fee Type")},
            {QStringLiteral("Category")},
            {QStringLiteral("Amount"), 1, colors::kSuccess, true},
            {QStringLiteral("Receipt No")}};
}

QString lineCell(const CollectionLine& line, LineCell cell)
{
    // A missing class, section or fee type reads "Unknown"; a missing category or receipt number
    // reads "N/A".
    switch (cell) {
    case LineCell::Student:
        return studentName(line.studentFirstName, line.studentLastName);
    case LineCell::ClassAndSection:
        return classAndSection(line.className, line.sectionName);
    case LineCell::FeesType:
        return orUnknown(line.feesTypeName);
    case LineCell::Category:
        return orNotAvailable(line.categoryName);
    case LineCell::Amount:
        return report_figures::money(line.paidAmount);
    case LineCell::ReceiptNo:
        return orNotAvailable(line.receiptNo);
    }
    // Reached only for a value outside the named cases, which gives an empty cell.
    return {};
}

QString paymentTime(const CollectionLine& line, const QString& format)
{
    // With no payment time the cell reads "N/A"; otherwise the wall-clock milliseconds are turned
    // into a date-time in the caller's format.
    return line.paymentWallMs ? wall_time::toDateTime(*line.paymentWallMs).toString(format) : QStringLiteral("N/A");
}

QProgressBar* shareBar(double fraction, const QColor& color, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // A range of 0 to 1000 gives tenth-of-a-percent steps. For example, 0.4567 becomes 457, and a
    // fraction outside 0 to 1 is clamped to an empty or full bar.
    bar->setRange(0, 1000);
    bar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000)));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                           .arg(color.name()));
    return bar;
}

void loadTypesAndClasses(AppContext& context)
{
    // Only asks the stores to load; the dropdowns following them refill when the stores emit
    // changed.
    context.fees.loadFeesTypes();
    context.academic.loadClasses();
}

QList<CustomButton*> exportButtons(Messenger& messenger, QWidget* parent)
{
    // The messenger is captured by reference, so it must outlive both buttons.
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

QWidget* header(const QString& title, QLabel** subtitle, Messenger& messenger, std::function<void()> onRefresh,
                QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new WrappingRow(header, 12);
    auto* titles = new QWidget(header);
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* titleLabel = new QLabel(title, titles);
    titleLabel->setObjectName(QStringLiteral("tabTitle"));
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 24px; font-weight: bold;").arg(colors::kTextDark.name()));
    column->addWidget(titleLabel);
    // A null subtitle means no second line. Otherwise the caller receives an empty label to fill
    // later.
    if (subtitle) {
        *subtitle = new QLabel(titles);
        (*subtitle)->setObjectName(QStringLiteral("tabSubtitle"));
        (*subtitle)->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(kGrey.name()));
        column->addWidget(*subtitle);
    }
    row->addWidget(titles, titleLabel->sizeHint().width() + 16);
    // The buttons keep together, beside the title or on a line of their own.
    auto* actions = new QWidget(header);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(12);
    for (CustomButton* button : exportButtons(messenger, actions))
        actionRow->addWidget(button);
    auto* refresh = new CustomButton(QStringLiteral("Refresh"), std::move(onRefresh), actions);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setIconName(QStringLiteral("refresh"));
    actionRow->addWidget(refresh);
    row->addWidget(actions, 0, false);
    return header;
}

// The button is dereferenced, so it must not be null. The destructor leaves the spinner up, so the
// caller must call showLines after the read.
LoadingScope::LoadingScope(bool& loading, CustomButton* button, TableBody& body) : m_loading(loading), m_button(button)
{
    m_loading = true;
    m_button->setLoading(true);
    body.showLoading();
}

LoadingScope::~LoadingScope()
{
    m_loading = false;
    m_button->setLoading(false);
}

void showLoadFailure(Messenger& messenger, const QString& error)
{
    // Shown with the failure kind, unlike the export buttons' plain messages.
    messenger.show(QStringLiteral("Error loading report: ") + error, MessageKind::Failure);
}

QFrame* card(QWidget* parent, const QString& heading)
{
    auto* frame = new QFrame(parent);
    frame->setProperty("card", true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // Without a heading the layout starts empty, so a caller's first widget sits at the top.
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

WrappingRow* filterRow(QFrame* card)
{
    // The row works inside a holder widget, and that holder is what the card's layout takes.
    auto* holder = new QWidget(card);
    auto* row = new WrappingRow(holder, 12);
    cardLayout(card)->addWidget(holder);
    return row;
}

QList<ReportSummaryCard*> summaryRow(const QList<SummaryCardSpec>& cards, QVBoxLayout* into, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("summaryRow"));
    auto* row = new WrappingRow(holder, 16);
    QList<ReportSummaryCard*> made;
    for (const SummaryCardSpec& spec : cards) {
        // Smaller than the default sizes: a 24 icon, a 12 title and a 16 value. Object names count
        // from 0 in the order given.
        auto* card = new ReportSummaryCard(spec.title, spec.iconName, spec.color, {24, 12, 16}, holder);
        card->setObjectName(QStringLiteral("summaryCard_%1").arg(made.size()));
        row->addWidget(card, kSummaryMinimum);
        made.append(card);
    }
    into->addWidget(holder);
    return made;
}

void followClasses(CustomDropdown* dropdown, AcademicProvider& academic, const QString& allText, bool byName)
{
    const auto fill = [dropdown, &academic, allText, byName] {
        dropdown->setItems(entriesOf(academic.classes(), allText, byName));
    };
    // The dropdown is the connection's context, so the refills stop when the dropdown is
    // destroyed. The fill right after gives it entries at once.
    QObject::connect(&academic, &AcademicProvider::changed, dropdown, fill);
    fill();
    dropdown->setMinimumWidth(kFieldMinimum);
}

void followFeesTypes(CustomDropdown* dropdown, FeesProvider& fees, const QString& allText, bool byName)
{
    const auto fill = [dropdown, &fees, allText, byName] {
        dropdown->setItems(entriesOf(fees.feesTypes(), allText, byName));
    };
    QObject::connect(&fees, &FeesProvider::changed, dropdown, fill);
    fill();
    dropdown->setMinimumWidth(kFieldMinimum);
}

CustomTextField* dateField(const QString& label, const QString& objectName, std::function<void()> onOpen,
                           QWidget* parent)
{
    auto* field = new CustomTextField(label, parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setSuffixIcon(QStringLiteral("calendar_today"));
    field->setOnTap(onOpen);
    // Enter opens the picker as a click does; the submitted text is ignored.
    field->setOnSubmitted([onOpen](const QString&) { onOpen(); });
    field->setMinimumWidth(kDateFieldMinimum);
    return field;
}

QString dayText(const QDate& date)
{
    // Day and month are zero-padded and the year has four digits.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

TableBody::TableBody(ReportTable* table, EmptyState* empty, QFrame* card) : m_table(table), m_empty(empty)
{
    // Holds the spinner, the empty display and the table, with the last two moved into the stack.
    // It starts on the empty display until the first load.
    m_stack = new QStackedWidget(card);
    m_stack->setObjectName(QStringLiteral("tableBody"));
    m_spinner = createProgressIndicator(m_stack);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(empty);
    m_stack->addWidget(table);
    // Room for a few lines even on a short window: the page scrolls instead.
    m_stack->setMinimumHeight(200);
    // Stretch 1 lets the body take the height the card has left.
    cardLayout(card)->addWidget(m_stack, 1);
    m_stack->setCurrentWidget(empty);
}

void TableBody::showLoading()
{
    m_stack->setCurrentWidget(m_spinner);
}

void TableBody::showLines(bool any)
{
    // The cast gives both branches of the choice one type.
    m_stack->setCurrentWidget(any ? static_cast<QWidget*>(m_table) : m_empty);
}

QLabel* dialogLine(const QString& text, QWidget* parent)
{
    auto* line = new QLabel(text, parent);
    // Plain text keeps markup characters in the text from being read as rich text.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: 14px;").arg(colors::kTextDark.name()));
    return line;
}

EmptyState* emptyState(const QString& iconName, const QString& secondLine, QWidget* parent)
{
    // Both texts start empty; only the second line is set afterwards.
    auto* empty = new EmptyState(iconName, QString(), QString(), parent);
    empty->setColors(QColor(0xFFBDBDBDu), QColor(0xFF616161u), false);
    empty->setSecondLine(secondLine);
    return empty;
}

}  // namespace tessivo::report_tabs

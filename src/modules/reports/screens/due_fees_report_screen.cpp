/*
 * Lists what remains to be paid in the active year, as a tab of the report frame. Each load reads
 * due entries for the active year using the class and fee type names current at that moment. A
 * dropdown change only stores its name and redisplays, and showReport then narrows the loaded
 * entries into m_shown by the owner's class and fee type names. The table, the three cards and the
 * column widths all follow m_shown, whose values index m_entries. A row's Collect Fees action
 * pushes the fees collection route with that row's entry.
 */
#include "modules/reports/screens/due_fees_report_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "modules/reports/widgets/report_cells.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/page_states.h"

#include <QTimer>

#include <algorithm>

namespace tessivo {

namespace {

// The order matches the setColumns call below. kDue + 1 is the size of the widest-text list.
enum Column { kStudent, kClass, kFeesType, kCategory, kAmount, kPaid, kDue };

}  // namespace

DueFeesReportScreen::DueFeesReportScreen(AppContext& context, QWidget* parent)
    : ReportFrame(context, Kind::Tab, QStringLiteral("DueFeesReportScreen"), parent)
{
    setTitle(QStringLiteral("Due Fees Report"), false);
    // The tab's actions reload with the filters as they stand.
    addTabActions([this] { loadReport(); });
    // The lists in the order the tab reads them; it shows no category list.
    readList(List::FeesTypes);
    readList(List::FeesCategories);
    readList(List::Classes);

    m_classDropdown = new CustomDropdown(QStringLiteral("Filter by Class"), this);
    m_classDropdown->setObjectName(QStringLiteral("classFilter"));
    followClasses(m_classDropdown, QStringLiteral("All Classes"), true);
    m_classDropdown->setOnChanged([this](const QVariant& value) {
        // An invalid value turns into an empty string, which showReport reads as no class
        // narrowing. No reload happens here.
        m_classFilter = value.toString();
        redisplay();
    });
    m_typeDropdown = new CustomDropdown(QStringLiteral("Filter by Fee Type"), this);
    m_typeDropdown->setObjectName(QStringLiteral("feeTypeFilter"));
    followFeesTypes(m_typeDropdown, QStringLiteral("All Fee Types"), true);
    m_typeDropdown->setOnChanged([this](const QVariant& value) {
        m_feesTypeFilter = value.toString();
        redisplay();
    });
    m_applyButton = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, this);
    m_applyButton->setObjectName(QStringLiteral("applyFiltersButton"));
    setLoadButton(m_applyButton);
    auto* clear = new CustomButton(QStringLiteral("Clear Filters"), [this] { clearFilters(); }, this);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setOutlined(true);
    addField(m_classDropdown);
    addField(m_typeDropdown);
    addButton(m_applyButton);
    addButton(clear);

    // The card order is fixed: showFigures writes the students, total and average cards at indexes
    // 0, 1 and 2.
    m_summary = {addSummaryCard(QStringLiteral("Total Due Students"), QStringLiteral("people"), colors::kFailure),
                 addSummaryCard(QStringLiteral("Total Due Amount"), QStringLiteral("account_balance_wallet"),
                                colors::kWarning),
                 addSummaryCard(QStringLiteral("Average Due"), QStringLiteral("analytics"), colors::kPrimary)};

    setColumns({ReportColumn::text(QStringLiteral("Student Name"), 2), ReportColumn::wholeText(QStringLiteral("Class")),
                ReportColumn::text(QStringLiteral("Fee Type")), ReportColumn::text(QStringLiteral("Category")),
                ReportColumn::figure(QStringLiteral("Total Amount")), ReportColumn::figure(QStringLiteral("Paid Amount")),
                ReportColumn::figure(QStringLiteral("Due Amount"), colors::kFailure, true)});
    tableModel()->setAction(QStringLiteral("payment"), QStringLiteral("Collect Fees"), colors::kPrimary);
    // The action reports a shown-row index, which collectFees maps through m_shown.
    connect(table(), &ReportTable::actionTriggered, this, &DueFeesReportScreen::collectFees);
    auto* empty = new EmptyState(QStringLiteral("checklist"), QStringLiteral("No due fees found!"), QString(), this);
    empty->setColors(QColor(0xFFA5D6A7u), colors::kSuccess, true);
    empty->setSecondLine(QStringLiteral("All students have paid their fees"));
    setEmptyState(empty);

    redisplay();
    startLoads([this] { loadReport(); });
}

void DueFeesReportScreen::loadReport()
{
    runLoad([this] {
        // The filter names also go into the query. Because showReport narrows again by the same
        // names, a dropdown change after a load takes effect without reloading.
        return keep(context().fees.readDueReportEntries(context().academic.activeAcademicYearId(), m_classFilter,
                                                        m_feesTypeFilter),
                    m_entries);
    });
}

void DueFeesReportScreen::clearFilters()
{
    // Both names and both dropdowns are cleared, so the redisplay shows every loaded entry. The
    // entries themselves stay as the last load read them.
    m_classFilter.clear();
    m_feesTypeFilter.clear();
    m_classDropdown->setValue(QVariant());
    m_typeDropdown->setValue(QVariant());
    redisplay();
}

// The loaded lines narrowed at once by the class and fee type chosen, and their totals.
void DueFeesReportScreen::showReport()
{
    // m_shown holds indexes into m_entries rather than copies, so it is rebuilt on every display.
    m_shown.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        const StudentMaster& owner = m_entries.at(i).owner;
        // An empty filter lets every entry through. Otherwise the names must match exactly, with
        // case mattering, as QString comparison does.
        if (!m_classFilter.isEmpty() && owner.className != m_classFilter)
            continue;
        if (!m_feesTypeFilter.isEmpty() && owner.feesTypeName != m_feesTypeFilter)
            continue;
        m_shown.append(i);
    }
    // The widest texts come from showFigures, which also fills the cards from the same shown rows.
    tableModel()->setRows(int(m_shown.size()), [this](int row, int column) { return cellText(row, column); },
                          showFigures());
}

QStringList DueFeesReportScreen::showFigures()
{
    report_cells::MoneyTotal due;
    qint64 largestAmount = 0;
    qint64 largestPaid = 0;
    report_cells::LongestLine student;
    report_cells::FewTexts classAndSection;
    report_cells::LongestLine feesType;
    report_cells::LongestLine category;
    for (int row = 0; row < int(m_shown.size()); ++row) {
        const DueEntry& entry = m_entries.at(m_shown.at(row));
        // The amount is held in rupees and turned into paise for the running maximum, while the
        // paid and balance figures are already in paise.
        due.addPaise(entry.balancePaise);
        largestAmount = std::max(largestAmount, money::toPaise(entry.amount));
        largestPaid = std::max(largestPaid, entry.totals.paidPaise);
        // The name width is judged by the raw lengths of both parts, before studentName joins
        // them.
        student.consider(row, entry.owner.firstName.size() + entry.owner.lastName.size());
        // Class and section are weighed together because the class cell shows both.
        classAndSection.consider(row, entry.owner.className, entry.owner.sectionName);
        feesType.consider(row, entry.owner.feesTypeName.size());
        category.consider(row, entry.categoryName.size());
    }
    m_summary.at(0)->setValue(QString::number(due.count));
    m_summary.at(1)->setValue(number_format::rupees(due.rupees(), number_format::RupeeStyle::IndianWhole));
    m_summary.at(2)->setValue(number_format::rupees(due.averageRupees(), number_format::RupeeStyle::IndianWhole));
    // There is one slot per column. The amount columns are filled from the largest figures. For
    // example, a largest amount of 1,500,000 paise sizes the column to the text of 15,000 rupees.
    // The text columns are filled by setWidest from the rows judged longest.
    QStringList widest(kDue + 1);
    widest[kAmount] = number_format::rupees(money::fromPaise(largestAmount), number_format::RupeeStyle::IndianWhole);
    widest[kPaid] = number_format::rupees(money::fromPaise(largestPaid), number_format::RupeeStyle::IndianWhole);
    widest[kDue] = number_format::rupees(due.largestRupees(), number_format::RupeeStyle::IndianWhole);
    const auto cell = [this](int row, int column) { return cellText(row, column); };
    report_cells::setWidest(widest, {{kStudent, &student}, {kFeesType, &feesType}, {kCategory, &category}}, cell);
    // The class column is measured in its own font, taken from the table model's column.
    report_cells::setWidest(widest, kClass, classAndSection, cell, tableModel()->columns().at(kClass).font());
    return widest;
}

QString DueFeesReportScreen::cellText(int shownRow, int column) const
{
    // shownRow indexes m_shown, which gives the position of the entry in m_entries.
    const DueEntry& entry = m_entries.at(m_shown.at(shownRow));
    switch (column) {
    case kStudent:
        return report_cells::studentName(entry.owner.firstName, entry.owner.lastName);
    case kClass:
        return report_cells::classAndSection(entry.owner.className, entry.owner.sectionName);
    case kFeesType:
        return report_cells::orUnknown(entry.owner.feesTypeName);
    case kCategory:
        return report_cells::orUnknown(entry.categoryName);
    case kAmount:
        return number_format::rupees(entry.amount, number_format::RupeeStyle::IndianWhole);
    case kPaid:
        return number_format::rupees(money::fromPaise(entry.totals.paidPaise), number_format::RupeeStyle::IndianWhole);
    case kDue:
        return number_format::rupees(money::fromPaise(entry.balancePaise), number_format::RupeeStyle::IndianWhole);
    default:
        return {};
    }
}

void DueFeesReportScreen::collectFees(int shownRow)
{
    // Row indexes outside the shown list, such as -1, are ignored.
    if (shownRow < 0 || shownRow >= m_shown.size())
        return;
    // The history page does not read the row; it goes along as the route's argument.
    context().navigator.pushNamed(QStringLiteral("/fees-collection"),
                                  FeesProvider::dueFeesRow(m_entries.at(m_shown.at(shownRow))));
}

}  // namespace tessivo

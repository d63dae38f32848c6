#include "modules/reports/screens/due_fees_report_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/utils/money.h"
#include "modules/reports/widgets/report_figures.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_tab_parts.h"
#include "modules/reports/widgets/report_table.h"
#include "modules/reports/widgets/wrapping_row.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"

#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

namespace {

enum Column { kStudent, kClass, kFeesType, kCategory, kAmount, kPaid, kDue };

}  // namespace

DueFeesReportScreen::DueFeesReportScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("DueFeesReportScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    layout->addWidget(
        report_tabs::header(QStringLiteral("Due Fees Report"), nullptr, context.messenger, [this] { loadReport(); }, this));

    QFrame* filters = report_tabs::card(this);
    WrappingRow* row = report_tabs::filterRow(filters);
    m_classDropdown = new CustomDropdown(QStringLiteral("Filter by Class"), filters);
    m_classDropdown->setObjectName(QStringLiteral("classFilter"));
    report_tabs::followClasses(m_classDropdown, context.academic, QStringLiteral("All Classes"), true);
    m_classDropdown->setOnChanged([this](const QVariant& value) {
        m_classFilter = value.toString();
        narrow();
    });
    m_typeDropdown = new CustomDropdown(QStringLiteral("Filter by Fee Type"), filters);
    m_typeDropdown->setObjectName(QStringLiteral("feeTypeFilter"));
    report_tabs::followFeesTypes(m_typeDropdown, context.fees, QStringLiteral("All Fee Types"), true);
    m_typeDropdown->setOnChanged([this](const QVariant& value) {
        m_feesTypeFilter = value.toString();
        narrow();
    });
    m_applyButton = new CustomButton(QStringLiteral("Apply Filters"), [this] { loadReport(); }, filters);
    m_applyButton->setObjectName(QStringLiteral("applyFiltersButton"));
    auto* clear = new CustomButton(QStringLiteral("Clear Filters"), [this] { clearFilters(); }, filters);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setOutlined(true);
    row->addWidget(m_classDropdown);
    row->addWidget(m_typeDropdown);
    row->addWidget(m_applyButton, 0, false);
    row->addWidget(clear, 0, false);
    layout->addWidget(filters);

    m_summary = report_tabs::summaryRow({{QStringLiteral("Total Due Students"), QStringLiteral("people"), colors::kFailure},
                                         {QStringLiteral("Total Due Amount"), QStringLiteral("account_balance_wallet"),
                                          colors::kWarning},
                                         {QStringLiteral("Average Due"), QStringLiteral("analytics"), colors::kPrimary}},
                                        layout, this);

    QFrame* tableCard = report_tabs::card(this);
    m_model = new ReportTableModel({{QStringLiteral("Student Name"), 2},
                                    {QStringLiteral("Class")},
                                    {QStringLiteral("Fee Type")},
                                    {QStringLiteral("Category")},
                                    {QStringLiteral("Total Amount")},
                                    {QStringLiteral("Paid Amount")},
                                    {QStringLiteral("Due Amount"), 1, colors::kFailure, true}},
                                   this);
    m_model->setAction(QStringLiteral("payment"), QStringLiteral("Collect Fees"), colors::kPrimary);
    m_table = new ReportTable(m_model, tableCard);
    connect(m_table, &ReportTable::actionTriggered, this, &DueFeesReportScreen::collectFees);
    m_empty = new EmptyState(QStringLiteral("checklist"), QStringLiteral("No due fees found!"), QString(), tableCard);
    m_empty->setColors(QColor(0xFFA5D6A7u), colors::kSuccess, true);
    m_empty->setSecondLine(QStringLiteral("All students have paid their fees"));
    m_body = std::make_unique<report_tabs::TableBody>(m_table, m_empty, tableCard);
    layout->addWidget(tableCard, 1);

    narrow();
    QTimer::singleShot(0, this, [this] {
        loadLists();
        loadReport();
    });
}

DueFeesReportScreen::~DueFeesReportScreen() = default;

void DueFeesReportScreen::loadLists()
{
    m_context.fees.loadFeesTypes();
    m_context.fees.loadFeesCategories();
    m_context.academic.loadClasses();
}

void DueFeesReportScreen::loadReport()
{
    {
        report_tabs::LoadingScope busy(m_loading, m_applyButton, *m_body);
        Result<QList<DueEntry>> read = m_context.fees.readDueReportEntries(
            m_context.academic.activeAcademicYearId(), m_classFilter, m_feesTypeFilter);
        if (read)
            m_entries = std::move(read.value());
        else
            report_tabs::showLoadFailure(m_context.messenger, read.error());
    }
    narrow();
    emit reportLoaded();
}

void DueFeesReportScreen::clearFilters()
{
    m_classFilter.clear();
    m_feesTypeFilter.clear();
    m_classDropdown->setValue(QVariant());
    m_typeDropdown->setValue(QVariant());
    narrow();
}

void DueFeesReportScreen::narrow()
{
    m_shown.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        const StudentMaster& owner = m_entries.at(i).owner;
        if (!m_classFilter.isEmpty() && owner.className != m_classFilter)
            continue;
        if (!m_feesTypeFilter.isEmpty() && owner.feesTypeName != m_feesTypeFilter)
            continue;
        m_shown.append(i);
    }
    m_model->setRows(int(m_shown.size()), [this](int row, int column) { return cellText(row, column); });
    showFigures();
    if (!m_loading)
        m_body->showLines(!m_shown.isEmpty());
}

void DueFeesReportScreen::showFigures()
{
    report_figures::MoneyTotal due;
    for (int index : std::as_const(m_shown)) {
        due.paise += m_entries.at(index).balancePaise;
        ++due.count;
    }
    m_summary.at(0)->setValue(QString::number(due.count));
    m_summary.at(1)->setValue(report_figures::money(due.rupees()));
    m_summary.at(2)->setValue(report_figures::money(due.averageRupees()));
}

QString DueFeesReportScreen::cellText(int shownRow, int column) const
{
    const DueEntry& entry = m_entries.at(m_shown.at(shownRow));
    switch (column) {
    case kStudent:
        return report_tabs::studentName(entry.owner.firstName, entry.owner.lastName);
    case kClass:
        return report_tabs::classAndSection(entry.owner.className, entry.owner.sectionName);
    case kFeesType:
        return report_tabs::orUnknown(entry.owner.feesTypeName);
    case kCategory:
        return report_tabs::orUnknown(entry.categoryName);
    case kAmount:
        return report_figures::money(entry.amount);
    case kPaid:
        return report_figures::money(money::fromPaise(entry.totals.paidPaise));
    case kDue:
        return report_figures::money(money::fromPaise(entry.balancePaise));
    default:
        return {};
    }
}

void DueFeesReportScreen::collectFees(int shownRow)
{
    if (shownRow < 0 || shownRow >= m_shown.size())
        return;
    // The history page does not read the row; it goes along as the route's argument.
    m_context.navigator.pushNamed(QStringLiteral("/fees-collection"),
                                  FeesProvider::dueFeesRow(m_entries.at(m_shown.at(shownRow))));
}

}  // namespace tessivo

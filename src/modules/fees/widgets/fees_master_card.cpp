#include "modules/fees/widgets/fees_master_card.h"

#include "core/utils/number_format.h"
#include "modules/admission/widgets/notice_box.h"
#include "modules/fees/widgets/chip_flow.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

const QColor kGrey{0xFF757575u};

QLabel* textLabel(const QString& text, int pixels, const QString& weight, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("background: transparent; color: %1; font-size: %2px; font-weight: %3;")
                             .arg(colour.name())
                             .arg(pixels)
                             .arg(weight));
    return label;
}

}  // namespace

FeesMasterCard::FeesMasterCard(const FeesMaster& master, const FeesMasterCardTexts& texts, QWidget* parent)
    : NamedRecordCard(master.name, parent)
{
    setObjectName(QStringLiteral("feesMasterCard_%1").arg(master.id.value_or(0)));
    // The menu is the card's only action.
    setCursor(Qt::ArrowCursor);
    m_assignAction = new QAction(icons::icon(QStringLiteral("assignment"), colors::kPrimary, 20),
                                 QStringLiteral("Assign to Classes"), menu());
    m_assignAction->setObjectName(QStringLiteral("assignAction"));
    menu()->insertAction(editAction(), m_assignAction);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 8, 16);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    auto* name = textLabel(master.name, 18, QStringLiteral("bold"), colors::kTextDark, this);
    name->setObjectName(QStringLiteral("masterName"));
    heading->addWidget(name);
    m_type = textLabel(QStringLiteral("Fee Type: ") + texts.feesTypeName, 14, QStringLiteral("normal"), kGrey, this);
    m_type->setObjectName(QStringLiteral("feesTypeLine"));
    heading->addWidget(m_type);
    top->addLayout(heading, 1);
    m_total = textLabel(QStringLiteral("₹") + number_format::twoDecimals(master.totalAmount()), 18,
                        QStringLiteral("bold"), colors::kPrimary, this);
    m_total->setObjectName(QStringLiteral("totalAmount"));
    m_total->setWordWrap(false);
    top->addWidget(m_total, 0, Qt::AlignTop);
    top->addWidget(moreButton(), 0, Qt::AlignTop);
    layout->addLayout(top);

    auto* caption = textLabel(QStringLiteral("Fee Categories & Amounts:"), 14, QStringLiteral("500"), kGrey, this);
    layout->addWidget(caption);
    QStringList chips;
    for (int i = 0; i < master.categoryAmounts.size(); ++i) {
        chips.append(texts.categoryNames.value(i) + QStringLiteral(": ₹") +
                     number_format::twoDecimals(master.categoryAmounts.at(i).second));
    }
    m_chips = new ChipFlow(chips, this);
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    layout->addWidget(m_chips);

    m_year = textLabel(QStringLiteral("Academic Year: ") + texts.academicYearName, 14, QStringLiteral("normal"),
                       kGrey, this);
    m_year->setObjectName(QStringLiteral("academicYearLine"));
    layout->addWidget(m_year);

    const bool assigned = !texts.assignedClassNames.isEmpty();
    m_assignment = new NoticeBox(
        {assigned ? QStringLiteral("check_circle") : QStringLiteral("warning"),
         assigned ? colors::kSuccess : colors::kFailure, 14, QFont::Normal},
        assigned ? QStringLiteral("Assigned to: ") + texts.assignedClassNames.join(QStringLiteral(", "))
                 : QStringLiteral("Not assigned to any classes"),
        this);
    m_assignment->setObjectName(QStringLiteral("assignmentLine"));
    layout->addWidget(m_assignment);
}

QString FeesMasterCard::feesTypeText() const
{
    return m_type->text();
}

QString FeesMasterCard::totalText() const
{
    return m_total->text();
}

QStringList FeesMasterCard::chipTexts() const
{
    return m_chips->texts();
}

QString FeesMasterCard::academicYearText() const
{
    return m_year->text();
}

QString FeesMasterCard::assignmentText() const
{
    return m_assignment->text();
}

}  // namespace tessivo

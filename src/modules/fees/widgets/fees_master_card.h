#pragma once

#include "core/models/fees_master.h"
#include "shared/widgets/named_record_card.h"

#include <QStringList>

class QAction;
class QLabel;

namespace tessivo {

class ChipFlow;
class NoticeBox;

// What a fee master's card shows besides the master itself, looked up by the page.
struct FeesMasterCardTexts {
    QString feesTypeName;
    QStringList categoryNames;  // one per category amount, in the master's order
    QString academicYearName;
    QStringList assignedClassNames;
};

// One fee master on the fee masters page: name, fee type and total; a chip per category
// amount in the master's order; the academic year; the classes it is assigned to. Its menu
// assigns, edits and deletes; a plain click does nothing.
class FeesMasterCard : public NamedRecordCard {
    Q_OBJECT
public:
    FeesMasterCard(const FeesMaster& master, const FeesMasterCardTexts& texts, QWidget* parent = nullptr);

    QAction* assignAction() const { return m_assignAction; }
    QString feesTypeText() const;
    QString totalText() const;
    QStringList chipTexts() const;
    QString academicYearText() const;
    QString assignmentText() const;
    NoticeBox* assignmentBox() const { return m_assignment; }

private:
    QAction* m_assignAction = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_total = nullptr;
    ChipFlow* m_chips = nullptr;
    QLabel* m_year = nullptr;
    NoticeBox* m_assignment = nullptr;
};

}  // namespace tessivo

#pragma once

#include "core/models/expense_category.h"
#include "shared/widgets/named_record_card.h"

class QLabel;

namespace tessivo {

// An expense category in the categories grid: a red category icon (an orange lock while an
// expense uses it) and the "more" button at the top, the name in bold, and the "In Use" badge.
class ExpenseCategoryCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit ExpenseCategoryCard(const ExpenseCategory& category, QWidget* parent = nullptr);

    // The ligature name of the icon shown: "category" or "lock".
    QString iconName() const { return m_iconName; }

protected:
    void inUseChanged(bool inUse) override;

private:
    void showIcon(const QString& name, const QColor& color);

    QLabel* m_icon = nullptr;
    QString m_iconName;
};

}  // namespace tessivo

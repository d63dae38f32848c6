#pragma once

#include "core/models/expense_category.h"
#include "shared/widgets/named_record_card.h"

namespace tessivo {

class IconTile;

// An expense category in the categories grid: a red category icon (an orange lock while an
// expense uses it) and the "more" button at the top, the name in bold, and the "In Use" badge.
class ExpenseCategoryCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit ExpenseCategoryCard(const ExpenseCategory& category, QWidget* parent = nullptr);

    // The ligature name of the icon shown: "category" or "lock".
    QString iconName() const;

protected:
    void inUseChanged(bool inUse) override;

private:
    IconTile* m_icon = nullptr;
};

}  // namespace tessivo

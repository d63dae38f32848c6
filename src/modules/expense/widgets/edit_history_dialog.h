#pragma once

#include "core/models/expense.h"
#include "shared/widgets/dialog_panel.h"

#include <QStringList>

class QScrollArea;

namespace tessivo {

class DialogHost;

// The edit log of one expense, oldest entry first, one box per piece of the log in a list
// that scrolls; "No edit history available." when no piece remains. "Close" closes it.
class EditHistoryDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 500;
    static constexpr int kMaximumContentHeight = 400;

    EditHistoryDialog(DialogHost& host, const Expense& expense, QWidget* parent = nullptr);

    static EditHistoryDialog* open(DialogHost& host, const Expense& expense);

    QStringList entries() const { return m_entries; }
    // Null when the log has no entry.
    QScrollArea* list() const { return m_list; }

private:
    QStringList m_entries;
    QScrollArea* m_list = nullptr;
};

}  // namespace tessivo

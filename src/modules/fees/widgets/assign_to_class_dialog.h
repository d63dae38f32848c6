#pragma once

#include "core/models/fees_master.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/page_states.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tessivo {

struct AppContext;
class CustomButton;
class TickListKeys;

// Assigns one stored fee master to classes: every class with a tick, the classes it is
// already assigned to ticked from the start. Assignments are only ever added: unticking an
// assigned class keeps its assignment. The classes and the master's assignments are read as
// the dialog opens.
class AssignToClassDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kClassBoxHeight = 250;

    AssignToClassDialog(AppContext& context, const FeesMaster& master, QWidget* parent = nullptr);

    // Opens a new dialog on the context's dialog host, dismissible by a click outside.
    static AssignToClassDialog* open(AppContext& context, const FeesMaster& master);

    const QList<qint64>& selectedClassIds() const { return m_selected; }
    QCheckBox* classCheck(qint64 classId) const;
    QWidget* selectionPanel() const { return m_panel; }
    QLabel* selectionTitle() const { return m_panelTitle; }
    QLabel* selectionNames() const { return m_panelNames; }
    CustomButton* cancelButton() const { return m_cancel; }
    CustomButton* assignButton() const { return m_assign; }
    // The classes or the master's assigned classes could not be read: why, shown in the list's
    // place until a read succeeds; none after a read that did.
    const std::optional<QString>& loadFailure() const { return m_listFailure.failure(); }
    bool isLoadFailureShown() const { return m_listFailure.isShownOn(m_classArea); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reads the classes, and those the master is assigned to, the ticks they start with.
    void readLists();
    void refreshRows();
    void toggle(qint64 classId, bool ticked);
    void refreshSelection();
    void assign();

    AppContext& m_context;
    FeesMaster m_master;
    QList<qint64> m_selected;  // in tick order

    // The class list, or in its place the failure of the read of the classes or of the assigned
    // ones: no tick then reads as a fact, and nothing can be assigned from it.
    QStackedWidget* m_classArea = nullptr;
    LoadFailure m_listFailure;
    bool m_reading = false;
    QScrollArea* m_classBox = nullptr;
    QWidget* m_rowsHolder = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    TickListKeys* m_classKeys = nullptr;
    QHash<qint64, QPointer<QCheckBox>> m_checks;
    QList<QPointer<QWidget>> m_rows;
    QWidget* m_panel = nullptr;
    QLabel* m_panelTitle = nullptr;
    QLabel* m_panelNames = nullptr;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_assign = nullptr;
};

}  // namespace tessivo

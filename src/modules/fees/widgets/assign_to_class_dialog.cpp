/*
 * Lets the user tick classes for one fee master and assigns the ticked ones through the fees
 * store. The constructor lays out a stacked class area, a selection panel and the two buttons,
 * then reads the classes and the master's assigned ids. refreshRows rebuilds one tick row per
 * class from the academic store, and refreshSelection rewrites the panel and the assign button
 * from m_selected. A failed read stands in the list's place with a retry, hides the panel and
 * leaves nothing assignable. The academic store's change signal rebuilds the rows, except while
 * the dialog's own read runs.
 */
#include "modules/fees/widgets/assign_to_class_dialog.h"

#include "app/app_context.h"
#include "core/widgets/colors.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/first_loads.h"
#include "shared/widgets/focus_conventions.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tick_list_keys.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace tessivo {

namespace {


// Every text of the dialog goes through here: plain text so a class name is never read as rich
// text, wrapped, and transparent so the row or panel background shows through.
QLabel* plainLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("background: transparent; ") + style);
    return label;
}

}  // namespace

AssignToClassDialog::AssignToClassDialog(AppContext& context, const FeesMaster& master, QWidget* parent)
    : DialogPanel(QStringLiteral("Assign Fees to Classes"), parent), m_context(context), m_master(master)
{
    setObjectName(QStringLiteral("assignToClassDialog"));
    setFixedWidth(kWidth);
    titleLabel()->setStyleSheet(titleLabel()->styleSheet() + QStringLiteral(" font-weight: bold;"));


    bodyLayout()->addWidget(plainLabel(QStringLiteral("Select multiple classes to assign this fees configuration:"),
                                       QStringLiteral("color: %1; font-size: 14px;").arg(colors::kGrey.name()), this));
    bodyLayout()->addWidget(plainLabel(QStringLiteral("Available Classes:"),
                                       QStringLiteral("color: %1; font-size: 14px; font-weight: 500;")
                                           .arg(colors::kTextDark.name()),
                                       this));
    // The stack holds the scroll box; refreshRows lets showLoadFailure put the failure in its
    // place at the same fixed height.
    m_classArea = new QStackedWidget(this);
    m_classArea->setObjectName(QStringLiteral("classArea"));
    m_classArea->setFixedHeight(kClassBoxHeight);
    m_classBox = new QScrollArea(m_classArea);
    m_classBox->setObjectName(QStringLiteral("classBox"));
    m_classBox->setWidgetResizable(true);
    m_classBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_classBox->setStyleSheet(QStringLiteral("QScrollArea#classBox { border: 1px solid %1; border-radius: 8px;"
                                             " background: white; }")
                                  .arg(colors::kFieldBorder.name()));
    m_rowsHolder = new QWidget;
    m_rowsHolder->setObjectName(QStringLiteral("classRows"));
    m_rowsHolder->setStyleSheet(QStringLiteral("QWidget#classRows { background: white; }"));
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(8, 4, 8, 4);
    m_rowsLayout->setSpacing(0);
    // The trailing stretch keeps the rows at the top; refreshRows inserts each row just before it.
    m_rowsLayout->addStretch(1);
    m_classBox->setWidget(m_rowsHolder);
    // Keeps the tick boxes for the keyboard; refreshRows hands it the boxes and open asks it which
    // box to focus.
    m_classKeys = new TickListKeys(m_classBox);
    m_classArea->addWidget(m_classBox);
    bodyLayout()->addWidget(m_classArea);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("selectionPanel"));
    panel->setStyleSheet(QStringLiteral("QFrame#selectionPanel { background: rgba(33, 150, 243, 0.1);"
                                        " border-radius: 8px; }"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->setSpacing(4);
    m_panelTitle = plainLabel({}, QStringLiteral("color: %1; font-size: 14px; font-weight: 500;")
                                      .arg(colors::kPrimary.name()),
                              panel);
    m_panelTitle->setObjectName(QStringLiteral("selectionTitle"));
    m_panelNames = plainLabel({}, QStringLiteral("color: %1; font-size: 13px;").arg(colors::kTextDark.name()), panel);
    m_panelNames->setObjectName(QStringLiteral("selectionNames"));
    panelLayout->addWidget(m_panelTitle);
    panelLayout->addWidget(m_panelNames);
    m_panel = panel;
    bodyLayout()->addWidget(m_panel);
    // Room the dialog keeps after the panel has gone stays below the list, which does not move.
    bodyLayout()->addStretch(1);

    m_cancel = new CustomButton(QStringLiteral("Cancel"), [this] { m_context.dialogs.close(this); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    // Built without an action: refreshSelection gives it assign only while a class is ticked.
    m_assign = new CustomButton(QStringLiteral("Select Classes"), this);
    m_assign->setObjectName(QStringLiteral("assignButton"));
    addAction(m_cancel);
    addAction(m_assign);

    // Read before anything can be ticked, inside the opening's wait: the store answers at once.
    m_listFailure.setRetry(loadsAgain(this, m_context, [this] {
        // A retry reads both lists anew and rebuilds the rows, so one that succeeds shows the rows
        // with their read ticks.
        readLists();
        refreshRows();
    }));
    // Read and drawn once here, so the first ticks are in place before open returns.
    readLists();
    refreshRows();
    connect(&m_context.academic, &AcademicProvider::changed, this, [this] {
        // The dialog's own read of the classes notifies too; the rows follow once it has ended.
        if (m_reading)
            return;
        // A read that failed (another program's lock) is tried again with the new rows.
        if (m_listFailure)
            readLists();
        refreshRows();
    });
}

void AssignToClassDialog::readLists()
{
    // Set for the whole read so the change signal raised by tryLoadClasses does not rebuild the
    // rows mid-read; the caller rebuilds once afterwards.
    m_reading = true;
    LoadOutcome load;
    // A master that is not stored has no assignments to read and keeps the current ticks.
    if (m_master.id) {
        const Result<QList<qint64>> assigned = m_context.fees.readAssignedClassIds(*m_master.id);
        load.read(QStringLiteral("Error loading assigned classes: "), assigned);
        // On a failed read the ticks become the empty fallback rather than staying as they were.
        m_selected = assigned.valueOr({});
    }
    load.read(QStringLiteral("Error loading classes: "), m_context.academic.tryLoadClasses());
    // Both reads feed one outcome, which is handed to the list failure and the messenger together.
    m_listFailure.finish(load, m_context.messenger);
    m_reading = false;
}

AssignToClassDialog* AssignToClassDialog::open(AppContext& context, const FeesMaster& master)
{
    auto* dialog = new AssignToClassDialog(context, master);
    context.dialogs.open(dialog, true);
    // On the list, not on "Cancel": the rows are made after the buttons, which Qt keeps first in
    // the window's chain.
    QWidget* list = dialog->m_listFailure ? dialog->m_listFailure.existingDisplay()->button()
                                              : dialog->m_classKeys->currentBox();
    // Either the retry button or the current box can be missing; nothing is focused then.
    if (list)
        list->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void AssignToClassDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on a tick box assigns, as the main button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted so DialogPanel never sees the key; assign itself does nothing when nothing can
        // be assigned.
        event->accept();
        assign();
        return;
    }
    DialogPanel::keyPressEvent(event);
}

QCheckBox* AssignToClassDialog::classCheck(qint64 classId) const
{
    // Null for a class without a row, and for a check deleted since then, because the QPointer
    // clears.
    return m_checks.value(classId);
}

void AssignToClassDialog::refreshRows()
{
    // Old rows leave the layout and are hidden at once, but they are deleted only once control is
    // back in the event loop.
    for (const QPointer<QWidget>& row : std::as_const(m_rows)) {
        if (row) {
            m_rowsLayout->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
    }
    m_rows.clear();
    m_checks.clear();
    QList<QWidget*> order;
    QList<QWidget*> boxes;

    for (const ClassModel& schoolClass : m_context.academic.classes()) {
        // A class with no id cannot be assigned, so it gets no row.
        if (!schoolClass.id)
            continue;
        const qint64 id = *schoolClass.id;
        auto* row = new QWidget(m_rowsHolder);
        row->setObjectName(QStringLiteral("classRow_%1").arg(id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        line->setSpacing(12);
        auto* check = new QCheckBox(row);
        check->setObjectName(QStringLiteral("classCheck_%1").arg(id));
        check->setAccessibleName(schoolClass.name);
        // Ticks come from m_selected, so a rebuild keeps both what the user ticked and what was
        // read.
        check->setChecked(m_selected.contains(id));
        // clicked rather than toggled: setChecked above emits no clicked, so only the user's
        // clicks change the selection.
        connect(check, &QCheckBox::clicked, this, [this, id](bool ticked) { toggle(id, ticked); });
        line->addWidget(check, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(schoolClass.name,
                                    QStringLiteral("color: %1; font-size: 15px;").arg(colors::kTextDark.name()), row));
        texts->addWidget(plainLabel(QStringLiteral("Class ") + schoolClass.name,
                                    QStringLiteral("color: %1; font-size: 12px;").arg(colors::kGrey.name()), row));
        line->addLayout(texts, 1);
        // Example: with two rows made, count() is 3 counting the stretch, so the third row goes in
        // at index 2, before the stretch.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
        m_checks.insert(id, check);
        boxes << check;
    }
    m_classKeys->setBoxes(boxes);
    order = boxes;
    // showLoadFailure reports whether it put the failure up; otherwise the list is shown again.
    if (!showLoadFailure(m_classArea, m_listFailure))
        m_classArea->setCurrentWidget(m_classBox);
    // The rows are made after the buttons; Tab still goes down the list to the buttons.
    if (m_listFailure)
        order = {m_listFailure.existingDisplay()->button()};
    // Tab runs through the boxes top to bottom, or only the retry button, then Cancel, then
    // Assign.
    order << m_cancel << m_assign;
    setTabChain(order);
    refreshSelection();
}

void AssignToClassDialog::toggle(qint64 classId, bool ticked)
{
    // Removing and then appending keeps each id once, in tick order: ticking 5 then 3 gives [5,
    // 3], and unticking 5 then leaves [3].
    m_selected.removeAll(classId);
    if (ticked)
        m_selected.append(classId);
    refreshSelection();
}

void AssignToClassDialog::refreshSelection()
{
    // Nothing ticked can be told from a failed read only by the read: with none, nothing is assigned.
    const qsizetype count = m_listFailure ? 0 : m_selected.size();
    m_panel->setVisible(count > 0);
    QStringList names;
    for (const qint64 id : m_listFailure ? QList<qint64>() : m_selected) {
        // A ticked id that is not among the loaded classes, such as one read as assigned, is
        // listed as Unknown.
        QString name = QStringLiteral("Unknown");
        for (const ClassModel& schoolClass : m_context.academic.classes()) {
            if (schoolClass.id == id) {
                name = schoolClass.name;
                break;
            }
        }
        names.append(name);
    }
    // Example: with class 7, named 5A, ticked, the title reads "Selected Classes (1):" above "5A",
    // and the button reads "Assign to 1 Classes".
    m_panelTitle->setText(QStringLiteral("Selected Classes (%1):").arg(count));
    m_panelNames->setText(names.join(QStringLiteral(", ")));
    // "Classes" even for one: the count is what the user reads.
    m_assign->setText(count > 0 ? QStringLiteral("Assign to %1 Classes").arg(count) : QStringLiteral("Select Classes"));
    // With no action, the button does nothing while no class is ticked or while the read has
    // failed.
    if (count > 0)
        m_assign->setOnPressed([this] { assign(); });
    else
        m_assign->setOnPressed({});
}

void AssignToClassDialog::assign()
{
    // Nothing is sent when nothing is ticked, the read failed, an assignment is already running or
    // the master is not stored.
    if (m_selected.isEmpty() || m_listFailure || m_assign->isLoading() || !m_master.id)
        return;
    // Kept in locals so nothing below needs this after the store call: self turns null if the
    // dialog is deleted meanwhile, and stillShown also requires it to still be on the host.
    QPointer<AssignToClassDialog> self(this);
    DialogHost& host = m_context.dialogs;
    Messenger& messenger = m_context.messenger;
    FeesProvider& store = m_context.fees;
    const auto stillShown = [&] { return self && host.dialogs().contains(self.data()); };
    m_assign->setLoading(true);
    try {
        const Result<QString> summary = store.tryAssignFeesToMultipleClasses(*m_master.id, m_selected);
        // Results reach the user only while the dialog is still open on the host.
        if (stillShown()) {
            if (summary) {
                // On success the dialog closes and the store's summary is shown; on failure it
                // stays open with its ticks for another try.
                host.close(self);
                messenger.show(summary.value(), MessageKind::Success);
            } else {
                messenger.show(summary.error(), MessageKind::Failure);
            }
        }
    } catch (const std::exception& error) {
        // An exception from the store is reported the same way, prefixed with "Error: ".
        if (stillShown())
            messenger.show(QStringLiteral("Error: ") + QString::fromUtf8(error.what()), MessageKind::Failure);
    }
    // Loading ends only on a dialog that still exists, which includes one just closed on success.
    if (self)
        m_assign->setLoading(false);
}

}  // namespace tessivo

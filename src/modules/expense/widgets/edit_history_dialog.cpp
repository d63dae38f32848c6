/*
 * Shows one expense's edit log in a dialog panel: the log is split into pieces by
 * expense_log::split, and each piece gets a selectable monospaced box, with dividers between
 * boxes, inside a scroll area of capped height. When the log is absent or splits into nothing, a
 * grey line takes the list's place and m_list stays null. open() builds the panel and hands it to
 * the DialogHost. The Close button asks that same host to close the panel, but only while the host
 * still exists, since it is held through a QPointer.
 */
#include "modules/expense/widgets/edit_history_dialog.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/expense/widgets/expense_log.h"
#include "modules/expense/widgets/fitting_scroll.h"
#include "shared/widgets/dialog_host.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// One piece of the log: monospaced, in a light grey box with a thin grey border.
QLabel* entryBox(const QString& text, QWidget* parent)
{
    auto* box = new QLabel(text, parent);
    box->setObjectName(QStringLiteral("editHistoryEntry"));
    // Plain text, so a log piece holding angle brackets or entities is shown as written rather
    // than read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    box->setFont(mono);
    // The selector names this object, so the box style reaches only labels named editHistoryEntry
    // and not their neighbours.
    box->setStyleSheet(QStringLiteral("QLabel#editHistoryEntry { background: #FAFAFA; border: 1px solid #E0E0E0;"
                                      " border-radius: 4px; padding: 8px; color: #212121; }"));
    return box;
}

}  // namespace

// An absent log is passed to the split as an empty string; whatever list the split returns decides
// below between the boxes and the "No edit history" line.
EditHistoryDialog::EditHistoryDialog(DialogHost& host, const Expense& expense, QWidget* parent)
    : DialogPanel(QString(), parent), m_entries(expense_log::split(expense.editLog.value_or(QString())))
{
    setObjectName(QStringLiteral("editHistoryDialog"));
    // The panel is kept 48 pixels wider than the minimum that the list is given below.
    setMinimumWidth(kMinimumWidth + 48);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(QStringLiteral("history"), colors::kPrimary, 24));
    heading->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Edit History"), this);
    title->setObjectName(QStringLiteral("editHistoryTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 500;").arg(colors::kTextDark.name()));
    heading->addWidget(title, 1);
    bodyLayout()->addLayout(heading);

    auto* name = new QLabel(QStringLiteral("Expense: ") + expense.title, this);
    name->setObjectName(QStringLiteral("editHistoryExpense"));
    // The title is shown as typed, with no rich-text reading of its characters.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold;").arg(colors::kTextDark.name()));
    bodyLayout()->addWidget(name);

    if (m_entries.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No edit history available."), this);
        none->setObjectName(QStringLiteral("editHistoryEmpty"));
        none->setStyleSheet(QStringLiteral("color: %1;").arg(colors::kGrey.name()));
        bodyLayout()->addWidget(none);
    } else {
        auto* scroll = new FittingScroll(this);
        scroll->setObjectName(QStringLiteral("editHistoryList"));
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#editHistoryColumn { background: transparent; }"));
        scroll->setMinimumWidth(kMinimumWidth);
        // Past 400 pixels of height the list scrolls instead of making the dialog taller.
        scroll->setMaximumHeight(kMaximumContentHeight);
        // Built without a parent: setWidget below hands the column to the scroll area, which then
        // owns it.
        auto* column = new QWidget;
        column->setObjectName(QStringLiteral("editHistoryColumn"));
        auto* pieces = new QVBoxLayout(column);
        pieces->setContentsMargins(0, 0, 0, 0);
        pieces->setSpacing(8);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            // Dividers go only between pieces, so three pieces get two dividers.
            if (i > 0) {
                auto* divider = new QFrame(column);
                divider->setFrameShape(QFrame::HLine);
                divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
                pieces->addWidget(divider);
            }
            pieces->addWidget(entryBox(m_entries.at(i), column));
        }
        scroll->setWidget(column);
        m_list = scroll;
        bodyLayout()->addWidget(m_list);
    }

    auto* close = textButton(QStringLiteral("Close"), colors::kPrimary, this);
    close->setObjectName(QStringLiteral("closeButton"));
    // If the host is destroyed before Close is clicked, the guarded pointer turns null and the
    // click does nothing, instead of calling through a dangling reference.
    QPointer<DialogHost> dialogs(&host);
    // With the dialog as the context object, the connection ends when the dialog is destroyed.
    connect(close, &QPushButton::clicked, this, [this, dialogs] {
        if (dialogs)
            dialogs->close(this);
    });
    addAction(close);
}

EditHistoryDialog* EditHistoryDialog::open(DialogHost& host, const Expense& expense)
{
    auto* dialog = new EditHistoryDialog(host, expense);
    // The new panel goes straight to the host; the pointer is returned so callers can reach its
    // entries and list.
    host.open(dialog, true);
    return dialog;
}

}  // namespace tessivo

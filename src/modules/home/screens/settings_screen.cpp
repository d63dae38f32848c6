/*
 * Builds the settings page: a heading over a scrolling column with two card sections. Its rows
 * open the school-information form, export a database backup or show an about dialog. Each row is
 * a SettingsItem, which runs its action on a left click released inside it, on Space, or when the
 * card group activates it. One CardGroupKeys on the scroll area treats the three rows as a single
 * keyboard list. The actions reach the rest of the program only through the AppContext: its
 * navigator, dialog host, backup service, file dialogs and messenger.
 */
#include "modules/home/screens/settings_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/services/backup_service.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/home/screens/school_information_screen.h"
#include "shared/widgets/busy_cursor.h"
#include "shared/widgets/card_group_keys.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/waiting_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace tessivo {

namespace {


// The label is plain text, so titles show exactly as given, and its transparent background lets
// the card colour show through.
QLabel* styledLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background: transparent; ") + style);
    return label;
}

// One row of a section: icon box, title and subtitle, forward arrow; a click anywhere
// on it (or Enter or Space while it has the focus) runs its action.
class SettingsItem : public QWidget, public KeyCard {
public:
    SettingsItem(const QString& objectName, const QString& title, const QString& subtitle, const QString& iconName,
                 std::function<void()> action, QWidget* parent)
        : QWidget(parent), m_action(std::move(action))
    {
        setObjectName(objectName);
        setAttribute(Qt::WA_StyledBackground, true);
        setAttribute(Qt::WA_Hover, true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(72);
        // The property lets the style sheet pick out rows for their look and hover state.
        setProperty("settingsItem", true);

        auto* iconBox = new QLabel(this);
        iconBox->setFixedSize(40, 40);
        iconBox->setAlignment(Qt::AlignCenter);
        iconBox->setPixmap(icons::pixmap(iconName, colors::kPrimary, 20));
        // The box's tint is the primary colour at one tenth opacity. alpha() gives it on the 0–255
        // scale that rgba() in a Qt style sheet takes.
        QColor tint = colors::kPrimary;
        tint.setAlphaF(0.1);
        iconBox->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border-radius: 8px;")
                                   .arg(tint.red())
                                   .arg(tint.green())
                                   .arg(tint.blue())
                                   .arg(tint.alpha()));

        auto* titleLabel = styledLabel(
            title, QStringLiteral("color: %1; font-size: 16px; font-weight: 500;").arg(colors::kTextDark.name()), this);
        titleLabel->setObjectName(QStringLiteral("itemTitle"));
        auto* subtitleLabel =
            styledLabel(subtitle, QStringLiteral("color: %1; font-size: 12px;").arg(colors::kGrey.name()), this);
        subtitleLabel->setObjectName(QStringLiteral("itemSubtitle"));
        // Long subtitles wrap under the title instead of widening the row.
        subtitleLabel->setWordWrap(true);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        texts->addWidget(titleLabel);
        texts->addWidget(subtitleLabel);

        auto* arrow = new QLabel(this);
        arrow->setPixmap(icons::pixmap(QStringLiteral("arrow_forward_ios"), colors::kGrey, 16));
        arrow->setStyleSheet(QStringLiteral("background: transparent;"));

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(16);
        row->addWidget(iconBox);
        row->addLayout(texts, 1);
        row->addWidget(arrow);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The action runs only when the release falls inside the row, so pressing and then
        // dragging off the row cancels the action.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            run();
    }

    // The row reports the activation as handled after running its action.
    bool activateCard() override
    {
        run();
        return true;
    }
    // A row has no menu of its own.
    void openCardMenu() override {}
    bool cardKey(const QKeyEvent& key) override
    {
        // Only Space is handled here; any other key returns false and is left to the card group.
        if (key.key() != Qt::Key_Space)
            return false;
        // An auto-repeated Space is taken but not run again, so holding the key down runs the
        // action once.
        if (!key.isAutoRepeat())
            run();
        return true;
    }

private:
    void run() const
    {
        // A copy: the action may end the page this row is on.
        const auto action = m_action;
        if (action)
            action();
    }

    // This may be empty; run then does nothing.
    std::function<void()> m_action;
};

// A white card holding a section's title and its rows.
QWidget* settingsSection(const QString& objectName, const QString& title, const QList<QWidget*>& items,
                         QWidget* parent)
{
    // The card property gives the section the shared card style.
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(styledLabel(
        title, QStringLiteral("color: %1; font-size: 18px; font-weight: bold;").arg(colors::kTextDark.name()), card));
    layout->addSpacing(16);
    for (QWidget* item : items) {
        // The rows are built without a parent and are moved into this card here.
        item->setParent(card);
        layout->addWidget(item);
    }
    return card;
}

// The dialog is built without a parent and given to the host by the caller. Its Close button
// closes it through that same host.
DialogPanel* aboutDialog(DialogHost& host)
{
    auto* dialog = new DialogPanel(QStringLiteral("About Kestrova"));
    dialog->setObjectName(QStringLiteral("aboutDialog"));
    dialog->setFixedWidth(420);
    auto* body = dialog->bodyLayout();
    body->setSpacing(0);
    const QString dark = QStringLiteral("color: %1;").arg(colors::kTextDark.name());
    body->addWidget(styledLabel(QStringLiteral("Kestrova"), dark + QStringLiteral(" font-size: 16px; font-weight: bold;"),
                                dialog));
    body->addSpacing(8);
    auto* version = styledLabel(QStringLiteral("Version: 1.0.1"), dark + QStringLiteral(" font-size: 14px;"), dialog);
    version->setObjectName(QStringLiteral("aboutVersion"));
    body->addWidget(version);
    body->addSpacing(16);
    auto* description = styledLabel(QStringLiteral("A comprehensive institute management solution for student "
                                                   "admission, academic management, fees collection, staff payroll, "
                                                   "and expense tracking."),
                                    dark + QStringLiteral(" font-size: 14px;"), dialog);
    description->setWordWrap(true);
    body->addWidget(description);

    // Close holds a guarded pointer to the host, so a press after the host is gone does nothing.
    QPointer<DialogHost> owner(&host);
    auto* close = new CustomButton(QStringLiteral("Close"), dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setOnPressed([owner, dialog] {
        if (owner)
            owner->close(dialog);
    });
    dialog->addAction(close);
    return dialog;
}

}  // namespace

SettingsScreen::SettingsScreen(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SettingsScreen"));

    auto* heading = styledLabel(QStringLiteral("Settings"),
                                QStringLiteral("color: %1; font-size: 28px; font-weight: bold;").arg(colors::kTextDark.name()),
                                this);
    heading->setObjectName(QStringLiteral("settingsHeading"));

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("settingsColumn"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(24);
    // The three rows have no parent until settingsSection moves each into its card. Their actions
    // call back into this page.
    auto* schoolInformation = new SettingsItem(
        QStringLiteral("schoolInformationItem"), QStringLiteral("School Information"),
        QStringLiteral("Configure school name, address and contact details"), QStringLiteral("school"),
        [this] { navigateToSchoolInformation(); }, nullptr);
    auto* backup = new SettingsItem(QStringLiteral("backupDatabaseItem"), QStringLiteral("Backup Database"),
                                    QStringLiteral("Export a backup copy of your data (SQLite DB)"),
                                    QStringLiteral("backup"), [this] { backupDatabase(); }, nullptr);
    auto* about = new SettingsItem(QStringLiteral("aboutItem"), QStringLiteral("About Kestrova"),
                                   QStringLiteral("Version and application information"), QStringLiteral("info"),
                                   [this] { showAboutDialog(); }, nullptr);
    columnLayout->addWidget(
        settingsSection(QStringLiteral("generalSection"), QStringLiteral("General"), {schoolInformation, backup}, column));
    columnLayout->addWidget(settingsSection(QStringLiteral("aboutSection"), QStringLiteral("About"), {about}, column));
    columnLayout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#settingsColumn { background: transparent; }"));
    scroll->setWidget(column);
    // The rows of both sections are one list to the keys: one Tab stop, the arrows between them.
    auto* keys = new CardGroupKeys(scroll, 1);
    keys->setCards({schoolInformation, backup, about});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addSpacing(24);
    layout->addWidget(scroll, 1);
}

void SettingsScreen::navigateToSchoolInformation()
{
    // A fresh form is pushed each time, so it always starts with its own first read of the
    // profile.
    m_context.navigator.push(new SchoolInformationScreen(m_context));
}

void SettingsScreen::backupDatabase()
{
    // Only the context from here on: the folder dialog may outlast the page.
    AppContext& context = m_context;
    // The waiting dialog is held as a local for the whole export.
    const WaitingDialog waiting(context.dialogs, QStringLiteral("Creating backup..."),
                                QStringLiteral("backupProgressDialog"), QStringLiteral("backupProgressText"));
    // The copy of a large school's file takes a while; the folder dialog before it does not.
    std::optional<BusyCursor> busy;
    // The service calls back with true when copying starts and false when it ends. emplace and
    // reset turn the busy cursor on and off, and a cursor still held is dropped when busy goes out
    // of scope.
    const BackupOutcome outcome = context.backup.exportDatabase(context.fileDialogs, [&busy](bool copying) {
        if (copying)
            busy.emplace();
        else
            busy.reset();
    });
    // An outcome without a message shows nothing. A failed one shows as a failure and any other as
    // a plain message.
    if (outcome.message)
        context.messenger.show(*outcome.message, outcome.failed ? MessageKind::Failure : MessageKind::Plain);
}

void SettingsScreen::showAboutDialog()
{
    m_context.dialogs.open(aboutDialog(m_context.dialogs), true);
}

}  // namespace tessivo

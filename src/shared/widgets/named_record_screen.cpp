#include "shared/widgets/first_loads.h"
#include "shared/widgets/named_record_screen.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "core/platform/clock.h"
#include "core/utils/queued_once.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/dialog_save.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/named_record_dialog.h"
#include "shared/widgets/page_states.h"
#include "shared/widgets/record_deletion.h"

#include <QTimer>
#include <QVBoxLayout>

namespace tessivo {

NamedRecordScreen::NamedRecordScreen(AppContext& context, NamedRecordKind kind, QWidget* parent)
    : QWidget(parent), m_context(context), m_kind(std::move(kind))
{
    setProperty("fullPage", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(m_kind.words.barTitle, true, this);
    connect(m_appBar, &AppBar::backRequested, this, [this] { m_context.navigator.pop(); });
    layout->addWidget(m_appBar);

    m_grid = new NamedRecordGrid(m_kind.words.grid, m_kind.shape, this);
    m_grid->setOnAdd([this] { showDialog(std::nullopt); });
    layout->addWidget(m_grid, 1);

    if (m_kind.operations.followChanges)
        m_kind.operations.followChanges(this, [this] { storeChanged(); });
    runFirstLoads(this, m_context, [this] { load(); });
    // The load and every card's check again: the notice of a load asks the checks, but a
    // load that fails sends none.
    m_grid->setRetry(loadsAgain(this, m_context, [this] {
        if (!load())
            askAndRedraw();
    }));
    askAndRedraw();
}

bool NamedRecordScreen::load()
{
    LoadOutcome outcome;
    outcome.read(m_kind.words.loadFailedMessage, m_kind.operations.load());
    m_grid->finishLoad(outcome, m_context.messenger);
    m_loadFailed = outcome.failure().has_value();
    return !m_loadFailed;
}

bool NamedRecordScreen::holdsRecords() const
{
    // The grid keeps the cards of an earlier read under a failed load, with its failure over them.
    return m_loadFailed && !m_grid->isLoading() && !m_kind.operations.records().isEmpty();
}

void NamedRecordScreen::storeChanged()
{
    if (m_kind.operations.askAfterBurst)
        runOnceQueued(this, m_askPending, [this] { askAndRedraw(); });
    else
        askAndRedraw();
}

void NamedRecordScreen::askAndRedraw()
{
    // The cards are built anew at every keystroke of the search; the answers are kept for them.
    if (m_kind.operations.cardsShowUse)
        m_use.askAll(storedIds(m_kind.operations.records()), m_kind.operations.checkUse);
    redraw();
}

UseCheck NamedRecordScreen::useOf(const NamedRecord& record) const
{
    if (!m_kind.operations.cardsShowUse || !record.id)
        return UseCheck::Unused;
    return m_use.answer(*record.id, UseCheck::Failed);
}

void NamedRecordScreen::showUse(NamedRecordCard* card, const UseCheck& answer) const
{
    if (answer == UseCheck::Failed)
        card->setUseCheckFailed(answer.error(), m_kind.operations.failedCheckLocksCard);
    else
        card->setInUse(answer == UseCheck::Used);
}

void NamedRecordScreen::showCheckFailure(const QList<NamedRecord>& records) const
{
    QString text;
    for (const NamedRecord& record : records) {
        const UseCheck use = useOf(record);
        if (use == UseCheck::Failed) {
            text = store_failure::withReason(QStringLiteral("Check failed"), use.error());
            break;
        }
    }
    m_grid->setCheckFailure(text);
}

void NamedRecordScreen::checkAgain(NamedRecordCard* card, qint64 id)
{
    if (m_use.answer(id, UseCheck::Failed) != UseCheck::Failed)
        return;
    // The other answers stand; only this record is asked again.
    const UseAnswers held = m_use;
    m_use.askAll(storedIds(m_kind.operations.records()), [&](qint64 asked) {
        return asked == id ? m_kind.operations.checkUse(id) : held.answer(asked, UseCheck::Failed);
    });
    const UseCheck answer = m_use.answer(id, UseCheck::Failed);
    for (DrawnCard& drawn : m_drawn) {
        if (drawn.record.id == id)
            drawn.use = answer.answer();
    }
    showUse(card, answer);
    showCheckFailure(m_kind.operations.records());
}

void NamedRecordScreen::redraw()
{
    m_grid->setLoading(m_kind.operations.isLoading && m_kind.operations.isLoading());
    const QList<NamedRecord> records = m_kind.operations.records();
    // A card shows nothing but its record's fields and whether it is in use: a notice that
    // changed neither (the page's own first load) keeps the cards that stand.
    QList<DrawnCard> drawn;
    drawn.reserve(records.size());
    for (const NamedRecord& record : records)
        drawn.append({record, useOf(record).answer()});
    showCheckFailure(records);
    if (m_hasDrawn && drawn == m_drawn)
        return;
    m_drawn = std::move(drawn);
    m_hasDrawn = true;
    m_grid->setRecords<NamedRecord>(records, [this](const NamedRecord& record) {
        NamedRecordCard* card = m_kind.operations.makeCard(record);
        const bool showsUse = m_kind.operations.cardsShowUse && record.id;
        if (showsUse)
            showUse(card, useOf(record));
        // Asked each time the menu opens, as the cards stay when a load fails or ends: while the
        // record is held from an earlier read its entries are greyed. A check that failed (under
        // another program's lock) is asked again, so the entries follow the truth once it has gone.
        const std::optional<qint64> id = showsUse ? record.id : std::nullopt;
        card->setBeforeMenu([this, card, id] {
            const bool held = holdsRecords();
            if (!held && id)
                checkAgain(card, *id);
            greyWhileHeld({card->editAction(), card->deleteAction()}, held || card->isLocked());
        });
        card->setOnEdit([this, record] { showDialog(record); });
        card->setOnDelete([this, record] { deleteRecord(record); });
        return card;
    });
}

NamedRecordDialog* NamedRecordScreen::showDialog(const std::optional<NamedRecord>& record)
{
    // A record held from an earlier read would be written back as it was read then.
    if (record && holdsRecords())
        return nullptr;
    if (record && m_kind.operations.mayEdit && !m_kind.operations.mayEdit(*record))
        return nullptr;
    const NamedRecordWords& words = m_kind.words;
    auto* dialog = new NamedRecordDialog(m_context.dialogs, record ? words.editTitle : words.addTitle, words.fieldLabel,
                                         record ? QStringLiteral("Update") : QStringLiteral("Add"),
                                         [this](const QString& text) { return checkName(text); });
    dialog->setObjectName(words.dialogName);
    if (m_kind.checkNameAfterFirstPress)
        dialog->setValidateOnChangeAfterFirstPress(true);
    if (record)
        dialog->nameField()->setText(record->name);
    dialog->setOnSave([this, dialog, record](const QString& typed) { save(dialog, record, typed); });
    dialog->open();
    return dialog;
}

QString NamedRecordScreen::checkName(const QString& text) const
{
    const QString error = NamedRecordDialog::checkName(text, m_kind.words.requiredMessage, m_kind.words.blankMessage);
    if (!error.isEmpty())
        return error;
    // Counted as typed, blanks around the name included, although they are not saved.
    if (m_kind.maxNameLength > 0 && text.size() > m_kind.maxNameLength)
        return m_kind.tooLongMessage;
    return {};
}

void NamedRecordScreen::save(NamedRecordDialog* dialog, const std::optional<NamedRecord>& edited,
                             const QString& typed)
{
    // The name is tested against the loaded list: one that could not be read is read again first,
    // and nothing is saved while it cannot be (the bar says why).
    if (m_loadFailed && !load())
        return;
    runDialogSave(
        m_context.dialogs, m_context.messenger, dialog, dialog->confirmButton(),
        [&] {
            const QDateTime now = m_context.clock.now();
            NamedRecord record;
            record.id = edited ? edited->id : std::nullopt;
            record.name = typed.trimmed();
            record.createdAt = edited ? edited->createdAt : now;
            record.updatedAt = now;
            return edited ? m_kind.operations.update(record) : m_kind.operations.add(record);
        },
        edited ? m_kind.words.updatedMessage : m_kind.words.addedMessage, m_kind.words.saveFailedMessage);
}

void NamedRecordScreen::deleteRecord(const NamedRecord& record)
{
    if (!record.id || holdsRecords())
        return;
    const qint64 id = *record.id;
    const NamedRecordWords& words = m_kind.words;
    const QString inUse =
        words.inUseMessage.contains(QLatin1String("%1")) ? words.inUseMessage.arg(record.name) : words.inUseMessage;
    const DeletionTexts texts{words.deleteKind, words.deleteQuestion.arg(record.name), inUse, words.deletedMessage,
                              words.deleteFailedMessage};
    if (m_kind.operations.checkBeforeConfirm) {
        if (const std::optional<QString> refusal = deletionRefusal(m_kind.operations.checkUse(id), texts)) {
            m_context.messenger.show(*refusal, MessageKind::Failure);
            return;
        }
    }
    // The confirmation may be answered after the record was taken into use: asked again then.
    confirmAndDelete(
        m_context.dialogs, m_context.messenger, this, texts, [this, id] { return m_kind.operations.checkUse(id); },
        [this, id] { return m_kind.operations.remove(id); });
}

std::function<bool(const NamedRecord&)> refuseEditInUse(std::function<UseCheck(qint64)> checkUse,
                                                        Messenger& messenger, const QString& inUseText,
                                                        const QString& failedText)
{
    return [checkUse = std::move(checkUse), &messenger, inUseText, failedText](const NamedRecord& record) {
        if (!record.id)
            return false;
        const UseCheck answer = checkUse(*record.id);
        switch (answer.answer()) {
        case UseCheck::Unused:
            return true;
        case UseCheck::Used:
            messenger.show(inUseText.arg(record.name), MessageKind::Failure);
            return false;
        case UseCheck::Failed:
            messenger.show(store_failure::withReason(failedText, answer.error()), MessageKind::Failure);
            return false;
        }
        return false;
    };
}

}  // namespace tessivo

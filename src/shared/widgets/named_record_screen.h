#pragma once

#include "core/models/named_record.h"
#include "core/utils/result.h"
#include "core/utils/use_answers.h"
#include "shared/providers/academic_provider.h"
#include "shared/widgets/dialog_save.h"
#include "shared/providers/store_failure.h"
#include "shared/widgets/named_record_grid.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tessivo {

struct AppContext;
class AppBar;
class NamedRecordCard;
class NamedRecordDialog;
class Messenger;

// The words of one page of named records.
struct NamedRecordWords {
    QString barTitle;
    NamedRecordGridTexts grid;
    QString dialogName;  // objectName of the dialog
    QString addTitle;
    QString editTitle;
    QString fieldLabel;
    QString requiredMessage;
    QString blankMessage;
    QString addedMessage;
    QString updatedMessage;
    QString saveFailedMessage;  // when the store's refusal carries no words
    QString deleteKind;         // "Class": the confirmation is titled "Delete Class"
    QString deleteQuestion;     // with %1 for the name
    QString inUseMessage;       // may hold %1 for the name
    QString deletedMessage;
    QString deleteFailedMessage;
    QString loadFailedMessage;  // "Error loading classes: ", followed by the error on the red bar
};

// Connects the store's changed() to `slot`, for as long as `receiver` lives.
using FollowChanges = std::function<void(QObject* receiver, std::function<void()> slot)>;

// The store operations of one kind of named record, on the shared fields.
struct NamedRecordOperations {
    FollowChanges followChanges;
    std::function<bool()> isLoading;  // none: the store never shows a load
    std::function<QList<NamedRecord>()> records;  // in the store's order
    std::function<Result<void>()> load;
    std::function<Result<void>(const NamedRecord&)> add;
    std::function<Result<void>(const NamedRecord&)> update;
    std::function<UseCheck(qint64 id)> checkUse;
    std::function<Result<void>(qint64 id)> remove;
    std::function<NamedRecordCard*(const NamedRecord&)> makeCard;
    // The cards show whether their record is in use: asked of checkUse once for every record
    // at each store notice, never at a keystroke of the search. Only an answer "unused" shows
    // a card free, so a failed check cannot unlock one.
    bool cardsShowUse = false;
    // Cards built after a failed check are locked; false shows them free, and the edit and
    // delete flows ask again and refuse.
    bool failedCheckLocksCard = true;
    // The store notifies in bursts: the cards' questions are put once, after the burst.
    bool askAfterBurst = false;
    // Asked before the edit dialog opens (none: it always opens). False keeps it closed; the
    // check has then told the user why.
    std::function<bool(const NamedRecord&)> mayEdit;
    // The in-use check is asked before the deletion's confirmation too, not only after it.
    bool checkBeforeConfirm = false;
};

// A check before editing that keeps the dialog closed for a record in use, saying
// `inUseText` (with %1 for the name), or for one whose check failed, saying `failedText` and why.
std::function<bool(const NamedRecord&)> refuseEditInUse(std::function<UseCheck(qint64)> checkUse,
                                                        Messenger& messenger, const QString& inUseText,
                                                        const QString& failedText);

// The changed() signal of any store.
template <typename Store>
FollowChanges changesOf(Store& store)
{
    return [&store](QObject* receiver, std::function<void()> slot) {
        QObject::connect(&store, &Store::changed, receiver, std::move(slot));
    };
}

// What sets one page apart from the other: words, grid, card, store operations and,
// for some, a longest name (counted as typed).
struct NamedRecordKind {
    NamedRecordWords words;
    NamedRecordGridShape shape;
    int maxNameLength = 0;  // 0: no limit
    QString tooLongMessage;
    bool checkNameAfterFirstPress = false;  // after the first press every change checks the name again
    NamedRecordOperations operations;
};

// The record of one table from the shared fields (a class from a NamedRecord, ...).
template <typename R>
R recordOf(const NamedRecord& fields)
{
    R record;
    static_cast<NamedRecord&>(record) = fields;
    return record;
}

// The operations of records of type R, drawn as cards of type Card, that every store offers
// alike: its changed(), its list, its load, its in-use check and its deletion. The saves are
// the caller's to set.
template <typename R, typename Card, typename Store>
NamedRecordOperations storeOperations(Store& store, const QList<R>& (Store::*list)() const,
                                      Result<void> (Store::*load)(), UseCheck (Store::*checkUse)(qint64),
                                      Result<void> (Store::*remove)(qint64))
{
    NamedRecordOperations operations;
    operations.followChanges = changesOf(store);
    operations.records = [&store, list] {
        const QList<R>& held = (store.*list)();
        return QList<NamedRecord>(held.cbegin(), held.cend());
    };
    operations.load = [&store, load] { return (store.*load)(); };
    operations.checkUse = [&store, checkUse](qint64 id) { return (store.*checkUse)(id); };
    operations.remove = [&store, remove](qint64 id) { return (store.*remove)(id); };
    operations.makeCard = [](const NamedRecord& fields) { return new Card(recordOf<R>(fields)); };
    return operations;
}

// The operations of records of type R of the academic store, whose saves answer an
// OperationResult: the dialog shows the message of a failed one.
template <typename R, typename Card>
NamedRecordOperations academicOperations(AcademicProvider& store, const QList<R>& (AcademicProvider::*list)() const,
                                         Result<void> (AcademicProvider::*load)(),
                                         OperationResult (AcademicProvider::*add)(const R&),
                                         OperationResult (AcademicProvider::*update)(const R&),
                                         UseCheck (AcademicProvider::*checkUse)(qint64),
                                         Result<void> (AcademicProvider::*remove)(qint64))
{
    NamedRecordOperations operations = storeOperations<R, Card>(store, list, load, checkUse, remove);
    operations.isLoading = [&store] { return store.isLoading(); };
    operations.add = [&store, add](const NamedRecord& fields) {
        return saveOutcomeOf((store.*add)(recordOf<R>(fields)));
    };
    operations.update = [&store, update](const NamedRecord& fields) {
        return saveOutcomeOf((store.*update)(recordOf<R>(fields)));
    };
    return operations;
}

// The words of saves whose name is tested against the store's loaded list.
struct NamedSaveTexts {
    QString duplicate;   // the name is in the loaded list already, in any letter case
    QString saveFailed;  // the store refused or failed
    // The words for an update the store refused, asked only then (none: saveFailed).
    std::function<QString(const NamedRecord&)> updateRefused;
};

// Whether a record of the loaded list other than `record` has its name, ignoring case.
template <typename R>
bool nameTakenIgnoringCase(const QList<R>& records, const NamedRecord& record)
{
    for (const R& held : records) {
        if (held.id != record.id && held.name.compare(record.name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The operations of records of type R of a store whose saves answer only why they failed, drawn
// as cards of type Card: the name is tested against the store's loaded list before the store is
// asked, which keeps the table's own uniqueness as the last guard.
template <typename R, typename Card, typename Store>
NamedRecordOperations uniqueNameOperations(Store& store, const QList<R>& (Store::*list)() const,
                                           Result<void> (Store::*load)(), Result<void> (Store::*add)(const R&),
                                           Result<void> (Store::*update)(const R&),
                                           UseCheck (Store::*checkUse)(qint64), Result<void> (Store::*remove)(qint64),
                                           const NamedSaveTexts& texts)
{
    NamedRecordOperations operations = storeOperations<R, Card>(store, list, load, checkUse, remove);
    const auto write = [&store, list](Result<void> (Store::*operation)(const R&), const NamedRecord& fields,
                                      const QString& duplicate, const std::function<QString()>& refused) {
        if (nameTakenIgnoringCase((store.*list)(), fields))
            return Result<void>::failure(duplicate);
        const Result<void> written = (store.*operation)(recordOf<R>(fields));
        if (written)
            return written;
        return Result<void>::failure(store_failure::withReason(refused(), written.error()));
    };
    operations.add = [write, add, texts](const NamedRecord& fields) {
        return write(add, fields, texts.duplicate, [&] { return texts.saveFailed; });
    };
    operations.update = [write, update, texts](const NamedRecord& fields) {
        return write(update, fields, texts.duplicate,
                     [&] { return texts.updateRefused ? texts.updateRefused(fields) : texts.saveFailed; });
    };
    return operations;
}

// A pushed page with an app bar over a searchable grid of one kind of named record, with
// the add/rename dialog and the deletion. It follows its store's changed() and never
// reloads after its own actions.
class NamedRecordScreen : public QWidget {
    Q_OBJECT
public:
    NamedRecordScreen(AppContext& context, NamedRecordKind kind, QWidget* parent = nullptr);

    AppBar* appBar() const { return m_appBar; }
    NamedRecordGrid* grid() const { return m_grid; }

    // The dialog in add mode without a record, in edit mode with one; null when the kind's
    // check before editing kept it closed.
    NamedRecordDialog* showDialog(const std::optional<NamedRecord>& record);
    void deleteRecord(const NamedRecord& record);

private:
    // False when the load failed.
    bool load();
    // The cards stand from an earlier read under a failed load: nothing on them acts.
    bool holdsRecords() const;
    void storeChanged();
    void askAndRedraw();
    void redraw();
    // The answer a card shows: unused where cards show no use.
    UseCheck useOf(const NamedRecord& record) const;
    void showUse(NamedRecordCard* card, const UseCheck& answer) const;
    void checkAgain(NamedRecordCard* card, qint64 id);
    // The first failed check of `records`, over the cards.
    void showCheckFailure(const QList<NamedRecord>& records) const;
    QString checkName(const QString& text) const;
    void save(NamedRecordDialog* dialog, const std::optional<NamedRecord>& edited, const QString& typed);

    AppContext& m_context;
    NamedRecordKind m_kind;
    AppBar* m_appBar = nullptr;
    NamedRecordGrid* m_grid = nullptr;
    UseAnswers m_use;
    bool m_askPending = false;
    bool m_loadFailed = false;  // the last load failed

    // What the cards were last built from.
    struct DrawnCard {
        NamedRecord record;
        UseCheck::Answer use = UseCheck::Unused;
        bool operator==(const DrawnCard& other) const
        {
            return use == other.use && record.id == other.record.id && record.name == other.record.name &&
                   record.createdAt == other.record.createdAt && record.updatedAt == other.record.updatedAt;
        }
    };
    QList<DrawnCard> m_drawn;
    bool m_hasDrawn = false;
};

}  // namespace tessivo

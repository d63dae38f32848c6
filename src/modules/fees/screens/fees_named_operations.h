#pragma once

#include "modules/academic/screens/named_record_screen.h"
#include "shared/providers/fees_provider.h"

#include <QList>
#include <QString>

#include <functional>

namespace tessivo {

// The words of the saves of fee categories and fee types.
struct FeesNamedSaveTexts {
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

// The operations of fee categories or fee types, drawn as cards of type Card: the name is
// tested against the store's loaded list before the store is asked, which keeps the table's own
// uniqueness as the last guard.
template <typename R, typename Card>
NamedRecordOperations feesNamedOperations(FeesProvider& store, const QList<R>& (FeesProvider::*list)() const,
                                          void (FeesProvider::*load)(), bool (FeesProvider::*add)(const R&),
                                          bool (FeesProvider::*update)(const R&),
                                          UseCheck (FeesProvider::*checkUse)(qint64),
                                          bool (FeesProvider::*remove)(qint64), const FeesNamedSaveTexts& texts)
{
    NamedRecordOperations operations = storeOperations<R, Card>(store, list, load, checkUse, remove);
    const auto write = [&store, list](bool (FeesProvider::*operation)(const R&), const NamedRecord& fields,
                                      const QString& duplicate, const std::function<QString()>& refused) {
        if (nameTakenIgnoringCase((store.*list)(), fields))
            return OperationResult::error(duplicate);
        return (store.*operation)(recordOf<R>(fields)) ? OperationResult::success() : OperationResult::error(refused());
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

}  // namespace tessivo

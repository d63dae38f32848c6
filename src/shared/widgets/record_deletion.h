#pragma once

#include "core/utils/result.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace tessivo {

class DialogHost;
class Messenger;

// The words of one page's deletion.
struct DeletionTexts {
    QString kind;        // "Class": the confirmation is titled "Delete Class"
    QString question;    // the confirmation's text
    QString inUse;       // red, when the record is in use
    QString deleted;     // green, after the deletion
    QString failed;      // red, when the check or the deletion failed
};

// The refusal an in-use answer calls for: `inUse` when the record is in use, `failed` and why
// when the check failed ("Failed to delete category: database is locked"); none when the
// record may go.
std::optional<QString> deletionRefusal(UseCheck answer, const DeletionTexts& texts);

// Asks the deletion question; only on "Delete" checks whether the record is in use and,
// when it is not, deletes it. A check that failed refuses like a failed deletion, so a
// record is never deleted on an unknown answer; either says why ("Failed to delete class:
// database is locked"). Messages are shown only while `page` lives.
void confirmAndDelete(DialogHost& dialogs, Messenger& messenger, QObject* page, const DeletionTexts& texts,
                      std::function<UseCheck()> checkUse, std::function<Result<void>()> remove);

}  // namespace tessivo

#pragma once

#include "core/utils/result.h"

#include <QString>

#include <functional>

class QWidget;

namespace tessivo {

class CustomButton;
class DialogHost;
class Messenger;
struct OperationResult;

// One save of an add or edit dialog of the academic store, and its outcome: while `save`
// runs the confirm button spins; on success the dialog closes and `successText` shows in
// green; a refusal keeps the dialog open with the store's words in red (`fallbackText`
// when they are empty); an exception shows "Error: " and its text. Messages show only while
// the dialog does.
void runDialogSave(DialogHost& host, Messenger& messenger, QWidget* dialog, CustomButton* confirm,
                   const std::function<Result<void>()>& save, const QString& successText,
                   const QString& fallbackText);

// The academic store's answer to a save as runDialogSave takes it: a failed one brings its
// message.
Result<void> saveOutcomeOf(const OperationResult& answer);

}  // namespace tessivo

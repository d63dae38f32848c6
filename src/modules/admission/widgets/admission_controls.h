#pragma once

#include "shared/widgets/custom_dropdown.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace tessivo {

class CustomButton;

// Small pieces the admission pages build the same way.
namespace admission_controls {

// One drop-down entry per stored record: the id as value, the name as text.
template <typename Records>
QList<DropdownEntry> recordEntries(const Records& records)
{
    QList<DropdownEntry> entries;
    entries.reserve(records.size());
    for (const auto& record : records) {
        if (record.id)
            entries.append({QVariant(*record.id), record.name});
    }
    return entries;
}

// An outlined button with a leading icon and an object name.
CustomButton* outlinedButton(const QString& text, const QString& icon, const QString& name,
                             std::function<void()> onPressed, QWidget* parent);

// A bold dark heading of the given pixel size.
QLabel* heading(const QString& text, int pixels, QWidget* parent);

}  // namespace admission_controls

}  // namespace tessivo

#pragma once

#include "shared/widgets/dropdown_entries.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace tessivo {

class CustomButton;

// Small pieces the pages of several modules build the same way.
namespace form_controls {

// An outlined button with a leading icon and an object name.
CustomButton* outlinedButton(const QString& text, const QString& icon, const QString& name,
                             std::function<void()> onPressed, QWidget* parent);

// A bold dark heading of the given pixel size.
QLabel* heading(const QString& text, int pixels, QWidget* parent);

}  // namespace form_controls

}  // namespace tessivo

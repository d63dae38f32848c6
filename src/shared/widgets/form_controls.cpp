/*
 * Builds pieces that pages share: an outlined CustomButton with an icon and object name, and a
 * bold heading label in the program's dark text colour.
 */
#include "shared/widgets/form_controls.h"

#include "core/widgets/colors.h"
#include "shared/widgets/custom_button.h"

#include <QLabel>

namespace tessivo::form_controls {

CustomButton* outlinedButton(const QString& text, const QString& icon, const QString& name,
                             std::function<void()> onPressed, QWidget* parent)
{
    auto* button = new CustomButton(text, std::move(onPressed), parent);
    button->setObjectName(name);
    button->setOutlined(true);
    button->setIconName(icon);
    return button;
}

QLabel* heading(const QString& text, int pixels, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // `pixels` 18 gives font-size: 18px; the transparent background lets whatever is behind the
    // label show.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold; background: transparent;")
                             .arg(colors::kTextDark.name())
                             .arg(pixels));
    return label;
}

}  // namespace tessivo::form_controls

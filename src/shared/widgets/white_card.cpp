/*
 * Makes a parented, empty QFrame whose style sheet, keyed on its object name, sets a white fill, a
 * 1-pixel #E0E0E0 border and 8-pixel corners.
 */
#include "shared/widgets/white_card.h"

#include <QFrame>

namespace tessivo {

QFrame* createWhiteCard(const QString& objectName, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }")
                             .arg(objectName));
    return frame;
}

}  // namespace tessivo

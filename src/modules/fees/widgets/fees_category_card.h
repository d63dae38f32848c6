#pragma once

#include "core/models/fees_category.h"
#include "shared/widgets/named_record_card.h"

class QLabel;

namespace tessivo {

class IconTile;

// A fee category in the one-column list: a round icon, the name in bold and the day it
// was created. A plain click opens nothing; the menu edits and deletes. In use, the icon is
// an orange lock and the "In Use" badge shows under the day.
class FeesCategoryCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit FeesCategoryCard(const FeesCategory& category, QWidget* parent = nullptr);

    QString createdText() const;
    // "category", or "lock" in use.
    QString iconName() const;

protected:
    void inUseChanged(bool inUse) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IconTile* m_icon = nullptr;
    QLabel* m_created = nullptr;
};

}  // namespace tessivo

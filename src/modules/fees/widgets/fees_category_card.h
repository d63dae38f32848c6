#pragma once

#include "core/models/fees_category.h"
#include "shared/widgets/named_record_card.h"

class QLabel;

namespace tessivo {

// A fee category in the one-column list: a round icon, the name in bold and the day it
// was created. A plain click opens nothing; the menu edits and deletes.
class FeesCategoryCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit FeesCategoryCard(const FeesCategory& category, QWidget* parent = nullptr);

    QString createdText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_created = nullptr;
};

}  // namespace tessivo

#pragma once

#include "core/models/fees_type.h"
#include "shared/widgets/named_record_card.h"

namespace tessivo {

// A fee type in the grid: a blue payment icon in a light blue box and the "more" button at
// the top, the name in bold under them over at most two lines. A click edits it.
class FeesTypeCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit FeesTypeCard(const FeesType& type, QWidget* parent = nullptr);
};

}  // namespace tessivo

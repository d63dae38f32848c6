#pragma once

#include "core/models/section.h"
#include "shared/widgets/named_record_card.h"

namespace tessivo {

// A section in the sections grid, on a faint blue ground: a grid icon on a round badge and
// the "more" button at the top, the name large in the middle, a green "Section" label below.
class SectionCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit SectionCard(const Section& section, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tessivo

#pragma once

#include "core/models/class_model.h"
#include "shared/widgets/named_record_card.h"

namespace tessivo {

// A class in the classes grid: a blue class icon and the "more" button at the top, the
// name in bold in the middle.
class ClassCard : public NamedRecordCard {
    Q_OBJECT
public:
    explicit ClassCard(const ClassModel& schoolClass, QWidget* parent = nullptr);
};

}  // namespace tessivo

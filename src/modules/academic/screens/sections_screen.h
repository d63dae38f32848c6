#pragma once

#include "shared/widgets/named_record_screen.h"

namespace tessivo {

// The page of the route "/sections": the school's sections, six to a row, with a search,
// and their add, rename and delete. A section name is at most ten characters.
class SectionsScreen : public NamedRecordScreen {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 10;

    explicit SectionsScreen(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace tessivo

#pragma once

#include "shared/widgets/named_record_screen.h"

namespace tessivo {

// The fee types in a grid of four columns with a search. Any type can be renamed, also one
// that fee masters use; only a type no fee master uses can be deleted.
class FeesTypeScreen : public NamedRecordScreen {
    Q_OBJECT
public:
    explicit FeesTypeScreen(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace tessivo

#pragma once

#include "shared/widgets/named_record_screen.h"

namespace tessivo {

// The fee categories (the billing periods and terms a fee master gives amounts for) in a
// one-column list with a search. A category that some fee master uses is locked: it can be
// neither renamed nor deleted, and only an answer that it is unused unlocks it.
class FeesCategoryScreen : public NamedRecordScreen {
    Q_OBJECT
public:
    explicit FeesCategoryScreen(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace tessivo

#pragma once

#include "shared/widgets/named_record_screen.h"

namespace tessivo {

// The page of the route "/classes": the school's classes, four to a row, with a search,
// and their add, rename and delete.
class ClassesScreen : public NamedRecordScreen {
    Q_OBJECT
public:
    explicit ClassesScreen(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace tessivo

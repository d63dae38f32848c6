#pragma once

#include "core/models/named_record.h"

namespace tessivo {

// A section within the classes (a row of sections).
struct Section : NamedRecord {
    static Section fromMap(const Row& row);
};

}  // namespace tessivo

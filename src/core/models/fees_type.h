#pragma once

#include "core/models/named_record.h"

namespace tessivo {

// A kind of fee such as tuition (a row of fees_types).
struct FeesType : NamedRecord {
    static FeesType fromMap(const Row& row);
};

}  // namespace tessivo

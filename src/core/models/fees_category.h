#pragma once

#include "core/models/named_record.h"

namespace tessivo {

// A billing period or term such as a month or an exam (a row of fees_categories).
struct FeesCategory : NamedRecord {
    static FeesCategory fromMap(const Row& row);
};

}  // namespace tessivo

#pragma once

#include "core/models/named_record.h"

namespace tessivo {

// A class of the school (a row of classes).
struct ClassModel : NamedRecord {
    static ClassModel fromMap(const Row& row);
};

}  // namespace tessivo

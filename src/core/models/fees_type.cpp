/*
 * Builds a FeesType from the shared fields of a fees_types row.
 */
#include "core/models/fees_type.h"

namespace tessivo {

FeesType FeesType::fromMap(const Row& row)
{
    return {readFields(row)};
}

}  // namespace tessivo

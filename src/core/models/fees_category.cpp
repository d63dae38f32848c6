/*
 * Builds a FeesCategory from the shared fields of a fees_categories row.
 */
#include "core/models/fees_category.h"

namespace tessivo {

FeesCategory FeesCategory::fromMap(const Row& row)
{
    return {readFields(row)};
}

}  // namespace tessivo

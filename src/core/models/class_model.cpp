/*
 * Builds a ClassModel from the shared fields of a classes row.
 */
#include "core/models/class_model.h"

namespace tessivo {

ClassModel ClassModel::fromMap(const Row& row)
{
    return {readFields(row)};
}

}  // namespace tessivo

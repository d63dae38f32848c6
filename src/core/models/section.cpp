/*
 * Builds a Section from a row through the shared NamedRecord field reader.
 */
#include "core/models/section.h"

namespace tessivo {

Section Section::fromMap(const Row& row)
{
    return {readFields(row)};
}

}  // namespace tessivo

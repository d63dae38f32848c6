/*
 * Keeps one SystemClock, built on first use and shared afterwards.
 */
#include "core/platform/clock.h"

namespace tessivo {

const Clock& SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}

}  // namespace tessivo

#pragma once

namespace tessivo {

// While TZ is unset, the C library looks at /etc/localtime again (a file status call) at every
// local-time conversion, and the stores turn tens of thousands of stored times into local
// dates at a time: 20,000 expenses took half a second. Naming that same file in TZ keeps the
// zone as it is and lets the library keep what it read. Call before any thread starts; a TZ
// already set, even empty, is left alone.
void keepLocalTimeZoneLoaded();

}  // namespace tessivo

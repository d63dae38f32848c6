#pragma once

namespace tessivo {

class AppPaths;
class Clock;
class Navigator;

// What every page is handed: the seams of the desktop and the stores, all owned by
// the root and alive as long as any page.
struct AppContext {
    const Clock& clock;
    const AppPaths& paths;
    Navigator& navigator;
    // The seven stores join here when the root owns them.
};

}  // namespace tessivo

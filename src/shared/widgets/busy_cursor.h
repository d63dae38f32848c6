#pragma once

namespace tessivo {

// The busy cursor over the whole program while it lives: a step that may pass 100 ms makes
// one first and lets it go when done, however it ends (an exception included).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tessivo

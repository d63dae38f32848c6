#pragma once

namespace tessivo {

class DatabaseHelper;

// The busy cursor over the whole program while it lives: a step that may pass 100 ms makes
// one first and lets it go when done, however it ends (an exception included).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shows the busy cursor from the moment an action of the user starts to wait for another
// program's lock on `database` until that action is over: the window is frozen meanwhile.
void showBusyCursorWhileWaiting(DatabaseHelper& database);

}  // namespace tessivo

#pragma once

#include <memory>
#include <utility>

namespace tessivo {

// While it lives, the action of the user under way (or the next one to meet another program's
// lock) does not end when the event loop next runs: work spread over several turns, as a page's
// first loads are, waits for the lock once in all. Once it is let go, the action ends when the
// loop next runs. An empty hold holds nothing.
class ActionHold {
public:
    ActionHold() = default;
    explicit ActionHold(std::shared_ptr<void> token) : m_token(std::move(token)) {}

    void release() { m_token.reset(); }
    bool isHeld() const { return m_token != nullptr; }

private:
    std::shared_ptr<void> m_token;
};

}  // namespace tessivo

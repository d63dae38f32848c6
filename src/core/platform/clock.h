#pragma once

#include <QDateTime>

namespace tessivo {

// The program's one source of "now", so tests can fix the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    // Shared by code that is handed no clock of its own.
    static const Clock& instance();
};

}  // namespace tessivo

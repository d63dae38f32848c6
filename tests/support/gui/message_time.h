#pragma once

namespace tessivo {
class Messenger;
}

namespace tessivo::test {

// Lets the bar's time pass at once: the message shown and every one waiting behind it run out,
// in order, as their timers would end them. True once the bar is empty.
bool letMessagesPass(Messenger& messenger);

}  // namespace tessivo::test

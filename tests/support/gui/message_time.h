#pragma once

namespace tessivo {
class Messenger;
}

namespace tessivo::test {

// Ends the message the bar shows as its timer would; false when none is showing on its clock.
bool endShownMessage(Messenger& messenger);

// Lets the bar's time pass at once: the message shown and every one waiting behind it run out,
// in order, as their timers would end them. True once the bar is empty.
bool letMessagesPass(Messenger& messenger);

}  // namespace tessivo::test

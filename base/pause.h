#pragma once

#include <functional>

// The console's one way to wait: let pending events run, then sleep 10 ms.
// Replies, timer ticks and clicks may therefore be handled inside a wait.
void Pause();
void Pauses(int count);
// Pauses count times, asking stop before each; false as soon as it says yes,
// so that a click handled inside the wait can end it.
bool PausesUnless(int count, const std::function<bool()> &stop);

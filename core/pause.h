#pragma once

// The console's one way to wait: let pending events run, then sleep 10 ms.
// Replies, timer ticks and clicks may therefore be handled inside a wait.
void Pause();
void Pauses(int count);

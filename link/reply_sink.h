// SPDX-License-Identifier: MIT
#pragma once

// Where received bytes go: the reply processor, fed by the transport and by
// the emulator alike.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void Append(const char *bytes, int count) = 0;
    // The link went down or is opened anew: a line begun on it will never
    // be finished, and must not be joined to the first bytes of the next.
    virtual void dropPartialLine() {}
};

#pragma once

// Where received bytes go: the reply processor, fed by the transport and by
// the emulator alike.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void Append(const char *bytes, int count) = 0;
};

#pragma once

// Where command bytes go: the transport in NET and COM mode, a recorder in tests.
class CommandTransport {
public:
    virtual ~CommandTransport() = default;
    virtual void Send(const char *bytes, int count) = 0;
};

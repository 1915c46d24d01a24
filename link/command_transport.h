// SPDX-License-Identifier: MIT
#pragma once

// Where command bytes go: the transport in NET and COM mode, a recorder in tests.
class CommandTransport {
public:
    virtual ~CommandTransport() = default;
    virtual void Send(const char *bytes, int count) = 0;
    // Whether bytes handed over now would leave: the link is up. A command
    // handed over while it is not is dropped, and the send log says so.
    virtual bool canSend() const { return true; }
};

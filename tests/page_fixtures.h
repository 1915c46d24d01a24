// SPDX-License-Identifier: MIT
#pragma once

// Set-up shared by the page tests: a command set that records what it sends.

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "link/command_transport.h"

#include <QStringList>

#include <functional>

// Collects every command text handed to the transport; `onSend`, where set,
// sees each one as it goes.
class SentCommands : public CommandTransport {
public:
    void Send(const char *bytes, int count) override
    {
        texts << QString::fromLatin1(bytes, count);
        if (onSend)
            onSend(texts.last());
    }

    QStringList texts;
    std::function<void(const QString &)> onSend;
};

// A command set on a NET connection that records instead of sending, and
// does not wait between commands.
struct RecordingConsole {
    RecordingConsole()
    {
        option.connect.mode = ConnectOption::NET;
        command.attach({&option, nullptr, &sent, nullptr});
        command.setPause([] {});
    }

    MatrixOption option;
    SentCommands sent;
    CommandSender command;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "console/command_sender.h"
#include "console/reply_dispatcher.h"

// The console object: the reply dispatcher (holding the switching model),
// which the reply processor hands each reply to, and the command sender.
class SwitcherConsole {
public:
    ReplyDispatcher dispatcher;
    CommandSender command;
};

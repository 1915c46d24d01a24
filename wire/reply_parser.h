// SPDX-License-Identifier: MIT
#pragma once

#include "wire/received_text.h"

class ReplyHandler;

// Recognises a structured reply line (as received, line ends included) by
// fixed characters at fixed columns, cuts its numbers and texts out and hands
// the reply to handler. True when some reply form fitted the line, even if
// one of its numbers did not convert and so the handler heard nothing.
bool ParseReply(ReplyHandler &handler, const char *line, int n);

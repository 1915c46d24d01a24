#pragma once

#include "core/received_text.h"

#include <QString>

class QObject;
class EventTarget;

// Recognises a structured reply line (as received, line ends included) by
// fixed characters at fixed columns, cuts its numbers and texts out and sends
// the matching internal event to target. True when some reply form fitted the
// line, even if one of its numbers did not convert and so no event was sent.
bool ParseReply(EventTarget *target, const char *line, int n);
// The same for an object that takes the events through QObject::event.
bool ParseReply(QObject *target, const char *line, int n);

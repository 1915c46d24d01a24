#pragma once

#include <QString>

class QObject;

// Recognises a structured reply line (as received, line ends included) by
// fixed characters at fixed columns, cuts its numbers and texts out and sends
// the matching internal event to target. True when some reply form fitted the
// line, even if one of its numbers did not convert and so no event was sent.
bool ParseReply(QObject *target, const char *line, int n);

// Received bytes as text for the operator: UTF-8 where the bytes are valid
// UTF-8, Latin-1 otherwise, so that any byte still shows as something.
QString ReceivedText(const char *bytes, int count);

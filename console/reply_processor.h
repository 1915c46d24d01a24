// SPDX-License-Identifier: MIT
#pragma once

#include "link/reply_sink.h"

#include <QByteArrayView>

class LogSink;
class ReplyHandler;

// Cuts received bytes into lines, logs each line and hands each reply it
// recognises to the handler: first the fixed replies, then the structured
// parser. Without a handler the lines are only logged.
class ReplyProcessor : public ReplySink {
public:
    static constexpr int BufferSize = 1024;

    ReplyProcessor(ReplyHandler *handler, LogSink *receiveLog);

    void Append(const char *bytes, int count) override;
    void dropPartialLine() override;
    void ProcessLine(const char *line, int length);
    bool ClassifyFixed(const char *line, int length);

    // Lines received since the start.
    qint64 lineCount() const { return linesReceived; }

private:
    void appendToLog(QByteArrayView line);

    ReplyHandler *handler;
    LogSink *receiveLog;
    char lineBuffer[BufferSize];
    int lineLength = 0;
    // A line outgrew the buffer; its remaining bytes are skipped up to its line feed.
    bool droppingLongLine = false;
    qint64 linesReceived = 0;
};

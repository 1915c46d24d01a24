#pragma once

#include "link/reply_sink.h"

#include <QByteArrayView>

#include <memory>

class QObject;
class EventTarget;
class LogSink;

// Cuts received bytes into lines, logs each line and turns it into internal
// events sent to target: first the fixed replies, then the structured parser.
class TDataProcess : public ReplySink {
public:
    static constexpr int BufferSize = 1024;

    TDataProcess(EventTarget *target, LogSink *receiveLog);
    // For a target that takes the events through QObject::event.
    TDataProcess(QObject *target, LogSink *receiveLog);
    ~TDataProcess() override;

    void Append(const char *bytes, int count) override;
    void ProcessLine(const char *line, int length);
    bool ClassifyFixed(const char *line, int length);

    // Lines received since the start.
    qint64 lineCount() const { return linesReceived; }

private:
    void appendToLog(QByteArrayView line);

    std::unique_ptr<EventTarget> qtTarget; // set when the target is a plain QObject
    EventTarget *target;
    LogSink *receiveLog;
    char lineBuffer[BufferSize];
    int lineLength = 0;
    // A line outgrew the buffer; its remaining bytes are skipped up to its line feed.
    bool droppingLongLine = false;
    qint64 linesReceived = 0;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "base/time_stamp.h"
#include "wire/received_text.h"

#include <QByteArrayView>
#include <QString>

// Shown after a command that never left because the link was down.
inline constexpr char NotSentMark[] = "  (not sent)";

// Where a command log goes: the console's log model, or a test's collector.
// An entry is the moment it was logged and the line's bytes as they went
// over the wire; turning them into text is left to whoever shows them.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes) = 0;
    // A command that was not sent: logged all the same, so the log tells
    // what the operator asked for, and marked with NotSentMark.
    virtual void appendUnsentEntry(qint64 secsSinceEpoch, QByteArrayView bytes)
    {
        appendEntry(secsSinceEpoch, bytes.toByteArray() + NotSentMark);
    }
};

// Collects the log as text: each entry's time stamp on a line of its own,
// then its text, which keeps its own line end or gets CR LF.
class StringLogSink : public LogSink {
public:
    void appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override
    {
        text_ += stamps.text(secsSinceEpoch) + QStringLiteral("\r\n") + ReceivedText(bytes.data(), int(bytes.size()));
        if (!bytes.endsWith('\n'))
            text_ += QStringLiteral("\r\n");
    }
    const QString &text() const { return text_; }
    void clear() { text_.clear(); }

private:
    QString text_;
    TimeStampCache stamps;
};

#pragma once

#include "core/log_sink.h"

class QPlainTextEdit;

// Appends log text to a memo; only the new text is inserted, so the cost of
// an entry does not grow with the length of the log.
class MemoLogSink : public LogSink {
public:
    explicit MemoLogSink(QPlainTextEdit *memo) : memo(memo) {}
    void appendLogText(const QString &text) override;

private:
    QPlainTextEdit *memo;
};

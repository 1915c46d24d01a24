#pragma once

#include <QString>

// Where a command log goes: the main window appends to its memo, tests collect.
// Text arrives exactly as the log format gives it, "\r\n" line ends included.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void appendLogText(const QString &text) = 0;
};

// Collects log text in memory.
class StringLogSink : public LogSink {
public:
    void appendLogText(const QString &text) override { text_ += text; }
    const QString &text() const { return text_; }
    void clear() { text_.clear(); }

private:
    QString text_;
};

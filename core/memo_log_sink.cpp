/*
 * Appends log text at the memo's end with CR LF turned into LF, keeping the view at the bottom
 * only if it already was.
 */
#include "core/memo_log_sink.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

void MemoLogSink::appendLogText(const QString &text)
{
    if (!memo)
        return;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QScrollBar *bar = memo->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    if (following)
        bar->setValue(bar->maximum());
}

// SPDX-License-Identifier: MIT
// The command log target: lines of any bytes into a log with a small cap.

#include "fuzz/targets.h"

#include "console/command_log.h"
#include "console/daily_log.h"

bool Fuzz_command_log(const uint8_t *data, size_t size)
{
    // The first byte: the cap and which lines are commands never sent; the
    // rest: lines, cut at each line feed (kept, as a reply keeps it).
    if (size == 0)
        return true;
    const int keep = 1 + data[0] % 16;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    CommandLog log;
    log.setKeep(keep);
    qint64 second = 1'300'000'000;
    int appended = 0;
    for (qsizetype at = 0; at < input.size();) {
        qsizetype end = input.indexOf('\n', at);
        end = end < 0 ? input.size() : end + 1;
        const QByteArrayView line(input.constData() + at, end - at);
        if ((data[0] >> 4) & (1 << (appended % 4)))
            log.appendUnsentEntry(second, line);
        else
            log.appendEntry(second, line);
        second += line.size() % 3;
        ++appended;
        at = end;
        // The daily log's line of it: one line, whatever the bytes.
        const QByteArray daily = DailyLog::LineOf(second, appended % 2, line, false);
        if (!daily.endsWith('\n') || daily.count('\n') != 1)
            return false;
    }

    if (log.entryCount() > keep || log.droppedCount() + log.entryCount() != appended)
        return false;
    // A new log's first row: the empty line, or the notice of what was dropped.
    if (log.rowCount() != 1 + 2 * log.entryCount())
        return false;
    if (log.droppedCount() > 0 && log.rowText(0) != CommandLog::droppedNotice(log.droppedCount()))
        return false;
    // Every row reads as text, and the export holds a line per row.
    for (int row = 0; row < log.rowCount(); ++row)
        (void)log.rowText(row);
    const QByteArray file = log.exportText();
    int rowEnds = 0;
    for (qsizetype at = file.indexOf("\r\n"); at >= 0; at = file.indexOf("\r\n", at + 2))
        ++rowEnds;
    return rowEnds >= log.rowCount();
}

// SPDX-License-Identifier: MIT
#include "console/command_log.h"

#include "wire/received_text.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The text of a line is shown and exported without its own line end.
QByteArrayView withoutLineEnd(QByteArrayView bytes)
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes;
}

} // namespace

CommandLog::CommandLog(QObject *parent) : QAbstractListModel(parent)
{
}

CommandLog::~CommandLog() = default;

void CommandLog::appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes)
{
    append(secsSinceEpoch, bytes, false);
}

void CommandLog::appendUnsentEntry(qint64 secsSinceEpoch, QByteArrayView bytes)
{
    append(secsSinceEpoch, bytes, true);
}

void CommandLog::append(qint64 secsSinceEpoch, QByteArrayView bytes, bool unsent)
{
    if (mirror) {
        if (unsent)
            mirror->appendUnsentEntry(secsSinceEpoch, bytes);
        else
            mirror->appendEntry(secsSinceEpoch, bytes);
    }
    const qsizetype length = bytes.size();
    if (blocks.empty() || blockCapacity - blockUsed < length) {
        // A line longer than a block gets a block of its own size.
        blockCapacity = std::max(BlockSize, length);
        blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(blockCapacity)));
        blockUsed = 0;
    }
    const Entry entry{secsSinceEpoch, quint32(firstBlock + blocks.size() - 1), quint32(blockUsed), quint32(length),
                      unsent};
    if (length > 0)
        std::memcpy(blocks.back().get() + blockUsed, bytes.data(), size_t(length));
    blockUsed += length;

    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + 1);
    entries.push_back(entry);
    if (longestEntry < 0 || entry.length > entries[size_t(longestEntry)].length)
        longestEntry = int(entries.size() - 1);
    endInsertRows();
    if (qsizetype(entries.size()) > keepEntries)
        // A batch at a time, so that a log at its cap does not tell its view
        // of a removal with every line.
        dropOldest(qsizetype(entries.size()) - keepEntries + keepEntries / 100);
}

void CommandLog::setKeep(qsizetype entries)
{
    keepEntries = std::max<qsizetype>(1, entries);
    if (qsizetype(this->entries.size()) > keepEntries)
        dropOldest(qsizetype(this->entries.size()) - keepEntries);
}

void CommandLog::dropOldest(qsizetype count)
{
    count = std::min(count, qsizetype(entries.size()));
    if (count <= 0)
        return;
    const bool headBefore = hasHeadRow();
    const int first = int(headBefore);
    // Without a first row before, the first of the dropped rows becomes the notice.
    beginRemoveRows(QModelIndex(), first, first + 2 * int(count) - 1 - int(!headBefore));
    entries.erase(entries.begin(), entries.begin() + count);
    dropped += count;
    // Blocks no entry points into any more are given back.
    const quint32 firstUsed = entries.empty() ? firstBlock + quint32(blocks.size()) - 1 : entries.front().block;
    while (firstBlock < firstUsed) {
        blocks.pop_front();
        ++firstBlock;
    }
    longestEntry -= int(count);
    if (longestEntry < 0) {
        // The newest of the longest, so that it stays the longest for long.
        for (size_t i = 0; i < entries.size(); ++i)
            if (longestEntry < 0 || entries[i].length >= entries[size_t(longestEntry)].length)
                longestEntry = int(i);
    }
    endRemoveRows();
    emit dataChanged(index(0), index(0));
}

QString CommandLog::droppedNotice(qint64 count)
{
    // Digits in threes, set apart by blanks, as the operator reads a count.
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return count == 1 ? QStringLiteral("\u2026 1 older line is not kept here")
                      : QStringLiteral("\u2026 %1 older lines are not kept here").arg(digits);
}

qsizetype CommandLog::memoryBytes() const
{
    const qsizetype stored = blocks.empty() ? 0 : qsizetype(blocks.size() - 1) * BlockSize + blockCapacity;
    return qsizetype(entries.size() * sizeof(Entry)) + stored;
}

void CommandLog::clear()
{
    beginResetModel();
    std::deque<Entry>().swap(entries);
    blocks.clear();
    firstBlock = 0;
    blockCapacity = blockUsed = 0;
    leadingBlank = false;
    dropped = 0;
    longestEntry = -1;
    endResetModel();
}

int CommandLog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(hasHeadRow()) + 2 * int(entries.size());
}

QVariant CommandLog::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return rowText(index.row());
}

const CommandLog::Entry *CommandLog::entryAt(int row, bool *isStamp) const
{
    row -= int(hasHeadRow());
    if (row < 0 || row >= 2 * int(entries.size()))
        return nullptr;
    *isStamp = row % 2 == 0;
    return &entries[size_t(row / 2)];
}

QByteArrayView CommandLog::bytesOf(const Entry &entry) const
{
    return QByteArrayView(blocks[entry.block - firstBlock].get() + entry.offset, qsizetype(entry.length));
}

QString CommandLog::rowText(int row) const
{
    bool isStamp = false;
    const Entry *entry = entryAt(row, &isStamp);
    if (!entry)
        return row == 0 && dropped > 0 ? droppedNotice(dropped) : QString();
    if (isStamp)
        return stamps.text(entry->second);
    const QByteArrayView text = withoutLineEnd(bytesOf(*entry));
    const QString shown = ReceivedText(text.data(), int(text.size()));
    return entry->unsent ? shown + QLatin1String(NotSentMark) : shown;
}

int CommandLog::longestRow() const
{
    return longestEntry < 0 ? -1 : int(hasHeadRow()) + 2 * longestEntry + 1;
}

QByteArray CommandLog::exportText() const
{
    QByteArray file;
    const QByteArray lineEnd("\r\n");
    if (dropped > 0)
        file += droppedNotice(dropped).toUtf8() + lineEnd;
    else if (leadingBlank)
        file += lineEnd;
    for (const Entry &entry : entries) {
        file += stamps.text(entry.second).toLatin1() + lineEnd;
        const QByteArrayView text = withoutLineEnd(bytesOf(entry));
        if (IsAsciiBytes(text))
            file += text;
        else
            file += ReceivedText(text.data(), int(text.size())).toUtf8();
        if (entry.unsent)
            file += NotSentMark;
        file += lineEnd;
    }
    return file;
}

QString CommandLog::exportTo(const QString &path) const
{
    const QByteArray text = exportText();
    // The system's reason, also where the device kept it to itself.
    const auto reasonOf = [](const QFileDevice &file) {
        const int code = errno;
        const QString reason = file.errorString();
        return reason.isEmpty() || reason == QLatin1String("Unknown error") ? qt_error_string(code) : reason;
    };
    // A device or a pipe is written to as it stands: there is no file to replace.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(text) != text.size() || !device.flush())
            return reasonOf(device);
        return {};
    }
    // Written aside and put in place at the end, so that a failed export
    // leaves an earlier file as it was (unless the folder allows no file
    // aside, where the file is written in place). The bytes are pushed out
    // before the commit, which would otherwise lose the reason a full disk gives.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return reasonOf(file);
    if (file.write(text) != text.size() || !file.flush()) {
        const QString reason = reasonOf(file);
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : reasonOf(file);
}

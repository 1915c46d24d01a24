#include "console/command_log.h"

#include "wire/received_text.h"

#include <QSaveFile>

#include <algorithm>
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
    const qsizetype length = bytes.size();
    if (blocks.empty() || blockCapacity - blockUsed < length) {
        // A line longer than a block gets a block of its own size.
        blockCapacity = std::max(BlockSize, length);
        blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(blockCapacity)));
        blockUsed = 0;
    }
    const Entry entry{secsSinceEpoch, quint32(blocks.size() - 1), quint32(blockUsed), quint32(length), unsent};
    if (length > 0)
        std::memcpy(blocks.back().get() + blockUsed, bytes.data(), size_t(length));
    blockUsed += length;

    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + 1);
    entries.push_back(entry);
    if (longestEntry < 0 || entry.length > entries[size_t(longestEntry)].length)
        longestEntry = int(entries.size() - 1);
    endInsertRows();
}

void CommandLog::clear()
{
    beginResetModel();
    std::deque<Entry>().swap(entries);
    blocks.clear();
    blockCapacity = blockUsed = 0;
    leadingBlank = false;
    longestEntry = -1;
    endResetModel();
}

int CommandLog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(leadingBlank) + 2 * int(entries.size());
}

QVariant CommandLog::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return rowText(index.row());
}

const CommandLog::Entry *CommandLog::entryAt(int row, bool *isStamp) const
{
    row -= int(leadingBlank);
    if (row < 0 || row >= 2 * int(entries.size()))
        return nullptr;
    *isStamp = row % 2 == 0;
    return &entries[size_t(row / 2)];
}

QByteArrayView CommandLog::bytesOf(const Entry &entry) const
{
    return QByteArrayView(blocks[entry.block].get() + entry.offset, qsizetype(entry.length));
}

QString CommandLog::rowText(int row) const
{
    bool isStamp = false;
    const Entry *entry = entryAt(row, &isStamp);
    if (!entry)
        return {};
    if (isStamp)
        return stamps.text(entry->second);
    const QByteArrayView text = withoutLineEnd(bytesOf(*entry));
    const QString shown = ReceivedText(text.data(), int(text.size()));
    return entry->unsent ? shown + QLatin1String(NotSentMark) : shown;
}

int CommandLog::longestRow() const
{
    return longestEntry < 0 ? -1 : int(leadingBlank) + 2 * longestEntry + 1;
}

QByteArray CommandLog::exportText() const
{
    QByteArray file;
    const QByteArray lineEnd("\r\n");
    if (leadingBlank)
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
    // Written aside and put in place at the end, so that a failed export
    // leaves an earlier file as it was (unless the folder allows no file
    // aside, where the file is written in place).
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray text = exportText();
    if (file.write(text) != text.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}

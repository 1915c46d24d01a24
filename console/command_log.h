// SPDX-License-Identifier: MIT
#pragma once

#include "base/time_stamp.h"
#include "console/log_sink.h"

#include <QAbstractListModel>

#include <deque>
#include <memory>

// One command log as the console keeps it for the whole run: a compact list
// of entries (when, and the line's bytes as received or sent), decoded only
// when a row is shown or exported, so that appending costs the same however
// long the log has grown and a line takes little more than its own bytes.
//
// The rows read as the log's text box always has: an empty first line, then
// for every entry its time stamp and its text (without its line end).
// Clearing empties the log, first line included.
//
// At most keep() entries are held: beyond them the oldest go, a hundredth of
// the log at a time, and the first row says how many ("… 12 345 older lines
// are not kept here"), in the export too.
class CommandLog : public QAbstractListModel, public LogSink {
    Q_OBJECT
public:
    explicit CommandLog(QObject *parent = nullptr);
    ~CommandLog() override;

    void appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override;
    // Kept as a flag on the entry; its row and the export show NotSentMark.
    void appendUnsentEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override;
    void clear();
    // Where every entry goes as well, as it comes (the daily log); none when null.
    void setMirror(LogSink *mirror) { this->mirror = mirror; }

    static constexpr qsizetype DefaultKeep = 1'000'000;
    // Entries held at most (at least 1); lowering it drops the surplus now.
    void setKeep(qsizetype entries);
    qsizetype keep() const { return keepEntries; }
    // Entries dropped since the log was last cleared.
    qint64 droppedCount() const { return dropped; }
    // "… 12 345 older lines are not kept here".
    static QString droppedNotice(qint64 count);
    // What the entries and their bytes take, near enough.
    qsizetype memoryBytes() const;

    int entryCount() const { return int(entries.size()); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString rowText(int row) const;
    // The text row of the entry with the most bytes, -1 without entries: near
    // enough the widest row, which a view needs for its horizontal range.
    int longestRow() const;

    // The log as a text file: every row ended by CR LF, no byte-order mark.
    // Plain ASCII comes out byte for byte, any other character as UTF-8.
    QByteArray exportText() const;
    // Writes exportText() to path, replacing that file. Empty on success,
    // otherwise the reason it failed.
    QString exportTo(const QString &path) const;

private:
    struct Entry {
        qint64 second;
        quint32 block;
        quint32 offset;
        quint32 length;
        bool unsent; // fits the padding: an entry stays 24 bytes
    };
    // Line bytes live in blocks of this size, one after the other, so that
    // growing never moves what is stored.
    static constexpr qsizetype BlockSize = 64 * 1024;

    void append(qint64 secsSinceEpoch, QByteArrayView bytes, bool unsent);
    void dropOldest(qsizetype count);
    // The first row: the blank line a new log starts with, or the notice of dropped entries.
    bool hasHeadRow() const { return leadingBlank || dropped > 0; }
    QByteArrayView bytesOf(const Entry &entry) const;
    // The entry behind a row, and whether the row is its time stamp; null for the first line.
    const Entry *entryAt(int row, bool *isStamp) const;

    std::deque<Entry> entries;
    std::deque<std::unique_ptr<char[]>> blocks;
    quint32 firstBlock = 0; // the number Entry::block gives the front of `blocks`
    qsizetype blockCapacity = 0; // of the last block
    qsizetype blockUsed = 0;
    bool leadingBlank = true;
    int longestEntry = -1;
    qsizetype keepEntries = DefaultKeep;
    qint64 dropped = 0;
    LogSink *mirror = nullptr;
    mutable TimeStampCache stamps;
};

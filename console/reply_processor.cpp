// SPDX-License-Identifier: MIT
#include "console/reply_processor.h"

#include "base/time_stamp.h"
#include "console/log_sink.h"
#include "wire/reply_handler.h"
#include "wire/reply_parser.h"

#include <QByteArrayView>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

struct FixedReply {
    std::string_view text;
    void (ReplyHandler::*report)();
};

// Compared in this order; the first equal text wins.
constexpr std::array<FixedReply, 29> FixedReplies{{
    {"--!", &ReplyHandler::dashes},
    {"All A/V Closed!", &ReplyHandler::allAVClosed},
    {"All Closed.", &ReplyHandler::allAVClosed},
    {"All Audio Closed!", &ReplyHandler::allAudioClosed},
    {"All Video Closed!", &ReplyHandler::allVideoClosed},
    {"All Video Through!", &ReplyHandler::allVideoThrough},
    {"All Audio Through!", &ReplyHandler::allAudioThrough},
    {"All A/V Through!", &ReplyHandler::allAVThrough},
    {"All Through.", &ReplyHandler::allAVThrough},
    {"Bell Off!", &ReplyHandler::bellOff},
    {"Bell On!", &ReplyHandler::bellOn},
    {"CATC!", &ReplyHandler::catc},
    {"Closed The Bell.", &ReplyHandler::bellOff},
    {"CDLC!", &ReplyHandler::cdlc},
    {"CGPC!", &ReplyHandler::cgpc},
    {"Command Correct!", &ReplyHandler::commandCorrect},
    {"Command Invalid!", &ReplyHandler::commandInvalid},
    {"Control Port:RS-232!", &ReplyHandler::controlPortRS232},
    {"Control Port:RS-422!", &ReplyHandler::controlPortRS422},
    {"CSMC!", &ReplyHandler::csmc},
    {"Demo Mode!", &ReplyHandler::demoMode},
    {"Message Off!", &ReplyHandler::messageOff},
    {"Message On!", &ReplyHandler::messageOn},
    {"Out Of Range!", &ReplyHandler::outOfRange},
    {"Opened The Bell.", &ReplyHandler::bellOn},
    {"SetC!", &ReplyHandler::setc},
    {"System Locked!", &ReplyHandler::systemLocked},
    {"System Unlocked!", &ReplyHandler::systemUnlocked},
    {"Undo Ok!", &ReplyHandler::undoOk},
}};

// The fixed replies by length: the table's indexes, in table order, of the
// texts of each length, so that a line is compared only with texts of its own.
constexpr size_t LongestFixedReply = 20;
struct SameLength {
    std::array<unsigned char, 8> index{};
    size_t count = 0;
};
constexpr auto FixedRepliesByLength = [] {
    std::array<SameLength, LongestFixedReply + 1> table{};
    for (size_t k = 0; k < FixedReplies.size(); ++k) {
        SameLength &same = table[FixedReplies[k].text.size()];
        same.index[same.count++] = static_cast<unsigned char>(k);
    }
    return table;
}();

const char LongLineDropped[] = "(a reply line longer than 1024 bytes was dropped)\r\n";

const char *findLineFeed(const char *from, int count)
{
    return static_cast<const char *>(std::memchr(from, '\n', static_cast<size_t>(count)));
}

} // namespace

ReplyProcessor::ReplyProcessor(ReplyHandler *handler, LogSink *receiveLog) : handler(handler), receiveLog(receiveLog)
{
}

void ReplyProcessor::Append(const char *bytes, int count)
{
    if (!bytes)
        return;
    // The read's replies are told to the handler as one.
    ReplyHandler *const told = handler;
    if (told)
        told->beginReplies();
    const auto endReplies = qScopeGuard([told] {
        if (told)
            told->endReplies();
    });
    // Free space is checked per byte, so how the bytes were chunked never
    // decides whether a line that fits the buffer is kept. The loop takes
    // the bytes a line at a time, as far as they reach.
    int i = 0;
    while (i < count) {
        const char *at = bytes + i;
        const int rest = count - i;
        if (droppingLongLine) {
            const char *lineFeed = findLineFeed(at, rest);
            if (!lineFeed)
                return;
            droppingLongLine = false;
            i += static_cast<int>(lineFeed - at) + 1;
            continue;
        }
        if (lineLength == 0) {
            // A whole line within the chunk is handled where it lies. Bytes fed
            // in while its replies are handled go to the line buffer, never here.
            if (const char *lineFeed = findLineFeed(at, std::min(rest, BufferSize))) {
                const int length = static_cast<int>(lineFeed - at) + 1;
                i += length;
                ProcessLine(at, length);
                continue;
            }
        }
        if (lineLength == BufferSize) {
            // Keeping a cut-off line would feed the parser a wrong reply.
            lineLength = 0;
            droppingLongLine = *at != '\n';
            ++i;
            appendToLog(QByteArrayView(LongLineDropped));
            continue;
        }
        // Store up to the line feed, or as much as the buffer holds.
        const int room = std::min(rest, BufferSize - lineLength);
        const char *lineFeed = findLineFeed(at, room);
        const int taken = lineFeed ? static_cast<int>(lineFeed - at) + 1 : room;
        std::memcpy(lineBuffer + lineLength, at, static_cast<size_t>(taken));
        lineLength += taken;
        i += taken;
        if (lineFeed) {
            // Work on a copy so that bytes fed in while the line's replies are
            // handled start a fresh line instead of overwriting this one.
            std::array<char, BufferSize> line;
            const int length = lineLength;
            std::memcpy(line.data(), lineBuffer, static_cast<size_t>(length));
            lineLength = 0;
            ProcessLine(line.data(), length);
        }
    }
}

void ReplyProcessor::dropPartialLine()
{
    lineLength = 0;
    droppingLongLine = false;
}

void ReplyProcessor::ProcessLine(const char *line, int length)
{
    if (!line || length < 0)
        length = 0;
    ++linesReceived;
    if (receiveLog) {
        const void *nul = length > 0 ? std::memchr(line, '\0', static_cast<size_t>(length)) : nullptr;
        const int textLength = nul ? static_cast<int>(static_cast<const char *>(nul) - line) : length;
        appendToLog(QByteArrayView(line, textLength));
    }

    if (!handler)
        return;
    // A reply that cannot be handled must not stop the lines after it.
    try {
        if (!ClassifyFixed(line, length))
            ParseReply(*handler, line, length);
    } catch (...) {
    }
}

bool ReplyProcessor::ClassifyFixed(const char *line, int length)
{
    // The switcher ends its lines with CR LF; the fixed texts are compared without them.
    const std::string_view text =
        line && length >= 2 ? std::string_view(line, static_cast<size_t>(length - 2)) : std::string_view();
    if (text.size() > LongestFixedReply)
        return false;
    const SameLength &candidates = FixedRepliesByLength[text.size()];
    for (size_t k = 0; k < candidates.count; ++k) {
        const FixedReply &reply = FixedReplies[candidates.index[k]];
        if (text.front() == reply.text.front() && text == reply.text) {
            if (handler)
                (handler->*reply.report)();
            return true;
        }
    }
    return false;
}

void ReplyProcessor::appendToLog(QByteArrayView line)
{
    // The log keeps the raw bytes and the second; both turn into text only when shown.
    if (receiveLog)
        receiveLog->appendEntry(CurrentSecsSinceEpoch(), line);
}

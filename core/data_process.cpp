#include "core/data_process.h"

#include "core/events.h"
#include "core/log_sink.h"
#include "core/reply_parser.h"
#include "base/time_stamp.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

struct FixedReply {
    std::string_view text;
    int event;
};

// Compared in this order; the first equal text wins.
constexpr std::array<FixedReply, 29> FixedReplies{{
    {"--!", EV_DASHES},
    {"All A/V Closed!", EV_ALL_CLOSED},
    {"All Closed.", EV_ALL_CLOSED},
    {"All Audio Closed!", EV_ALL_AUDIO_CLOSED},
    {"All Video Closed!", EV_ALL_VIDEO_CLOSED},
    {"All Video Through!", EV_ALL_VIDEO_THROUGH},
    {"All Audio Through!", EV_ALL_AUDIO_THROUGH},
    {"All A/V Through!", EV_ALL_THROUGH},
    {"All Through.", EV_ALL_THROUGH},
    {"Bell Off!", EV_BELL_OFF},
    {"Bell On!", EV_BELL_ON},
    {"CATC!", EV_CATC},
    {"Closed The Bell.", EV_BELL_OFF},
    {"CDLC!", EV_CDLC},
    {"CGPC!", EV_CGPC},
    {"Command Correct!", EV_COMMAND_CORRECT},
    {"Command Invalid!", EV_COMMAND_INVALID},
    {"Control Port:RS-232!", EV_PORT_RS232},
    {"Control Port:RS-422!", EV_PORT_RS422},
    {"CSMC!", EV_CSMC},
    {"Demo Mode!", EV_DEMO_MODE},
    {"Message Off!", EV_MESSAGE_OFF},
    {"Message On!", EV_MESSAGE_ON},
    {"Out Of Range!", EV_OUT_OF_RANGE},
    {"Opened The Bell.", EV_BELL_ON},
    {"SetC!", EV_SETC},
    {"System Locked!", EV_SYSTEM_LOCKED},
    {"System Unlocked!", EV_SYSTEM_UNLOCKED},
    {"Undo Ok!", EV_UNDO_OK},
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

TDataProcess::TDataProcess(EventTarget *target, LogSink *receiveLog) : target(target), receiveLog(receiveLog) {}

TDataProcess::TDataProcess(QObject *target, LogSink *receiveLog)
    : qtTarget(target ? std::make_unique<QtEventTarget>(target) : nullptr), target(qtTarget.get()),
      receiveLog(receiveLog)
{
}

TDataProcess::~TDataProcess() = default;

void TDataProcess::Append(const char *bytes, int count)
{
    if (!bytes)
        return;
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
            // in while its events are handled go to the line buffer, never here.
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
            // Work on a copy so that bytes fed in while the line's events are
            // handled start a fresh line instead of overwriting this one.
            std::array<char, BufferSize> line;
            const int length = lineLength;
            std::memcpy(line.data(), lineBuffer, static_cast<size_t>(length));
            lineLength = 0;
            ProcessLine(line.data(), length);
        }
    }
}

void TDataProcess::ProcessLine(const char *line, int length)
{
    if (!line || length < 0)
        length = 0;
    ++linesReceived;
    if (receiveLog) {
        const void *nul = length > 0 ? std::memchr(line, '\0', static_cast<size_t>(length)) : nullptr;
        const int textLength = nul ? static_cast<int>(static_cast<const char *>(nul) - line) : length;
        appendToLog(QByteArrayView(line, textLength));
    }

    // A reply that cannot be handled must not stop the lines after it.
    try {
        if (!ClassifyFixed(line, length))
            ParseReply(target, line, length);
    } catch (...) {
    }
}

bool TDataProcess::ClassifyFixed(const char *line, int length)
{
    // The switcher ends its lines with CR LF; the fixed texts are compared without them.
    const std::string_view text = line && length >= 2 ? std::string_view(line, static_cast<size_t>(length - 2))
                                                       : std::string_view();
    if (text.size() > LongestFixedReply)
        return false;
    const SameLength &candidates = FixedRepliesByLength[text.size()];
    for (size_t k = 0; k < candidates.count; ++k) {
        const FixedReply &reply = FixedReplies[candidates.index[k]];
        if (text.front() == reply.text.front() && text == reply.text) {
            RaiseEvent(target, reply.event);
            return true;
        }
    }
    return false;
}

void TDataProcess::appendToLog(QByteArrayView line)
{
    // The log keeps the raw bytes and the second; both turn into text only when shown.
    if (receiveLog)
        receiveLog->appendEntry(CurrentSecsSinceEpoch(), line);
}

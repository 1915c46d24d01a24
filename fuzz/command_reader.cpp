// SPDX-License-Identifier: MIT
// The simulator's command reader target: chunking never changes the commands.

#include "fuzz/targets.h"

#include "sim/command_reader.h"

namespace {

// The defaulted == compares both members, so two readings match only when the finished commands,
// in order, and the unfinished tail agree.
struct Reading {
    QByteArrayList commands;
    QByteArray pending;
    bool operator==(const Reading &other) const = default;
};

} // namespace

bool Fuzz_command_reader(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    CommandReader whole;
    const Reading atOnce{whole.feed(bytes), whole.pending()};

    // Split once, where the first byte says.
    CommandReader split;
    // The first byte scales the cut into 0..size-1: with 10 bytes, byte 128 cuts at 128*10/256 =
    // 5, byte 0 leaves the first chunk empty, and byte 255 cuts at 9.
    const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(static_cast<unsigned char>(bytes[0])) * bytes.size() / 256;
    Reading inTwo{split.feed(bytes.first(at)), {}};
    inTwo.commands += split.feed(bytes.sliced(at));
    inTwo.pending = split.pending();

    CommandReader single;
    Reading byteByByte;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        byteByByte.commands += single.feed(bytes.sliced(i, 1));
    byteByByte.pending = single.pending();

    return atOnce == inTwo && atOnce == byteByByte;
}

// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

// Cuts the bytes a console sends into commands. Commands carry no line end:
// one that begins with "/" ends with its ";", any other with its "." (or a
// stray ";"). Bytes may arrive split anywhere or run together; blanks and
// line ends between commands, as a terminal or a script adds them, are
// skipped. Unfinished bytes wait for the next feed.
class CommandReader {
public:
    // Longer than any command the console sends (a list of 256 outputs is
    // under a kilobyte); anything longer is cut off and passed on whole as
    // one command, which the device rejects, and its rest up to the next
    // terminator is skipped.
    static constexpr int MaxCommandLength = 4096;

    QByteArrayList feed(QByteArrayView bytes);
    // Bytes of a command not yet complete.
    QByteArray pending() const { return partial; }

private:
    QByteArray partial;
    bool skippingRest = false;
};

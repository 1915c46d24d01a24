// SPDX-License-Identifier: MIT
#include "sim/command_reader.h"

QByteArrayList CommandReader::feed(QByteArrayView bytes)
{
    QByteArrayList commands;
    for (const char c : bytes) {
        const bool slashCommand = partial.startsWith('/');
        const bool terminator = c == ';' || (c == '.' && !slashCommand);
        if (skippingRest) {
            if (terminator)
                skippingRest = false;
            continue;
        }
        // Between commands: blanks, line ends and other control bytes.
        if (partial.isEmpty() && static_cast<unsigned char>(c) <= ' ')
            continue;
        // A "/" can only start a command outside the slash family: what came
        // before it was a command left unfinished.
        if (c == '/' && !partial.isEmpty() && !slashCommand) {
            commands << partial;
            partial.clear();
        }
        partial += c;
        if (terminator) {
            commands << partial;
            partial.clear();
        } else if (partial.size() >= MaxCommandLength) {
            commands << partial;
            partial.clear();
            skippingRest = true;
        }
    }
    return commands;
}

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// What one run of the reply path did, for the replay test's checks.
struct ReplyPathRun {
    int lines = 0;   // receive log entries written
    int replies = 0; // replies that reached the dispatcher
    // With a link loss: a logged line held bytes from both sides of it.
    bool joinedAcrossLoss = false;
};

// Feeds bytes, as they might come from a switcher, through the console's
// whole reply path: line assembly, the fixed replies, the structured parser
// and the dispatch into a 256 x 256 switching model and the status pages.
// The bytes arrive in four chunks, so that a line may span them. With
// linkLoss the link is lost between the second and the third, as the
// transport tells the reply processor. Needs a QCoreApplication. Shared by
// the fuzz target and the corpus replay test.
ReplyPathRun RunReplyPath(const uint8_t *data, size_t size, bool linkLoss = false);

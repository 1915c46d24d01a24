#pragma once

#include <cstddef>
#include <cstdint>

// What one run of the reply path did, for the replay test's checks.
struct ReplyPathRun {
    int lines = 0;   // receive log entries written
    int replies = 0; // replies that reached the dispatcher
};

// Feeds bytes, as they might come from a switcher, through the console's
// whole reply path: line assembly, the fixed replies, the structured parser
// and the dispatch into a 256 x 256 switching model and the status pages.
// The bytes arrive in two chunks, so that a line may span them. Needs a
// QCoreApplication. Shared by the fuzz target and the corpus replay test.
ReplyPathRun RunReplyPath(const uint8_t *data, size_t size);

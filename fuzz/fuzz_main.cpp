// SPDX-License-Identifier: MIT
// libFuzzer entry of one target: FUZZ_TARGET names it (reply_path, ...), and
// its harness Fuzz_<name> (fuzz/targets.h) says whether the input held.

#include "fuzz/targets.h"

#include <QCoreApplication>

#include <cstdlib>

#define FUZZ_JOIN2(a, b) a##b
#define FUZZ_JOIN(a, b) FUZZ_JOIN2(a, b)

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The engine expects an application object, as it has in the console.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A rule broken is a finding, as a crash is.
    if (!FUZZ_JOIN(Fuzz_, FUZZ_TARGET)(data, size))
        std::abort();
    return 0;
}

// libFuzzer entry for the reply path (see reply_path.h).

#include "fuzz/reply_path.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The engine expects an application object, as it has in the console.
    static int argc = 1;
    static char name[] = "fuzz_reply_path";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RunReplyPath(data, size);
    return 0;
}

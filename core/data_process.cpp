#include "core/data_process.h"

// Placeholder: the line assembly and classification arrive with the reply-processing work.

TDataProcess::TDataProcess(QObject *target, LogSink *receiveLog) : target(target), receiveLog(receiveLog) {}

void TDataProcess::Append(const char *, int) {}

void TDataProcess::ProcessLine(const char *, int) {}

bool TDataProcess::ClassifyFixed(const char *, int)
{
    return false;
}

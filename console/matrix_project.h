#pragma once

#include "console/receive_module.h"
#include "console/matrix_command.h"

// The console object: the reply dispatcher (holding the switching model),
// which the reply processor hands each reply to, and the command sender.
class TMatrixProject {
public:
    TReceiveModule receive;
    TMatrixCommand command;
};

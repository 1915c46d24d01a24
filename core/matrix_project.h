#pragma once

#include "core/receive_module.h"
#include "protocol/matrix_command.h"

// The console object: event dispatch (holding the switching model) and the
// command sender.
class TMatrixProject {
public:
    void Dispatch(int number, EventParam wParam, EventParam lParam) { receive.Dispatch(number, wParam, lParam); }

    TReceiveModule receive;
    TMatrixCommand command;
};

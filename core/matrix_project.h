#pragma once

#include "core/receive_module.h"
#include "protocol/matrix_command.h"

// The console object: event dispatch (holding the switching model) and the
// command sender. The reply processor hands it the internal events directly.
class TMatrixProject : public EventTarget {
public:
    void Dispatch(int number, EventParam wParam, EventParam lParam) { receive.Dispatch(number, wParam, lParam); }
    void receiveEvent(int number, EventParam wParam, EventParam lParam) override { Dispatch(number, wParam, lParam); }

    TReceiveModule receive;
    TMatrixCommand command;
};

#pragma once

#include "core/events.h"
#include "views/control_module.h"

class StatusPages;

// Hands every internal event to the model operation or page that shows it.
class TReceiveModule {
public:
    void attachPages(StatusPages *pages) { this->pages = pages; }
    void Dispatch(int number, EventParam wParam, EventParam lParam);

    TControlModule model;

private:
    StatusPages *pages = nullptr;
};

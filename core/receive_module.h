#pragma once

#include "core/events.h"
#include "views/routing_model.h"

class StatusPages;

// Hands every internal event to the model operation or page that shows it.
class TReceiveModule {
public:
    void attachPages(StatusPages *pages) { this->pages = pages; }
    void Dispatch(int number, EventParam wParam, EventParam lParam);

    RoutingModel model;

private:
    StatusPages *pages = nullptr;
};

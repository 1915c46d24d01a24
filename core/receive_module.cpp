#include "core/receive_module.h"

#include "core/status_pages.h"

// Placeholder: the event catalogue's dispatch arrives with the switching-model work.
void TReceiveModule::Dispatch(int, EventParam, EventParam) {}

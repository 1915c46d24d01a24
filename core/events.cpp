/*
 * Delivers an internal event synchronously to a QObject; a null target gets nothing.
 */
#include "core/events.h"

#include <QCoreApplication>

void RaiseEvent(QObject *target, int number, EventParam wParam, EventParam lParam)
{
    if (!target)
        return;
    InternalEvent event(number, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
}

// SPDX-License-Identifier: MIT
#include "link/model_probe.h"

#include "link/model_query.h"

#include <QIODevice>

// The timer is a child of the probe, and a single-shot precise timer, so the tick count is kept
// closely.
ModelProbe::ModelProbe(QObject *parent) : QObject(parent), wait(this)
{
    wait.setSingleShot(true);
    wait.setTimerType(Qt::PreciseTimer);
    connect(&wait, &QTimer::timeout, this, &ModelProbe::waitOver);
}

void ModelProbe::start(QIODevice &device, int ticks)
{
    cancel();
    line = &device;
    SendModelQuery(device);
    // With 32 ticks, for example, the answer comes after 320 ms.
    wait.start(ticks * ModelQueryTickMs);
}

void ModelProbe::cancel()
{
    wait.stop();
    line.clear();
}

bool ModelProbe::isRunning() const
{
    return wait.isActive();
}

void ModelProbe::waitOver()
{
    // line is a QPointer, so a device destroyed during the wait reads as null, and the answer is
    // empty.
    QIODevice *device = line;
    // It is cleared before the signal, so a start made by the receiver keeps the line it sets.
    line.clear();
    const QByteArray answer = device && device->isOpen() ? device->read(ModelReplyChunk) : QByteArray();
    // The receiver may start the next probe at once.
    emit answered(answer);
}

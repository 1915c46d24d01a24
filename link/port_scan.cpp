// SPDX-License-Identifier: MIT
#include "link/port_scan.h"

#include "link/model_probe.h"
#include "link/model_query.h"

#include <QSerialPort>

namespace {

// Queries on one port at one rate while it stays silent.
constexpr int AttemptsPerPort = 5;

} // namespace

PortScan::PortScan(QObject *parent) : QObject(parent)
{
    lanes.resize(LastComPort - FirstComPort + 1);
    for (std::size_t index = 0; index < lanes.size(); ++index) {
        Lane &lane = lanes[index];
        lane.comPort = FirstComPort + int(index);
        lane.port = new QSerialPort(this);
        // One name for all of them: together they are the search's serial device.
        lane.port->setObjectName(QStringLiteral("ybCOMMatrix"));
        PrepareSwitcherPort(*lane.port);
        lane.port->setBaudRate(115200);
        lane.probe = new ModelProbe(this);
        connect(lane.probe, &ModelProbe::answered, this,
                [this, index](const QByteArray &bytes) { laneAnswered(lanes[index], bytes); });
    }
}

PortScan::~PortScan() = default;

void PortScan::start(const QList<SerialPortAssignment> &assignments, KnownAnswer knownAnswer)
{
    stop();
    known = std::move(knownAnswer);
    for (Lane &lane : lanes) {
        lane.device.clear();
        for (const SerialPortAssignment &assignment : assignments)
            if (assignment.comPort == lane.comPort)
                lane.device = assignment.device;
    }
    running = true;
    startRate(0);
}

void PortScan::stop()
{
    running = false;
    waiting = 0;
    for (Lane &lane : lanes) {
        lane.probe->cancel();
        lane.port->close();
        lane.asking = false;
        lane.known = false;
    }
}

bool PortScan::isRunning() const
{
    return running;
}

QSerialPort &PortScan::port(int comPort)
{
    return *lanes.at(std::size_t(comPort - FirstComPort)).port;
}

int PortScan::rate() const
{
    return SearchRateOrder[rateIndex];
}

void PortScan::startRate(std::size_t index)
{
    rateIndex = index;
    if (rateIndex >= SearchRateOrder.size()) {
        stop();
        emit nothingFound();
        return;
    }
    for (Lane &lane : lanes) {
        lane.port->setBaudRate(rate());
        // A port that did not open at the last rate is tried again, as it
        // would be when its turn came round in a scan one port at a time.
        lane.asking = lane.port->isOpen() || OpenSwitcherPort(*lane.port, lane.device);
        lane.known = false;
        lane.attempts = 0;
        lane.reply.clear();
    }
    nextRound();
}

void PortScan::nextRound()
{
    // The lowest port not yet passed over decides: a known answer there wins,
    // a port still asking there means waiting for it.
    const Lane *lowest = nullptr;
    for (const Lane &lane : lanes)
        if (lane.asking || lane.known) {
            lowest = &lane;
            break;
        }
    if (!lowest) {
        startRate(rateIndex + 1);
        return;
    }
    if (lowest->known) {
        win(*lowest);
        return;
    }
    // Above a known answer no port can win at this rate any more.
    bool beaten = false;
    for (Lane &lane : lanes) {
        if (beaten)
            lane.asking = false;
        beaten = beaten || lane.known;
    }

    const int ticks = SearchWaitTicks(rate());
    for (Lane &lane : lanes)
        if (lane.asking) {
            ++lane.attempts;
            ++waiting;
            lane.probe->start(*lane.port, ticks);
        }
    emit roundStarted(lowest->comPort, rate());
}

void PortScan::laneAnswered(Lane &lane, const QByteArray &bytes)
{
    if (!bytes.isEmpty()) {
        lane.asking = false;
        lane.reply = ScannedReply(bytes);
        lane.known = known && known(lane.reply);
    } else if (lane.attempts >= AttemptsPerPort) {
        lane.asking = false;
    }
    if (--waiting > 0)
        return;
    emit roundOver();
    // The receiver may have stopped the scan.
    if (running)
        nextRound();
}

void PortScan::win(const Lane &lane)
{
    const int comPort = lane.comPort;
    const int foundRate = rate();
    const QString reply = lane.reply;
    stop();
    emit found(comPort, foundRate, reply);
}

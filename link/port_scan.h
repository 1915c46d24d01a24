// SPDX-License-Identifier: MIT
#pragma once

#include "settings/serial_ports.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class ModelProbe;
class QSerialPort;

// Looks for a switcher on COM1 ... COM16 all at once. Every port that opens
// is put the model query side by side with the others, at the rates of
// SearchRateOrder one after another, up to five times at each rate while it
// stays silent. The queries go out in rounds: a round ends when every port
// asked has answered or waited out its rate's ticks.
//
// The winner is the port a scan of one port after another would find: the
// first rate at which a port gives a known answer, and at that rate the
// lowest such port. So a port that answers early may wait for lower ports
// still asking, and a port above it stops asking at once.
class PortScan : public QObject {
    Q_OBJECT
public:
    // Whether an answer (without its line end) names a switcher the console knows.
    using KnownAnswer = std::function<bool(const QString &reply)>;

    explicit PortScan(QObject *parent = nullptr);
    ~PortScan() override;

    // Opens the ports the assignments name and sends the first round; a scan
    // under way is given up first.
    void start(const QList<SerialPortAssignment> &assignments, KnownAnswer known);
    // Every probe stopped and every port closed; nothing more is signalled.
    void stop();
    bool isRunning() const;

    // The serial device of COM comPort (FirstComPort ... LastComPort), for a
    // probe of its own while no scan runs.
    QSerialPort &port(int comPort);

signals:
    // A round of queries has gone out at rate; comPort is the lowest port
    // still searching.
    void roundStarted(int comPort, int rate);
    // Every query of the round was answered or waited out.
    void roundOver();
    // The scan is over; every port is closed by then.
    void found(int comPort, int rate, const QString &reply);
    void nothingFound();

private:
    struct Lane {
        int comPort = 0;
        QString device;
        QSerialPort *port = nullptr;
        ModelProbe *probe = nullptr;
        bool asking = false; // still searching at this rate
        bool known = false;  // answered at this rate with a known answer
        int attempts = 0;    // queries at this rate
        QString reply;
    };

    int rate() const;
    // Opens what has not opened yet and sets every port to the rate at index.
    void startRate(std::size_t index);
    // Decides what the answers so far allow, else sends the next round.
    void nextRound();
    void laneAnswered(Lane &lane, const QByteArray &bytes);
    void win(const Lane &lane);

    std::vector<Lane> lanes; // COM order
    KnownAnswer known;
    std::size_t rateIndex = 0;
    int waiting = 0; // probes of the round not yet over
    bool running = false;
};

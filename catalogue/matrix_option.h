// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// How the console reaches the switcher.
struct ConnectOption {
    enum Mode { NET = 0, COM = 1, Emulate = 2 };

    Mode mode = COM;
    int comPort = 1;
    int baudRate = 9600;
    QString ip;
    int netPort = 0;
};

// The console's options, filled once at start-up from the catalogue row and
// the connection the operator chose; read by everything after that.
struct MatrixOption {
    QString matrixName;
    // The catalogue's name of the model and its series (matrixName may hold
    // the switcher's own reply instead); what routing files are checked by.
    QString modelName;
    QString modelSeries;
    int inputCount = 0;
    int outputCount = 0;
    ConnectOption connect;
    // The signals the switcher routes: the catalogue's AV column.
    enum SignalKind { AudioOnly = 0, VideoOnly = 1, AudioAndVideo = 2 };
    SignalKind signalKind = AudioOnly;
    int powerPanel = 0; // 1 single reading, 5 five cases, other: not supported
    int fanPanel = 0;
    int tempPanel = 0;
    bool hasDSVP = false;
    bool hasClock = false;
    bool hasLimitTemp = false;
    int presetCount = 0;
    bool userBaudrate = false;
};

// True when the console answers itself through the emulator instead of a switcher.
inline bool IsEmulateMode(const MatrixOption *option)
{
    return option && option->connect.mode == ConnectOption::Emulate;
}

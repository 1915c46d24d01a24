// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/catalogue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A switcher that keeps its state: routing, presets with names, clock and
// settings. It plays one model of the catalogue: its size, signal kinds,
// presets (32 at most), capabilities and the answer to "/*Type;".
// execute() takes one complete command text and returns the reply lines a
// switcher sends for it, each ending in CR LF. No sockets here.
class SwitcherDevice {
public:
    static constexpr int MaxPresetNameLength = 12;
    static constexpr int MaxBacklightMinutes = 240;
    static constexpr int LowestCeiling = 30;
    static constexpr int HighestCeiling = 85;

    explicit SwitcherDevice(const CatalogueRow &model);

    const CatalogueRow &model() const { return simulated; }

    // The computer's clock the device's own runs from; empty means the wall
    // clock. Tests pin it.
    void setComputerClock(std::function<QDateTime()> clock) { computerClock = std::move(clock); }

    QByteArrayList execute(const QByteArray &command);

    // State, as a front panel would show it. Input 0 means closed.
    int videoOf(int output) const;
    int audioOf(int output) const;
    int presetCount() const { return simulated.preset; }
    bool presetStored(int preset) const;
    QByteArray presetName(int preset) const;
    static QByteArray DefaultPresetName(int preset);
    bool bellOn() const { return bell; }
    bool panelLocked() const { return locked; }
    int backlightMinutes() const { return backlight; }
    int ceilingDegrees() const { return ceiling; }
    QDateTime now() const;

private:
    // Signal kinds as bits, so a command's kinds can be masked by the model's.
    enum Signals { Video = 1, Audio = 2, Both = Video | Audio };

    struct Routing {
        std::vector<int> video; // index: output - 1
        std::vector<int> audio;
        bool operator==(const Routing &) const = default;
    };

    struct Preset {
        std::optional<Routing> routing;
        QByteArray name;
    };

    int modelSignals() const;
    std::optional<int> signalsOfLetter(char letter) const;

    QByteArrayList route(int kinds, int input, const std::vector<int> &outputs);
    QByteArrayList inputToAll(int kinds, int input);
    QByteArrayList through(int kinds);
    QByteArrayList undo();
    QByteArrayList savePreset(int preset);
    QByteArrayList recallPreset(int preset);
    QByteArrayList clearPreset(int preset);
    QByteArrayList presetNameLine(int preset) const;
    QByteArrayList allPresetNames() const;
    QByteArrayList namePreset(int preset, const QByteArray &name);
    QByteArrayList setDate(int year, int month, int day, int weekday);
    QByteArrayList setTime(int hour, int minute, int second);

    QByteArrayList slashCommand(const QByteArray &command);
    QByteArrayList dotCommand(const QByteArray &command);

    static QByteArray KindName(int kinds);
    QByteArray routeLine(int kinds, int input, int output) const;
    QByteArray toAllLine(int kinds, int input) const;
    QByteArrayList routingLines(const std::vector<int> &outputs) const;
    QByteArray dateLine() const;
    QByteArray timeLine() const;
    bool validInput(int input) const { return input >= 0 && input <= simulated.input; }
    bool validOutput(int output) const { return output >= 1 && output <= simulated.output; }
    bool validPreset(int preset) const { return preset >= 0 && preset < simulated.preset; }
    // Keeps the routing as it was, for one undo.
    void rememberForUndo();
    void setRoute(int kinds, int input, int output);

    CatalogueRow simulated;
    Routing routing;
    std::optional<Routing> beforeLastChange;
    std::vector<Preset> presets;
    std::function<QDateTime()> computerClock;
    qint64 clockOffsetSeconds = 0;
    bool bell = true;
    bool locked = false;
    int backlight = 30;
    int ceiling = 60;
};

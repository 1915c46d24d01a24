// SPDX-License-Identifier: MIT
#pragma once

#include "wire/reply_values.h"

#include <QByteArrayView>
#include <QString>

// Whoever takes the switcher's replies: one method per kind of reply, called
// synchronously by the reply processor as each line is recognised. Values
// passed by reference live only for the call.
//
// The replies that change something in the console are pure; the others have
// empty bodies, so a handler overrides only what it acts on. docs/REPLIES.md
// lists which reply text calls which method.
class ReplyHandler {
public:
    virtual ~ReplyHandler() = default;

    // The replies of one read come between these two calls (nested when a
    // reply leads to more bytes read at once), so that a handler may tell
    // what they changed once, at the end, rather than a line at a time.
    virtual void beginReplies() {}
    virtual void endReplies() {}

    // Routing of one output.
    virtual void routeVideo(int input, int output) = 0;
    virtual void routeAudio(int input, int output) = 0;
    virtual void routeAV(int input, int output) = 0;
    virtual void closeVideo(int output) = 0;
    virtual void closeAudio(int output) = 0;
    virtual void closeAV(int output) = 0;

    // Routing of every output at once.
    virtual void routeVideoToAll(int input) = 0;
    virtual void routeAudioToAll(int input) = 0;
    virtual void routeAVToAll(int input) = 0;
    virtual void allVideoThrough() = 0;
    virtual void allAudioThrough() = 0;
    virtual void allAVThrough() = 0;
    virtual void allVideoClosed() = 0;
    virtual void allAudioClosed() = 0;
    virtual void allAVClosed() = 0;
    // " 12  Through.": one input reported through, the routes unchanged.
    virtual void inputThrough(int /*input*/) {}

    // Presets.
    virtual void presetName(int index, const QString &name) = 0;
    virtual void presetSaved(int index) = 0;
    virtual void presetRecalled(int index) = 0;
    virtual void presetCleared(int index) = 0;

    // Status.
    virtual void inputTiming(int input, const DsvpRow &row) = 0;
    virtual void temperatures(const CaseReadings &readings) = 0;
    virtual void voltages(const CaseReadings &readings) = 0;
    virtual void fanSpeeds(const CaseReadings &readings) = 0;

    // Settings.
    virtual void backlightTime(int minutes) = 0;
    virtual void limitTemperature(int degrees) = 0;
    virtual void date(const DateFields &date) = 0;
    virtual void time(const TimeFields &time) = 0;
    virtual void baudRate(int /*rate*/) {}
    virtual void systemLocked() {}
    virtual void systemUnlocked() {}
    virtual void bellOn() {}
    virtual void bellOff() {}
    virtual void messageOn() {}
    virtual void messageOff() {}
    virtual void controlPortRS232() {}
    virtual void controlPortRS422() {}
    virtual void demoMode() {}

    // Answers to a command.
    virtual void commandCorrect() {}
    virtual void commandInvalid() {}
    virtual void outOfRange() {}
    virtual void undoOk() {}
    virtual void blockErased(int /*block*/) {}

    // Reports the console shows nowhere. The texts are the raw bytes of the
    // line, without the closing character.
    virtual void inputText(int /*input*/, QByteArrayView /*text*/) {}
    virtual void outputText(int /*output*/, QByteArrayView /*text*/) {}
    // "B12:text!", a numbered text whose subject the replies do not say.
    virtual void numberedText(int /*number*/, QByteArrayView /*text*/) {}
    // "Output001 Level:45!".
    virtual void outputLevel(int /*output*/, int /*level*/) {}
    // "OD012,34!", two numbers whose meaning the replies do not say.
    virtual void odValues(int /*first*/, int /*second*/) {}

    // Bare acknowledgements, named by their text ("--!", "CATC!", ...); the
    // replies do not say what they acknowledge.
    virtual void dashes() {}
    virtual void catc() {}
    virtual void cdlc() {}
    virtual void cgpc() {}
    virtual void csmc() {}
    virtual void setc() {}
};

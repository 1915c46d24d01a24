// SPDX-License-Identifier: MIT
#pragma once

// A reply handler for the tests of the reply path: keeps every reply the
// console recognises as a stable text, such as "routeVideo(5,12)" or
// "presetName(3,"Studio A")", and may hand it on to another handler.

#include "console/log_sink.h"
#include "wire/reply_handler.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One reply, with a copy of the receive log taken while it was handled.
struct RecordedReply {
    // The reply as text: its name, then its values in parentheses, each as the matching describe
    // overload writes it, e.g. "routeVideo(5,12)" or "bellOn()".
    QString call;
    // Empty unless the recorder has a log; then the whole log text as it stood when the reply
    // arrived, before any forwarding, so lines written by the handler it is handed on to are not
    // in it.
    QString logAtCall;

    // The text before the first '(', e.g. "presetName" from "presetName(3,"Studio A")"; every call
    // that take builds holds a '(', so this is always the bare reply name.
    QString name() const { return call.left(call.indexOf('(')); }
};

// Each override passes its own name, the matching ReplyHandler member and its arguments to take,
// which turns them into one record, so a new reply in ReplyHandler needs one more such line here.
class ReplyRecorder : public ReplyHandler {
public:
    // Records in the order the replies were handled; they stay until clear().
    QList<RecordedReply> replies;
    // Where set: the log copied into each record, the handler each reply is
    // handed on to, and a hook run after each reply is kept.
    const StringLogSink *log = nullptr;
    // Gets the same values after the record is appended; the call goes through the member pointer,
    // so the override in the handler handed on to runs.
    ReplyHandler *forwardTo = nullptr;
    // Gets only the reply name; runs after recording and forwarding, so it can look at
    // replies.last() and at what the forwarded handler already did.
    std::function<void(const QString &name)> onReply;

    // The full texts in order, e.g. {"routeVideo(5,12)", "bellOn()"}, for comparing a whole
    // exchange at once.
    QStringList calls() const
    {
        QStringList result;
        for (const RecordedReply &r : replies)
            result.append(r.call);
        return result;
    }

    // Only the names, e.g. {"routeVideo", "bellOn"}, for tests that check order but not values.
    QStringList names() const
    {
        QStringList result;
        for (const RecordedReply &r : replies)
            result.append(r.name());
        return result;
    }

    // Drops the records only; log, forwardTo and onReply stay as they were.
    void clear() { replies.clear(); }

    // The texts of the values, as the calls show them.
    static QString describe(int value) { return QString::number(value); }
    // QString::number with its default format: 12.5 gives "12.5", 3.0 gives "3".
    static QString describe(float value) { return QString::number(value); }
    // Quotes mark a value as text, so the name "12" shows as "\"12\"" and not as the number 12;
    // quotes inside the text are kept as they are.
    static QString describe(const QString &text) { return '"' + text + '"'; }
    // Raw bytes one for one, so that no two texts look alike.
    static QString describe(QByteArrayView text) { return describe(QString::fromLatin1(text)); }
    // The readings joined by commas with no brackets, so in the call they read as further
    // arguments, e.g. "temperatures(31,32.5)".
    static QString describe(const CaseReadings &r)
    {
        QStringList values;
        for (float value : r.values)
            values << describe(value);
        return values.join(',');
    }
    // Horizontal, then vertical, then polarity, each by the overload for its own type.
    static QString describe(const DsvpRow &row)
    {
        return describe(row.hKHz) + ',' + describe(row.vKHz) + ',' + describe(row.polarity);
    }
    // Year, month, day, comma-joined in that order, as one value of the call.
    static QString describe(const DateFields &d)
    {
        return QStringLiteral("%1,%2,%3").arg(d.year).arg(d.month).arg(d.day);
    }
    // Hour, minute, second, comma-joined in that order.
    static QString describe(const TimeFields &t)
    {
        return QStringLiteral("%1,%2,%3").arg(t.hour).arg(t.minute).arg(t.second);
    }

    // Values enter the text in argument order, input first: routeVideo(5, 12) records
    // "routeVideo(5,12)".
    void routeVideo(int input, int output) override { take("routeVideo", &ReplyHandler::routeVideo, input, output); }
    void routeAudio(int input, int output) override { take("routeAudio", &ReplyHandler::routeAudio, input, output); }
    void routeAV(int input, int output) override { take("routeAV", &ReplyHandler::routeAV, input, output); }
    void closeVideo(int output) override { take("closeVideo", &ReplyHandler::closeVideo, output); }
    void closeAudio(int output) override { take("closeAudio", &ReplyHandler::closeAudio, output); }
    void closeAV(int output) override { take("closeAV", &ReplyHandler::closeAV, output); }
    void routeVideoToAll(int input) override { take("routeVideoToAll", &ReplyHandler::routeVideoToAll, input); }
    void routeAudioToAll(int input) override { take("routeAudioToAll", &ReplyHandler::routeAudioToAll, input); }
    void routeAVToAll(int input) override { take("routeAVToAll", &ReplyHandler::routeAVToAll, input); }
    // Replies without values record as the name with empty parentheses, e.g. "allVideoThrough()".
    void allVideoThrough() override { take("allVideoThrough", &ReplyHandler::allVideoThrough); }
    void allAudioThrough() override { take("allAudioThrough", &ReplyHandler::allAudioThrough); }
    void allAVThrough() override { take("allAVThrough", &ReplyHandler::allAVThrough); }
    void allVideoClosed() override { take("allVideoClosed", &ReplyHandler::allVideoClosed); }
    void allAudioClosed() override { take("allAudioClosed", &ReplyHandler::allAudioClosed); }
    void allAVClosed() override { take("allAVClosed", &ReplyHandler::allAVClosed); }
    void inputThrough(int input) override { take("inputThrough", &ReplyHandler::inputThrough, input); }

    // Recorded with the name quoted, e.g. "presetName(3,"Studio A")".
    void presetName(int index, const QString &name) override
    {
        take("presetName", &ReplyHandler::presetName, index, name);
    }
    void presetSaved(int index) override { take("presetSaved", &ReplyHandler::presetSaved, index); }
    void presetRecalled(int index) override { take("presetRecalled", &ReplyHandler::presetRecalled, index); }
    void presetCleared(int index) override { take("presetCleared", &ReplyHandler::presetCleared, index); }

    // The input number, then the three timing values, e.g. "inputTiming(2,31.5,60,...)".
    void inputTiming(int input, const DsvpRow &row) override
    {
        take("inputTiming", &ReplyHandler::inputTiming, input, row);
    }
    void temperatures(const CaseReadings &r) override { take("temperatures", &ReplyHandler::temperatures, r); }
    void voltages(const CaseReadings &r) override { take("voltages", &ReplyHandler::voltages, r); }
    void fanSpeeds(const CaseReadings &r) override { take("fanSpeeds", &ReplyHandler::fanSpeeds, r); }

    // Setting and status replies: one value where the reply carries one, none otherwise.
    void backlightTime(int minutes) override { take("backlightTime", &ReplyHandler::backlightTime, minutes); }
    void limitTemperature(int degrees) override { take("limitTemperature", &ReplyHandler::limitTemperature, degrees); }
    void date(const DateFields &d) override { take("date", &ReplyHandler::date, d); }
    void time(const TimeFields &t) override { take("time", &ReplyHandler::time, t); }
    void baudRate(int rate) override { take("baudRate", &ReplyHandler::baudRate, rate); }
    void systemLocked() override { take("systemLocked", &ReplyHandler::systemLocked); }
    void systemUnlocked() override { take("systemUnlocked", &ReplyHandler::systemUnlocked); }
    void bellOn() override { take("bellOn", &ReplyHandler::bellOn); }
    void bellOff() override { take("bellOff", &ReplyHandler::bellOff); }
    void messageOn() override { take("messageOn", &ReplyHandler::messageOn); }
    void messageOff() override { take("messageOff", &ReplyHandler::messageOff); }
    void controlPortRS232() override { take("controlPortRS232", &ReplyHandler::controlPortRS232); }
    void controlPortRS422() override { take("controlPortRS422", &ReplyHandler::controlPortRS422); }
    void demoMode() override { take("demoMode", &ReplyHandler::demoMode); }

    // Acknowledgements of a command; each records as a name with no values.
    void commandCorrect() override { take("commandCorrect", &ReplyHandler::commandCorrect); }
    void commandInvalid() override { take("commandInvalid", &ReplyHandler::commandInvalid); }
    void outOfRange() override { take("outOfRange", &ReplyHandler::outOfRange); }
    void undoOk() override { take("undoOk", &ReplyHandler::undoOk); }
    void blockErased(int block) override { take("blockErased", &ReplyHandler::blockErased, block); }

    // The bytes go through the QByteArrayView overload: one character per byte, then quoted.
    void inputText(int input, QByteArrayView text) override
    {
        take("inputText", &ReplyHandler::inputText, input, text);
    }
    void outputText(int output, QByteArrayView text) override
    {
        take("outputText", &ReplyHandler::outputText, output, text);
    }
    void numberedText(int number, QByteArrayView text) override
    {
        take("numberedText", &ReplyHandler::numberedText, number, text);
    }
    // Two numbers, in the order the reply gives them.
    void outputLevel(int output, int level) override { take("outputLevel", &ReplyHandler::outputLevel, output, level); }
    void odValues(int first, int second) override { take("odValues", &ReplyHandler::odValues, first, second); }

    // Replies named only by their code; recorded with no values.
    void dashes() override { take("dashes", &ReplyHandler::dashes); }
    void catc() override { take("catc", &ReplyHandler::catc); }
    void cdlc() override { take("cdlc", &ReplyHandler::cdlc); }
    void cgpc() override { take("cgpc", &ReplyHandler::cgpc); }
    void csmc() override { take("csmc", &ReplyHandler::csmc); }
    void setc() override { take("setc", &ReplyHandler::setc); }

private:
    // Parameters come from the member pointer and Values from the arguments, so the call through
    // forwardTo gets each value as the member's own parameter type; both lists must match in count
    // for the call to compile.
    template <typename... Parameters, typename... Values>
    void take(const char *name, void (ReplyHandler::*method)(Parameters...), const Values &...values)
    {
        // One text per value, the overload picked by that value's type.
        const QStringList texts{describe(values)...};
        // E.g. name "routeVideo" with texts {"5","12"} gives "routeVideo(5,12)"; with no values,
        // "routeVideo()".
        RecordedReply r{QString::fromLatin1(name) + '(' + texts.join(',') + ')', QString()};
        // Copied before forwarding, so it holds what was logged up to this reply and nothing the
        // forwarded handler writes.
        if (log)
            r.logAtCall = log->text();
        // Appended before forwarding and before the hook, so both see this reply as the last
        // record.
        replies.append(r);
        if (forwardTo)
            (forwardTo->*method)(values...);
        // Runs last, once the record is in place and any forwarded handler has returned.
        if (onReply)
            onReply(r.name());
    }
};

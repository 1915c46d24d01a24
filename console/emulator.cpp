// SPDX-License-Identifier: MIT
#include "console/emulator.h"

#include "catalogue/matrix_option.h"
#include "link/reply_sink.h"

#include <QByteArray>
#include <QRegularExpression>

#include <vector>

namespace {

// Both a reply sink and Emulate mode are needed; when either is missing, each Emulate function
// here returns without feeding anything.
bool active(const EmulatorLink &link)
{
    return link.replies && IsEmulateMode(link.option);
}

// One reply line per Append, as the transport would deliver a line that
// arrived whole; no terminating zero is passed.
void feed(const EmulatorLink &link, const QByteArray &line)
{
    link.replies->Append(line.constData(), int(line.size()));
}

// Formats by printf rules and converts the result to Latin-1: "%03d" pads 5 to "005", while a
// number above 999 prints all its digits.
template <typename... Args>
void feedFormatted(const EmulatorLink &link, const char *format, Args... args)
{
    feed(link, QString::asprintf(format, args...).toLatin1());
}

QDateTime now(const EmulatorLink &link)
{
    return link.clock ? link.clock() : QDateTime::currentDateTime();
}

// With in 5 and out 3, the video format gives "V:005->003!\r\n".
void echoRoute(const EmulatorLink &link, const char *format, int in, int out)
{
    if (active(link))
        feedFormatted(link, format, in, out);
}

// Feeds one reply line per output, in list order. A null list, or a count of zero or less, feeds
// nothing.
void echoRouteList(const EmulatorLink &link, const char *format, int in, const int *outputs, int count)
{
    if (!active(link) || !outputs)
        return;
    for (int i = 0; i < count; ++i)
        feedFormatted(link, format, in, outputs[i]);
}

// A nonzero input gives one summary line. Input 0 is answered with one OFF line per output from 1
// to outputCount, so outputCount 3 feeds lines for 001, 002 and 003.
void echoToAll(const EmulatorLink &link, const char *toAllFormat, const char *offFormat, int in, int outputCount)
{
    if (!active(link))
        return;
    if (in != 0) {
        feedFormatted(link, toAllFormat, in);
        return;
    }
    for (int out = 1; out <= outputCount; ++out)
        feedFormatted(link, offFormat, out);
}

void echoFixed(const EmulatorLink &link, const char *line)
{
    if (active(link))
        feed(link, QByteArray(line));
}

} // namespace

void EmulateSwitchVideo(const EmulatorLink &link, int in, int out)
{
    echoRoute(link, "V:%03d->%03d!\r\n", in, out);
}

void EmulateSwitchAudio(const EmulatorLink &link, int in, int out)
{
    echoRoute(link, "A:%03d->%03d!\r\n", in, out);
}

void EmulateSwitchAV(const EmulatorLink &link, int in, int out)
{
    echoRoute(link, "B:%03d->%03d!\r\n", in, out);
}

void EmulateSwitchVideoList(const EmulatorLink &link, int in, const int *outputs, int count)
{
    echoRouteList(link, "V:%03d->%03d!\r\n", in, outputs, count);
}

void EmulateSwitchAudioList(const EmulatorLink &link, int in, const int *outputs, int count)
{
    echoRouteList(link, "A:%03d->%03d!\r\n", in, outputs, count);
}

void EmulateSwitchAVList(const EmulatorLink &link, int in, const int *outputs, int count)
{
    echoRouteList(link, "B:%03d->%03d!\r\n", in, outputs, count);
}

// Unlike the video and audio forms, input 0 answers with the single all-closed line, and
// outputCount is not used.
void EmulateInputToAll(const EmulatorLink &link, int in, int /*outputCount*/)
{
    if (!active(link))
        return;
    if (in != 0)
        feedFormatted(link, "%03d A/V To All!\r\n", in);
    else
        feed(link, "All A/V Closed!\r\n");
}

void EmulateVideoToAll(const EmulatorLink &link, int in, int outputCount)
{
    echoToAll(link, "%03d Video To All!\r\n", "V:OFF->%03d!\r\n", in, outputCount);
}

void EmulateAudioToAll(const EmulatorLink &link, int in, int outputCount)
{
    echoToAll(link, "%03d Audio To All!\r\n", "A:OFF->%03d!\r\n", in, outputCount);
}

void EmulateAllThrough(const EmulatorLink &link)
{
    echoFixed(link, "All A/V Through!\r\n");
}

void EmulateCloseVideoOutput(const EmulatorLink &link, int out)
{
    if (active(link))
        feedFormatted(link, "V:OFF->%03d!\r\n", out);
}

void EmulateCloseAudioOutput(const EmulatorLink &link, int out)
{
    if (active(link))
        feedFormatted(link, "A:OFF->%03d!\r\n", out);
}

void EmulateCloseAVOutput(const EmulatorLink &link, int out)
{
    if (active(link))
        feedFormatted(link, "B:OFF->%03d!\r\n", out);
}

void EmulateAllClose(const EmulatorLink &link)
{
    echoFixed(link, "All A/V Closed!\r\n");
}

// The switcher's answers to these carry state the emulator does not keep,
// so it stays silent and the pages keep what they show.
void EmulateQueryStatus(const EmulatorLink &)
{
}
void EmulateQueryDsvp(const EmulatorLink &)
{
}
void EmulateQueryPresetName(const EmulatorLink &, int)
{
}
void EmulateQueryPresetNames(const EmulatorLink &)
{
}
void EmulateSavePreset(const EmulatorLink &, int)
{
}
void EmulateRecallPreset(const EmulatorLink &, int)
{
}
void EmulateClearPreset(const EmulatorLink &, int)
{
}
void EmulateLockPanel(const EmulatorLink &)
{
}
void EmulateUnlockPanel(const EmulatorLink &)
{
}
void EmulateBellOff(const EmulatorLink &)
{
}
void EmulateBellOn(const EmulatorLink &)
{
}
void EmulateSetBacklightTime(const EmulatorLink &, int)
{
}
void EmulateQueryBacklightTime(const EmulatorLink &)
{
}
void EmulateUndo(const EmulatorLink &)
{
}
void EmulateQueryFan(const EmulatorLink &)
{
}
void EmulateSetLimitTemperature(const EmulatorLink &, int)
{
}
void EmulateSetDate(const EmulatorLink &, const QString &)
{
}
void EmulateSetTime(const EmulatorLink &, const QString &)
{
}

// Feeds the same fixed line with zero readings on every call, as the voltage and limit temperature
// answers below do.
void EmulateQueryTemperature(const EmulatorLink &link)
{
    // 0xA1 0xE3 is the degree sign in code page 936, which the reply
    // processor expects whatever the local code page.
    echoFixed(link, "Temp.: 00.0,00.0,00.0,00.0,00.0\xA1\xE3"
                    "C!\r\n");
}

void EmulateQueryVoltage(const EmulatorLink &link)
{
    echoFixed(link, "Vol.: 4.98,0.00,0.00,0.00,0.00V!\r\n");
}

void EmulateQueryLimitTemperature(const EmulatorLink &link)
{
    echoFixed(link, "Limited Temp.: + 60*C!\r\n");
}

// The clock is read once per answer. A Sunday gives dayOfWeek 7, and 7 % 7 = 0 picks "Sun"; a
// Wednesday gives 3 and picks "Wed".
void EmulateQueryDate(const EmulatorLink &link)
{
    if (!active(link))
        return;
    static const char *const dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QDate today = now(link).date();
    // QDate counts Monday 1 .. Sunday 7; the reply's names start at Sunday.
    feedFormatted(link, "Date: %04d-%02d-%02d %s!\r\n", today.year(), today.month(), today.day(),
                  dayNames[today.dayOfWeek() % 7]);
}

// One clock reading supplies all three fields, so 9:05:03 local gives "Time: 09:05:03!\r\n".
void EmulateQueryTime(const EmulatorLink &link)
{
    if (!active(link))
        return;
    const QTime time = now(link).time();
    feedFormatted(link, "Time: %02d:%02d:%02d!\r\n", time.hour(), time.minute(), time.second());
}

// Preset 3 named "Stage" gives "F03:Stage!\r\n". Characters outside Latin-1 become '?' in
// toLatin1, and an n above 99 prints three or more digits.
void EmulateSetPresetName(const EmulatorLink &link, int n, const QString &name)
{
    if (active(link))
        feed(link, QString::asprintf("F%02d:", n).toLatin1() + name.toLatin1() + "!\r\n");
}

// The text is trimmed and must match one pattern as a whole, ignoring case. Patterns are tried top
// to bottom, and only the first that matches is answered; nothing is fed when none matches. Each
// try builds its regular expression anew.
void EmulateCommandText(const EmulatorLink &link, const QString &typed)
{
    if (!active(link))
        return;
    const QString text = typed.trimmed();
    // outputCount is read here but used only in the input-to-all case.
    const int outputCount = link.option->outputCount;
    QRegularExpressionMatch match;
    // Wraps the pattern in ^ and $ and keeps the result in match, so number reads the groups of
    // the pattern that matched last.
    const auto is = [&](const char *pattern) {
        match = QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(pattern)),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(text);
        return match.hasMatch();
    };
    // A group that is not a number gives 0, as QString::toInt does.
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    // "5V3,4." gives input 5, outputs {3, 4} and kind V, so two video lines are fed; "5v3." gives
    // a single route. The kind is uppercased because a case-insensitive match may capture a
    // lowercase letter.
    if (is(R"((\d+)([VAB])(\d+(?:,\d+)*)\.)")) {
        const int in = number(1);
        std::vector<int> outputs;
        for (const QString &out : match.captured(3).split(QLatin1Char(',')))
            outputs.push_back(out.toInt());
        const QChar kind = match.captured(2).at(0).toUpper();
        // One output takes the single-route path and more take the list path. Both feed one line
        // per output, so a one-item list would answer the same.
        if (outputs.size() == 1) {
            if (kind == QLatin1Char('V'))
                EmulateSwitchVideo(link, in, outputs.front());
            else if (kind == QLatin1Char('A'))
                EmulateSwitchAudio(link, in, outputs.front());
            else
                EmulateSwitchAV(link, in, outputs.front());
        } else {
            const int count = int(outputs.size());
            if (kind == QLatin1Char('V'))
                EmulateSwitchVideoList(link, in, outputs.data(), count);
            else if (kind == QLatin1Char('A'))
                EmulateSwitchAudioList(link, in, outputs.data(), count);
            else
                EmulateSwitchAVList(link, in, outputs.data(), count);
        }
    } else if (is(R"((\d+)All\.)")) {
        // "0All." reaches this answer with input 0, which feeds the all-closed line.
        EmulateInputToAll(link, number(1), outputCount);
    } else if (is(R"(All\$\.)")) {
        EmulateAllClose(link);
    } else if (is(R"(All#\.)")) {
        EmulateAllThrough(link);
    } else if (is(R"(Status\.)")) {
        EmulateQueryStatus(link);
    } else if (is(R"(/\^LS;)")) {
        EmulateQueryDsvp(link);
    } else if (is(R"(/:NP;)")) {
        EmulateQueryPresetNames(link);
    } else if (is(R"(/:NP(\d+);)")) {
        EmulateQueryPresetName(link, number(1));
    } else if (is(R"(/:NP(\d+),(.*);)")) {
        // The name group is greedy, and only the final ';' closes it, so "/:NP2,A;B;" names preset
        // 2 "A;B". The group may also hold commas.
        EmulateSetPresetName(link, number(1), match.captured(2));
    } else if (is(R"(Save(\d+)\.)")) {
        EmulateSavePreset(link, number(1));
    } else if (is(R"(Recall(\d+)\.)")) {
        EmulateRecallPreset(link, number(1));
    } else if (is(R"(Clear(\d+)\.)")) {
        EmulateClearPreset(link, number(1));
    } else if (is(R"(/%Lock;)")) {
        EmulateLockPanel(link);
    } else if (is(R"(/%Unlock;)")) {
        EmulateUnlockPanel(link);
    } else if (is(R"(/:BellOff;)")) {
        EmulateBellOff(link);
    } else if (is(R"(/:BellOn;)")) {
        EmulateBellOn(link);
    } else if (is(R"(/%Backlight(\d+);)")) {
        EmulateSetBacklightTime(link, number(1));
    } else if (is(R"(/%Backlight;)")) {
        EmulateQueryBacklightTime(link);
    } else if (is(R"(/\^VT;)")) {
        EmulateQueryTemperature(link);
    } else if (is(R"(/\^VV;)")) {
        EmulateQueryVoltage(link);
    } else if (is(R"(/\^VF;)")) {
        EmulateQueryFan(link);
    } else if (is(R"(/:LT;)")) {
        EmulateQueryLimitTemperature(link);
    } else if (is(R"(/:LT(\d+);)")) {
        EmulateSetLimitTemperature(link, number(1));
    } else if (is(R"(/:DT;)")) {
        EmulateQueryDate(link);
    } else if (is(R"(/:TM;)")) {
        EmulateQueryTime(link);
    } else if (is(R"(/\*Type;)")) {
        // A switcher answers the model query with its own name.
        feed(link, link.option->matrixName.toLatin1() + "\r\n");
    }
}

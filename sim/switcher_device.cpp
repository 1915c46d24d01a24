// SPDX-License-Identifier: MIT
#include "sim/switcher_device.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <climits>

namespace {

// Every reply line ends in CR LF; Line adds it.
const QByteArray LineEnd("\r\n");

QByteArray Line(const QByteArray &text)
{
    return text + LineEnd;
}

// The two generic error replies: a command not understood or not offered by this model, and a
// number outside its range.
const QByteArray CommandInvalid = Line("Command Invalid!");
const QByteArray OutOfRange = Line("Out Of Range!");

QByteArrayList Invalid()
{
    return {CommandInvalid};
}

QByteArrayList NotInRange()
{
    return {OutOfRange};
}

// Digits as the protocol writes them; a number too long for an int is out of
// every range, so it becomes INT_MAX rather than wrapping.
int NumberOf(const QString &digits)
{
    // Nine digits are at most 999999999, which fits in an int. Example: "4294967297" has ten and
    // becomes INT_MAX instead of wrapping, so every range check rejects it.
    if (digits.size() > 9)
        return INT_MAX;
    return digits.toInt();
}

QRegularExpression Pattern(const char *pattern)
{
    // Anchoring makes each pattern match the whole command, so trailing bytes make it fail.
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
}

// Voltages of the R, G, B, H and V cases, and their temperatures; a switcher
// at rest in a cool rack.
const QByteArray VoltageReply = Line("Vol.: 4.98,4.95,4.97,4.96,4.99V!");
// The degree sign is the two bytes A1 E3 (code page 936), as the switcher sends it.
const QByteArray TemperatureReply = Line("Temp.: 36.5,37.0,38.0,40.0,41.5\xA1\xE3"
                                         "C!");

// QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday, so index dayOfWeek() - 1 picks the
// name.
const char *const DayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

} // namespace

// Clamping the counts to 0 through the maxima keeps every routing and preset vector built below
// within bounds.
SwitcherDevice::SwitcherDevice(const CatalogueRow &model) : simulated(model)
{
    simulated.input = std::clamp(simulated.input, 0, MaxSwitcherPorts);
    simulated.output = std::clamp(simulated.output, 0, MaxSwitcherPorts);
    simulated.preset = std::clamp(simulated.preset, 0, MaxPresets);
    // A switcher fresh from the box passes each input to the output of the same number.
    routing.video.assign(std::size_t(simulated.output), 0);
    routing.audio.assign(std::size_t(simulated.output), 0);
    for (int output = 1; output <= std::min(simulated.input, simulated.output); ++output)
        routing.video[output - 1] = routing.audio[output - 1] = output;
    // Presets are numbered from 0 to preset - 1, and each starts with its default name and no
    // stored routing.
    presets.resize(std::size_t(simulated.preset));
    for (int preset = 0; preset < simulated.preset; ++preset)
        presets[preset].name = DefaultPresetName(preset);
}

QByteArray SwitcherDevice::DefaultPresetName(int preset)
{
    return "Preset " + QByteArray::number(preset);
}

int SwitcherDevice::videoOf(int output) const
{
    // Outputs count from 1, so output n sits at index n - 1; one outside the range reads as 0.
    return validOutput(output) ? routing.video[output - 1] : 0;
}

int SwitcherDevice::audioOf(int output) const
{
    return validOutput(output) ? routing.audio[output - 1] : 0;
}

bool SwitcherDevice::presetStored(int preset) const
{
    return validPreset(preset) && presets[preset].routing.has_value();
}

QByteArray SwitcherDevice::presetName(int preset) const
{
    return validPreset(preset) ? presets[preset].name : QByteArray();
}

QDateTime SwitcherDevice::now() const
{
    // computerClock, when set, replaces the system time; the offset set by date and time commands
    // is always added.
    const QDateTime computer = computerClock ? computerClock() : QDateTime::currentDateTime();
    return computer.addSecs(clockOffsetSeconds);
}

int SwitcherDevice::modelSignals() const
{
    // Same reading of av as the catalogue listing: 0 audio, 1 video, anything else both.
    switch (simulated.av) {
    case 0:
        return Audio;
    case 1:
        return Video;
    default:
        return Both;
    }
}

// "V" and "A" need that kind in the model; "B" means every kind it has.
std::optional<int> SwitcherDevice::signalsOfLetter(char letter) const
{
    // Example: on a video-only model, "A" gives nullopt and so Command Invalid, while "B" narrows
    // to video alone.
    const int kinds = letter == 'V' ? Video : letter == 'A' ? Audio : Both;
    if (letter != 'B' && !(modelSignals() & kinds))
        return std::nullopt;
    return kinds & modelSignals();
}

QByteArrayList SwitcherDevice::execute(const QByteArray &command)
{
    // The first byte chooses between the two command families.
    if (command.startsWith('/'))
        return slashCommand(command);
    return dotCommand(command);
}

QByteArrayList SwitcherDevice::dotCommand(const QByteArray &command)
{
    // Example: "3V1,2,4." routes input 3's video to outputs 1, 2 and 4; each number is
    // range-checked in route().
    static const QRegularExpression routeCommand = Pattern(R"((\d+)([VAB])(\d+(?:,\d+)*)\.)");
    static const QRegularExpression toAllCommand = Pattern(R"((\d+)All\.)");
    static const QRegularExpression presetCommand = Pattern(R"((Save|Recall|Clear)(\d+)\.)");

    const QString text = QString::fromLatin1(command);
    // Fixed commands are tested first. "All$." sends input 0 to all outputs, closing them all, and
    // "All#." routes each input straight through.
    if (text == QLatin1String("Status."))
        return routingLines({});
    if (text == QLatin1String("All$."))
        return inputToAll(modelSignals(), 0);
    if (text == QLatin1String("All#."))
        return through(modelSignals());
    if (text == QLatin1String("Undo."))
        return undo();

    QRegularExpressionMatch m = routeCommand.match(text);
    if (m.hasMatch()) {
        const std::optional<int> kinds = signalsOfLetter(m.captured(2).at(0).toLatin1());
        if (!kinds)
            return Invalid();
        std::vector<int> outputs;
        for (const QString &output : m.captured(3).split(QLatin1Char(',')))
            outputs.push_back(NumberOf(output));
        // The source input and every listed output are range-checked together inside route(), so
        // one bad output rejects the whole command.
        return route(*kinds, NumberOf(m.captured(1)), outputs);
    }
    m = toAllCommand.match(text);
    if (m.hasMatch())
        return inputToAll(modelSignals(), NumberOf(m.captured(1)));
    m = presetCommand.match(text);
    if (m.hasMatch()) {
        // A model without presets answers Command Invalid even to a well-formed preset command,
        // before any range check.
        if (simulated.preset == 0)
            return Invalid();
        const int preset = NumberOf(m.captured(2));
        // Save, Recall and Clear run only with a preset in range, so they index presets directly.
        if (!validPreset(preset))
            return NotInRange();
        const QString verb = m.captured(1);
        if (verb == QLatin1String("Save"))
            return savePreset(preset);
        if (verb == QLatin1String("Recall"))
            return recallPreset(preset);
        return clearPreset(preset);
    }
    return Invalid();
}

QByteArrayList SwitcherDevice::slashCommand(const QByteArray &command)
{
    static const QRegularExpression backlightCommand = Pattern(R"(/%Backlight(\d+);)");
    static const QRegularExpression ceilingCommand = Pattern(R"(/:LT(\d+);)");
    static const QRegularExpression presetNameQuery = Pattern(R"(/:NP(\d+);)");
    static const QRegularExpression presetNameCommand = Pattern(R"(/:NP(\d+),([^;]*);)");
    static const QRegularExpression dateCommand = Pattern(R"(/:DT(\d+),(\d+),(\d+),(\d+);)");
    static const QRegularExpression timeCommand = Pattern(R"(/:TM(\d+),(\d+),(\d+)(?:,\d+)?;)");

    const QString text = QString::fromLatin1(command);
    // A zero in the model's row marks a feature the model lacks; commands for it answer Command
    // Invalid.
    const bool hasClock = simulated.time != 0;
    const bool hasCeiling = simulated.limTemp != 0;
    const bool hasPresets = simulated.preset > 0;
    // Voltage, temperature and fan queries are answered only when the row's value for them is 1 or
    // 5.
    auto panelReadings = [](int panel) { return panel == 1 || panel == 5; };

    if (text == QLatin1String("/*Type;"))
        return {Line(simulated.connectString.toLatin1())};
    if (text == QLatin1String("/%Lock;")) {
        locked = true;
        return {Line("System Locked!")};
    }
    if (text == QLatin1String("/%Unlock;")) {
        locked = false;
        return {Line("System Unlocked!")};
    }
    if (text == QLatin1String("/:BellOn;")) {
        bell = true;
        return {Line("Bell On!")};
    }
    if (text == QLatin1String("/:BellOff;")) {
        bell = false;
        return {Line("Bell Off!")};
    }
    if (text == QLatin1String("/%Backlight;"))
        return {Line(QByteArray("Backlight Time is:") + QByteArray::number(backlight).rightJustified(3, ' ') + '!')};
    if (text == QLatin1String("/:LT;"))
        return hasCeiling ? QByteArrayList{Line("Limited Temp.: +" + QByteArray::number(ceiling) + "*C!")} : Invalid();
    if (text == QLatin1String("/:DT;"))
        return hasClock ? QByteArrayList{dateLine()} : Invalid();
    if (text == QLatin1String("/:TM;"))
        return hasClock ? QByteArrayList{timeLine()} : Invalid();
    if (text == QLatin1String("/^VV;"))
        return panelReadings(simulated.power) ? QByteArrayList{VoltageReply} : Invalid();
    if (text == QLatin1String("/^VT;"))
        return panelReadings(simulated.temp) ? QByteArrayList{TemperatureReply} : Invalid();
    // No reply form is known for fan speeds and input timing; the switcher
    // acknowledges the query and the console has nothing to show.
    if (text == QLatin1String("/^VF;"))
        return panelReadings(simulated.fan) ? QByteArrayList{Line("Command Correct!")} : Invalid();
    if (text == QLatin1String("/^LS;"))
        return simulated.dsvp != 0 ? QByteArrayList{Line("Command Correct!")} : Invalid();
    if (text == QLatin1String("/:NP;"))
        return hasPresets ? allPresetNames() : Invalid();

    QRegularExpressionMatch m = backlightCommand.match(text);
    if (m.hasMatch()) {
        const int minutes = NumberOf(m.captured(1));
        // Only digits are captured, so minutes cannot be negative; values above the maximum leave
        // the backlight unchanged.
        if (minutes > MaxBacklightMinutes)
            return NotInRange();
        backlight = minutes;
        // After the change, the reply is the same as the query's, built by running the query.
        return slashCommand("/%Backlight;");
    }
    m = ceilingCommand.match(text);
    if (m.hasMatch()) {
        if (!hasCeiling)
            return Invalid();
        const int degrees = NumberOf(m.captured(1));
        // An out-of-range ceiling leaves the stored one unchanged.
        if (degrees < LowestCeiling || degrees > HighestCeiling)
            return NotInRange();
        ceiling = degrees;
        return slashCommand("/:LT;");
    }
    m = presetNameQuery.match(text);
    if (m.hasMatch()) {
        if (!hasPresets)
            return Invalid();
        const int preset = NumberOf(m.captured(1));
        return validPreset(preset) ? presetNameLine(preset) : NotInRange();
    }
    m = presetNameCommand.match(text);
    if (m.hasMatch()) {
        if (!hasPresets)
            return Invalid();
        // namePreset checks the name before the number, so a bad name answers Command Invalid even
        // when the preset is out of range.
        return namePreset(NumberOf(m.captured(1)), m.captured(2).toLatin1());
    }
    m = dateCommand.match(text);
    if (m.hasMatch()) {
        if (!hasClock)
            return Invalid();
        // The weekday is passed only for setDate to check.
        return setDate(NumberOf(m.captured(1)), NumberOf(m.captured(2)), NumberOf(m.captured(3)),
                       NumberOf(m.captured(4)));
    }
    m = timeCommand.match(text);
    if (m.hasMatch()) {
        if (!hasClock)
            return Invalid();
        // The optional fourth field of the time command is matched and ignored.
        return setTime(NumberOf(m.captured(1)), NumberOf(m.captured(2)), NumberOf(m.captured(3)));
    }
    return Invalid();
}

// ---- Routing ------------------------------------------------------------

QByteArray SwitcherDevice::KindName(int kinds)
{
    // Anything other than Both or Video is named Audio.
    return kinds == Both ? "A/V" : kinds == Video ? "Video" : "Audio";
}

QByteArray SwitcherDevice::routeLine(int kinds, int input, int output) const
{
    const char letter = kinds == Both ? 'B' : kinds == Video ? 'V' : 'A';
    // Example: routeLine(Video, 3, 12) gives "V:003->012!", and input 0 gives "V:OFF->012!".
    const QByteArray source = input == 0 ? QByteArray("OFF") : QByteArray::number(input).rightJustified(3, '0');
    return Line(QByteArray(1, letter) + ':' + source + "->" + QByteArray::number(output).rightJustified(3, '0') + '!');
}

// Every output's routing, or only the listed ones: one "B:" line where video
// and audio agree, a "V:" and an "A:" line where they differ.
QByteArrayList SwitcherDevice::routingLines(const std::vector<int> &outputs) const
{
    // An empty list means every output. Listed outputs are indexed directly, so callers must pass
    // only valid ones.
    std::vector<int> which = outputs;
    if (which.empty())
        for (int output = 1; output <= simulated.output; ++output)
            which.push_back(output);
    QByteArrayList lines;
    const int kinds = modelSignals();
    for (int output : which) {
        const int video = routing.video[output - 1];
        const int audio = routing.audio[output - 1];
        // Single-kind models always print their one kind; only two-kind models merge into a "B:"
        // line or split into "V:" and "A:".
        if (kinds == Video) {
            lines << routeLine(Video, video, output);
        } else if (kinds == Audio) {
            lines << routeLine(Audio, audio, output);
        } else if (video == audio) {
            lines << routeLine(Both, video, output);
        } else {
            lines << routeLine(Video, video, output) << routeLine(Audio, audio, output);
        }
    }
    return lines;
}

void SwitcherDevice::rememberForUndo()
{
    // Only one earlier state is kept; each change overwrites it.
    beforeLastChange = routing;
}

void SwitcherDevice::setRoute(int kinds, int input, int output)
{
    if (kinds & Video)
        routing.video[output - 1] = input;
    if (kinds & Audio)
        routing.audio[output - 1] = input;
}

QByteArrayList SwitcherDevice::route(int kinds, int input, const std::vector<int> &outputs)
{
    // Nothing changes and nothing is remembered for undo unless the input and every output are
    // valid.
    if (!validInput(input) || !std::all_of(outputs.begin(), outputs.end(), [this](int o) { return validOutput(o); }))
        return NotInRange();
    rememberForUndo();
    for (int output : outputs)
        setRoute(kinds, input, output);

    // A list naming every output is the "to all" command in another spelling.
    std::vector<int> sorted = outputs;
    // Duplicates are removed before counting. Example: on a 4-output model "2B4,3,2,1." answers
    // the single line "002 A/V To All!"; "2B1,1." on a 2-output model does not.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (outputs.size() > 1 && int(sorted.size()) == simulated.output)
        return {toAllLine(kinds, input)};

    QByteArrayList lines;
    // One line per listed output, in command order and repeats included.
    for (int output : outputs)
        lines << routeLine(kinds, input, output);
    return lines;
}

QByteArrayList SwitcherDevice::inputToAll(int kinds, int input)
{
    if (!validInput(input))
        return NotInRange();
    rememberForUndo();
    for (int output = 1; output <= simulated.output; ++output)
        setRoute(kinds, input, output);
    return {toAllLine(kinds, input)};
}

QByteArray SwitcherDevice::toAllLine(int kinds, int input) const
{
    // Input 0 closes every output: "All Video Closed!" instead of "000 Video To All!".
    if (input == 0)
        return Line("All " + KindName(kinds) + " Closed!");
    return Line(QByteArray::number(input).rightJustified(3, '0') + ' ' + KindName(kinds) + " To All!");
}

QByteArrayList SwitcherDevice::through(int kinds)
{
    // Saved even when nothing ends up changing, so a later undo returns to this state.
    rememberForUndo();
    // Outputs beyond the last input keep what they had.
    for (int output = 1; output <= std::min(simulated.input, simulated.output); ++output)
        setRoute(kinds, output, output);
    return {Line("All " + KindName(kinds) + " Through!")};
}

// Undo swaps the routing with the one before the last change, so a second
// undo restores what the first took back.
QByteArrayList SwitcherDevice::undo()
{
    QByteArrayList lines{Line("Undo Ok!")};
    // Before any change there is nothing to swap, and the answer is just "Undo Ok!".
    if (!beforeLastChange)
        return lines;
    // Differences are collected before the swap, and their lines then show the restored state.
    std::vector<int> changed;
    for (int output = 1; output <= simulated.output; ++output)
        if (beforeLastChange->video[output - 1] != routing.video[output - 1] ||
            beforeLastChange->audio[output - 1] != routing.audio[output - 1])
            changed.push_back(output);
    std::swap(routing, *beforeLastChange);
    if (!changed.empty())
        lines << routingLines(changed);
    return lines;
}

// ---- Presets ------------------------------------------------------------

QByteArrayList SwitcherDevice::savePreset(int preset)
{
    // Saving copies the routing as it stands; it does not touch the undo state.
    presets[preset].routing = routing;
    return {Line("Save To F" + QByteArray::number(preset))};
}

// The recalled routing follows the confirmation; an empty slot changes nothing.
QByteArrayList SwitcherDevice::recallPreset(int preset)
{
    QByteArrayList lines{Line("Recall From F" + QByteArray::number(preset))};
    if (!presets[preset].routing)
        return lines;
    // A recall can itself be undone.
    rememberForUndo();
    routing = *presets[preset].routing;
    lines << routingLines({});
    return lines;
}

// Clearing empties the slot and gives it back its first name.
QByteArrayList SwitcherDevice::clearPreset(int preset)
{
    presets[preset].routing.reset();
    presets[preset].name = DefaultPresetName(preset);
    return {Line("Clear F" + QByteArray::number(preset))};
}

QByteArrayList SwitcherDevice::presetNameLine(int preset) const
{
    // Example: preset 3 named "Preset 3" gives "F03:Preset 3!".
    return {Line('F' + QByteArray::number(preset).rightJustified(2, '0') + ':' + presets[preset].name + '!')};
}

QByteArrayList SwitcherDevice::allPresetNames() const
{
    QByteArrayList lines;
    for (int preset = 0; preset < simulated.preset; ++preset)
        lines << presetNameLine(preset);
    return lines;
}

// Names are what the front panel can show: printable ASCII, no comma, at
// most twelve characters.
QByteArrayList SwitcherDevice::namePreset(int preset, const QByteArray &name)
{
    // The comma is excluded because it separates the number from the name in the command.
    const bool printable =
        std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~' && c != ','; });
    // An empty or unprintable name answers Command Invalid before the number and length are
    // checked.
    if (name.isEmpty() || !printable)
        return Invalid();
    if (!validPreset(preset) || name.size() > MaxPresetNameLength)
        return NotInRange();
    presets[preset].name = name;
    return presetNameLine(preset);
}

// ---- Clock --------------------------------------------------------------

QByteArray SwitcherDevice::dateLine() const
{
    const QDate date = now().date();
    return Line(QStringLiteral("Date: %1-%2-%3 %4!")
                    .arg(date.year(), 4, 10, QLatin1Char('0'))
                    .arg(date.month(), 2, 10, QLatin1Char('0'))
                    .arg(date.day(), 2, 10, QLatin1Char('0'))
                    .arg(QLatin1String(DayNames[date.dayOfWeek() - 1]))
                    .toLatin1());
}

QByteArray SwitcherDevice::timeLine() const
{
    return Line("Time: " + now().time().toString(QStringLiteral("HH:mm:ss")).toLatin1() + '!');
}

// The weekday is taken as a check only: the device knows its calendar.
QByteArrayList SwitcherDevice::setDate(int year, int month, int day, int weekday)
{
    const QDate date(year, month, day);
    // Both the date and the weekday must be valid, and the year must be 2000 through 2099; only
    // then does the clock move.
    if (!date.isValid() || year < 2000 || year > 2099 || weekday < 1 || weekday > 7)
        return NotInRange();
    const QDateTime current = now();
    const QDateTime wanted(date, current.time());
    // The offset shifts by the gap between the device's time now and the same time of day on the
    // wanted date. Example: one day ahead adds 86400 seconds.
    clockOffsetSeconds += current.secsTo(wanted);
    return {dateLine()};
}

QByteArrayList SwitcherDevice::setTime(int hour, int minute, int second)
{
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return NotInRange();
    const QDateTime current = now();
    const QDateTime wanted(current.date(), time);
    // Keeps the device's date. Example: at 10:00:00, setting 09:30:00 takes 1800 seconds off the
    // offset.
    clockOffsetSeconds += current.secsTo(wanted);
    return {timeLine()};
}

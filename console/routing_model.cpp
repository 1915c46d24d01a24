// SPDX-License-Identifier: MIT
#include "console/routing_model.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"

#include <algorithm>

// Keeps, for each output, the routes the switcher last reported and those held for Take. Select
// fills the pending fields and either commits them at once or marks a change; Commit turns them
// into commands on the attached sender by the switcher's signal kind and clears them. The
// switcher's reports only write the current fields, and end in markChanged with Change::Reply,
// which defers the routesChanged signal while beginReplies is open. Every change counts up the
// revision, which Setup and restore count too, though neither emits a signal.
RoutingModel::RoutingModel(QObject *parent) : QObject(parent)
{
}

RoutingModel::~RoutingModel() = default;

void RoutingModel::Setup(const MatrixOption *option)
{
    // Negative counts from the option become 0, and every output starts at all zeros: closed,
    // nothing held. No signal is emitted here.
    ++revision; // new ports, no routes
    matrixOption = option;
    inputs = option ? std::max(option->inputCount, 0) : 0;
    outputs.assign(option ? std::max(option->outputCount, 0) : 0, OutputRoutes{});
}

RoutingModel::Snapshot RoutingModel::snapshot() const
{
    Snapshot copy;
    if (matrixOption)
        copy.option = *matrixOption;
    copy.inputs = inputs;
    copy.outputs = outputs;
    return copy;
}

void RoutingModel::restore(const Snapshot &snapshot)
{
    ++revision;
    // The pointer goes into the snapshot's own optional, not into the option the snapshot was
    // taken from.
    matrixOption = snapshot.option ? &*snapshot.option : nullptr;
    inputs = snapshot.inputs;
    outputs = snapshot.outputs;
}

void RoutingModel::setPortNames(const PortNames &portNames)
{
    // Equal names emit nothing, so views do not redraw headings needlessly.
    if (portNames == names)
        return;
    names = portNames;
    emit portNamesChanged();
}

int RoutingModel::signalKind() const
{
    return matrixOption ? matrixOption->signalKind : -1;
}

OutputRoutes RoutingModel::routesOf(int number) const
{
    // An out-of-range number returns all zeros, which reads as closed with nothing held.
    if (number < 1 || number > outputCount())
        return {};
    return outputs[number - 1];
}

OutputRoutes *RoutingModel::outputAt(int number)
{
    if (number < 1 || number > outputCount())
        return nullptr;
    return &outputs[number - 1];
}

// ---- Pending changes ------------------------------------------------------

void RoutingModel::Select(int input, int output, RouteSignal signal)
{
    // Input 0 and output 0 both pass this check; they are handled below, and the pair 0, 0 selects
    // nothing.
    if (output < 0 || input < 0 || output > outputCount() || input > inputCount())
        return;
    const bool video = signal == RouteSignal::Video || signal == RouteSignal::AV;
    const bool audio = signal == RouteSignal::Audio || signal == RouteSignal::AV;

    if (output >= 1) {
        OutputRoutes &target = outputs[output - 1];
        // Input 0 holds the current route again, which asks for it to be closed.
        if (video)
            target.pendingVideo = input ? input : target.currentVideo;
        if (audio)
            target.pendingAudio = input ? input : target.currentAudio;
    } else if (input == 0) {
        return;
    } else {
        // Output 0: close every route of the signal that this input feeds.
        for (OutputRoutes &target : outputs) {
            // Only outputs whose current route is this input are touched. For example, if input 3
            // feeds outputs 2 and 5, Select(3, 0, Video) holds 3 on both, and Commit then closes
            // them.
            if (video && target.currentVideo == input)
                target.pendingVideo = target.currentVideo;
            if (audio && target.currentAudio == input)
                target.pendingAudio = target.currentAudio;
        }
    }

    // Commit ends with markChanged itself, so exactly one signal follows in either mode.
    if (immediate)
        Commit();
    else
        markChanged();
}

// Every comparison below reads the routes afresh: in Emulate mode the reply
// to one command is handled, and the current routes updated, before the next
// command of the same Take goes out.
void RoutingModel::Commit()
{
    const auto sendAudio = [this](const OutputRoutes &target, int number) {
        // With no sender attached, nothing goes out, but the caller still clears the pending
        // value.
        if (!target.pendingAudio || !command)
            return;
        if (target.pendingAudio == target.currentAudio)
            command->CloseAudioOutput(number);
        else
            command->SwitchAudio(target.pendingAudio, number);
    };
    const auto sendVideo = [this](const OutputRoutes &target, int number) {
        if (!target.pendingVideo || !command)
            return;
        if (target.pendingVideo == target.currentVideo)
            command->CloseVideoOutput(number);
        else
            command->SwitchVideo(target.pendingVideo, number);
    };

    // Before Setup the kind is -1 and falls to the default branch, which sends nothing and leaves
    // pending values in place.
    const int kind = signalKind();
    for (int number = 1; number <= outputCount(); ++number) {
        OutputRoutes &target = outputs[number - 1];
        switch (kind) {
        case 0:
            sendAudio(target, number);
            // An audio-only switcher clears only its audio; pendingVideo is left as it was.
            target.pendingAudio = 0;
            break;
        case 1:
            sendVideo(target, number);
            target.pendingVideo = 0;
            break;
        case 2: {
            if (!target.pendingAudio && !target.pendingVideo)
                break;
            const bool samePending = target.pendingAudio == target.pendingVideo;
            const bool bothInForce =
                target.pendingAudio == target.currentAudio && target.pendingVideo == target.currentVideo;
            // One AV command serves when both signals hold the same input. For example, pending
            // 4/4 with current audio 2 and video 4 sends SwitchAV(4); pending 4/4 with both
            // current at 4 closes AV. Pending values that differ, such as audio 0 and video 5, go
            // signal by signal: audio is skipped and video switches to 5.
            if (samePending && !bothInForce) {
                if (command)
                    command->SwitchAV(target.pendingAudio, number);
            } else if (samePending && target.currentAudio == target.currentVideo &&
                       target.pendingAudio == target.currentAudio) {
                if (command)
                    command->CloseAVOutput(number);
            } else {
                // Audio goes before video.
                sendAudio(target, number);
                sendVideo(target, number);
            }
            // Cleared whether or not a command was sent, so a Take never resends the same hold.
            target.pendingAudio = 0;
            target.pendingVideo = 0;
            break;
        }
        default:
            break;
        }
    }
    // Counted as the operator's change, so it is told at once even inside a reply batch.
    markChanged();
}

void RoutingModel::DiscardPending()
{
    const int kind = signalKind();
    for (OutputRoutes &target : outputs) {
        // Only the signals the switcher carries are cleared, the same ones Commit clears.
        if (kind == 0 || kind == 2)
            target.pendingAudio = 0;
        if (kind == 1 || kind == 2)
            target.pendingVideo = 0;
    }
    markChanged();
}

// ---- The switcher's reports -----------------------------------------------
// Numbers outside the model's counts are ignored without a change.

void RoutingModel::RouteVideo(int input, int output)
{
    OutputRoutes *target = outputAt(output);
    // Input 0 is rejected here; the switcher's closes arrive through the Close methods instead.
    if (!hasInput(input) || !target)
        return;
    target->currentVideo = input;
    markChanged(Change::Reply);
}

void RoutingModel::RouteAudio(int input, int output)
{
    OutputRoutes *target = outputAt(output);
    if (!hasInput(input) || !target)
        return;
    target->currentAudio = input;
    markChanged(Change::Reply);
}

void RoutingModel::RouteAV(int input, int output)
{
    OutputRoutes *target = outputAt(output);
    if (!hasInput(input) || !target)
        return;
    target->currentAudio = input;
    target->currentVideo = input;
    markChanged(Change::Reply);
}

void RoutingModel::CloseVideo(int output)
{
    OutputRoutes *target = outputAt(output);
    if (!target)
        return;
    target->currentVideo = 0;
    markChanged(Change::Reply);
}

void RoutingModel::CloseAudio(int output)
{
    OutputRoutes *target = outputAt(output);
    if (!target)
        return;
    target->currentAudio = 0;
    markChanged(Change::Reply);
}

void RoutingModel::CloseAV(int output)
{
    OutputRoutes *target = outputAt(output);
    if (!target)
        return;
    target->currentAudio = 0;
    target->currentVideo = 0;
    markChanged(Change::Reply);
}

void RoutingModel::RouteVideoToAll(int input)
{
    // An unknown input changes nothing, while a known one overwrites every output.
    if (!hasInput(input))
        return;
    for (OutputRoutes &target : outputs)
        target.currentVideo = input;
    markChanged(Change::Reply);
}

void RoutingModel::RouteAudioToAll(int input)
{
    if (!hasInput(input))
        return;
    for (OutputRoutes &target : outputs)
        target.currentAudio = input;
    markChanged(Change::Reply);
}

void RoutingModel::RouteAVToAll(int input)
{
    if (!hasInput(input))
        return;
    for (OutputRoutes &target : outputs) {
        target.currentAudio = input;
        target.currentVideo = input;
    }
    markChanged(Change::Reply);
}

// Output i takes input i, as far as both exist.
void RoutingModel::ThroughVideo()
{
    // With 4 inputs and 8 outputs, outputs 1 to 4 take inputs 1 to 4 and outputs 5 to 8 keep their
    // routes.
    const int count = std::min(inputCount(), outputCount());
    for (int i = 0; i < count; ++i)
        outputs[i].currentVideo = i + 1;
    markChanged(Change::Reply);
}

void RoutingModel::ThroughAudio()
{
    const int count = std::min(inputCount(), outputCount());
    for (int i = 0; i < count; ++i)
        outputs[i].currentAudio = i + 1;
    markChanged(Change::Reply);
}

void RoutingModel::ThroughAV()
{
    const int count = std::min(inputCount(), outputCount());
    for (int i = 0; i < count; ++i) {
        outputs[i].currentAudio = i + 1;
        outputs[i].currentVideo = i + 1;
    }
    markChanged(Change::Reply);
}

void RoutingModel::CloseAllVideo()
{
    for (OutputRoutes &target : outputs)
        target.currentVideo = 0;
    markChanged(Change::Reply);
}

void RoutingModel::CloseAllAudio()
{
    for (OutputRoutes &target : outputs)
        target.currentAudio = 0;
    markChanged(Change::Reply);
}

void RoutingModel::CloseAllAV()
{
    for (OutputRoutes &target : outputs) {
        target.currentAudio = 0;
        target.currentVideo = 0;
    }
    markChanged(Change::Reply);
}

void RoutingModel::ShowPresetName(int index, const QString &name)
{
    // Only forwards the name; the model stores no preset names.
    emit presetNameChanged(index, name);
}

void RoutingModel::RequestPresetName(int index)
{
    // Without a sender the request is dropped; the name arrives later through ShowPresetName.
    if (command)
        command->QueryPresetName(index);
}

// The switcher confirms a save or recall; the routes follow in their own replies.
void RoutingModel::PresetSaved(int)
{
}
void RoutingModel::PresetRecalled(int)
{
}

void RoutingModel::markChanged(Change change)
{
    // The revision rises even when the signal is deferred, so a view polling it still sees the
    // change.
    ++revision;
    if (change == Change::Reply && replyDepth > 0) {
        repliesChanged = true;
        return;
    }
    emit routesChanged(change);
}

void RoutingModel::endReplies()
{
    // An endReplies without a matching begin does nothing. Only the outermost end emits, and only
    // if a reply changed something.
    if (replyDepth > 0 && --replyDepth == 0 && repliesChanged) {
        repliesChanged = false;
        emit routesChanged(Change::Reply);
    }
}

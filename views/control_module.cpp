/*
 * Holds a routing matrix of numbered inputs and outputs built from a MatrixOption, and keeps each
 * output's routes in force (current) and held (pending) as pointers to input objects. Switcher
 * replies set the current routes through the event operations, while the operator's Select only
 * sets pending routes until Commit turns them into switch or close commands. Every change bumps
 * `revision` and asks the host to invalidate the views, marking replies as such. Paint and the
 * mouse handlers dispatch on `activeView` to the line, cross-point or grouped line view.
 */
#include "views/control_module.h"

#include "catalogue/matrix_option.h"
#include "protocol/matrix_command.h"
#include "views/view_canvas.h"

#include <algorithm>

TControlModule::TControlModule() : numberTexts(std::make_unique<ViewCanvas::NumberTexts>()) {}

TControlModule::~TControlModule() = default;

void TControlModule::Setup(const MatrixOption *option)
{
    // Bumped before the null check, so even clearing the option counts as a change for anything
    // that compares revisions.
    ++revision; // new ports, no routes
    this->option = option;
    matrix.inputs.clear();
    matrix.outputs.clear();
    if (!option)
        return;
    // The max guards the reserve against a negative count, which would otherwise become a huge
    // unsigned size; the loop below then adds nothing.
    matrix.inputs.reserve(std::max(option->inputCount, 0));
    for (int number = 1; number <= option->inputCount; ++number) {
        auto input = std::make_unique<TMatrixInput>();
        input->number = number;
        matrix.inputs.push_back(std::move(input));
    }
    matrix.outputs.reserve(std::max(option->outputCount, 0));
    for (int number = 1; number <= option->outputCount; ++number) {
        auto output = std::make_unique<TMatrixOutput>();
        output->number = number;
        matrix.outputs.push_back(std::move(output));
    }
}

void TControlModule::SetViewSize(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
}

void TControlModule::Paint(QPainter *canvas, int horizontalPosition, int verticalPosition, int layers,
                           const QRect &area)
{
    this->canvas = canvas;
    // View 1 is the line view, 2 the cross-point view and 3 the grouped view; any other value
    // paints nothing. Only the line views take the layer mask and area.
    switch (activeView) {
    case 1:
        PaintLineView(canvas, horizontalPosition, verticalPosition, layers, area);
        break;
    case 2:
        PaintCrossPoint(canvas, horizontalPosition, verticalPosition);
        break;
    case 3:
        PaintGroupLineView(canvas, horizontalPosition, verticalPosition, layers, area);
        break;
    default:
        break;
    }
}

void TControlModule::MouseDown(int x, int y, int horizontalPosition, int verticalPosition)
{
    // The grouped view (3) is left out here as well, so presses on it change nothing.
    if (activeView == 1)
        MouseDownLineView(x, y, horizontalPosition, verticalPosition);
    else if (activeView == 2)
        MouseDownCrossPoint(x, y, horizontalPosition, verticalPosition);
}

// The cross-point view acts on the press alone; the grouped view is display only.
void TControlModule::MouseMove(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (activeView == 1)
        MouseMoveLineView(x, y, horizontalPosition, verticalPosition);
}

void TControlModule::MouseUp(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (activeView == 1)
        MouseUpLineView(x, y, horizontalPosition, verticalPosition);
}

TMatrixInput *TControlModule::inputAt(int number) const
{
    // Numbers are 1-based: number 1 is element 0, and 0 or anything past the count gives null.
    if (number < 1 || number > inputCount())
        return nullptr;
    return matrix.inputs[number - 1].get();
}

TMatrixOutput *TControlModule::outputAt(int number) const
{
    if (number < 1 || number > outputCount())
        return nullptr;
    return matrix.outputs[number - 1].get();
}

int TControlModule::signalKind() const
{
    // -1 with no option set, which Commit and DiscardPending treat as no kind and leave every
    // pending route alone.
    return option ? option->signalKind : -1;
}

// ---- Pending changes ------------------------------------------------------

void TControlModule::Select(int input, int output, int signal)
{
    // Zero passes this check on purpose: input 0 and output 0 carry the meanings handled below.
    if (output < 0 || input < 0 || output > outputCount() || input > inputCount())
        return;
    // Signal 0 is video, 1 audio and 2 both; any other value leaves both false, so nothing is held
    // but the views still repaint.
    const bool video = signal == 0 || signal == 2;
    const bool audio = signal == 1 || signal == 2;

    if (output >= 1) {
        TMatrixOutput &target = *outputAt(output);
        // Input 0 holds the current route again, which asks for it to be closed.
        const TMatrixInput *chosen = inputAt(input);
        // When the current route is null, holding it again stores null, so nothing stays pending
        // for that signal.
        if (video)
            target.pendingVideo = chosen ? chosen : target.currentVideo;
        if (audio)
            target.pendingAudio = chosen ? chosen : target.currentAudio;
    } else if (input == 0) {
        // Input 0 on output 0 names nothing to close.
        return;
    } else {
        // Output 0: close every route of the signal that this input feeds.
        const TMatrixInput *source = inputAt(input);
        for (const auto &target : matrix.outputs) {
            // Pending equal to current is what Commit reads as a close, so each output this input
            // feeds gets a close held.
            if (video && target->currentVideo == source)
                target->pendingVideo = target->currentVideo;
            if (audio && target->currentAudio == source)
                target->pendingAudio = target->currentAudio;
        }
    }

    // With immediate changes on, Commit repaints itself, so only one of the two repaints runs.
    if (immediateChanges)
        Commit();
    else
        RepaintViews();
}

// Every comparison below reads the references afresh: in Emulate mode the
// reply to one command is handled, and the current routes updated, before the
// next command of the same Take goes out.
void TControlModule::Commit()
{
    const auto sendAudio = [this](const TMatrixOutput &target) {
        // No pending route means nothing to send; with no command object nothing goes out, yet the
        // caller still clears the pending route.
        if (!target.pendingAudio || !command)
            return;
        if (target.pendingAudio == target.currentAudio)
            command->CloseAudioOutput(target.number);
        else
            command->SwitchAudio(target.pendingAudio->number, target.number);
    };
    const auto sendVideo = [this](const TMatrixOutput &target) {
        if (!target.pendingVideo || !command)
            return;
        if (target.pendingVideo == target.currentVideo)
            command->CloseVideoOutput(target.number);
        else
            command->SwitchVideo(target.pendingVideo->number, target.number);
    };

    const int kind = signalKind();
    for (const auto &output : matrix.outputs) {
        TMatrixOutput &target = *output;
        switch (kind) {
        // Kind 0 sends audio only, 1 video only and 2 both; any other kind sends nothing and keeps
        // every pending route.
        case 0:
            sendAudio(target);
            target.pendingAudio = nullptr;
            break;
        case 1:
            sendVideo(target);
            target.pendingVideo = nullptr;
            break;
        case 2: {
            // An output with nothing pending needs no command, and its null pointers need no
            // clearing.
            if (!target.pendingAudio && !target.pendingVideo)
                break;
            // Both pointers are non-null here when equal, since the all-null case left above, so
            // pendingAudio is safe to dereference.
            const bool samePending = target.pendingAudio == target.pendingVideo;
            const bool bothInForce =
                target.pendingAudio == target.currentAudio && target.pendingVideo == target.currentVideo;
            // Example: pending audio and video both input 3, current audio 3 and video 5; not both
            // in force, so one SwitchAV(3, output) goes out.
            if (samePending && !bothInForce) {
                if (command)
                    command->SwitchAV(target.pendingAudio->number, target.number);
            } else if (samePending && target.currentAudio == target.currentVideo &&
                       target.pendingAudio == target.currentAudio) {
                if (command)
                    command->CloseAVOutput(target.number);
            } else {
                // Audio goes before video.
                sendAudio(target);
                // A mixed case, such as audio pending alone or two different inputs, goes out as
                // separate commands; a null side is skipped by its lambda.
                sendVideo(target);
            }
            // Cleared whether or not a command went out, so a Take without a command object still
            // drops the held routes.
            target.pendingAudio = nullptr;
            target.pendingVideo = nullptr;
            break;
        }
        default:
            break;
        }
    }
    RepaintViews();
}

void TControlModule::DiscardPending()
{
    const int kind = signalKind();
    for (const auto &target : matrix.outputs) {
        // Like Commit, each kind clears only its own signals; kind -1 clears nothing but still
        // repaints.
        if (kind == 0 || kind == 2)
            target->pendingAudio = nullptr;
        if (kind == 1 || kind == 2)
            target->pendingVideo = nullptr;
    }
    RepaintViews();
}

// ---- Event operations -----------------------------------------------------
// Numbers outside the model's counts are ignored without a repaint.

void TControlModule::RouteVideo(int input, int output)
{
    TMatrixInput *source = inputAt(input);
    TMatrixOutput *target = outputAt(output);
    // Out-of-range numbers return before any change, so no repaint is asked for.
    if (!source || !target)
        return;
    target->currentVideo = source;
    // Marked as a reply, so the host can tell switcher reports from the operator's own changes.
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::RouteAudio(int input, int output)
{
    TMatrixInput *source = inputAt(input);
    TMatrixOutput *target = outputAt(output);
    if (!source || !target)
        return;
    target->currentAudio = source;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::RouteAV(int input, int output)
{
    TMatrixInput *source = inputAt(input);
    TMatrixOutput *target = outputAt(output);
    if (!source || !target)
        return;
    target->currentAudio = source;
    target->currentVideo = source;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::CloseVideo(int output)
{
    TMatrixOutput *target = outputAt(output);
    if (!target)
        return;
    target->currentVideo = nullptr;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::CloseAudio(int output)
{
    TMatrixOutput *target = outputAt(output);
    if (!target)
        return;
    target->currentAudio = nullptr;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::CloseAV(int output)
{
    TMatrixOutput *target = outputAt(output);
    if (!target)
        return;
    target->currentAudio = nullptr;
    target->currentVideo = nullptr;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::RouteVideoToAll(int input)
{
    TMatrixInput *source = inputAt(input);
    if (!source)
        return;
    // Every output takes the input, whatever it held before; pending routes stay as they are.
    for (const auto &target : matrix.outputs)
        target->currentVideo = source;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::RouteAudioToAll(int input)
{
    TMatrixInput *source = inputAt(input);
    if (!source)
        return;
    for (const auto &target : matrix.outputs)
        target->currentAudio = source;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::RouteAVToAll(int input)
{
    TMatrixInput *source = inputAt(input);
    if (!source)
        return;
    for (const auto &target : matrix.outputs) {
        target->currentAudio = source;
        target->currentVideo = source;
    }
    RepaintViews(ViewHost::Change::Reply);
}

// Output i takes input i, as far as both exist.
void TControlModule::ThroughVideo()
{
    // Example: 16 inputs and 8 outputs give outputs 1 to 8 inputs 1 to 8; the other inputs go
    // unused.
    const int count = std::min(inputCount(), outputCount());
    for (int i = 0; i < count; ++i)
        matrix.outputs[i]->currentVideo = matrix.inputs[i].get();
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::ThroughAudio()
{
    const int count = std::min(inputCount(), outputCount());
    for (int i = 0; i < count; ++i)
        matrix.outputs[i]->currentAudio = matrix.inputs[i].get();
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::ThroughAV()
{
    const int count = std::min(inputCount(), outputCount());
    for (int i = 0; i < count; ++i) {
        matrix.outputs[i]->currentAudio = matrix.inputs[i].get();
        matrix.outputs[i]->currentVideo = matrix.inputs[i].get();
    }
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::CloseAllVideo()
{
    for (const auto &target : matrix.outputs)
        target->currentVideo = nullptr;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::CloseAllAudio()
{
    for (const auto &target : matrix.outputs)
        target->currentAudio = nullptr;
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::CloseAllAV()
{
    for (const auto &target : matrix.outputs) {
        target->currentAudio = nullptr;
        target->currentVideo = nullptr;
    }
    RepaintViews(ViewHost::Change::Reply);
}

void TControlModule::ShowPresetName(int index, const QString &name)
{
    if (host)
        host->setControlCaption(QStringLiteral("btnPreset") + QString::number(index + 1), name);
}

void TControlModule::RequestPresetName(int index)
{
    // Without a command object the request is dropped and no name arrives.
    if (command)
        command->QueryPresetName(index);
}

// The switcher confirms a save or recall; the routes follow in their own replies.
void TControlModule::PresetSaved(int) {}
void TControlModule::PresetRecalled(int) {}

void TControlModule::RepaintViews(ViewHost::Change change)
{
    // Bumped even without a host, so anything comparing revisions still sees the change.
    ++revision;
    if (host)
        host->invalidateViews(change);
}

void ViewHost::invalidateViews(Change)
{
    // The change kind is ignored here: all three paint boxes are invalidated for every change,
    // whichever view is on show.
    invalidatePaintBox(QStringLiteral("pbCrossPoints"));
    invalidatePaintBox(QStringLiteral("pbLineView"));
    invalidatePaintBox(QStringLiteral("pbLineWithGroup"));
}

/*
 * Paints the line view and turns drags in it into pending changes. The ports stand in one frame,
 * or in two frames side by side, and each output gets its signal's route lines from the inputs
 * feeding it. Every call rebuilds LineLayout::of from viewHeight, the port counts and
 * option->signalKind, so painting, hit testing and anchors agree. A paint first places the page
 * controls, then draws the layers it is asked for. A press on a port box starts a drag held in
 * dragSource, dragAnchor and dragEnd; a release on the recycle bin, or on a port of the other side
 * in the same block, calls Select.
 */
#include "views/control_module.h"

#include "catalogue/matrix_option.h"
#include "base/string_table.h"
#include "views/line_layout.h"
#include "views/view_canvas.h"

#include <QPainter>
#include <algorithm>

using ViewCanvas::Green;
using ViewCanvas::Navy;

namespace {

// Line codes: solid = route in force, dashed = held for Take, dotted = in
// force but about to be replaced or removed.
enum LineCode { AudioInForce = 1, VideoInForce, AudioHeld, VideoHeld, AudioReplaced, VideoReplaced };

// One pixel wide: RouteLines gets the thickness by drawing each line twice. Audio is green, video
// navy.
QPen penFor(LineCode code)
{
    const bool audio = code == AudioInForce || code == AudioHeld || code == AudioReplaced;
    Qt::PenStyle style = Qt::SolidLine;
    if (code == AudioHeld || code == VideoHeld)
        style = Qt::DashLine;
    else if (code == AudioReplaced || code == VideoReplaced)
        style = Qt::DotLine;
    return QPen(audio ? Green : Navy, 1, style);
}

// Draws route lines two pixels thick (the line and the one just below it),
// setting a pen only when the line code changes, and skipping lines that
// cannot touch the part being painted.
class RouteLines {
public:
    RouteLines(QPainter &painter, const QRect &exposed) : painter(painter), exposed(exposed) {}
    // Leaves a black one-pixel pen behind, so anything drawn after the route lines is not in a
    // route colour.
    ~RouteLines() { painter.setPen(QPen(Qt::black, 1)); }

    void draw(QPoint from, QPoint to, LineCode code)
    {
        const QLine line(from, to);
        // Lines that cannot touch the exposed area are skipped before any pen change.
        if (!ViewCanvas::lineMeets(line, exposed))
            return;
        // penCode starts at 0, which no LineCode has, so the first drawn line always sets its pen;
        // a run of lines with one code then sets it only once.
        if (code != penCode) {
            QPen pen = penFor(code);
            pen.setCapStyle(Qt::FlatCap); // the end point stays out, as on every view line
            painter.setPen(pen);
            penCode = code;
        }
        painter.drawLine(line);
        // The same line one pixel lower makes it two pixels thick.
        painter.drawLine(line.translated(0, 1));
    }

private:
    QPainter &painter;
    const QRect exposed;
    int penCode = 0;
};

QFont viewFont(int pointSize, bool bold = false, bool underline = false)
{
    QFont font(LoadStr(5), pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void drawHeading(QPainter &painter, int left, int right, const QString &title)
{
    painter.setFont(viewFont(9, true));
    painter.setPen(Green);
    // With left 8 and right 308 the side captions start at 67 and 227 and the title at 133.
    ViewCanvas::textOut(painter, left + (right - left) / 4 - 16, 18, LoadStr(6));
    ViewCanvas::textOut(painter, right - (right - left) / 4 - 6, 18, LoadStr(7));
    painter.setFont(viewFont(10, true, true));
    painter.setPen(Navy);
    ViewCanvas::textOut(painter, left + (right - left) / 2 - 25, 13, title);
    painter.setPen(Qt::black);
}

// A port's slot: its number at the origin and its box right of it, with room for the glyphs.
QRect slotAt(QPoint origin)
{
    // Only the exposure test uses it; it reaches 4 pixels above and left of the origin.
    return QRect(origin.x() - 4, origin.y() - 4, 51, 33);
}

void drawPorts(QPainter &painter, const LineLayout &layout, int position, const QRect &exposed,
               ViewCanvas::NumberTexts &numbers)
{
    painter.setFont(viewFont(8));
    painter.setPen(Qt::black);
    const auto drawSide = [&](int count, auto originOf) {
        for (int n = 1; n <= count; ++n) {
            const QPoint origin = (layout.*originOf)(n, position);
            // Ports whose slot misses the exposed area are not drawn at all.
            if (!slotAt(origin).intersects(exposed))
                continue;
            // The number's text comes already laid out from numberTexts, not laid out on each
            // paint.
            numbers.draw(painter, origin.x(), origin.y(), n);
            ViewCanvas::rectangle(painter, LineLayout::boxAt(origin));
        }
    };
    // Outputs go through the same loop by member-function pointer.
    drawSide(layout.inputCount, &LineLayout::inputOrigin);
    drawSide(layout.outputCount, &LineLayout::outputOrigin);
}

// The routes of one signal into one output: solid when in force, dashed when
// held, dotted for a route in force that the Take replaces or removes.
void drawSignal(RouteLines &lines, const LineLayout &layout, int position, int output,
                const TMatrixInput *current, const TMatrixInput *pending, bool audio)
{
    const QPoint end = layout.lineEnd(output, position);
    const auto from = [&](const TMatrixInput *input) { return layout.lineStart(input->number, position); };
    const LineCode inForce = audio ? AudioInForce : VideoInForce;
    const LineCode held = audio ? AudioHeld : VideoHeld;
    const LineCode replaced = audio ? AudioReplaced : VideoReplaced;
    // A pending input equal to the current one means the Take closes the route: only the old line
    // is drawn, dotted.
    if (current && pending && current == pending) {
        lines.draw(from(current), end, replaced);
    } else if (current && pending) {
        // A different pending input: the new route dashed and the old one dotted.
        lines.draw(from(pending), end, held);
        lines.draw(from(current), end, replaced);
    } else if (current) {
        lines.draw(from(current), end, inForce);
    } else if (pending) {
        lines.draw(from(pending), end, held);
    }
}

void drawTooLow(QPainter &painter, int width, int height)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The full paint box size the caller gives, framed, with the message inside.
    ViewCanvas::rectangle(painter, 8, 8, width - 8, height - 8);
    painter.setFont(viewFont(9));
    ViewCanvas::textOut(painter, 16, 16, QStringLiteral("The window is too low to show this view."));
}

} // namespace

LineHit TControlModule::HitTest(int x, int y)
{
    // No option gives kind -1, which still builds a layout but returns an empty hit.
    const int kind = option ? option->signalKind : -1;
    const auto layout = LineLayout::of(viewHeight, static_cast<int>(matrix.inputs.size()),
                                       static_cast<int>(matrix.outputs.size()), kind);
    // lineGeometry is refreshed before the kind check, so even a failed test leaves it current.
    lineGeometry = layout.geometry();
    if (kind < 0 || kind > 2)
        return {};
    return layout.hitTest(x, y);
}

QPoint TControlModule::AnchorOf(const LineHit &hit) const
{
    const int kind = option ? option->signalKind : -1;
    // Built exactly as in HitTest, so the anchor matches the box the hit named.
    return LineLayout::of(viewHeight, static_cast<int>(matrix.inputs.size()),
                          static_cast<int>(matrix.outputs.size()), kind)
        .anchorOf(hit);
}

void TControlModule::PlaceLineViewControls(int horizontalPosition)
{
    ViewControls &controls = lineViewControls;
    // The recycle bin keeps to the bottom right of what the scroll box shows.
    controls.recycleBinAt = {controls.scrollBoxWidth - 35, controls.scrollBoxHeight - 56};
    // The bin is placed even without an option or a valid kind, so it always follows the scroll
    // box size: a 400 by 300 box puts it at (365, 244).
    if (!option || option->signalKind < 0 || option->signalKind > 2)
        return;
    const int height = viewHeight;
    const auto layout = LineLayout::of(height, static_cast<int>(matrix.inputs.size()),
                                       static_cast<int>(matrix.outputs.size()), option->signalKind);
    // Too low: no follow box, and the paint box fills the scroll box width and the view height,
    // never negative, to hold the message.
    if (!layout.fits()) {
        controls.followBoxShown = false;
        controls.paintBoxWidth = controls.scrollBoxWidth;
        controls.paintBoxHeight = std::max(height, 0);
        return;
    }
    const int right = layout.frameRight;
    if (!layout.twoBlocks) {
        controls.followBoxShown = false;
        controls.paintBoxWidth = std::max(controls.scrollBoxWidth, right + 8);
    } else {
        // Centred in the 60-pixel gap between the frames and scrolled with them: with right 300
        // and the box 17 wide, x is 322 minus the scroll position; y is the frames' bottom.
        controls.followBoxAt = {right + 30 - controls.followBoxWidth / 2 - horizontalPosition, height - 62};
        controls.followBoxShown = true;
        // Room for both frames, but at least the scroll box's width: 660 for right 300.
        controls.paintBoxWidth = std::max(controls.scrollBoxWidth, 2 * right + 60);
    }
    controls.paintBoxHeight = height;
}

void TControlModule::PaintLineView(QPainter *canvas, int horizontalPosition, int, int layers, const QRect &area)
{
    // Placed first, even when nothing can be drawn, so the page always gets current sizes; the
    // too-low branch below reads them too.
    PlaceLineViewControls(horizontalPosition);
    if (!canvas || !option || option->signalKind < 0 || option->signalKind > 2)
        return;
    const ViewControls &controls = lineViewControls;
    QPainter &painter = *canvas;
    const int kind = option->signalKind;
    const int height = viewHeight;
    const auto layout = LineLayout::of(height, static_cast<int>(matrix.inputs.size()),
                                       static_cast<int>(matrix.outputs.size()), kind);
    const QRect exposed = area.isNull() ? ViewCanvas::exposedArea(painter) : area;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));

    if (!layout.fits()) {
        if (layers & StaticLayer)
            drawTooLow(painter, controls.paintBoxWidth, controls.paintBoxHeight);
        painter.restore();
        return;
    }

    const int right = layout.frameRight;
    // The frames' bottom, the same y as the follow box.
    const int frameBottom = height - 62;
    if (layers & StaticLayer) {
        ViewCanvas::rectangle(painter, 8, 8, right, frameBottom);
        if (!layout.twoBlocks) {
            // Heading 13 goes with the audio lines and 9 with the video ones: here by kind, below
            // by block.
            drawHeading(painter, 8, right, LoadStr(kind == 0 ? 13 : 9));
            drawPorts(painter, layout, 0, exposed, *numberTexts);
        } else {
            ViewCanvas::rectangle(painter, right + 60, 8, 2 * right + 52, frameBottom);
            drawHeading(painter, 8, right, LoadStr(9));
            drawHeading(painter, right + 60, 2 * right + 52, LoadStr(13));
            drawPorts(painter, layout, 0, exposed, *numberTexts);
            drawPorts(painter, layout, 1, exposed, *numberTexts);

            // "Follow" ties the blocks: a bracket joins them under the frames.
            painter.setPen(QPen(Qt::black, 1));
            // With right 300 and a 17-pixel follow box, the bracket drops from x 154 and x 506 at
            // the frames' bottom to 8 pixels below, and is joined there.
            if (controls.followTicked) {
                const int xL = 8 + (right - 8) / 2;
                const int xR = right + 60 + (right - 8) / 2;
                const int yB = frameBottom + controls.followBoxHeight / 2;
                ViewCanvas::lineTo(painter, xL, frameBottom, xL, yB);
                ViewCanvas::lineTo(painter, xR, frameBottom, xR, yB);
                ViewCanvas::lineTo(painter, xL, yB, xR, yB);
            }
            painter.setFont(viewFont(9, true));
            painter.setPen(Green);
            // The caption sits just right of the first frame, beside the follow box.
            ViewCanvas::textOut(painter, right + 14, frameBottom + controls.followBoxHeight - 3, LoadStr(8));
            painter.setPen(QPen(Qt::black, 1));
        }
    }

    // Either route bit draws all route lines.
    if (layers & RouteLayer) {
        RouteLines lines(painter, exposed);
        for (const auto &output : matrix.outputs) {
            // One block shows audio for kind 0 and video otherwise; two blocks show video in block
            // 0 and audio in block 1.
            if (!layout.twoBlocks && kind == 0) {
                drawSignal(lines, layout, 0, output->number, output->currentAudio, output->pendingAudio, true);
            } else if (!layout.twoBlocks) {
                drawSignal(lines, layout, 0, output->number, output->currentVideo, output->pendingVideo, false);
            } else {
                drawSignal(lines, layout, 1, output->number, output->currentAudio, output->pendingAudio, true);
                drawSignal(lines, layout, 0, output->number, output->currentVideo, output->pendingVideo, false);
            }
        }
    }
    painter.restore();
}

// The rubber band itself is drawn by the paint box from dragAnchor and dragEnd.
void TControlModule::MouseDownLineView(int x, int y, int, int)
{
    // A miss (number -1) is still stored, which keeps move and up from acting.
    dragSource = HitTest(x, y);
    if (dragSource.number == -1)
        return;
    // The band starts at the press point with no length.
    dragEnd = {x, y};
    dragAnchor = AnchorOf(dragSource);
}

void TControlModule::MouseMoveLineView(int x, int y, int, int)
{
    if (dragSource.number <= 0)
        return;
    dragEnd = {x, y};
}

void TControlModule::MouseUpLineView(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (dragSource.number <= 0)
        return;
    const LineHit source = dragSource;
    // End the drag first: Select may repaint, and the band must be gone by then.
    dragEnd = {-1, -1};
    dragSource = LineHit{};

    const ViewControls &controls = lineViewControls;
    // With follow ticked, any block sends 2; otherwise block 1 gives 0 and block 0 gives 1.
    const auto signalOf = [&](int block) { return controls.followTicked ? 2 : (block == 1 ? 0 : 1); };
    // The bin is in visible coordinates, so the release point is moved by the scroll positions
    // first.
    const int visibleX = x - horizontalPosition;
    const int visibleY = y - verticalPosition;
    const QPoint bin = controls.recycleBinAt;
    // The bin takes 33 by 33 pixels from its corner, edges included; a port dropped there is
    // passed with 0 for the other side.
    if (visibleX >= bin.x() && visibleX <= bin.x() + 32 && visibleY >= bin.y() && visibleY <= bin.y() + 32) {
        if (source.kind == 1)
            Select(source.number, 0, signalOf(source.block));
        else if (source.kind == 2)
            Select(0, source.number, signalOf(source.block));
        return;
    }

    const LineHit target = HitTest(x, y);
    // Drops off a port or into the other block are ignored.
    if (target.number < 1 || target.block != source.block)
        return;
    // Either drag direction passes the input first and the output second.
    if (source.kind == 2 && target.kind == 1)
        Select(target.number, source.number, signalOf(target.block));
    else if (source.kind == 1 && target.kind == 2)
        Select(source.number, target.number, signalOf(target.block));
}

// SPDX-License-Identifier: MIT
#include "render/line_painter.h"

#include "base/string_table.h"
#include "catalogue/matrix_option.h"
#include "render/line_layout.h"
#include "render/port_text.h"
#include "render/view_canvas.h"

#include <QPainter>
#include <algorithm>
#include <array>

using ViewCanvas::Green;
using ViewCanvas::Navy;

namespace {

// Line codes: solid = route in force, dashed = held for Take, dotted = in
// force but about to be replaced or removed.
enum LineCode { AudioInForce = 1, VideoInForce, AudioHeld, VideoHeld, AudioReplaced, VideoReplaced };

// Audio codes get green and video codes navy, all one pixel wide. Held codes are dashed, replaced
// ones dotted, and codes in force solid.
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
    // Leaves the painter with a plain one-pixel black pen once the route lines are done.
    ~RouteLines() { painter.setPen(QPen(Qt::black, 1)); }

    // penCode starts at 0, which is no LineCode, so the first line drawn always sets a pen. Lines
    // that lineMeets finds outside the exposed rectangle are not drawn.
    void draw(QPoint from, QPoint to, LineCode code)
    {
        const QLine line(from, to);
        if (!ViewCanvas::lineMeets(line, exposed))
            return;
        if (code != penCode) {
            QPen pen = penFor(code);
            pen.setCapStyle(Qt::FlatCap); // the end point stays out, as on every view line
            painter.setPen(pen);
            penCode = code;
        }
        painter.drawLine(line);
        // The copy one pixel lower makes every route line two pixels thick.
        painter.drawLine(line.translated(0, 1));
    }

private:
    QPainter &painter;
    const QRect exposed;
    int penCode = 0;
};

// The family comes from string entry 5; bold and underline are off unless asked for.
QFont viewFont(int pointSize, bool bold = false, bool underline = false)
{
    QFont font(LoadStr(5), pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void drawHeading(QPainter &painter, int left, int right, const QString &title)
{
    // With left 8 and right 299, the two green labels start at x 64 and 221, and the navy title at
    // 128.
    painter.setFont(viewFont(9, true));
    painter.setPen(Green);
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
    // The number sits at the origin and the box runs from x + 18 to x + 43. The slot adds 4 pixels
    // on each side: 51 wide and 33 tall.
    return QRect(origin.x() - 4, origin.y() - 4, 51, 33);
}

void drawPorts(QPainter &painter, const LineLayout &layout, int position, const QRect &exposed,
               ViewCanvas::NumberTexts &numbers)
{
    painter.setFont(viewFont(8));
    painter.setPen(Qt::black);
    // originOf is a member pointer to inputOrigin or outputOrigin, so one loop draws either side.
    // Slots missing the exposed rectangle are skipped.
    const auto drawSide = [&](int count, auto originOf) {
        for (int n = 1; n <= count; ++n) {
            const QPoint origin = (layout.*originOf)(n, position);
            if (!slotAt(origin).intersects(exposed))
                continue;
            numbers.draw(painter, origin.x(), origin.y(), n);
            ViewCanvas::rectangle(painter, LineLayout::boxAt(origin));
        }
    };
    drawSide(layout.inputCount, &LineLayout::inputOrigin);
    drawSide(layout.outputCount, &LineLayout::outputOrigin);
}

// The routes of one signal into one output: solid when in force, dashed when
// held, dotted for a route in force that the Take replaces or removes.
void drawSignal(RouteLines &lines, const LineLayout &layout, int position, int output, int current, int pending,
                bool audio)
{
    const QPoint end = layout.lineEnd(output, position);
    const auto from = [&](int input) { return layout.lineStart(input, position); };
    const LineCode inForce = audio ? AudioInForce : VideoInForce;
    const LineCode held = audio ? AudioHeld : VideoHeld;
    const LineCode replaced = audio ? AudioReplaced : VideoReplaced;
    // When current equals pending, only one dotted line is drawn, since a held route to the same
    // input would fall on the same line.
    if (current && pending && current == pending) {
        lines.draw(from(current), end, replaced);
    } else if (current && pending) {
        // The held line is drawn before the replaced one, so the dotted line is on top where the
        // two meet at the output.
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
    // No brush is set, so the frame is only outlined.
    painter.setBrush(Qt::NoBrush);
    ViewCanvas::rectangle(painter, 8, 8, width - 8, height - 8);
    painter.setFont(viewFont(9));
    ViewCanvas::textOut(painter, 16, 16, QStringLiteral("The window is too low to show this view."));
}

} // namespace

// The model is held by a non-const reference because MouseUp calls Select on it.
LinePainter::LinePainter(RoutingModel &model) : model(model), numberTexts(std::make_unique<ViewCanvas::NumberTexts>())
{
}

LinePainter::~LinePainter() = default;

void LinePainter::setViewSize(int width, int height)
{
    size = {width, height};
}

LineLayout LinePainter::layout() const
{
    // Built again on every call from the current height and the model's counts; nothing is cached.
    return LineLayout::of(size.height(), model.inputCount(), model.outputCount(), model.signalKind());
}

LineHit LinePainter::HitTest(int x, int y)
{
    const int kind = model.signalKind();
    const LineLayout now = layout();
    // The geometry cache is refreshed before the kind check, so even an unsupported kind updates
    // it.
    lineGeometry = now.geometry();
    if (kind < 0 || kind > 2)
        return {};
    return now.hitTest(x, y);
}

QPoint LinePainter::AnchorOf(const LineHit &hit) const
{
    return layout().anchorOf(hit);
}

void LinePainter::PlaceControls(int horizontalPosition)
{
    ViewControls &controls = pageControls;
    // The recycle bin keeps to the bottom right of what the scroll box shows.
    controls.recycleBinAt = {controls.scrollBoxWidth - 35, controls.scrollBoxHeight - 56};
    const int kind = model.signalKind();
    if (kind < 0 || kind > 2)
        return;
    const int height = size.height();
    const LineLayout layout = this->layout();
    if (!layout.fits()) {
        controls.followBoxShown = false;
        controls.paintBoxWidth = controls.scrollBoxWidth;
        controls.paintBoxHeight = std::max(height, 0);
        return;
    }
    const int right = layout.frameRight;
    if (!layout.twoBlocks) {
        controls.followBoxShown = false;
        // A single block needs right + 8 pixels, but never less than the scroll box's width.
        controls.paintBoxWidth = std::max(controls.scrollBoxWidth, right + 8);
    } else {
        // The Follow box is centred at right + 30, midway between the two frames, less the scroll
        // position. Its top is at frameBottom.
        controls.followBoxAt = {right + 30 - controls.followBoxWidth / 2 - horizontalPosition, height - 62};
        controls.followBoxShown = true;
        // The second frame ends at 2 * right + 52, so 2 * right + 60 leaves an 8-pixel margin.
        controls.paintBoxWidth = std::max(controls.scrollBoxWidth, 2 * right + 60);
    }
    controls.paintBoxHeight = height;
}

// The vertical scroll position is not used. Unlike the grouped view, the controls are placed
// before the kind and canvas checks.
void LinePainter::Paint(QPainter *canvas, int horizontalPosition, int, int layers, const QRect &area)
{
    PlaceControls(horizontalPosition);
    const int kind = model.signalKind();
    if (!canvas || kind < 0 || kind > 2)
        return;
    const ViewControls &controls = pageControls;
    QPainter &painter = *canvas;
    const int height = size.height();
    const LineLayout layout = this->layout();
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
    const int frameBottom = height - 62;
    if (layers & StaticLayer) {
        ViewCanvas::rectangle(painter, 8, 8, right, frameBottom);
        if (!layout.twoBlocks) {
            // A single block takes its title from string 13 for kind 0 and from string 9
            // otherwise.
            drawHeading(painter, 8, right, LoadStr(kind == 0 ? 13 : 9));
            drawPorts(painter, layout, 0, exposed, *numberTexts);
        } else {
            // The second frame runs from right + 60 to 2 * right + 52, the same width, right - 8,
            // as the first.
            ViewCanvas::rectangle(painter, right + 60, 8, 2 * right + 52, frameBottom);
            drawHeading(painter, 8, right, LoadStr(9));
            drawHeading(painter, right + 60, 2 * right + 52, LoadStr(13));
            drawPorts(painter, layout, 0, exposed, *numberTexts);
            drawPorts(painter, layout, 1, exposed, *numberTexts);

            // "Follow" ties the blocks: a bracket joins them under the frames.
            painter.setPen(QPen(Qt::black, 1));
            if (controls.followTicked) {
                // xL is the middle of the first frame and xR the same offset into the second. The
                // bracket drops to half the Follow box's height below the frames.
                const int xL = 8 + (right - 8) / 2;
                const int xR = right + 60 + (right - 8) / 2;
                const int yB = frameBottom + controls.followBoxHeight / 2;
                ViewCanvas::lineTo(painter, xL, frameBottom, xL, yB);
                ViewCanvas::lineTo(painter, xR, frameBottom, xR, yB);
                ViewCanvas::lineTo(painter, xL, yB, xR, yB);
            }
            painter.setFont(viewFont(9, true));
            painter.setPen(Green);
            ViewCanvas::textOut(painter, right + 14, frameBottom + controls.followBoxHeight - 3, LoadStr(8));
            painter.setPen(QPen(Qt::black, 1));
        }
    }

    if (layers & RouteLayer) {
        RouteLines lines(painter, exposed);
        for (int number = 1; number <= model.outputCount(); ++number) {
            const OutputRoutes output = model.routesOf(number);
            // Kind 0 with one block shows audio and any other single block shows video. With two
            // blocks, video is drawn at position 0 and audio at position 1.
            if (!layout.twoBlocks && kind == 0) {
                drawSignal(lines, layout, 0, number, output.currentAudio, output.pendingAudio, true);
            } else if (!layout.twoBlocks) {
                drawSignal(lines, layout, 0, number, output.currentVideo, output.pendingVideo, false);
            } else {
                drawSignal(lines, layout, 1, number, output.currentAudio, output.pendingAudio, true);
                drawSignal(lines, layout, 0, number, output.currentVideo, output.pendingVideo, false);
            }
        }
    }
    painter.restore();
}

// The rubber band itself is drawn by the paint box from dragAnchor and dragEnd.
void LinePainter::MouseDown(int x, int y, int, int)
{
    // On a miss, source keeps number -1, so MouseMove and MouseUp then do nothing. end and anchor
    // keep their old values.
    source = HitTest(x, y);
    if (source.number == -1)
        return;
    end = {x, y};
    // The anchor is where the hit box's route line starts or ends, so the band leaves the box's
    // edge.
    anchor = AnchorOf(source);
}

void LinePainter::MouseMove(int x, int y, int, int)
{
    // While no drag is under way, the mouse position is not stored.
    if (source.number <= 0)
        return;
    end = {x, y};
}

void LinePainter::MouseUp(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (this->source.number <= 0)
        return;
    const LineHit source = this->source;
    // End the drag first: Select may repaint, and the band must be gone by then.
    end = {-1, -1};
    this->source = LineHit{};

    const ViewControls &controls = pageControls;
    // The left block is video, the right one audio; "Follow" ties them.
    const auto signalOf = [&](int block) {
        // When Follow is ticked, a drag sets audio and video together. Otherwise block 1 means
        // video and block 2 audio.
        return controls.followTicked ? RouteSignal::AV : (block == 1 ? RouteSignal::Video : RouteSignal::Audio);
    };
    // The bin's place is in visible coordinates, so the scroll offsets are taken off before
    // comparing.
    const int visibleX = x - horizontalPosition;
    const int visibleY = y - verticalPosition;
    const QPoint bin = controls.recycleBinAt;
    // Dropping inside the 32 by 32 bin calls Select with 0 for the other end: input first, output
    // second.
    if (visibleX >= bin.x() && visibleX <= bin.x() + 32 && visibleY >= bin.y() && visibleY <= bin.y() + 32) {
        if (source.kind == 1)
            model.Select(source.number, 0, signalOf(source.block));
        else if (source.kind == 2)
            model.Select(0, source.number, signalOf(source.block));
        return;
    }

    const LineHit target = HitTest(x, y);
    // A drop on no box, or on a box in the other block, selects nothing.
    if (target.number < 1 || target.block != source.block)
        return;
    // Dragging works in either direction; Select always gets the input number first and the output
    // number second.
    if (source.kind == 2 && target.kind == 1)
        model.Select(target.number, source.number, signalOf(target.block));
    else if (source.kind == 1 && target.kind == 2)
        model.Select(source.number, target.number, signalOf(target.block));
}

// Boxes are checked first through hitTest; route lines are tried only when no box is hit.
QString LinePainter::describeAt(QPoint at) const
{
    const LineLayout lines = layout();
    if (!lines.fits())
        return {};
    const LineHit hit = lines.hitTest(at.x(), at.y());
    if (hit.kind == 1)
        return PortText::input(model, hit.number);
    if (hit.kind == 2)
        return PortText::output(model, hit.number);
    // A route line within two pixels, in force or held, in either block.
    const QRect spot(at, QSize(1, 1));
    const int kind = model.signalKind();
    for (const int block : {1, 2}) {
        // Block 1 is skipped for AudioOnly and block 2 for VideoOnly. positionOf then gives a
        // single block position 0.
        if ((block == 1 && kind == MatrixOption::AudioOnly) || (block == 2 && kind == MatrixOption::VideoOnly))
            continue;
        const int position = lines.positionOf(block);
        for (int output = 1; output <= model.outputCount(); ++output) {
            const OutputRoutes routes = model.routesOf(output);
            for (const int input : block == 1 ? std::array{routes.currentVideo, routes.pendingVideo}
                                              : std::array{routes.currentAudio, routes.pendingAudio}) {
                if (input && ViewCanvas::lineMeets(QLine(lines.lineStart(input, position), lines.lineEnd(output, position)),
                                                   spot, 2))
                    return PortText::crossing(model, input, output);
            }
        }
    }
    return {};
}

QRegion LinePainter::boxesOf(bool input, int number) const
{
    const LineLayout lines = layout();
    // Counts come from the layout, which took them from the model when it was built.
    if (!lines.fits() || number < 1 || number > (input ? lines.inputCount : lines.outputCount))
        return {};
    QRegion boxes;
    // One box per block, so a port gives two rectangles when there are two blocks.
    for (int position = 0; position < (lines.twoBlocks ? 2 : 1); ++position)
        boxes += LineLayout::boxAt(input ? lines.inputOrigin(number, position) : lines.outputOrigin(number, position));
    return boxes;
}

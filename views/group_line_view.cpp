/*
 * Paints the grouped line view: a frame for each block the layout shows, each with input and
 * output columns and group boxes, then every output's route lines over them. GroupLayout::of
 * derives all positions from viewHeight, the port counts and option->signalKind. This code only
 * draws from that layout and records in groupViewControls where the follow box goes and how large
 * the paint box must be. Routes and pending changes are read here, never changed.
 */
#include "views/control_module.h"

#include "core/matrix_option.h"
#include "core/string_table.h"
#include "views/group_layout.h"
#include "views/view_canvas.h"

#include <QPainter>
#include <algorithm>

using ViewCanvas::Green;
using ViewCanvas::Navy;

namespace {

// Changes only the weight; the family and size of the painter's current font stay.
void setFontStyle(QPainter &painter, bool bold)
{
    QFont font = painter.font();
    font.setBold(bold);
    painter.setFont(font);
}

// A caption in green bold, then back to regular black.
void drawCaption(QPainter &painter, int x, int y, const QString &text, const QColor &colour)
{
    // The colour comes from the caller: navy for block titles, green for the port captions.
    painter.setPen(colour);
    setFontStyle(painter, true);
    ViewCanvas::textOut(painter, x, y, text);
    setFontStyle(painter, false);
    // Back to the black pen and regular weight that the frames, boxes and numbers drawn after it
    // expect.
    painter.setPen(Qt::black);
}

// One side's columns: row numbers beside the first column, then a box per port.
void drawPorts(QPainter &painter, int count, int rows, int columns, int x, const GroupLayout &layout,
               QRect (GroupLayout::*boxOf)(int, int) const, int left)
{
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            // Ports run down each column first: with 8 rows, column 1, row 2 is port 11; in the
            // last column, rows past count get no box.
            const int number = column * rows + row + 1;
            if (column == 0)
                ViewCanvas::textOut(painter, x - 20, GroupLayout::FirstRowY + GroupLayout::RowPitch * row,
                                    QString::number(row + 1));
            if (number <= count)
                ViewCanvas::rectangle(painter, (layout.*boxOf)(number, left));
        }
    }
}

void drawBlock(QPainter &painter, const GroupLayout &layout, int left, const QString &title)
{
    painter.setPen(Qt::black);
    ViewCanvas::rectangle(painter, layout.blockFrame(left));
    // The title is roughly centred over the block: with blockRight 305 it starts at left + 130.
    drawCaption(painter, left + (layout.blockRight - 5) / 2 - 20, 10, title, Navy);

    const QRect inputs = layout.inputsFrame(left);
    ViewCanvas::rectangle(painter, inputs);
    drawCaption(painter, left + 5 + (GroupLayout::Pitch * layout.inputColumns + 30) / 2 - 20, 35, LoadStr(10), Green);
    drawPorts(painter, layout.inputCount, layout.inputRows, layout.inputColumns, layout.inputsX(left), layout,
              &GroupLayout::inputBox, left);

    const QRect outputs = layout.outputsFrame(left);
    ViewCanvas::rectangle(painter, outputs);
    drawCaption(painter, outputs.x() + outputs.width() / 2 - 20, 35, LoadStr(11), Green);
    drawPorts(painter, layout.outputCount, layout.outputRows, layout.outputColumns, layout.outputsX(left), layout,
              &GroupLayout::outputBox, left);

    for (int group = 0; group < GroupLayout::GroupCount; ++group) {
        const QRect box = layout.groupBox(group, left);
        ViewCanvas::rectangle(painter, box);
        // The caption sits on the box's top edge like a group-box title and blanks the edge under it.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        ViewCanvas::textOut(painter, box.x() + 54, box.y() - 5, LoadStr(12) + QString::number(group + 1));
        // Back to transparent so later text does not blank what lies under it.
        painter.setBackgroundMode(Qt::TransparentMode);
    }
}

// Dashed and dotted lines are doubled one pixel up; a route in force is one pen two pixels wide.
void drawSignal(QPainter &painter, const GroupLayout &layout, int left, int output, const TMatrixInput *current,
                const TMatrixInput *pending, const QColor &colour)
{
    const QPoint end = layout.outputLineEnd(output, left);
    const auto line = [&](const TMatrixInput *input, Qt::PenStyle style) {
        const QPoint start = layout.inputLineEnd(input->number, left);
        if (style == Qt::SolidLine) {
            painter.setPen(QPen(colour, 2, style));
            ViewCanvas::lineTo(painter, start.x(), start.y(), end.x(), end.y());
            return;
        }
        painter.setPen(QPen(colour, 1, style));
        ViewCanvas::lineTo(painter, start.x(), start.y(), end.x(), end.y());
        ViewCanvas::lineTo(painter, start.x(), start.y() - 1, end.x(), end.y() - 1);
    };
    // A pending route equal to the current one means the Take closes it, so only the old route is
    // drawn, dotted; a different one shows both, the old dotted and the new dashed.
    if (current && pending && current != pending) {
        line(current, Qt::DotLine);
        line(pending, Qt::DashLine);
    } else if (current && pending) {
        line(current, Qt::DotLine);
    } else if (current) {
        line(current, Qt::SolidLine);
    } else if (pending) {
        line(pending, Qt::DashLine);
    }
}

} // namespace

void TControlModule::PaintGroupLineView(QPainter *canvas, int horizontalPosition, int verticalPosition)
{
    // Without a painter, an option, or a kind in 0..2, nothing is drawn and groupViewControls keep
    // their old values.
    if (!canvas || !option || option->signalKind < 0 || option->signalKind > 2)
        return;
    ViewControls &controls = groupViewControls;
    QPainter &painter = *canvas;
    const int kind = option->signalKind;
    const auto layout = GroupLayout::of(viewHeight, static_cast<int>(matrix.inputs.size()),
                                        static_cast<int>(matrix.outputs.size()), kind);

    // Saved here and restored on both exits, so the caller's pen, brush and font come back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(QFont(LoadStr(5), 8));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);

    // Too low for the layout: the follow box goes off the left edge and hides, and the paint box
    // takes the scroll box's width and the view height (never negative) to hold the message.
    if (!layout.fits()) {
        controls.followBoxAt = {-50, 0};
        controls.followBoxShown = false;
        controls.paintBoxWidth = controls.scrollBoxWidth;
        controls.paintBoxHeight = std::max(viewHeight, 0);
        ViewCanvas::rectangle(painter, 8, 8, controls.paintBoxWidth - 8, controls.paintBoxHeight - 8);
        ViewCanvas::textOut(painter, 16, 16, QStringLiteral("The window is too low to show this view."));
        painter.restore();
        return;
    }

    const int right = layout.blockRight;
    const int bottom = layout.bottom;
    if (kind == 2) {
        // A green frame half covered by a white one, then by the blocks: a bracket under both.
        const int bracketLeft = (right - 5) / 2;
        painter.setPen(Green);
        ViewCanvas::rectangle(painter, bracketLeft, bottom - 15, bracketLeft + right - 5, bottom + 15);
        painter.setPen(Qt::white);
        ViewCanvas::rectangle(painter, bracketLeft, bottom - 15, bracketLeft + right - 5, bottom);
        painter.setPen(Qt::black);
        drawCaption(painter, right - 3, bottom + 25, LoadStr(8), Green);
        // The follow box sits right of the caption in the scroll box's visible coordinates, hence
        // the scroll positions subtracted.
        controls.followBoxAt = {right + 7 - horizontalPosition, bottom + 5 - verticalPosition};
        controls.followBoxShown = true;
    } else {
        // x -50 puts it out of sight; y is kept.
        controls.followBoxAt = {-50, controls.followBoxAt.y()};
        controls.followBoxShown = false;
    }

    if (layout.hasVideo())
        drawBlock(painter, layout, layout.videoBlockLeft(), LoadStr(9));
    if (layout.hasAudio())
        drawBlock(painter, layout, layout.audioBlockLeft(), QStringLiteral("Audio"));

    // Lines come after the blocks so they lie over the port boxes; audio goes to the audio block
    // in green, video to the video block in navy.
    for (const auto &output : matrix.outputs) {
        if (layout.hasAudio())
            drawSignal(painter, layout, layout.audioBlockLeft(), output->number, output->currentAudio,
                       output->pendingAudio, Green);
        if (layout.hasVideo())
            drawSignal(painter, layout, layout.videoBlockLeft(), output->number, output->currentVideo,
                       output->pendingVideo, Navy);
    }

    controls.paintBoxWidth = layout.viewWidth();
    controls.paintBoxHeight = viewHeight;
    painter.restore();
}

// SPDX-License-Identifier: MIT
#pragma once

// Set-up shared by the view tests: a switcher's model, and a view page built on it.

#include "catalogue/matrix_option.h"
#include "console/routing_model.h"
#include "render/view_controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

// The width the view tests give the scroll box and the paint area.
inline constexpr int ViewWidth = 583;

// A switcher of the given size and signal kind, with its model set up for it.
struct SwitcherModel {
    MatrixOption option;
    RoutingModel model;

    explicit SwitcherModel(int signalKind, int inputs = 16, int outputs = 16)
    {
        option.inputCount = inputs;
        option.outputCount = outputs;
        option.signalKind = MatrixOption::SignalKind(signalKind);
        model.Setup(&option);
    }

    // Puts a line view (plain or grouped) on show, painted at the given
    // height in a scroll box 24 pixels taller.
    template <class View>
    void showView(View &view, int height)
    {
        view.setViewSize(ViewWidth, height);
        view.controls().scrollBoxWidth = ViewWidth;
        view.controls().scrollBoxHeight = height + 24;
    }

    // An output's route in force and route held: audio on an audio-only
    // switcher (kind 0), else video; input 0 stands for none. The routes come
    // as the switcher's reports and the operator's selection bring them, on
    // an output that holds nothing yet.
    void route(int outputNumber, int current, int pending)
    {
        const bool audio = option.signalKind == MatrixOption::AudioOnly;
        if (current)
            audio ? model.RouteAudio(current, outputNumber) : model.RouteVideo(current, outputNumber);
        else
            audio ? model.CloseAudio(outputNumber) : model.CloseVideo(outputNumber);
        if (pending)
            model.Select(pending, outputNumber, audio ? RouteSignal::Audio : RouteSignal::Video);
    }
};

// Every output routed, and changes held on some of them, so that every line
// style shows: in force, held, and in force but about to go.
// A second call holds changes on the same outputs as the first, so that
// every held change is replaced.
inline void routeEveryOutput(SwitcherModel &switcher, int shift = 0)
{
    RoutingModel &model = switcher.model;
    const int inputs = switcher.option.inputCount;
    for (int out = 1; out <= switcher.option.outputCount; ++out) {
        const int audio = (out * 5 + shift) % inputs + 1;
        model.RouteVideo((out * 7 + shift) % inputs + 1, out);
        model.RouteAudio(audio, out);
        if (out % 3 == 0)
            model.Select((out * 3 + shift) % inputs + 1, out, RouteSignal::Video);
        if (out % 4 == 0)
            model.Select(audio, out, RouteSignal::Audio);
        if (out % 7 == 0)
            model.CloseVideo(out);
    }
}

// A view's whole drawing on an image of the given size and background, as
// painted in one go without any clip.
template <class View>
QImage wholeDrawing(View &view, QSize size, const QColor &background, int h = 0, int v = 0)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    view.Paint(&painter, h, v);
    return image;
}

// The same drawing painted only within `clip`.
template <class View>
QImage clippedDrawing(View &view, QSize size, const QColor &background, const QRect &clip)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setClipRect(clip);
    view.Paint(&painter, 0, 0);
    return image;
}

// The same drawing told to draw only what reaches `area`, without a clip.
template <class View>
QImage drawingFor(View &view, QSize size, const QColor &background, const QRect &area)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    view.Paint(&painter, 0, 0, AllLayers, area);
    return image;
}

// Counts the paint events of the widgets it is installed on.
class PaintEventCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// What a paint box shows, all of it.
inline QImage shownBy(QWidget *box)
{
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Scrolls a page's scroll box a step at a time, letting the page repaint and
// run its idle work after each step, as an operator's clicks on an arrow do.
inline void scrollInSteps(QScrollArea *scroll, int h, int v)
{
    QScrollBar *horizontal = scroll->horizontalScrollBar();
    QScrollBar *vertical = scroll->verticalScrollBar();
    const int toH = std::clamp(h, horizontal->minimum(), horizontal->maximum());
    const int toV = std::clamp(v, vertical->minimum(), vertical->maximum());
    while (horizontal->value() != toH || vertical->value() != toV) {
        const int stepH = horizontal->singleStep();
        const int stepV = vertical->singleStep();
        horizontal->setValue(horizontal->value() + std::clamp(toH - horizontal->value(), -stepH, stepH));
        vertical->setValue(vertical->value() + std::clamp(toV - vertical->value(), -stepV, stepV));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
}

// A view page of class Page on its own switcher model.
template <class Page>
struct PageFixture : SwitcherModel {
    Page page{model};

    using SwitcherModel::SwitcherModel;

    void enter()
    {
        page.configure(option);
        page.enter();
    }

    // Shows the page at the given size with the paint area the given height;
    // the caller waits for it to be exposed.
    void show(int pageWidth, int pageHeight, int viewHeight)
    {
        page.resize(pageWidth, pageHeight);
        if constexpr (requires { page.setViewSize(0, 0); })
            page.setViewSize(ViewWidth, viewHeight);
        page.show();
    }
};

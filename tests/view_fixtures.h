#pragma once

// Set-up shared by the view tests: a switcher's model, and a view page built on it.

#include "core/matrix_option.h"
#include "views/control_module.h"

// The width the view tests give the scroll box and the paint area.
inline constexpr int ViewWidth = 583;

// A switcher of the given size and signal kind, with its model set up for it.
struct SwitcherModel {
    MatrixOption option;
    TControlModule model;

    explicit SwitcherModel(int signalKind, int inputs = 16, int outputs = 16)
    {
        option.inputCount = inputs;
        option.outputCount = outputs;
        option.signalKind = signalKind;
        model.Setup(&option);
    }

    // Puts a line view (1 plain, 3 grouped) on show, painted at the given
    // height in a scroll box 24 pixels taller.
    void showView(int view, TControlModule::ViewControls TControlModule::*controls, int height)
    {
        model.SetViewSize(ViewWidth, height);
        model.activeView = view;
        (model.*controls).scrollBoxWidth = ViewWidth;
        (model.*controls).scrollBoxHeight = height + 24;
    }

    TMatrixInput *input(int number) { return model.matrix.inputs[number - 1].get(); }
    TMatrixOutput *output(int number) { return model.matrix.outputs[number - 1].get(); }

    // An output's route in force and route held: audio on an audio-only
    // switcher (kind 0), else video; input 0 stands for none.
    void route(int outputNumber, int current, int pending)
    {
        TMatrixOutput *target = output(outputNumber);
        const bool audio = option.signalKind == 0;
        (audio ? target->currentAudio : target->currentVideo) = current ? input(current) : nullptr;
        (audio ? target->pendingAudio : target->pendingVideo) = pending ? input(pending) : nullptr;
    }
};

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
        model.SetViewSize(ViewWidth, viewHeight);
        page.show();
    }
};

// SPDX-License-Identifier: MIT
#include "pages/routing_view_page.h"

#include "catalogue/matrix_option.h"
#include "pages/preset_actions.h"
#include "pages/routing_file_actions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QToolButton>

void RoutingViewPage::setPresetBox(const PresetBox &box)
{
    // A copy of box is kept. The lambdas read it and presets at click time, so attachPresets may
    // come later; until it does, clicks do nothing.
    presetBox = box;
    connect(box.recall, &QAbstractButton::clicked, this, [this] {
        if (presets)
            presets->Recall(presetBox.list->currentIndex(), window());
    });
    connect(box.saveAs, &QAbstractButton::clicked, this, [this] {
        if (presets)
            presets->SaveAs(presetBox.list->currentIndex(), presetBox.saveWaits, window());
    });
}

void RoutingViewPage::attachRoutingFiles(RoutingFileActions *files)
{
    // Above the preset list; a load switches to Hold/Verify, which the page then shows.
    files->addMenuButton(presetBox.box, presetBox.routingFileButton, [this] { enter(); })->setGeometry(15, 20, 100, 19);
}

void RoutingViewPage::configurePresets(const MatrixOption &option)
{
    PresetActions::FillPresetList(presetBox.list, presetBox.recall, presetBox.saveAs, option.presetCount);
}

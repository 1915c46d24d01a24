// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class PresetActions;
class QAbstractButton;
class QComboBox;
class RoutingFileActions;
struct MatrixOption;

// What the three routing views share: what the window asks of them, their
// preset box (the list, Recall, Save as and the "Routing file" menu) and
// what the mouse is over, for the status bar.
class RoutingViewPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The configuration steps that belong to this page, once, after the model is set up.
    virtual void configure(const MatrixOption &option) = 0;
    // Run each time the page is shown.
    virtual void enter() = 0;
    // Scrolls the port into sight and marks it for a moment (a find).
    virtual void revealPort(bool input, int number) = 0;

    // The preset box acts through the console's preset actions; without them it does nothing.
    void attachPresets(PresetActions *presets) { this->presets = presets; }
    // The preset box's "Routing file" menu: save, load for Take, compare.
    void attachRoutingFiles(RoutingFileActions *files);
    // Fills the preset list for the model's presets, once, at configuration.
    void configurePresets(const MatrixOption &option);

signals:
    // What the mouse is over in the view, for the status bar; empty for nothing.
    void portPointed(const QString &text);

protected:
    // A page's preset box: the box, its list and buttons, the object name of
    // its "Routing file" button, and whether a save waits for the switcher.
    struct PresetBox {
        QWidget *box = nullptr;
        QComboBox *list = nullptr;
        QAbstractButton *recall = nullptr;
        QAbstractButton *saveAs = nullptr;
        const char *routingFileButton = nullptr;
        bool saveWaits = false;
    };
    // Called once by the page's constructor.
    void setPresetBox(const PresetBox &box);

private:
    PresetBox presetBox;
    PresetActions *presets = nullptr;
};

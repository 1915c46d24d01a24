// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class PresetPage;
}
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class PresetActions;
class RoutingFileActions;
struct MatrixOption;

// Places on "Global Preset": button btnPreset<k> (k = 1 … 32) and the label
// left of it that shows its preset number k - 1, within PresetGroupBox.
namespace presetpage {
inline constexpr int ButtonCount = 32;
QRect buttonGeometry(int k);
QRect labelGeometry(int k);
} // namespace presetpage

// "Global Preset": one button per preset, captioned with the switcher's name
// for it. A click recalls; the context menu saves, clears or renames.
class PresetPage : public QWidget {
    Q_OBJECT
public:
    explicit PresetPage(PresetActions &presets, QWidget *parent = nullptr);
    ~PresetPage() override;

    // "Save routing…", "Load routing…" and "Compare with file…" under the presets.
    void attachRoutingFiles(RoutingFileActions *files);
    // Enables the buttons of the model's presets.
    void configure(const MatrixOption &option);
    // Captions the button of preset `index` (from 0) with the switcher's
    // name for it; an index without a button is ignored.
    void showPresetName(int index, const QString &name);

    // The preset the last mouse press on a preset button chose.
    int currentPreset = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnPreset1MouseDown(int k);
    void PresetsBtPressExecute(int k);
    void Save1Click();
    void Clear1Click();
    void Rename1Click();
    void showPresetMenu(int k, QPoint at);

    std::unique_ptr<Ui::PresetPage> ui;
    PresetActions &presets;
    std::array<QPushButton *, presetpage::ButtonCount> buttons{};
    QMenu *bsSkinPopupMenu1 = nullptr;
    std::array<QPushButton *, 3> routingButtons{}; // save, load, compare
};

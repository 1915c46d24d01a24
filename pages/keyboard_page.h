// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class KeyboardPage;
}
class QAbstractButton;
class QPushButton;
class RoutingModel;
class CommandSender;
struct MatrixOption;

// Places of the numbered keyboard buttons within their panels. Numbers 1 …
// 256 run row by row, 26 to a row; 257 is the wide last button ("0" for the
// inputs, "All" for the outputs).
namespace keyboard {
inline constexpr int ButtonCount = 257;
QRect inputButtonGeometry(int number);
QRect outputButtonGeometry(int number);

// Output caption colours: the pressed input feeds this output's audio, its
// video, or both.
inline const QColor AudioCaption{255, 0, 0};
inline const QColor VideoCaption{0, 255, 0};
inline const QColor BothCaption{128, 0, 255};
} // namespace keyboard

// "Keyboard": a virtual front panel. The operator composes one order from an
// input, outputs and a mode and sends it with Enter; a few one-click commands
// sit above. It sends straight to the switcher and only reads the model.
class KeyboardPage : public QWidget {
    Q_OBJECT
public:
    KeyboardPage(const RoutingModel &model, CommandSender &command, QWidget *parent = nullptr);
    ~KeyboardPage() override;

    // Enables the buttons of the model's inputs, outputs and signal kinds.
    void configure(const MatrixOption &option);

    // Number of the input button pressed last (0 … 256); -1 before any.
    int keyboardInput = -1;

    // The command line (Ctrl+L): takes the keyboard.
    void focusCommandLine();

    // The caption colour a button shows while enabled.
    static QColor captionColour(const QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sends the command line's text as it stands and keeps it in the history.
    void sendCommandLine();
    void inputKeyClicked(QAbstractButton *sender);
    void outputKeyClicked(QAbstractButton *sender);
    void allOutputsClicked();
    void btnVideoClick(QAbstractButton *sender);
    void btnEnterClick();
    void btnthroughClick();
    void btnCloseClick();
    void btnUndoClick();
    void btnLockClick();
    void btnUnlockClick();

    // Each numbered button's tooltip names its port ("3 Cam 3"); its caption stays the number.
    void showPortNames();
    void raiseInputs();
    void clearOutputs();
    void clearModes();
    // The orders of Enter, by the count of outputs chosen.
    void sendOrder(int input, int mode, const std::vector<int> &outputs, bool allOutputs);
    int outputCount() const;

    std::unique_ptr<Ui::KeyboardPage> ui;
    const RoutingModel &model;
    CommandSender &command;
    const MatrixOption *option = nullptr;

    std::array<QPushButton *, keyboard::ButtonCount> inputButtons{};
    std::array<QPushButton *, keyboard::ButtonCount> outputButtons{};
    std::array<QPushButton *, 3> modeButtons{}; // AV, Audio, Video: modes 1, 2, 3
    // The page's own record of what is selected, apart from the pressed look.
    std::array<bool, keyboard::ButtonCount> outputSelected{};
    std::array<bool, 3> modeSelected{};
    QColor defaultCaption;
    // Commands sent from the command line, oldest first; Up and Down walk them.
    QStringList commandHistory;
    qsizetype historyIndex = 0;
};

// SPDX-License-Identifier: MIT
#include "pages/keyboard_page.h"

#include "ui_keyboard_page.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/routing_model.h"
#include "widgets/caption_colour.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Twenty-six buttons per row at a 26-pixel pitch, each 25 pixels wide, leave a one-pixel gap
// between buttons.
constexpr int Columns = 26;
// Ports 1 to 256 have numbered buttons; the extra "0"/"All" key sits in its own larger rectangle
// outside the grid.
constexpr int Numbered = 256;
constexpr int All = 257; // position of "0" among the inputs and of "All" among the outputs

// The rows of the two grids do not sit at an even pitch.
const int InputRowTops[10] = {5, 30, 55, 80, 105, 130, 155, 180, 206, 231};
// The output rows are a pixel lower than the input rows from the second row on.
const int OutputRowTops[10] = {5, 31, 56, 81, 106, 131, 156, 181, 207, 232};

// Valid for numbers 1 to 256 only. Worked cases: number 1 gives x 12 on the first row top; number
// 27 wraps to x 12 on the second row top; number 256 has index 255, column 21 and row 9, so x is
// 12 + 546 = 558.
QRect gridButton(int number, const int *rowTops)
{
    const int index = number - 1;
    return QRect(12 + 26 * (index % Columns), rowTops[index / Columns], 25, 25);
}

// The ordinary exclusive-group rule, except that pressing the pressed button
// raises it and leaves the group empty (a QButtonGroup cannot be emptied).
template <std::size_t N>
void keepOnlyPressed(const std::array<QPushButton *, N> &group, QAbstractButton *clicked)
{
    // A click that raised the button leaves the others as they are, so the group can end up with
    // nothing pressed; null entries are skipped.
    if (!clicked->isChecked())
        return;
    for (QPushButton *button : group)
        if (button && button != clicked)
            button->setChecked(false);
}

} // namespace

// Numbers other than All must lie in 1 to 256, since gridButton indexes the ten row tops with
// them.
QRect keyboard::inputButtonGeometry(int number)
{
    return number == All ? QRect(581, 232, 102, 24) : gridButton(number, InputRowTops);
}

QRect keyboard::outputButtonGeometry(int number)
{
    return number == All ? QRect(580, 232, 103, 25) : gridButton(number, OutputRowTops);
}

KeyboardPage::KeyboardPage(const RoutingModel &model, CommandSender &command, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::KeyboardPage>()), model(model), command(command)
{
    ui->setupUi(this);

    for (int number = 1; number <= keyboard::ButtonCount; ++number) {
        const bool last = number == All;
        // The input caption matters: inputKeyClicked parses it with toInt, so the "0" key yields
        // input 0.
        auto *input = new QPushButton(last ? QStringLiteral("0") : QString::number(number), ui->bsSkinPanel2);
        input->setObjectName(QStringLiteral("btninput%1").arg(number));
        input->setGeometry(keyboard::inputButtonGeometry(number));
        auto *output = new QPushButton(last ? QStringLiteral("All") : QString::number(number), ui->bsSkinPanel3);
        output->setObjectName(QStringLiteral("btnoutput%1").arg(number));
        output->setGeometry(keyboard::outputButtonGeometry(number));
        for (QPushButton *button : {input, output}) {
            // The pressed state of each key is the order being composed; Enter reads it back from
            // isChecked.
            button->setCheckable(true);
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
            // The numbered buttons wait for configuration; "0" and "All" are always there.
            button->setEnabled(last);
        }
        inputButtons[number - 1] = input;
        outputButtons[number - 1] = output;

        // The exclusive rule runs first, so inputKeyClicked sees the final pressed state of the
        // clicked key.
        connect(input, &QPushButton::clicked, this, [this, input] {
            keepOnlyPressed(inputButtons, input);
            inputKeyClicked(input);
        });
        // "All" has its own toggle; numbered outputs toggle through outputSelected in
        // outputKeyClicked.
        if (last)
            connect(output, &QPushButton::clicked, this, &KeyboardPage::allOutputsClicked);
        else
            connect(output, &QPushButton::clicked, this, [this, output] { outputKeyClicked(output); });
    }
    // The caption colour is taken before any recolouring, so resets can return keys to it.
    defaultCaption = captionColour(outputButtons[0]);

    // The array order AV, Audio, Video gives positions 1, 2 and 3, which btnEnterClick and
    // sendOrder use as the mode.
    modeButtons = {ui->btnAV, ui->btnAudio, ui->btnVideo};
    for (QPushButton *mode : modeButtons)
        connect(mode, &QPushButton::clicked, this, [this, mode] { btnVideoClick(mode); });

    connect(ui->btnEnter, &QPushButton::clicked, this, &KeyboardPage::btnEnterClick);
    connect(ui->btnthrough, &QPushButton::clicked, this, &KeyboardPage::btnthroughClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &KeyboardPage::btnCloseClick);
    connect(ui->btnUndo, &QPushButton::clicked, this, &KeyboardPage::btnUndoClick);
    connect(ui->btnLock, &QPushButton::clicked, this, &KeyboardPage::btnLockClick);
    connect(ui->btnUnlock, &QPushButton::clicked, this, &KeyboardPage::btnUnlockClick);
    connect(&model, &RoutingModel::portNamesChanged, this, &KeyboardPage::showPortNames);
    ui->btnUndo->setToolTip(tr("The switcher undoes its last change (Ctrl+Z)"));
    connect(ui->edCommand, &QLineEdit::returnPressed, this, &KeyboardPage::sendCommandLine);
    // The filter lets Up and Down walk the command history.
    ui->edCommand->installEventFilter(this);
}

void KeyboardPage::focusCommandLine()
{
    ui->edCommand->setFocus(Qt::ShortcutFocusReason);
    ui->edCommand->selectAll();
}

void KeyboardPage::sendCommandLine()
{
    const QString text = ui->edCommand->text();
    // Blank input sends nothing and leaves the field as typed.
    if (text.trimmed().isEmpty())
        return;
    // The wire carries single bytes; a character beyond them would go out as "?".
    for (const QChar c : text) {
        // The field turns red, keeps its text and sends nothing.
        if (c.unicode() > 0xFF) {
            ui->edCommand->setStyleSheet(QStringLiteral("background: #ffd8d8;"));
            return;
        }
    }
    // A line that passes clears any earlier red marking.
    ui->edCommand->setStyleSheet(QString());
    command.SendText(text);
    // A repeat of the last entry is not stored twice.
    if (commandHistory.isEmpty() || commandHistory.last() != text)
        commandHistory.append(text);
    // The index one past the last entry stands for an empty line.
    historyIndex = commandHistory.size();
    ui->edCommand->clear();
}

bool KeyboardPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->edCommand && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !commandHistory.isEmpty()) {
            // Up steps back and Down forward, clamped to 0 through size. With history [a, b]: Up
            // shows b, Up shows a, a further Up stays on a, and two Downs return to the empty
            // line. Returning true keeps the key from moving the cursor.
            historyIndex = std::clamp<qsizetype>(historyIndex + (key == Qt::Key_Up ? -1 : 1), 0, commandHistory.size());
            ui->edCommand->setText(historyIndex < commandHistory.size() ? commandHistory[historyIndex] : QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardPage::showPortNames()
{
    const PortNames &names = model.portNames();
    // Only the numbered keys get tips; a port without a name gets none, otherwise its label.
    for (int number = 1; number <= Numbered; ++number) {
        const auto tip = [&](PortKind kind) {
            return names.name(kind, number).isEmpty() ? QString() : names.label(kind, number);
        };
        inputButtons[number - 1]->setToolTip(tip(PortKind::Input));
        outputButtons[number - 1]->setToolTip(tip(PortKind::Output));
    }
}

KeyboardPage::~KeyboardPage() = default;

void KeyboardPage::configure(const MatrixOption &option)
{
    // The option is kept by address, so it must outlive the page; before configure, option is null
    // and outputCount is 0.
    this->option = &option;
    // Counts above 256 enable no more than the numbered keys; nothing here disables a key again.
    for (int number = 1; number <= std::min(option.inputCount, Numbered); ++number)
        inputButtons[number - 1]->setEnabled(true);
    for (int number = 1; number <= std::min(option.outputCount, Numbered); ++number)
        outputButtons[number - 1]->setEnabled(true);
    // Kind 0 enables Audio, kind 1 Video, kind 2 all three modes; other kinds enable none here.
    switch (option.signalKind) {
    case 0:
        ui->btnAudio->setEnabled(true);
        break;
    case 1:
        ui->btnVideo->setEnabled(true);
        break;
    case 2:
        for (QPushButton *mode : modeButtons)
            mode->setEnabled(true);
        break;
    default:
        break;
    }
}

int KeyboardPage::outputCount() const
{
    return std::min(option ? option->outputCount : 0, Numbered);
}

QColor KeyboardPage::captionColour(const QAbstractButton *button)
{
    return KeyCaptionColour(button);
}

void KeyboardPage::raiseInputs()
{
    for (QPushButton *button : inputButtons)
        button->setChecked(false);
}

void KeyboardPage::clearOutputs()
{
    for (int i = 0; i < keyboard::ButtonCount; ++i) {
        outputButtons[i]->setChecked(false);
        outputSelected[i] = false;
    }
}

void KeyboardPage::clearModes()
{
    for (int i = 0; i < 3; ++i) {
        modeButtons[i]->setChecked(false);
        modeSelected[i] = false;
    }
}

void KeyboardPage::inputKeyClicked(QAbstractButton *sender)
{
    // The number comes from the caption; the "0" key gives 0.
    const int n = sender->text().toInt();
    // Pressing a different input drops the outputs chosen for the old one; clicking the same input
    // keeps them.
    if (n != keyboardInput && sender->isChecked())
        clearOutputs();
    const int m = outputCount();
    // Captions of the configured outputs return to the default before the routes to the new input
    // are coloured.
    for (int i = 0; i < m; ++i) {
        outputSelected[i] = false;
        SetKeyCaptionColour(outputButtons[i], defaultCaption);
    }
    keyboardInput = n;

    // The routes as the model holds them now; later replies do not recolour.
    const int routed = std::min(m, model.outputCount());
    for (int i = 0; i < routed; ++i) {
        const OutputRoutes output = model.routesOf(i + 1);
        // An unrouted output reads 0, which is mapped to -1 so that it never matches input 0.
        const int a = output.currentAudio ? output.currentAudio : -1;
        const int v = output.currentVideo ? output.currentVideo : -1;
        if (a == n && v == n)
            SetKeyCaptionColour(outputButtons[i], keyboard::BothCaption);
        else if (a == n)
            SetKeyCaptionColour(outputButtons[i], keyboard::AudioCaption);
        else if (v == n)
            SetKeyCaptionColour(outputButtons[i], keyboard::VideoCaption);
    }
}

void KeyboardPage::outputKeyClicked(QAbstractButton *sender)
{
    // A sender not among the output keys is ignored.
    const auto at = std::find(outputButtons.begin(), outputButtons.end(), sender);
    if (at == outputButtons.end())
        return;
    const std::size_t i = std::size_t(at - outputButtons.begin());
    // While "All" is pressed no numbered output can be chosen.
    const bool select = !outputButtons[All - 1]->isChecked() && !outputSelected[i];
    sender->setChecked(select);
    outputSelected[i] = select;
}

void KeyboardPage::allOutputsClicked()
{
    QPushButton *all = outputButtons[All - 1];
    // Pressing "All" first raises every numbered output, so an order names either "All" or single
    // outputs, never both.
    if (!outputSelected[All - 1]) {
        clearOutputs();
        all->setChecked(true);
        outputSelected[All - 1] = true;
    } else {
        all->setChecked(false);
        outputSelected[All - 1] = false;
    }
}

void KeyboardPage::btnVideoClick(QAbstractButton *sender)
{
    const auto at = std::find(modeButtons.begin(), modeButtons.end(), sender);
    if (at == modeButtons.end())
        return;
    const std::size_t i = std::size_t(at - modeButtons.begin());
    // Clicking an unchosen mode presses it alone; clicking the chosen one resets inputs, outputs
    // and modes.
    if (modeSelected[i]) {
        // A second click on the chosen mode abandons the whole order.
        raiseInputs();
        clearOutputs();
        clearModes();
    } else {
        sender->setChecked(true);
        keepOnlyPressed(modeButtons, sender);
    }
    // The flags are copied from the keys, so the next click compares against what is shown.
    for (std::size_t j = 0; j < modeButtons.size(); ++j)
        modeSelected[j] = modeButtons[j]->isChecked();
}

void KeyboardPage::btnEnterClick()
{
    // The first pressed input wins: the "0" position gives input 0, and -1 means none is pressed.
    int input = -1;
    for (int position = 1; position <= keyboard::ButtonCount; ++position) {
        if (inputButtons[position - 1]->isChecked()) {
            input = position == All ? 0 : position;
            break;
        }
    }
    const bool allOutputs = outputButtons[All - 1]->isChecked();
    std::vector<int> outputs;
    // With "All" pressed, numbered outputs are not collected.
    if (!allOutputs)
        for (int number = 1; number <= Numbered; ++number)
            if (outputButtons[number - 1]->isChecked())
                outputs.push_back(number);
    // 0 means no mode; otherwise 1 AV, 2 Audio, 3 Video.
    int mode = 0;
    for (int position = 1; position <= 3; ++position)
        if (modeButtons[position - 1]->isChecked())
            mode = position;

    // An order lacking an input, a mode or an output sends nothing, yet the keyboard is still
    // reset below.
    if (input >= 0 && mode > 0 && (allOutputs || !outputs.empty()))
        sendOrder(input, mode, outputs, allOutputs);

    // Every Enter leaves the keyboard empty, with the captions back to the default.
    raiseInputs();
    clearOutputs();
    clearModes();
    for (int i = 0; i < outputCount(); ++i)
        SetKeyCaptionColour(outputButtons[i], defaultCaption);
}

void KeyboardPage::sendOrder(int input, int mode, const std::vector<int> &outputs, bool allOutputs)
{
    // The configured output count goes to the "to all" commands; it is 0 before configure.
    const int m = option ? option->outputCount : 0;
    const int count = allOutputs ? Numbered : int(outputs.size());
    enum { AV = 1, Audio = 2, Video = 3 };
    // 256 means either "All" or every numbered output pressed one by one; both send the "to all"
    // command.
    if (count == Numbered) {
        // All 256 outputs pressed one by one mean "All" too.
        if (mode == AV) {
            // Only the AV "to all" command is followed by a status query here.
            command.InputToAll(input, m);
            command.QueryStatus();
        } else if (mode == Audio) {
            command.AudioToAll(input, m);
        } else {
            command.VideoToAll(input, m);
        }
    } else if (count == 1) {
        // A single output uses the plain switch command with outputs.front().
        if (mode == AV)
            command.SwitchAV(input, outputs.front());
        else if (mode == Audio)
            command.SwitchAudio(input, outputs.front());
        else
            command.SwitchVideo(input, outputs.front());
    } else {
        // Several outputs go in one list command, given as a pointer with its count.
        if (mode == AV)
            command.SwitchAVList(input, outputs.data(), count);
        else if (mode == Audio)
            command.SwitchAudioList(input, outputs.data(), count);
        else
            command.SwitchVideoList(input, outputs.data(), count);
    }
}

// The switcher needs a moment (100 ms) before its status reflects the change.
void KeyboardPage::btnthroughClick()
{
    command.AllThrough();
    command.Wait(10);
    command.QueryStatus();
}

void KeyboardPage::btnCloseClick()
{
    command.AllClose();
    command.Wait(10);
    command.QueryStatus();
}

void KeyboardPage::btnUndoClick()
{
    // The status is queried again so the display follows the undone change.
    command.Undo();
    command.QueryStatus();
}

void KeyboardPage::btnLockClick()
{
    // Only the opposite action stays on show; the buttons swap before the command is sent,
    // whatever the switcher replies.
    ui->btnLock->hide();
    ui->btnUnlock->show();
    command.LockPanel();
}

void KeyboardPage::btnUnlockClick()
{
    ui->btnUnlock->hide();
    ui->btnLock->show();
    command.UnlockPanel();
}

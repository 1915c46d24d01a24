// SPDX-License-Identifier: MIT
#include "console_fixtures.h"
#include "page_fixtures.h"

#include "console/routing_model.h"
#include "pages/keyboard_page.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// A keyboard page on a configured switcher of the given size, sending NET
// commands through the real command set to a recorder.
struct Keyboard : RecordingConsole {
    // The defaults give 16 inputs, 16 outputs and signal kind 2, under which AV, Audio and Video
    // are all enabled. Kind 0 allows only Audio, and kind 1 allows only Video.
    explicit Keyboard(int inputs = 16, int outputs = 16, int signalKind = 2)
    {
        option.inputCount = inputs;
        option.outputCount = outputs;
        option.signalKind = MatrixOption::SignalKind(signalKind);
        // The model is attached to the command set and set up before the page is configured.
        model.attach(&command);
        model.Setup(&option);
        page.configure(option);
    }

    QPushButton *button(const QString &name)
    {
        auto *found = page.findChild<QPushButton *>(name);
        // qFatal stops the run at once, so a misspelt name fails loudly instead of being
        // dereferenced as null.
        if (!found)
            qFatal("no button %s", qPrintable(name));
        return found;
    }
    // Numbers 1 to 256 are the numbered buttons. Number 257 is the "0" input and the "All" output.
    QPushButton *input(int number) { return button(QStringLiteral("btninput%1").arg(number)); }
    QPushButton *output(int number) { return button(QStringLiteral("btnoutput%1").arg(number)); }

    // Clicks as the operator would; a disabled button ignores the click.
    void click(const QStringList &names)
    {
        for (const QString &name : names)
            button(name)->click();
    }

    // Output button captions by colour name, for outputs 1 … count.
    QString captionColours(int count)
    {
        QStringList colours;
        for (int number = 1; number <= count; ++number) {
            const QColor colour = KeyboardPage::captionColour(output(number));
            if (colour == keyboard::AudioCaption)
                colours << "red";
            else if (colour == keyboard::VideoCaption)
                colours << "green";
            else if (colour == keyboard::BothCaption)
                colours << "violet";
            else if (colour == KeyboardPage::captionColour(output(256)))
                colours << "-";
            else
                colours << colour.name();
        }
        return colours.join(' ');
    }

    QStringList pressedButtons()
    {
        QStringList pressed;
        // Collects the checked buttons in findChildren order. An empty list means nothing is
        // pressed.
        for (QPushButton *b : page.findChildren<QPushButton *>())
            if (b->isChecked())
                pressed << b->objectName();
        return pressed;
    }

    // Routes as the switcher reports them; 0 closes.
    void route(int output, int audio, int video)
    {
        audio ? model.RouteAudio(audio, output) : model.CloseAudio(output);
        video ? model.RouteVideo(video, output) : model.CloseVideo(output);
    }

    RoutingModel model;
    // Declared after model, and members are initialised in declaration order, so the page is built
    // on an already constructed model.
    KeyboardPage page{model, command};
};

// numbered("btnoutput", 1, 3) gives btnoutput1, btnoutput2 and btnoutput3. When from is greater
// than to, the list is empty.
QStringList numbered(const char *prefix, int from, int to)
{
    QStringList names;
    for (int number = from; number <= to; ++number)
        names << QStringLiteral("%1%2").arg(prefix).arg(number);
    return names;
}

// Builds one command that lists every output. For example, commaList(5, 'A', 3) gives
// {"5A1,2,3."}.
QStringList commaList(int in, char kind, int count)
{
    QStringList outputs;
    for (int out = 1; out <= count; ++out)
        outputs << QString::number(out);
    return {QStringLiteral("%1%2%3.").arg(in).arg(kind).arg(outputs.join(','))};
}

} // namespace

class TestKeyboardPage : public QObject {
    Q_OBJECT

private slots:
    void buttonPlaces_data();
    void buttonPlaces();
    void enabledByTheModel_data();
    void enabledByTheModel();

    void orders_data();
    void orders();
    void allOfA256OutputModel();
    void allBlocksNumberedOutputs();
    void secondClickOnTheInputRaisesIt();

    void captionColoursShowTheInputsRoutes();
    void captionColoursAreDrawn();
    void lockAndUnlockSwapPlaces();
    void emulatedRoutesReachTheModel();
};

void TestKeyboardPage::buttonPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");

    QTest::newRow("input 1") << "btninput1"
                             << "1" << QRect(12, 5, 25, 25);
    // Buttons are 26 pixels apart, 26 to a row, so input 26 sits at x 12+25*26=662.
    QTest::newRow("input 26 ends the first row") << "btninput26"
                                                 << "26" << QRect(662, 5, 25, 25);
    QTest::newRow("input 27 starts the second row") << "btninput27"
                                                    << "27" << QRect(12, 30, 25, 25);
    // From the ninth row on, inputs sit one pixel lower. Input 256 is index 255, which is row 9
    // and column 21 counting from 0. That puts it at x 12+21*26=558 and y 5+9*25+1=231.
    QTest::newRow("input row 9 sits one pixel lower") << "btninput209"
                                                      << "209" << QRect(12, 206, 25, 25);
    QTest::newRow("input 256") << "btninput256"
                               << "256" << QRect(558, 231, 25, 25);
    QTest::newRow("input 0") << "btninput257"
                             << "0" << QRect(581, 232, 102, 24);
    QTest::newRow("output 1") << "btnoutput1"
                              << "1" << QRect(12, 5, 25, 25);
    // Output rows gain one extra pixel from row 2 and a second by row 9, giving y values of 31,
    // 207 and 232.
    QTest::newRow("output row 2 at 31") << "btnoutput27"
                                        << "27" << QRect(12, 31, 25, 25);
    QTest::newRow("output row 9 at 207") << "btnoutput209"
                                         << "209" << QRect(12, 207, 25, 25);
    QTest::newRow("output 256") << "btnoutput256"
                                << "256" << QRect(558, 232, 25, 25);
    QTest::newRow("output All") << "btnoutput257"
                                << "All" << QRect(580, 232, 103, 25);
}

void TestKeyboardPage::buttonPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    Keyboard keyboard;
    QPushButton *button = keyboard.button(name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), place);
    QVERIFY(button->isCheckable());
    // The number starts at the first digit, so "btninput257" gives 257.
    const int number = name.mid(name.indexOf(QRegularExpression("\\d"))).toInt();
    const bool input = name.startsWith("btninput");
    QCOMPARE(input ? keyboard::inputButtonGeometry(number) : keyboard::outputButtonGeometry(number), place);
    // Inputs and outputs sit on separate panels.
    QCOMPARE(button->parentWidget()->objectName(), QString(input ? "bsSkinPanel2" : "bsSkinPanel3"));
}

void TestKeyboardPage::enabledByTheModel_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("signalKind");
    QTest::addColumn<QString>("modes"); // enabled mode buttons

    QTest::newRow("16 x 16 audio and video") << 16 << 16 << 2 << "btnAV btnAudio btnVideo";
    QTest::newRow("8 inputs, 32 outputs, audio only") << 8 << 32 << 0 << "btnAudio";
    QTest::newRow("256 x 256 video only") << 256 << 256 << 1 << "btnVideo";
}

void TestKeyboardPage::enabledByTheModel()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(int, signalKind);
    QFETCH(QString, modes);
    Keyboard keyboard(inputs, outputs, signalKind);
    // All 256 buttons exist whatever the model size, but only those up to the configured counts
    // are enabled.
    for (int number = 1; number <= 256; ++number) {
        QCOMPARE(keyboard.input(number)->isEnabled(), number <= inputs);
        QCOMPARE(keyboard.output(number)->isEnabled(), number <= outputs);
    }
    QVERIFY(keyboard.input(257)->isEnabled());
    QVERIFY(keyboard.output(257)->isEnabled());
    QStringList enabled;
    for (const char *mode : {"btnAV", "btnAudio", "btnVideo"})
        if (keyboard.button(mode)->isEnabled())
            enabled << mode;
    QCOMPARE(enabled.join(' '), modes);
    // These buttons stay enabled for every size and signal kind.
    for (const char *always : {"btnEnter", "btnthrough", "btnClose", "btnUndo", "btnLock"})
        QVERIFY2(keyboard.button(always)->isEnabled(), always);

    // Before configuration only "0", "All", Enter and the first panel are there.
    MatrixOption option;
    CommandSender command;
    RoutingModel model;
    // Built without configure, so the numbered and mode buttons stay disabled.
    KeyboardPage unconfigured(model, command);
    for (const char *name : {"btninput1", "btnoutput1", "btnAV", "btnAudio", "btnVideo"})
        QVERIFY2(!unconfigured.findChild<QPushButton *>(name)->isEnabled(), name);
}

void TestKeyboardPage::orders_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("sent");

    auto row = [](const char *name, QStringList clicks, QStringList sent) { QTest::newRow(name) << clicks << sent; };
    const QString in5 = "btninput5", out3 = "btnoutput3", out7 = "btnoutput7", all = "btnoutput257";
    const QString AV = "btnAV", audio = "btnAudio", video = "btnVideo", enter = "btnEnter";

    // A command is the input, then A for audio, V for video or B for both, then the output and a
    // full stop. Input 5 to output 3 as AV gives 5B3.
    row("input 5, output 3, AV", {in5, out3, AV, enter}, {"5B3."});
    row("input 5, output 3, Audio", {in5, out3, audio, enter}, {"5A3."});
    row("input 5, outputs 3 and 7, Video: list command", {in5, out3, out7, video, enter}, {"5V3.", "5V7."});
    // Outputs clicked as 9, 1, 4 are sent in ascending order, one command each.
    row("input 7, three outputs, Video: one command each, ascending",
        {"btninput7", "btnoutput9", "btnoutput1", "btnoutput4", video, enter}, {"7V1.", "7V4.", "7V9."});
    row("input 2, two outputs, AV list", {"btninput2", "btnoutput16", "btnoutput15", AV, enter}, {"2B15.", "2B16."});
    // All with AV sends one All command and a Status request. All with Audio or Video sends a
    // single comma list of the 16 outputs instead. Input 0 with Video sends one close per output.
    row("All and AV: input to all, then the status", {in5, all, AV, enter}, {"5All.", "Status."});
    row("All and Audio: one command for all outputs", {in5, all, audio, enter}, commaList(5, 'A', 16));
    row("All and Video", {in5, all, video, enter}, commaList(5, 'V', 16));
    QStringList closeEach;
    for (int out = 1; out <= 16; ++out)
        closeEach << QStringLiteral("0V%1.").arg(out);
    row("input 0, All, Video: output by output", {"btninput257", all, video, enter}, closeEach);
    row("input 0 closes output 4's audio", {"btninput257", "btnoutput4", audio, enter}, {"0A4."});
    row("mode chosen first", {video, in5, out3, enter}, {"5V3."});
    row("the last mode chosen counts", {AV, audio, video, in5, out3, enter}, {"5V3."});
    row("outputs before any input are discarded", {out3, in5, out7, video, enter}, {"5V7."});
    row("a different input discards the outputs", {in5, out3, "btninput6", "btnoutput4", video, enter}, {"6V4."});
    row("an output clicked twice is dropped", {in5, out3, out7, out3, video, enter}, {"5V7."});
    row("All blocks the numbered outputs", {in5, all, "btnoutput9", AV, enter}, {"5All.", "Status."});
    row("All clicked twice: no outputs", {in5, all, all, AV, enter}, {});
    // Output 17 is beyond the 16 configured, so its click does nothing and the order has no
    // output.
    row("a disabled output cannot be chosen", {in5, "btnoutput17", AV, enter}, {});
    // A second click on the chosen mode clears input, outputs and mode. A third click chooses the
    // mode again, but with no input or outputs, Enter still sends nothing.
    row("second click on the selected mode clears everything", {in5, out3, video, video, enter}, {});
    row("after the clearing the mode alone is not enough", {in5, out3, video, video, video, enter}, {});
    row("Enter without a mode sends nothing", {in5, out3, enter}, {});
    row("Enter without outputs sends nothing", {in5, video, enter}, {});
    row("Enter without an input sends nothing", {out3, video, enter}, {});
    row("Enter clears the order", {in5, out3, video, enter, enter}, {"5V3."});
    // Input 5 clicked three times ends up pressed, and output 3 stays chosen. One more click on
    // output 3 keeps it, while two clicks raise it.
    row("re-pressed input keeps the pressed outputs", {in5, out3, in5, in5, video, enter}, {"5V3."});
    row("re-pressed input: a pressed output needs two clicks to rise",
        {in5, out3, in5, in5, out3, out3, out7, video, enter}, {"5V7."});
    row("re-pressed input: one click keeps a pressed output", {in5, out3, in5, in5, out3, video, enter}, {"5V3."});
    row("All  through, then the status", {"btnthrough"}, {"All#.", "Status."});
    row("All  close, then the status", {"btnClose"}, {"All$.", "Status."});
    row("Undo, then the status", {"btnUndo"}, {"Undo.", "Status."});
    row("Lock, then Unlock", {"btnLock", "btnUnlock"}, {"/%Lock;", "/%Unlock;"});
}

void TestKeyboardPage::orders()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, sent);
    Keyboard keyboard;
    keyboard.click(clicks);
    QCOMPARE(keyboard.sent.texts, sent);
    // After Enter, no button stays pressed.
    if (clicks.last() == "btnEnter")
        QCOMPARE(keyboard.pressedButtons(), QStringList{});
}

void TestKeyboardPage::allOfA256OutputModel()
{
    Keyboard keyboard(256, 256, 2);
    // Choosing all 256 outputs one by one sends the same as All: one All command and a Status
    // request.
    keyboard.click(QStringList{"btninput3"} + numbered("btnoutput", 1, 256) + QStringList{"btnAV", "btnEnter"});
    QCOMPARE(keyboard.sent.texts, QStringList({"3All.", "Status."}));

    // 255 of them still make a list.
    keyboard.sent.texts.clear();
    keyboard.click(QStringList{"btninput3"} + numbered("btnoutput", 2, 256) + QStringList{"btnVideo", "btnEnter"});
    // Without output 1, the remaining 255 outputs go out one command each, starting from output 2.
    QCOMPARE(keyboard.sent.texts.size(), 255);
    QCOMPARE(keyboard.sent.texts.first(), QString("3V2."));
}

void TestKeyboardPage::allBlocksNumberedOutputs()
{
    Keyboard keyboard;
    // Pressing All raises output 3, and while All is pressed output 9 cannot be chosen. A second
    // click on All raises it and frees the numbered outputs.
    keyboard.click({"btninput5", "btnoutput3", "btnoutput257"});
    QCOMPARE(keyboard.pressedButtons(), QStringList({"btninput5", "btnoutput257"})); // "All" cleared output 3
    keyboard.click({"btnoutput9"});
    QCOMPARE(keyboard.pressedButtons(), QStringList({"btninput5", "btnoutput257"}));
    keyboard.click({"btnoutput257", "btnoutput9"});
    QCOMPARE(keyboard.pressedButtons(), QStringList({"btninput5", "btnoutput9"}));
}

void TestKeyboardPage::secondClickOnTheInputRaisesIt()
{
    Keyboard keyboard;
    // Pressing input 6 raises input 5. A second click raises input 6, yet keyboardInput keeps 6.
    // Input 0 then sets it to 0, and Enter leaves it at 0.
    keyboard.click({"btninput5", "btninput6"});
    QCOMPARE(keyboard.pressedButtons(), QStringList{"btninput6"});
    QCOMPARE(keyboard.page.keyboardInput, 6);
    keyboard.click({"btninput6"});
    QCOMPARE(keyboard.pressedButtons(), QStringList{});
    QCOMPARE(keyboard.page.keyboardInput, 6);
    keyboard.click({"btninput257"});
    QCOMPARE(keyboard.page.keyboardInput, 0);
    // Enter keeps the input last pressed.
    keyboard.click({"btnEnter"});
    QCOMPARE(keyboard.page.keyboardInput, 0);
}

void TestKeyboardPage::captionColoursShowTheInputsRoutes()
{
    Keyboard keyboard(8, 8);
    // Stays at -1 until an input is pressed.
    QCOMPARE(keyboard.page.keyboardInput, -1);
    keyboard.route(1, 2, 2); // both from 2
    keyboard.route(2, 0, 2); // video only from 2
    keyboard.route(3, 2, 0); // audio only from 2
    keyboard.route(4, 2, 3); // audio 2, video 3
    keyboard.route(5, 3, 2); // audio 3, video 2
    keyboard.route(6, 3, 3);

    // For input 2, output 1 has both signals (violet), output 2 video only (green), and outputs 3
    // and 4 audio (red). Output 5 has video (green), and the rest have none. For input 3, output 4
    // turns green, output 5 red and output 6 violet.
    keyboard.click({"btninput2"});
    QCOMPARE(keyboard.captionColours(8), QString("violet green red red green - - -"));
    keyboard.click({"btninput3"});
    QCOMPARE(keyboard.captionColours(8), QString("- - - green red violet - -"));

    // The colours show the routes at the moment of the press.
    keyboard.route(7, 3, 3);
    QCOMPARE(keyboard.captionColours(8), QString("- - - green red violet - -"));
    // Raising the input colours the same way.
    keyboard.click({"btninput3"});
    QCOMPARE(keyboard.captionColours(8), QString("- - - green red violet violet -"));
    // Input 0 clears every colour, and Enter after input 2 leaves them cleared.
    keyboard.click({"btninput257"});
    QCOMPARE(keyboard.captionColours(8), QString("- - - - - - - -"));

    keyboard.click({"btninput2", "btnEnter"});
    QCOMPARE(keyboard.captionColours(8), QString("- - - - - - - -"));
}

// What the operator sees: the caption drawn in its colour, on the face the
// style draws for any key, and back in the default colour after Enter.
void TestKeyboardPage::captionColoursAreDrawn()
{
    // As the application runs, with its style sheet over the style.
    qApp->setStyleSheet(QStringLiteral("QFrame#nothingHere { background: white; }"));
    // The style sheet matches no widget, yet it puts the buttons under style-sheet drawing. The
    // guard removes it even when a check fails and returns early.
    const auto plainAgain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    Keyboard keyboard(8, 8);
    keyboard.route(2, 0, 5); // video only from 5
    keyboard.page.resize(733, 648);
    auto greenPixels = [&] {
        const QImage face = keyboard.output(2)->grab().toImage();
        int count = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QColor c = face.pixelColor(x, y);
                // A pixel counts as green when its green channel is above 150 while red and blue
                // both stay under 100.
                count += c.green() > 150 && c.red() < 100 && c.blue() < 100;
            }
        return count;
    };
    QCOMPARE(greenPixels(), 0);
    keyboard.click({"btninput5"});
    // Output 2 takes its video from input 5, so pressing input 5 paints its caption green.
    QVERIFY(greenPixels() > 5);
    keyboard.click({"btnEnter"});
    QCOMPARE(greenPixels(), 0);
}

void TestKeyboardPage::lockAndUnlockSwapPlaces()
{
    Keyboard keyboard;
    QPushButton *lock = keyboard.button("btnLock");
    QPushButton *unlock = keyboard.button("btnUnlock");
    QVERIFY(!lock->isHidden());
    QVERIFY(unlock->isHidden());
    // Lock and Unlock share one place, and each click swaps which of them is visible.
    QCOMPARE(lock->geometry(), unlock->geometry());
    lock->click();
    QVERIFY(lock->isHidden());
    QVERIFY(!unlock->isHidden());
    unlock->click();
    QVERIFY(!lock->isHidden());
    QVERIFY(unlock->isHidden());
    QCOMPARE(keyboard.sent.texts, QStringList({"/%Lock;", "/%Unlock;"}));
}

// In Emulate mode the emulator's echoes change the model the views paint.
void TestKeyboardPage::emulatedRoutesReachTheModel()
{
    // Each sent command is echoed back by the emulator, and the echo updates the model that the
    // page reads.
    Console console(switcherModel(ConnectOption::Emulate, 8, 16));
    const RoutingModel &model = console.model();
    auto click = [&console](const QStringList &names) { console.click(names); };
    auto videoOf = [&console](int output) { return console.videoOf(output); };

    click({"btninput5", "btnoutput3", "btnoutput12", "btnVideo", "btnEnter"});
    QCOMPARE(videoOf(3), 5);
    QCOMPARE(videoOf(12), 5);
    // Video mode leaves the audio on output 3 unrouted.
    QVERIFY(!model.routesOf(3).currentAudio);

    // All with AV reaches each of the 16 outputs through the emulator's echoes.
    click({"btninput2", "btnoutput257", "btnAV", "btnEnter"});
    for (int output = 1; output <= 16; ++output)
        QCOMPARE(videoOf(output), 2);

    // The colours follow what the model now holds.
    click({"btninput2"});
    // After input 2 went to every output as AV, output 16 shows both signals. Outputs 17 and 256
    // lie beyond the 16, so they share the default colour.
    QCOMPARE(KeyboardPage::captionColour(console.control("btnoutput16")), keyboard::BothCaption);
    QCOMPARE(KeyboardPage::captionColour(console.control("btnoutput17")),
             KeyboardPage::captionColour(console.control("btnoutput256")));
}

QTEST_MAIN(TestKeyboardPage)
#include "tst_keyboard_page.moc"

// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/reply_processor.h"
#include "fresh_option_ini.h"
#include "link/switcher_link.h"
#include "pages/second_device_page.h"
#include "shell/main_window.h"
#include "tcp_peer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Upper bound, in ms, for every QTRY_ wait in this file; a wait ends as soon as its condition
// holds, so the value only matters when a test is going to fail.
constexpr int Patience = 10000; // ms; loopback answers far sooner

// Status texts are compared verbatim, so they must match the page's label text character for
// character.
const QString Connected = QStringLiteral("Connect device2 succed!");
const QString NotConnected = QStringLiteral("Unable to connect device2! Try again!");

// The page's controls, as an operator reaches them.
struct Controls {
    // Each control is found by object name; findChild yields nullptr when no child has that name,
    // and the tests dereference the pointers, so renaming an object on the page makes these tests
    // crash instead of failing a comparison.
    explicit Controls(QWidget &page)
        : ip(page.findChild<QLineEdit *>("seditIP")),
          port(page.findChild<QLineEdit *>("bsDev2NetPort")),
          button(page.findChild<QPushButton *>("sBtnConect")),
          status(page.findChild<QLabel *>("lbConSucce"))
    {
    }

    // Replaces the whole contents by selecting all, deleting, then sending each character as a key
    // press, so the page's validators and text handlers see the input key by key as an operator's
    // typing; an empty text only clears the edit.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    QLineEdit *ip;
    QLineEdit *port;
    QPushButton *button;
    QLabel *status;
};

// The console in NET mode with a switcher on loopback, the second device page wired to its transport.
struct NetConsole {
    NetConsole()
    {
        // Stopping this timer keeps the window from sending its own queries to the loopback
        // switcher, so the bytes checked later hold only what a test triggered.
        form.findChild<QTimer *>("tInite")->stop(); // no start-up queries
        option.inputCount = option.outputCount = 8;
        option.signalKind = MatrixOption::AudioAndVideo;
        option.connect.mode = ConnectOption::NET;
        option.connect.ip = "127.0.0.1";
        // The main connection goes to the TcpPeer switcher below, on whatever port it listens on.
        option.connect.netPort = switcher.port();
        form.attachTransport(&transport);
        form.ConfigureFromOptions(&option);
    }

    // Builds the second device page on demand and returns the notebook widget at that index;
    // callers use it as the root for Controls and for isVisibleTo.
    QWidget &page()
    {
        form.buildPage(PageIndex::SecondDeviceIp);
        return *form.notebook()->widget(int(PageIndex::SecondDeviceIp));
    }

    TcpPeer switcher;
    MatrixOption option;
    MainWindow form;
    // Declared after form, so C++ constructs it after the window and the default initializer can
    // take the window's reply processor; swapping the declarations would hand over a reference
    // into an unconstructed window.
    SwitcherLink transport{&form.replyProcessor()};
};

} // namespace

class TestSecondDevicePage : public QObject {
    Q_OBJECT

private:
    // Collects each message the page would show, so tests compare a list instead of facing
    // dialogs.
    RecordingPrompt prompt;
    // Held in an optional so init can emplace a fresh one per test, which destroys the previous
    // one first.
    std::optional<FreshOptionIni> ini;

    // Reads the key a connect attempt saves; the "(none)" default lets tests assert that nothing
    // was stored.
    QString rememberedAddress() const { return ini->read("NET", "Device2_IP", "(none)"); }

private slots:
    void init()
    {
        ini.emplace(); // every test starts with no "Option.ini" of its own
        prompt.messages.clear();
        UserPrompt::install(&prompt);
    }

    // Uninstalls the recording prompt so code running after a test does not report into it.
    void cleanup() { UserPrompt::install(nullptr); }

    void startsWithTheRememberedAddress_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("address");

        QTest::newRow("no file") << QByteArray() << "192.168.0.3";
        QTest::newRow("no key") << QByteArray("[NET]\r\nIP=10.0.0.2\r\n") << "192.168.0.3";
        QTest::newRow("remembered address") << QByteArray("[NET]\r\nDevice2_IP=10.0.0.7\r\n") << "10.0.0.7";
    }

    void startsWithTheRememberedAddress()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, address);
        // An empty row stands for no file at all, so nothing is written.
        if (!content.isEmpty())
            QVERIFY(ini->write(content));
        // A standalone page is enough here, since only its starting state is read.
        SecondDevicePage page;
        Controls controls(page);
        QCOMPARE(controls.ip->text(), address);
        QCOMPARE(controls.port->text(), QString("5000"));
        QCOMPARE(controls.button->text(), QString("Connect"));
        QVERIFY(controls.status->isHidden());
    }

    // Keys arrive one at a time: for "70000", "7000" is accepted and the fifth key would make
    // 70000 > 65535, so the edit shows 65535 and records one "Out of range!"; "8a0B8" keeps only
    // the digits 8, 0, 8 and shows "808".
    void portEditKeepsToTheTcpRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("70000: out of range at the fifth digit") << "70000"
                                                                << "65535" << QStringList{"Out of range!"};
        QTest::newRow("0 accepted") << "0"
                                    << "0" << QStringList{};
        QTest::newRow("65535 accepted") << "65535"
                                        << "65535" << QStringList{};
        QTest::newRow("65536 out of range") << "65536"
                                            << "65535" << QStringList{"Out of range!"};
        QTest::newRow("letters dropped") << "8a0B8"
                                         << "808" << QStringList{};
        QTest::newRow("dots and blanks dropped") << "5.0 0"
                                                 << "500" << QStringList{};
        QTest::newRow("emptied") << ""
                                 << "" << QStringList{};
    }

    void portEditKeepsToTheTcpRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        SecondDevicePage page;
        Controls controls(page);
        controls.type(controls.port, typed);
        QCOMPARE(controls.port->text(), shown);
        QCOMPARE(prompt.messages, messages);
    }

    void addressEditTakesDigitsAndDots()
    {
        SecondDevicePage page;
        Controls controls(page);
        controls.type(controls.ip, "1x92.168 .a0.7!");
        QCOMPARE(controls.ip->text(), QString("192.168.0.7"));
        QVERIFY(prompt.messages.isEmpty());
    }

    void connectNeedsAddressAndPort_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");

        QTest::newRow("no address") << ""
                                    << "5000"
                                    << "IP Address cann't be null";
        QTest::newRow("no port") << "127.0.0.1"
                                 << ""
                                 << "Port cann't be null";
    }

    // Each row leaves one field empty; the click must report just that message, leave the button
    // usable, open no second link and save no address.
    void connectNeedsAddressAndPort()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, message);
        NetConsole console;
        Controls controls(console.page());
        controls.type(controls.ip, ip);
        controls.type(controls.port, port);
        controls.button->click();
        QCOMPARE(prompt.messages, QStringList{message});
        QVERIFY(controls.button->isEnabled());
        QVERIFY(!console.transport.device2Active());
        QCOMPARE(rememberedAddress(), QString("(none)"));
    }

    void connectedDeviceGetsTheCommandsUntilClosed()
    {
        NetConsole console;
        TcpPeer device2;
        Controls controls(console.page());
        controls.type(controls.ip, "127.0.0.1");
        controls.type(controls.port, QString::number(device2.port()));

        controls.button->click();
        // Checked straight after the click, before any network event is processed.
        QVERIFY(!controls.button->isEnabled()); // until the outcome is known
        QTRY_COMPARE_WITH_TIMEOUT(controls.button->text(), QString("Close"), Patience);
        QVERIFY(controls.button->isEnabled());
        QVERIFY(controls.status->isVisibleTo(&console.page()));
        QCOMPARE(controls.status->text(), Connected);
        QCOMPARE(rememberedAddress(), QString("127.0.0.1"));

        // One SwitchVideo call must reach both the main switcher and device2 with the same bytes,
        // showing commands are copied to the second device while it is connected.
        console.form.consoleProject().command.SwitchVideo(5, 3);
        QTRY_COMPARE_WITH_TIMEOUT(device2.received, QByteArray("5V3."), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(console.switcher.received, QByteArray("5V3."), Patience);

        // Closing flips the button text at once, while the status text and device2's socket state
        // change only later, hence the waits.
        controls.button->click();
        QCOMPARE(controls.button->text(), QString("Connect"));
        QTRY_COMPARE_WITH_TIMEOUT(controls.status->text(), NotConnected, Patience);
        QCOMPARE(controls.button->text(), QString("Connect"));
        QTRY_VERIFY_WITH_TIMEOUT(device2.link->state() == QAbstractSocket::UnconnectedState, Patience);
        QVERIFY(prompt.messages.isEmpty());
    }

    // The connection is refused: the button returns enabled with the failure text, yet the address
    // is still saved and no prompt appears.
    void unreachableDeviceIsReportedAndItsAddressKept()
    {
        NetConsole console;
        Controls controls(console.page());
        controls.type(controls.ip, "127.0.0.1");
        controls.type(controls.port, QString::number(unusedPort()));

        controls.button->click();
        QVERIFY(!controls.button->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(controls.button->isEnabled(), Patience);
        QCOMPARE(controls.status->text(), NotConnected);
        QCOMPARE(controls.button->text(), QString("Connect"));
        QCOMPARE(rememberedAddress(), QString("127.0.0.1"));
        QVERIFY(prompt.messages.isEmpty());
    }

    // An address the socket cannot take is an error at once; the button still comes back.
    void addressThatCannotBeUsedIsAnError()
    {
        NetConsole console;
        Controls controls(console.page());
        // Passes the digits-and-dots filter but is no valid IPv4 address; the port keeps its
        // default 5000, and no address is saved.
        controls.type(controls.ip, "127.0.0.1.5");
        controls.button->click();
        QCOMPARE(prompt.messages, QStringList{" Connect erro!"});
        QTRY_VERIFY_WITH_TIMEOUT(controls.button->isEnabled(), Patience);
        QCOMPARE(controls.status->text(), NotConnected);
        QCOMPARE(rememberedAddress(), QString("(none)"));
    }
};

QTEST_MAIN(TestSecondDevicePage)
#include "tst_second_device_page.moc"

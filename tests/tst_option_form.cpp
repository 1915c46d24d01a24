// SPDX-License-Identifier: MIT
// The connection options dialog: what it preselects from "Option.ini", its
// models, its tests against switchers on pty pairs and on loopback, the rate
// search, and when it may close.
// Long because each case needs its own pty switcher or loopback peer.

#include "base/user_prompt.h"
#include "catalogue/catalogue.h"
#include "catalogue_fixtures.h"
#include "fresh_option_ini.h"
#include "link/model_probe.h"
#include "link/model_query.h"
#include "refused_rows.h"
#include "serial_fixtures.h"
#include "settings/option_ini.h"
#include "setup/options_dialog.h"
#include "tcp_peer.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Drives the connection options dialog as an operator would, then checks what it preselects, what
// it writes to "Option.ini", what it prompts and when it closes. Before each test, init gives a
// fresh "Option.ini" and installs a new RecordingPrompt, so every message the dialog raises is
// recorded rather than shown; cleanup uninstalls it. One catalogue, copied and extended once in
// initTestCase, feeds every Dialog. A switcher is played either by a SerialLine peer behind a
// mapped COM number or by a TcpSwitcher on loopback. Tests that start a port test or rate search
// wait on testEnded, which gives up after Patience milliseconds.
constexpr int Patience = 30000; // ms

// The values are what choice().mode returns and what lastconect stores, so Emulate is saved as
// "2". The radio buttons run in another order: radio 1 is COM, radio 2 is NET and radio 3 is
// Emulate.
enum Mode { Net = 0, Com = 1, Emulate = 2 };

// Compared string for string with what the prompt records; closeRequests builds a list of N copies
// of it to count repeated messages.
const QString NotFind = "Not Find Devices!";
// Recorded when Ok is clicked while the model box is empty.
const QString ChooseAModel = "Choose a model";

// The shipped catalogue with a bench series whose model names contain one
// another, and names with apostrophes.
QString benchCatalogue(const QString &dir)
{
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    const QString path = dir + "/catalogue.db";
    QFile::remove(path);
    // The copy is made owner-writable so that addToCatalogue can insert into it. Doubled quotes
    // are SQL escapes, giving the rows "O'Hara 8x8" and "Joe's" that the tests look for. "AB1" is
    // a prefix of "AB12", which lets the COM test check that a reply of "AB12" matches AB12-X but
    // not AB1. If any step fails the result is empty, and initTestCase fails on that.
    if (!QFile::copy(MATRIX_CATALOGUE_DB, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) ||
        !addToCatalogue(path, "('AB12-X', 'Bench', 'AB12', 8, 8, 2, 5, 5, 5, 1, 1, 1, 8, 1),"
                              " ('AB1', 'Bench', 'AB1', 4, 4, 2, 1, 1, 1, 0, 0, 0, 4, 0),"
                              " ('O''Hara 8x8', 'Joe''s', 'OH''8', 8, 8, 2, 5, 1, 0, 1, 0, 1, 6, 1)"))
        return {};
    return path;
}

// A switcher on loopback: answers each model query with `reply`.
struct TcpSwitcher : TcpPeer {
    explicit TcpSwitcher(const QByteArray &reply)
    {
        answer = [this, reply](const QByteArray &) {
            const int asked = int(received.count("/*Type;"));
            const QByteArray replies = reply.repeated(asked - queries);
            queries = asked;
            return replies;
        };
    }

    // The number of model queries seen so far. Tests expect 0 when Ok must refuse before
    // connecting, 1 on success, and 5 when the wrong model keeps answering.
    int queries = 0;
};

// The dialog shown, with its controls by name.
struct Dialog {
    // The spy is built after form because it is declared after form, so it sees every finished
    // emission. Showing the form makes isVisible meaningful for its group boxes.
    explicit Dialog(ModelCatalogue &catalogue) : form(catalogue), finished(&form, &QDialog::finished) { form.show(); }

    // Looks a child up by object name. A missing name stops the whole run with qFatal instead of
    // handing a null pointer to a check.
    template <class T>
    T *control(const QString &name)
    {
        T *found = form.findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // The tests use these numbers as follows. Box 1 is the COM port, 2 the rate, 3 the series and
    // 4 the model. Button 1 is the rate search, 6 Apply, 7 Ok and 8 Quit. Edit 1 is the TCP port
    // and edit 2 the IP address.
    QComboBox *box(int n) { return control<QComboBox>(QString("bsSkinComboBox%1").arg(n)); }
    QPushButton *button(int n) { return control<QPushButton>(QString("bsSkinButton%1").arg(n)); }
    QRadioButton *radio(int n) { return control<QRadioButton>(QString("bsSkinCheckRadioBox%1").arg(n)); }
    QLineEdit *edit(int n) { return control<QLineEdit>(QString("Edit%1").arg(n)); }
    // The dialog's own serial port; tests check that it was never named or that it ended closed.
    QSerialPort *port() { return control<QSerialPort>("YbCommDevice1"); }

    // A click on an item of a list box, as the operator makes it.
    void choose(int n, const QString &text)
    {
        // setCurrentIndex emits only currentIndexChanged, so activated is emitted by hand to reach
        // handlers that answer an operator's click. An unknown text is fatal, so a misspelt row
        // fails loudly.
        QComboBox *b = box(n);
        const int index = b->findText(text);
        if (index < 0)
            qFatal("no item %s", qPrintable(text));
        b->setCurrentIndex(index);
        emit b->activated(index);
    }
    // The series comes first because choosing it refills the model box; the model can only be
    // found afterwards.
    void chooseModel(const QString &series, const QString &model)
    {
        choose(3, series);
        choose(4, model);
    }
    // True once finished was emitted at all, whether the dialog was accepted or closed by
    // quitting.
    bool closed() const { return !finished.isEmpty(); }
    // Until the test or rate search a click started has ended.
    bool testEnded()
    {
        // qWaitFor keeps the event loop running, so the dialog's sockets and timers make progress.
        // It returns false if testing() is still true after Patience, and the caller's QVERIFY
        // reports that.
        return QTest::qWaitFor([this] { return !form.testing(); }, Patience);
    }

    // Declared before finished so that the spy can connect to a form that already exists; the spy
    // is destroyed first.
    OptionsDialog form;
    QSignalSpy finished;
};

} // namespace

// Test slots for the options dialog, sharing one catalogue for the whole run while "Option.ini"
// and the prompt are renewed before each test function.
class TestOptionForm : public QObject {
    Q_OBJECT

private:
    // Holds the catalogue copy for the whole run; it must outlive catalogue, which has the file
    // open.
    QTemporaryDir catalogueDir;
    ModelCatalogue catalogue;
    // Optional so that init can replace it each time; emplace destroys the previous test's file
    // before building the new one.
    std::optional<FreshOptionIni> ini;
    RecordingPrompt prompt;

private slots:
    void initTestCase()
    {
        const QString path = benchCatalogue(catalogueDir.path());
        QVERIFY(!path.isEmpty());
        QVERIFY2(catalogue.open(path), qPrintable(catalogue.error()));
    }

    // The prompt is reset before it is installed, so messages and warning titles start empty for
    // each test.
    void init()
    {
        ini.emplace();
        prompt = RecordingPrompt();
        UserPrompt::install(&prompt);
    }

    // Uninstalls the prompt so that nothing outlives the test that installed it.
    void cleanup() { UserPrompt::install(nullptr); }

    // ---- what the dialog opens with ---------------------------------------

    void creationPreselects_data()
    {
        // Empty series and model mean the box shows nothing. "None" is what the net-port and IP
        // edits show when the file gives them no value.
        QTest::addColumn<QByteArray>("optionIni");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("netPort");
        QTest::addColumn<QString>("ip");

        // CRLF line endings must be read like LF ones. COM1 and 9600 are the fallbacks when the
        // file names no port or rate.
        QTest::newRow("first start with only lastconect = 1")
            << QByteArray("[Matrix]\r\nlastconect=1\r\n") << int(Com) << ""
            << ""
            << "COM1"
            << "9600"
            << "None"
            << "None";
        QTest::newRow("no file at all opens on COM") << QByteArray() << int(Com) << ""
                                                     << ""
                                                     << "COM1"
                                                     << "9600"
                                                     << "None"
                                                     << "None";
        QTest::newRow("NET remembered")
            << QByteArray("[Matrix]\nlastconect=0\nname=CS-3232AV\ntype=Castra\n[COM]\nbaudrate=38400\nPortNo=12\n"
                          "[NET]\nport=4001\nIP=10.0.0.20\n")
            << int(Net) << "Castra"
            << "CS-3232AV"
            << "COM12"
            << "38400"
            << "4001"
            << "10.0.0.20";
        // The saved 115200 is replaced with 9600; per the row's name, this is because of that
        // model's UBaudrate.
        QTest::newRow("UBaudrate 0 forces 9600")
            << QByteArray("[Matrix]\nlastconect=2\nname=VX-0404A\ntype=Vertex\n[COM]\nbaudrate=115200\nPortNo=3\n")
            << int(Emulate) << "Vertex"
            << "VX-0404A"
            << "COM3"
            << "9600"
            << "None"
            << "None";
        QTest::newRow("apostrophes in series and model")
            << QByteArray("[Matrix]\nlastconect=2\nname=O'Hara 8x8\ntype=Joe's\n[COM]\nbaudrate=19200\n")
            << int(Emulate) << "Joe's"
            << "O'Hara 8x8"
            << "COM1"
            << "19200"
            << "None"
            << "None";
        // CS-3232AV is not a Vertex model, so the series is kept and its first model is selected;
        // without PortNo the port falls back to COM1.
        QTest::newRow("saved model is not in the saved series: its first model")
            << QByteArray("[Matrix]\nlastconect=1\nname=CS-3232AV\ntype=Vertex\n[COM]\nbaudrate=38400\n") << int(Com)
            << "Vertex"
            << "VX-0404A"
            << "COM1"
            << "9600"
            << "None"
            << "None";
        // An unknown mode, series, model, rate and port each fall back to the default rather than
        // leaving a box blank or invalid.
        QTest::newRow("values no box holds")
            << QByteArray("[Matrix]\nlastconect=7\nname=Nothing\ntype=Nope\n[COM]\nbaudrate=1234\nPortNo=99\n")
            << int(Com) << ""
            << ""
            << "COM1"
            << "9600"
            << "None"
            << "None";
        // After a device search "name" holds the switcher's reply.
        QTest::newRow("after a device search: the reply and the chosen series")
            << QByteArray("[Matrix]\nlastconect=1\nname=VX-1616AV\ntype=Vertex\n[COM]\nbaudrate=38400\nPortNo=2\n")
            << int(Com) << "Vertex"
            << "VX-1616AV"
            << "COM2"
            << "38400"
            << "None"
            << "None";
        // With an empty type, the series is found from the name.
        QTest::newRow("after a device search, older file without a series")
            << QByteArray("[Matrix]\nlastconect=1\nname=CS-6464V\ntype=\n[COM]\nbaudrate=19200\nPortNo=5\n") << int(Com)
            << "Castra"
            << "CS-6464V"
            << "COM5"
            << "19200"
            << "None"
            << "None";
        // A lower-case name still selects VX-1616AV; per the row's name, the reply matches two
        // models and the first one is used.
        QTest::newRow("reply of two models, no series: the first")
            << QByteArray("[Matrix]\nlastconect=1\nname=vx-1616av\ntype=\n[COM]\nbaudrate=19200\n") << int(Com)
            << "Vertex"
            << "VX-1616AV"
            << "COM1"
            << "19200"
            << "None"
            << "None";
        QTest::newRow("a mode that is not a number opens on COM")
            << QByteArray("[Matrix]\nlastconect=NET\n") << int(Com) << ""
            << ""
            << "COM1"
            << "9600"
            << "None"
            << "None";
    }

    // An empty optionIni column skips the write, so that row opens on the file exactly as
    // FreshOptionIni left it. Only the group box for the chosen mode is visible: COM's in COM
    // mode, NET's in NET mode, and neither in Emulate. Opening must raise no message.
    void creationPreselects()
    {
        QFETCH(QByteArray, optionIni);
        QFETCH(int, mode);
        if (!optionIni.isEmpty())
            QVERIFY(ini->write(optionIni));
        Dialog d(catalogue);
        QCOMPARE(d.form.windowTitle(), QString("SETTING"));
        QTEST(d.box(3)->currentText(), "series");
        QTEST(d.box(4)->currentText(), "model");
        QTEST(d.box(1)->currentText(), "port");
        QTEST(d.box(2)->currentText(), "rate");
        QTEST(d.edit(1)->text(), "netPort");
        QTEST(d.edit(2)->text(), "ip");
        QCOMPARE(d.radio(1)->isChecked(), mode == Com);
        QCOMPARE(d.radio(2)->isChecked(), mode == Net);
        QCOMPARE(d.radio(3)->isChecked(), mode == Emulate);
        QCOMPARE(d.control<QGroupBox>("bsSkinGroupBox1")->isVisible(), mode == Com);
        QCOMPARE(d.control<QGroupBox>("bsSkinGroupBox2")->isVisible(), mode == Net);
        QCOMPARE(d.form.choice().mode, mode);
        QVERIFY(prompt.messages.isEmpty());
    }

    // The start-up hands over the switcher the device search found; what
    // "Option.ini" held gives way, and the rate the switcher answered at is
    // kept even for a model that would open at 9600.
    void foundSwitcherIsPreselected_data()
    {
        // Each reply must resolve through byConnectString to the series and model expected,
        // including the apostrophe case.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<int>("baudRate");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("model");

        QTest::newRow("UBaudrate 0 model found at 19200") << "VX-0404A" << 5 << 19200 << "Vertex"
                                                          << "VX-0404A";
        QTest::newRow("reply of two models: the first") << "VX-1616AV" << 16 << 115200 << "Vertex"
                                                        << "VX-1616AV";
        QTest::newRow("apostrophes") << "OH'8" << 1 << 4800 << "Joe's"
                                     << "O'Hara 8x8";
    }

    // The file holds a different Castra, COM12, 38400 choice, so the checks show that
    // preselectFound's values win over it. It takes the first catalogue row the reply matches, and
    // the port is shown as "COM" plus its number.
    void foundSwitcherIsPreselected()
    {
        QFETCH(QString, reply);
        QFETCH(int, comPort);
        QFETCH(int, baudRate);
        QVERIFY(ini->write("[Matrix]\nlastconect=1\nname=CS-3232AV\ntype=Castra\n[COM]\nbaudrate=38400\nPortNo=12\n"));
        const QList<CatalogueRow> rows = catalogue.byConnectString(reply);
        QVERIFY(!rows.isEmpty());
        Dialog d(catalogue);
        d.form.preselectFound(rows.first(), comPort, baudRate);
        QTEST(d.box(3)->currentText(), "series");
        QTEST(d.box(4)->currentText(), "model");
        QCOMPARE(d.box(1)->currentText(), QString("COM%1").arg(comPort));
        QCOMPARE(d.box(2)->currentText(), QString::number(baudRate));
        QVERIFY(d.radio(1)->isChecked());
    }

    // The port box holds COM1 to COM16 and the rate box holds five fixed rates. The series box
    // lists the shipped series followed by the two added in benchCatalogue.
    void boxesHoldTheirFixedItems()
    {
        Dialog d(catalogue);
        QStringList ports;
        for (int n = 1; n <= 16; ++n)
            ports << QString("COM%1").arg(n);
        auto items = [](QComboBox *box) {
            QStringList texts;
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
            return texts;
        };
        QCOMPARE(items(d.box(1)), ports);
        QCOMPARE(items(d.box(2)), QStringList({"4800", "9600", "19200", "38400", "115200"}));
        QCOMPARE(items(d.box(3)), QStringList({"Vertex", "Castra", "Bench", "Joe's"}));
    }

    // The port box's items keep their texts; the device behind the chosen
    // number is shown beside it and in each item's tip.
    void portBoxShowsTheDeviceBehindEachNumber()
    {
        // COM2 is item 1, counting from zero. The tip only has to start with the mapping; the
        // label beside the box must equal it exactly.
        mapComPort(2, "/tmp/matrix-test/ttyA");
        Dialog d(catalogue);
        QVERIFY(d.box(1)->itemData(1, Qt::ToolTipRole).toString().startsWith("COM2 is /tmp/matrix-test/ttyA"));
        d.choose(1, "COM2");
        QCOMPARE(d.box(1)->currentText(), QString("COM2"));
        QCOMPARE(d.control<QLabel>("lblComDevice")->text(), QString("COM2 is /tmp/matrix-test/ttyA"));
    }

    void seriesClickFillsModels_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QStringList>("models");
        // Castra's expected list is read from the catalogue itself, so the row does not restate
        // shipped data.
        QTest::newRow("Castra") << "Castra" << catalogue.models("Castra");
        QTest::newRow("Bench") << "Bench" << QStringList{"AB12-X", "AB1"};
        QTest::newRow("series with an apostrophe") << "Joe's" << QStringList{"O'Hara 8x8"};
    }

    // The dialog opens in Emulate mode on VX-1616AV. A series click must replace the whole model
    // list and select its first entry, not keep the old model.
    void seriesClickFillsModels()
    {
        QFETCH(QString, series);
        QFETCH(QStringList, models);
        QVERIFY(ini->write("[Matrix]\nlastconect=2\nname=VX-1616AV\ntype=Vertex\n"));
        Dialog d(catalogue);
        QCOMPARE(d.box(4)->currentText(), QString("VX-1616AV"));
        d.choose(3, series);
        QStringList shown;
        for (int i = 0; i < d.box(4)->count(); ++i)
            shown << d.box(4)->itemText(i);
        QCOMPARE(shown, models);
        QCOMPARE(d.box(4)->currentIndex(), 0);
    }

    // ---- Ok ---------------------------------------------------------------

    void okInEmulateModeWritesAllSevenKeys_data()
    {
        // Inputs and presets are the values the chosen model's catalogue row must carry into the
        // choice.
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("presets");
        QTest::newRow("catalogue model") << "Castra"
                                         << "CS-6464V" << 64 << 32;
        QTest::newRow("apostrophes in series and model") << "Joe's"
                                                         << "O'Hara 8x8" << 8 << 6;
    }

    // The file starts in COM mode, and clicking Emulate must change lastconect to "2". The port,
    // rate and NET fields are still written although Emulate uses none of them. PortNo keeps only
    // the number, "12", without "COM".
    void okInEmulateModeWritesAllSevenKeys()
    {
        QFETCH(QString, series);
        QFETCH(QString, model);
        QFETCH(int, inputs);
        QFETCH(int, presets);
        QVERIFY(ini->write("[Matrix]\nlastconect=1\n"));
        Dialog d(catalogue);
        d.radio(3)->click();
        d.chooseModel(series, model);
        d.choose(1, "COM12");
        d.choose(2, "19200");
        d.edit(1)->setText("4001");
        d.edit(2)->setText("10.1.1.1");
        // In Emulate mode Ok accepts within the click, so closed is checked with no wait.
        d.button(7)->click();

        QVERIFY(d.closed());
        // The first finished emission; its only argument is the dialog's result code.
        QCOMPARE(d.finished.first().first().toInt(), int(QDialog::Accepted));
        const OptionChoice c = d.form.choice();
        QVERIFY(!c.quitRequested);
        QCOMPARE(c.mode, int(Emulate));
        QCOMPARE(c.modelName, model);
        QCOMPARE(c.modelRow.input, inputs);
        QCOMPARE(c.modelRow.preset, presets);
        QCOMPARE(c.comPortText, QString("12"));
        QCOMPARE(c.baudText, QString("19200"));
        QCOMPARE(c.netPortText, QString("4001"));
        QCOMPARE(c.ipText, QString("10.1.1.1"));
        QCOMPARE(ini->read("COM", "baudrate"), QString("19200"));
        QCOMPARE(ini->read("COM", "PortNo"), QString("12"));
        QCOMPARE(ini->read("NET", "port"), QString("4001"));
        QCOMPARE(ini->read("NET", "IP"), QString("10.1.1.1"));
        QCOMPARE(ini->read("Matrix", "type"), series);
        QCOMPARE(ini->read("Matrix", "name"), model);
        QCOMPARE(ini->read("Matrix", "lastconect"), QString("2"));
        // No test: no port was ever named, let alone opened.
        QVERIFY(d.port()->portName().isEmpty());
        QVERIFY(prompt.messages.isEmpty());
    }

    // Ok with no model chosen asks for one, before any test, and the dialog
    // stays open with nothing remembered; a later close still quits.
    void okWithoutAModelAsksForOne_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Emulate") << int(Emulate);
        QTest::newRow("COM") << int(Com);
        QTest::newRow("NET") << int(Net);
    }

    void okWithoutAModelAsksForOne()
    {
        QFETCH(int, mode);
        // Written with CRLF so that the later byte-for-byte comparison proves the file was not
        // rewritten.
        const QByteArray before = QString("[Matrix]\r\nlastconect=%1\r\n").arg(mode).toLatin1();
        QVERIFY(ini->write(before));
        // A live loopback switcher with a valid port and address means NET mode would have
        // something to reach; zero queries shows that Ok asked for a model before testing
        // anything.
        TcpSwitcher switcher("CS-3232AV\r\n");
        Dialog d(catalogue);
        QCOMPARE(d.box(4)->currentText(), QString());
        d.edit(1)->setText(QString::number(switcher.port()));
        d.edit(2)->setText("127.0.0.1");
        d.button(7)->click();

        QCOMPARE(prompt.messages, QStringList{ChooseAModel});
        QVERIFY(!d.closed());
        QCOMPARE(ini->content(), before);
        QVERIFY(d.port()->portName().isEmpty());
        QCOMPARE(switcher.queries, 0);

        // Closing after the refused Ok quits the dialog, and adds no second message.
        d.form.close();
        QVERIFY(d.closed());
        QVERIFY(d.form.choice().quitRequested);
        QCOMPARE(prompt.messages, QStringList{ChooseAModel});
    }

    // A model whose catalogue row the console cannot run with is refused at
    // Ok, naming its series and the value as stored; the dialog stays open
    // and "Option.ini" is left as it was, to the byte.
    void okRefusesAModelItCannotRunWith_data() { refusedRowsTable(); }

    // Each row builds its own catalogue holding one refused row. Emulate mode is used so that the
    // refusal cannot come from a port test. The file keeps a comment line and CRLF endings, which
    // any rewrite would lose.
    void okRefusesAModelItCannotRunWith()
    {
        QFETCH(QString, values);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(writeRefusedCatalogue(dir.filePath("refused.db"), values));
        ModelCatalogue refused;
        QVERIFY(refused.open(dir.filePath("refused.db")));
        const QByteArray before("; kept as it is\r\n[Matrix]\r\nlastconect=2\r\nname=VX-0404A\r\ntype=Vertex\r\n");
        QVERIFY(ini->write(before));
        Dialog d(refused);
        d.radio(3)->click();
        d.chooseModel(RefusedSeries, RefusedModel);
        d.button(7)->click();

        QCOMPARE(prompt.messages, QStringList{message});
        QVERIFY(!d.closed());
        QCOMPARE(ini->content(), before);
        d.form.close();
        QVERIFY(d.closed());
        QVERIFY(d.form.choice().quitRequested);
    }

    void okInComModeTestsThePort_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("portThere");
        QTest::addColumn<bool>("found");

        // The reply must equal the model's connect string. "AB12" finds AB12-X but not AB1, and a
        // reply of blanks finds nothing.
        QTest::newRow("switcher answers the model's reply") << QByteArray("CS-3232AV\r\n") << "Castra"
                                                            << "CS-3232AV" << true << true;
        QTest::newRow("AB12 answers, model AB12-X") << QByteArray("AB12\r\n") << "Bench"
                                                    << "AB12-X" << true << true;
        QTest::newRow("AB12 answers, model AB1") << QByteArray("AB12\r\n") << "Bench"
                                                 << "AB1" << true << false;
        QTest::newRow("another model answers") << QByteArray("CS-6464V\r\n") << "Castra"
                                               << "CS-3232AV" << true << false;
        QTest::newRow("blanks only") << QByteArray(" \r\n") << "Castra"
                                     << "CS-3232AV" << true << false;
        QTest::newRow("nothing answers") << QByteArray() << "Castra"
                                         << "CS-3232AV" << true << false;
        // COM12 is mapped to a path that is never created, so the port cannot be opened and no
        // peer is queried.
        QTest::newRow("COM12 names no device") << QByteArray() << "Castra"
                                               << "CS-3232AV" << false << false;
    }

    // socat is needed only for the rows that put a pty pair behind COM12. Every row asks exactly
    // one query when the port exists, and every row leaves the port closed. Only success writes
    // the port, the rate and lastconect "1". Failure shows NotFind and leaves lastconect reading
    // "None".
    void okInComModeTestsThePort()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, series);
        QFETCH(QString, model);
        QFETCH(bool, portThere);
        QFETCH(bool, found);
        if (portThere && !haveSocat())
            QSKIP("socat is not installed");
        std::unique_ptr<SerialLine> com12;
        if (portThere) {
            com12 = std::make_unique<SerialLine>(ini->dir.path(), 12);
            com12->peer.answer = [reply] { return reply; };
            QVERIFY(com12->ready());
        } else {
            mapComPort(12, ini->dir.filePath("absent"));
        }
        Dialog d(catalogue);
        d.radio(1)->click();
        d.chooseModel(series, model);
        d.choose(1, "COM12");
        d.choose(2, "4800");
        d.button(7)->click();
        QVERIFY(d.testEnded());

        QCOMPARE(d.closed(), found);
        QVERIFY(!d.port()->isOpen());
        if (portThere)
            QCOMPARE(com12->peer.queries, 1);
        if (found) {
            QVERIFY(prompt.messages.isEmpty());
            QVERIFY(!d.form.choice().quitRequested);
            QCOMPARE(ini->read("COM", "PortNo"), QString("12"));
            QCOMPARE(ini->read("COM", "baudrate"), QString("4800"));
            QCOMPARE(ini->read("Matrix", "lastconect"), QString("1"));
        } else {
            QCOMPARE(prompt.messages, QStringList{NotFind});
            QCOMPARE(ini->read("Matrix", "lastconect"), QString("None"));
        }
    }

    void applyOnlyTests_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("switcher answers") << QByteArray("VX-0808V\r\n") << "Find Devices!";
        QTest::newRow("nothing answers") << QByteArray() << NotFind;
    }

    // Apply (button 6) runs the same COM test as Ok and reports either result, but the dialog
    // stays open and no mode is saved.
    void applyOnlyTests()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        if (!haveSocat())
            QSKIP("socat is not installed");
        SerialLine com12(ini->dir.path(), 12);
        com12.peer.answer = [reply] { return reply; };
        QVERIFY(com12.ready());
        Dialog d(catalogue);
        d.chooseModel("Vertex", "VX-0808V");
        d.choose(1, "COM12");
        d.choose(2, "4800");
        d.button(6)->click();
        QVERIFY(d.testEnded());
        QCOMPARE(prompt.messages, QStringList{message});
        QVERIFY(!d.closed());
        QCOMPARE(ini->read("Matrix", "lastconect"), QString("None"));
    }

    void okInNetModeTestsTheAddress_data()
    {
        // An empty portText is replaced by the loopback listener's own port.
        QTest::addColumn<QString>("portText"); // empty: the listener's port
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("queries");
        QTest::addColumn<QString>("message");

        QTest::newRow("switcher answers on loopback") << QString() << QByteArray("CS-3232AV\r\n") << true << 1 << "";
        // A port that is not a number, or lies outside 1 to 65535, is refused with this exact text
        // before any connection, so the switcher counts 0 queries.
        QTest::newRow("port is not a number")
            << "None" << QByteArray("CS-3232AV\r\n") << false << 0
            << "\"None\" is no TCP port: enter the switcher's port number, a whole number from 1 to 65535.";
        QTest::newRow("port out of range")
            << "70000" << QByteArray("CS-3232AV\r\n") << false << 0
            << "\"70000\" is no TCP port: enter the switcher's port number, a whole number from 1 to 65535.";
        // The wrong model answering is asked five times before NotFind is shown.
        QTest::newRow("another model answers all five times")
            << QString() << QByteArray("VX-0404A\r\n") << false << 5 << NotFind;
    }

    // Whatever the outcome, the dialog's socket ends unconnected. Success saves lastconect "0"
    // along with the port and IP text, and the choice returns the port text as entered.
    void okInNetModeTestsTheAddress()
    {
        QFETCH(QString, portText);
        QFETCH(QByteArray, reply);
        QFETCH(bool, found);
        QFETCH(int, queries);
        QFETCH(QString, message);
        TcpSwitcher switcher(reply);
        const QString port = portText.isEmpty() ? QString::number(switcher.port()) : portText;
        Dialog d(catalogue);
        d.radio(2)->click();
        d.chooseModel("Castra", "CS-3232AV");
        d.edit(1)->setText(port);
        d.edit(2)->setText("127.0.0.1");
        d.button(7)->click();
        QVERIFY(d.testEnded());

        QCOMPARE(d.closed(), found);
        QCOMPARE(switcher.queries, queries);
        QCOMPARE(prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(d.control<QTcpSocket>("ClientSocket1")->state(), QAbstractSocket::UnconnectedState);
        if (found) {
            QCOMPARE(ini->read("Matrix", "lastconect"), QString("0"));
            QCOMPARE(ini->read("NET", "port"), port);
            QCOMPARE(ini->read("NET", "IP"), QString("127.0.0.1"));
            QCOMPARE(d.form.choice().netPortText, port);
        } else {
            QCOMPARE(ini->read("Matrix", "lastconect"), QString("None"));
        }
    }

    // ---- Search for Baudrate ------------------------------------------------

    void searchBaudrateSelectsTheFirstRateThatAnswers_data()
    {
        // The asked column lists the rates at which queries reached the peer, in order. A switcher
        // at 38400 is found after 9600 and 115200, so the search does not follow the order of the
        // rate box.
        QTest::addColumn<int>("switcherRate"); // 0: no device behind the number
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QList<int>>("asked");

        QTest::newRow("switcher at 9600") << 9600 << "9600" << QList<int>{9600};
        QTest::newRow("switcher at 38400") << 38400 << "38400" << QList<int>{9600, 115200, 38400};
        // With no device, nothing is asked and the box keeps the 4800 chosen before the search.
        QTest::newRow("no device behind the number") << 0 << "4800" << QList<int>{};
    }

    void searchBaudrateSelectsTheFirstRateThatAnswers()
    {
        QFETCH(int, switcherRate);
        QFETCH(QString, selected);
        QFETCH(QList<int>, asked);
        if (switcherRate != 0 && !haveSocat())
            QSKIP("socat is not installed");
        std::unique_ptr<SerialLine> com12;
        if (switcherRate != 0) {
            com12 = std::make_unique<SerialLine>(ini->dir.path(), 12);
            QVERIFY(com12->ready());
        } else {
            mapComPort(12, ini->dir.filePath("absent"));
        }
        Dialog d(catalogue);
        d.choose(1, "COM12");
        d.choose(2, "4800");
        QList<int> seen;
        // The answer is set after the dialog exists because it reads the port's current rate as
        // each query arrives. It replies only at switcherRate, so the first rate that answers is
        // the one the box must select.
        if (com12)
            com12->peer.answer = [&] {
                seen << d.port()->baudRate();
                return d.port()->baudRate() == switcherRate ? QByteArray("anything\r\n") : QByteArray();
            };
        // Button 1 starts the rate search; it must be enabled again once the search ends.
        d.button(1)->click();
        QVERIFY(d.testEnded());

        QCOMPARE(d.box(2)->currentText(), selected);
        QCOMPARE(seen, asked);
        QVERIFY(d.button(1)->isEnabled());
        QVERIFY(!d.closed());
        // The search only selects a rate in the box and saves none; the file may not even exist.
        QVERIFY(!QFile::exists(OptionIni::path()) || ini->read("COM", "baudrate") == "None");
        if (switcherRate == 0) {
            // A failed search uses its own text and the warning title "Look", not NotFind.
            QCOMPARE(prompt.messages, QStringList{"Not Find"});
            QCOMPARE(prompt.warningTitles, QStringList{"Look"});
        } else {
            QVERIFY(prompt.messages.isEmpty());
        }
    }

    // ---- closing ----------------------------------------------------------

    void closeRequests_data()
    {
        // messages counts NotFind copies. COM1 is mapped to a missing path, so each Ok fails
        // within its click and no wait is needed.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("messages");

        QTest::newRow("Quit") << QStringList{"quit"} << true << 0;
        QTest::newRow("window closed before any Ok") << QStringList{"close"} << true << 0;
        // After a failed Ok the first window close is refused and shows NotFind again; a second
        // close quits. Quit closes at any point and adds no message.
        QTest::newRow("failed Ok, window closed: refused") << QStringList{"ok", "close"} << false << 2;
        QTest::newRow("failed Ok, window closed twice: quits") << QStringList{"ok", "close", "close"} << true << 2;
        QTest::newRow("failed Ok, then Quit") << QStringList{"ok", "quit"} << true << 1;
    }

    void closeRequests()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, closed);
        QFETCH(int, messages);
        mapComPort(1, ini->dir.filePath("absent"));
        Dialog d(catalogue);
        d.radio(1)->click();
        d.chooseModel("Castra", "CS-3232AV");
        for (const QString &step : steps) {
            if (step == "ok")
                d.button(7)->click();
            else if (step == "quit")
                d.button(8)->click();
            else
                d.form.close();
        }
        // Every row leaves lastconect unwritten, whether or not the dialog closed.
        QCOMPARE(d.closed(), closed);
        QCOMPARE(prompt.messages, QStringList(messages, NotFind));
        if (closed)
            QVERIFY(d.form.choice().quitRequested);
        QCOMPARE(ini->read("Matrix", "lastconect"), QString("None"));
    }

    // Quit while Ok's test waits for an answer: the dialog closes quitting,
    // and nothing of the settings is remembered.
    void quitDuringTheTestRemembersNothing()
    {
        // The peer is given no answer, so Ok's query waits for the whole test.
        if (!haveSocat())
            QSKIP("socat is not installed");
        SerialLine com12(ini->dir.path(), 12);
        QVERIFY(com12.ready());
        Dialog d(catalogue);
        d.radio(1)->click();
        d.chooseModel("Castra", "CS-3232AV");
        d.choose(1, "COM12");
        d.choose(2, "4800");
        // Queued with a zero delay, the Quit click runs from the event loop after Ok's click has
        // returned and the test is waiting for a reply.
        QTimer::singleShot(0, d.button(8), &QPushButton::click);
        d.button(7)->click();
        QVERIFY(d.testEnded());

        QVERIFY(d.closed());
        QVERIFY(d.form.choice().quitRequested);
        QVERIFY(prompt.messages.isEmpty());
        // Quitting mid-test saves nothing, and the port that was opened for the test is closed
        // again.
        QVERIFY(!QFile::exists(OptionIni::path()) || ini->read("Matrix", "lastconect") == "None");
        QVERIFY(!d.port()->isOpen());
    }

    void closingDuringATestStopsIt_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button"); // that starts the test
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<int>("waitTicks"); // the test's first wait

        // waitTicks is the first wait of the test being interrupted, in ModelQuery ticks. The test
        // later waits that long, plus a margin, to catch any late query, message or write.
        QTest::newRow("window closed during Apply's COM test") << int(Com) << 6 << "close" << TestWaitTicks(4800);
        QTest::newRow("Quit during Ok's COM test") << int(Com) << 7 << "quit" << TestWaitTicks(4800);
        QTest::newRow("Quit during the rate search") << int(Com) << 1 << "quit" << TestWaitTicks(9600) * 10;
        QTest::newRow("Quit while Ok's NET test connects") << int(Net) << 7 << "quit" << 100;
    }

    // The dialog closes within the click, its test with it: after the wait
    // the test was in, no query, message or setting follows.
    void closingDuringATestStopsIt()
    {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(QString, closeBy);
        QFETCH(int, waitTicks);
        if (mode == Com && !haveSocat())
            QSKIP("socat is not installed");
        std::unique_ptr<SerialLine> com12;
        // The TCP switcher exists in both modes. In COM mode it proves nothing reaches NET; in NET
        // mode it proves the close stopped the connection before any query.
        TcpSwitcher switcher("CS-3232AV\r\n");
        if (mode == Com) {
            com12 = std::make_unique<SerialLine>(ini->dir.path(), 12);
            QVERIFY(com12->ready());
        }
        Dialog d(catalogue);
        d.radio(mode == Com ? 1 : 2)->click();
        d.chooseModel("Castra", "CS-3232AV");
        d.choose(1, "COM12");
        d.choose(2, "4800");
        // Both the COM choices and the NET fields are filled in, so whichever mode the row picks
        // has everything it needs.
        d.edit(1)->setText(QString::number(switcher.port()));
        d.edit(2)->setText("127.0.0.1");
        d.button(button)->click();
        // The test runs asynchronously, so it is still going when the click returns; the close
        // below interrupts it.
        QVERIFY(d.form.testing());
        if (closeBy == "quit")
            d.button(8)->click();
        else
            d.form.close();

        QVERIFY(d.closed());
        QVERIFY(!d.form.testing());
        QVERIFY(d.form.choice().quitRequested);
        // Every child timer must be stopped by the close. A failure names the timer's parent class
        // to show which part kept running.
        for (const QTimer *timer : d.form.findChildren<QTimer *>())
            QVERIFY2(!timer->isActive(), qPrintable(timer->parent()->metaObject()->className()));
        QVERIFY(!d.port()->isOpen());

        // ModelQueryTickMs turns ticks into milliseconds. The extra 200 ms gives anything still
        // scheduled a chance to fire before the checks.
        QTest::qWait(waitTicks * ModelQueryTickMs + 200);
        QVERIFY(prompt.messages.isEmpty());
        // The COM query may not even have left before the close.
        if (mode == Com)
            QVERIFY(com12->peer.queries <= 1);
        QCOMPARE(switcher.queries, 0);
        // The rate search button must be enabled again, except in the row where the rate search
        // itself was the test interrupted.
        QVERIFY(d.button(1)->isEnabled() || button == 1);
        QCOMPARE(d.control<QTcpSocket>("ClientSocket1")->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!QFile::exists(OptionIni::path()) || ini->read("Matrix", "lastconect") == "None");
    }
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestOptionForm)
#include "tst_option_form.moc"

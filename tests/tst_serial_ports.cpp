// SPDX-License-Identifier: MIT
#include "settings/option_ini.h"
#include "settings/serial_ports.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSerialPorts : public QObject {
    Q_OBJECT

private:
    // One directory for the whole test object, removed when the object is destroyed; each
    // useOptionIni call adds a new file in it.
    QTemporaryDir dir;

    // Points "Option.ini" at a file holding exactly this text.
    void useOptionIni(const QByteArray &content)
    {
        // The counter gives each call a fresh name (Option-1.ini, Option-2.ini, ...), so no row
        // reads a file an earlier row wrote.
        static int n = 0;
        const QString path = dir.filePath(QString("Option-%1.ini").arg(++n));
        QFile file(path);
        // On failure QVERIFY returns only from this helper; the calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        OptionIni::setPath(path);
    }

private slots:
    // Rows: ttyUSB and ttyACM sort ahead of other kinds; within a kind, trailing numbers compare
    // numerically (ttyS2 before ttyS10); other kinds sort by name; a name without a number comes
    // before numbered ones; duplicates collapse to one.
    void comOrder_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing present") << QStringList{} << QStringList{};
        QTest::newRow("USB adapter before built-in port")
            << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0", "/dev/ttyS0"};
        QTest::newRow("ACM modem counts as an adapter") << QStringList{"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB1"}
                                                        << QStringList{"/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyS0"};
        QTest::newRow("numbers compare as numbers") << QStringList{"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS1"}
                                                    << QStringList{"/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10"};
        QTest::newRow("adapters by number too")
            << QStringList{"/dev/ttyUSB10", "/dev/ttyUSB9"} << QStringList{"/dev/ttyUSB9", "/dev/ttyUSB10"};
        QTest::newRow("other kinds by name") << QStringList{"/dev/ttyS0", "/dev/ttyAMA0", "/dev/rfcomm0"}
                                             << QStringList{"/dev/rfcomm0", "/dev/ttyAMA0", "/dev/ttyS0"};
        QTest::newRow("name without a number before numbered ones")
            << QStringList{"/dev/ttyX1", "/dev/ttyX"} << QStringList{"/dev/ttyX", "/dev/ttyX1"};
        QTest::newRow("a device listed twice counts once")
            << QStringList{"/dev/ttyS0", "/dev/ttyS0"} << QStringList{"/dev/ttyS0"};
    }

    void comOrder()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, expected);
        QCOMPARE(orderSerialDevices(devices), expected);
        // The order the system lists them in makes no difference.
        std::reverse(devices.begin(), devices.end());
        QCOMPARE(orderSerialDevices(devices), expected);
    }

    // Section and key match case-insensitively and the value is trimmed; a mapped path is returned
    // even if it does not exist; only COM1 to COM16 are looked up, so 0, 17 and -1 give ""
    // although the file holds their keys.
    void mappingInOptionIni_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<QString>("expected");

        QTest::newRow("COM1 mapped") << QByteArray("[Ports]\nCOM1=/tmp/ttyA\n") << 1 << "/tmp/ttyA";
        QTest::newRow("COM16 mapped") << QByteArray("[Ports]\nCOM16=/dev/ttyUSB3\n") << 16 << "/dev/ttyUSB3";
        QTest::newRow("section and key in other case, blanks around")
            << QByteArray("[ports]\r\n com3 = /dev/ttyS4 \r\n") << 3 << "/dev/ttyS4";
        QTest::newRow("path that does not exist is still the choice")
            << QByteArray("[Ports]\nCOM2=/nonexistent/tty\n") << 2 << "/nonexistent/tty";
        QTest::newRow("COM0 is no COM number") << QByteArray("[Ports]\nCOM0=/tmp/ttyA\n") << 0 << "";
        QTest::newRow("COM17 is beyond COM16") << QByteArray("[Ports]\nCOM17=/tmp/ttyA\n") << 17 << "";
        QTest::newRow("negative number") << QByteArray("[Ports]\nCOM-1=/tmp/ttyA\n") << -1 << "";
    }

    void mappingInOptionIni()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, comPort);
        QFETCH(QString, expected);
        useOptionIni(content);
        QCOMPARE(resolveSerialDevice(comPort), expected);
    }

    // Unmapped number n takes present[n-1]: with ttyS0, ttyS1, ttyS2 present, COM1 is ttyS0, COM2
    // is /tmp/ttyMapped and COM3 is ttyS2; value() returns "" past the list's end, so numbers
    // beyond the present devices expect "".
    void unmappedNumbersCountThePortsPresent()
    {
        useOptionIni("[Ports]\nCOM2=/tmp/ttyMapped\n");
        const QStringList present = presentSerialDevices();
        QCOMPARE(present, orderSerialDevices(present));

        // A mapping does not shift the numbers of the others.
        QCOMPARE(resolveSerialDevice(1), present.value(0));
        QCOMPARE(resolveSerialDevice(2), QString("/tmp/ttyMapped"));
        for (int n = 3; n <= LastComPort; ++n)
            QCOMPARE(resolveSerialDevice(n), present.value(n - 1));
    }

    // One entry per number from FirstComPort to LastComPort, in order, each agreeing with
    // resolveSerialDevice; only the mapped numbers 1 and 7 are marked fromOptionIni.
    void assignmentsShowWhatOpenWouldUse()
    {
        useOptionIni("[Ports]\nCOM1=/tmp/ttyA\nCOM7=/tmp/ttyB\n");
        const QList<SerialPortAssignment> assignments = serialPortAssignments();

        QCOMPARE(assignments.size(), LastComPort - FirstComPort + 1);
        for (int i = 0; i < assignments.size(); ++i) {
            const SerialPortAssignment &a = assignments.at(i);
            QCOMPARE(a.comPort, FirstComPort + i);
            QCOMPARE(a.device, resolveSerialDevice(a.comPort));
            QCOMPARE(a.fromOptionIni, a.comPort == 1 || a.comPort == 7);
            if (a.device.isEmpty())
                QVERIFY(a.description.isEmpty());
        }
    }

    // With a permission error, accessible false leads to the dialout group advice and true to
    // another program holding the port; a mapped missing device names the ini file; an empty
    // device gets "names no serial device"; 17 names the valid range.
    void openFailureTellsWhatToDo_data()
    {
        QTest::addColumn<int>("comPort");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("saysNot");

        // Same path the test body sets, so the expected texts can quote it.
        const QString ini = dir.filePath("Option-failure.ini");
        QTest::newRow("account not in the group")
            << 2 << "/dev/ttyUSB0" << int(QSerialPort::PermissionError) << false
            << QStringList{"COM2 (/dev/ttyUSB0, serial port number 2", "Permission denied", "dialout",
                           "sudo adduser $USER dialout"}
            << QStringList{"Another program"};
        QTest::newRow("port held by another program")
            << 2 << "/dev/ttyUSB0" << int(QSerialPort::PermissionError) << true
            << QStringList{"COM2 (/dev/ttyUSB0", "Another program"} << QStringList{"dialout"};
        QTest::newRow("mapped device that is not there")
            << 4 << "/tmp/ttyGone" << int(QSerialPort::DeviceNotFoundError) << true
            << QStringList{"COM4 (/tmp/ttyGone, mapped in [Ports] of \"" + ini + "\")", "Permission denied"}
            << QStringList{"dialout", "Another program"};
        QTest::newRow("number that names nothing")
            << 16 << "" << int(QSerialPort::NoError) << true
            << QStringList{"COM16 names no serial device", "not mapped in [Ports] of \"" + ini + "\""}
            << QStringList{"dialout"};
        QTest::newRow("number beyond COM16") << 17 << "" << int(QSerialPort::NoError) << true
                                             << QStringList{"COM17", "COM1 to COM16"} << QStringList{"dialout"};
    }

    // "Connect Erro!!" comes with this as its detail.
    void openFailureTellsWhatToDo()
    {
        QFETCH(int, comPort);
        QFETCH(QString, device);
        QFETCH(int, error);
        QFETCH(bool, accessible);
        QFETCH(QStringList, says);
        QFETCH(QStringList, saysNot);
        OptionIni::setPath(dir.filePath("Option-failure.ini"));
        // Maps COM4 before describing, so the COM4 row can say its device came from [Ports]; COM16
        // stays unmapped.
        ProfileFile(OptionIni::path()).write("Ports", "COM4", "/tmp/ttyGone");
        // The error text is always "Permission denied", so rows check whether it is echoed
        // regardless of the error kind.
        const QString text = describeSerialOpenFailure(comPort, device, QSerialPort::SerialPortError(error),
                                                       "Permission denied", accessible);
        // On failure QVERIFY2 prints the whole text, showing which part was missing.
        for (const QString &part : says)
            QVERIFY2(text.contains(part), qPrintable(text));
        for (const QString &part : saysNot)
            QVERIFY2(!text.contains(part), qPrintable(text));
    }

    void withoutOptionIniNothingIsMapped()
    {
        // A path inside a missing directory means no file exists, so no number may be marked
        // fromOptionIni.
        OptionIni::setPath(dir.filePath("absent/Option.ini"));
        for (const SerialPortAssignment &a : serialPortAssignments())
            QVERIFY(!a.fromOptionIni);
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "tst_serial_ports.moc"

#include "core/option_ini.h"
#include "core/serial_ports.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSerialPorts : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Points "Option.ini" at a file holding exactly this text.
    void useOptionIni(const QByteArray &content)
    {
        static int n = 0;
        const QString path = dir.filePath(QString("Option-%1.ini").arg(++n));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        OptionIni::setPath(path);
    }

private slots:
    void comOrder_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing present") << QStringList{} << QStringList{};
        QTest::newRow("USB adapter before built-in port")
            << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0", "/dev/ttyS0"};
        QTest::newRow("ACM modem counts as an adapter")
            << QStringList{"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB1"}
            << QStringList{"/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyS0"};
        QTest::newRow("numbers compare as numbers")
            << QStringList{"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS1"}
            << QStringList{"/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10"};
        QTest::newRow("adapters by number too")
            << QStringList{"/dev/ttyUSB10", "/dev/ttyUSB9"} << QStringList{"/dev/ttyUSB9", "/dev/ttyUSB10"};
        QTest::newRow("other kinds by name")
            << QStringList{"/dev/ttyS0", "/dev/ttyAMA0", "/dev/rfcomm0"}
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

    void withoutOptionIniNothingIsMapped()
    {
        OptionIni::setPath(dir.filePath("absent/Option.ini"));
        for (const SerialPortAssignment &a : serialPortAssignments())
            QVERIFY(!a.fromOptionIni);
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "tst_serial_ports.moc"

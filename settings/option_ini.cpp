// SPDX-License-Identifier: MIT
#include "settings/option_ini.h"

#include "catalogue/catalogue.h"
#include "settings/settings_save_notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

// A function-local static, made on first use; empty until setPath or the first path() fills it.
QString &chosenPath()
{
    static QString path;
    return path;
}

// The reading of the outermost OptionIni::Reading alive, if any.
std::optional<ProfileSnapshot> &sharedReading()
{
    static std::optional<ProfileSnapshot> reading;
    return reading;
}
// True while any Reading lives; only then does read() answer from sharedReading.
bool readingOpen = false;

const QString Matrix = QStringLiteral("Matrix");
const QString Com = QStringLiteral("COM");
const QString Net = QStringLiteral("NET");
const QString Log = QStringLiteral("Log");

} // namespace

QString OptionIni::defaultPathFor(const QString &programFolder, const QString &configFolder)
{
    const QDir program(programFolder);
    const QString besideProgram = program.filePath("Option.ini");
    // E.g. a writable program folder holding the catalogue file but no Option.ini still gets the
    // file beside the program; a folder lacking either, with no Option.ini there, sends it to
    // configFolder.
    const bool selfContained =
        QFileInfo(programFolder).isWritable() && QFileInfo(program.filePath(ModelCatalogue::FileName)).isFile();
    if (QFileInfo::exists(besideProgram) || selfContained)
        return besideProgram;
    return QDir(configFolder).filePath("Option.ini");
}

QString OptionIni::defaultPath()
{
    const QString path = defaultPathFor(QCoreApplication::applicationDirPath(),
                                        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    // Creates the folder so that a later write can make the file in it.
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

QString OptionIni::path()
{
    // Worked out once and kept; setPath with an empty path brings the default back at the next
    // call.
    if (chosenPath().isEmpty())
        chosenPath() = defaultPath();
    return chosenPath();
}

void OptionIni::setPath(const QString &path)
{
    chosenPath() = path;
}

ProfileFile OptionIni::file()
{
    return ProfileFile(path());
}

// Outermost only when no Reading was alive; nested ones leave the flag and the snapshot to it.
OptionIni::Reading::Reading() : outermost(!readingOpen)
{
    readingOpen = true;
}

OptionIni::Reading::~Reading()
{
    // A nested Reading ending does not drop the snapshot its outer one is still using.
    if (!outermost)
        return;
    readingOpen = false;
    sharedReading().reset();
}

QString OptionIni::read(const QString &section, const QString &key, const QString &fallback)
{
    if (!readingOpen)
        return file().read(section, key, fallback);
    std::optional<ProfileSnapshot> &reading = sharedReading();
    // Taken on the first read inside a Reading, and taken again when the path has changed since
    // then.
    if (!reading || reading->path() != path())
        reading.emplace(path());
    return reading->read(section, key, fallback);
}

void OptionIni::save(const QString &section, const QString &key, const QString &value)
{
    const FileWriteResult result = file().write(section, key, value);
    // Read again at the next read.
    sharedReading().reset();
    // Failures go to SettingsSaveNotice with the path and the system's reason.
    if (!result)
        SettingsSaveNotice::report(path(), result.reason);
}

QString OptionIni::lastConnect()
{
    return read(Matrix, "lastconect", Missing);
}
void OptionIni::setLastConnect(ConnectOption::Mode mode)
{
    // The mode is stored as its number.
    save(Matrix, "lastconect", QString::number(mode));
}
QString OptionIni::modelName()
{
    return read(Matrix, "name", Missing);
}
void OptionIni::setModelName(const QString &name)
{
    save(Matrix, "name", name);
}
QString OptionIni::modelSeries()
{
    return read(Matrix, "type", Missing);
}
void OptionIni::setModelSeries(const QString &series)
{
    save(Matrix, "type", series);
}
QString OptionIni::comBaudrate()
{
    return read(Com, "baudrate", Missing);
}
void OptionIni::setComBaudrate(const QString &rate)
{
    save(Com, "baudrate", rate);
}
QString OptionIni::comPortNo()
{
    return read(Com, "PortNo", Missing);
}
void OptionIni::setComPortNo(const QString &port)
{
    save(Com, "PortNo", port);
}
QString OptionIni::netPort()
{
    return read(Net, "port", Missing);
}
void OptionIni::setNetPort(const QString &port)
{
    save(Net, "port", port);
}
QString OptionIni::netIp()
{
    return read(Net, "IP", Missing);
}
void OptionIni::setNetIp(const QString &ip)
{
    save(Net, "IP", ip);
}
QString OptionIni::device2Ip()
{
    return read(Net, "Device2_IP", QStringLiteral("192.168.0.3"));
}
void OptionIni::setDevice2Ip(const QString &ip)
{
    save(Net, "Device2_IP", ip);
}
bool OptionIni::autoReconnect()
{
    // Only "1" after trimming turns it on; "yes", "2" or an absent key read as off.
    return read(Net, "reconnect", Missing).trimmed() == QLatin1String("1");
}

qint64 OptionIni::wholeNumber(const QString &section, const QString &key, qint64 least, qint64 most, qint64 fallback)
{
    bool whole = false;
    // An absent key reads as Missing, which is no number, so it too gives fallback. E.g. with 1 to
    // 600: "30" gives 30; "0", "601" or "5s" give fallback.
    const qint64 value = read(section, key, Missing).trimmed().toLongLong(&whole);
    return whole && value >= least && value <= most ? value : fallback;
}

int OptionIni::connectTimeout()
{
    // The system gives up by itself after about two minutes: ten is surely a slip.
    return int(wholeNumber(Net, "connect_timeout", 1, 600, DefaultConnectTimeout));
}

int OptionIni::liveness()
{
    // Unlike connect_timeout, 0 is within range here.
    return int(wholeNumber(Net, "liveness", 0, 3600, DefaultLiveness));
}

qint64 OptionIni::logKeep()
{
    // Two rows an entry, and the rows an int.
    return wholeNumber(Log, "keep", 1, 100'000'000, DefaultLogKeep);
}

QString OptionIni::logDir()
{
    const QString dir = read(Log, "dir", QString()).trimmed();
    if (dir.isEmpty())
        return {};
    // Taken relative to the folder of path(): "logs" beside /etc/x/Option.ini is /etc/x/logs; an
    // absolute dir stays as it is.
    return QFileInfo(path()).dir().absoluteFilePath(dir);
}

int OptionIni::logDays()
{
    return int(wholeNumber(Log, "days", 1, 36'500, DefaultLogDays));
}

void OptionIni::rememberConnection(const RememberedConnection &connection)
{
    // One write: a crash or a reader never meets half of a connection.
    const FileWriteResult result = file().write(QList<ProfileFile::Setting>{
        {Com, "baudrate", connection.baudrate},
        {Com, "PortNo", connection.comPortNo},
        {Net, "port", connection.netPort},
        {Net, "IP", connection.ip},
        {Matrix, "type", connection.series},
        {Matrix, "name", connection.model},
        {Matrix, "lastconect", QString::number(connection.mode)},
    });
    // Dropped as in save(), so reads in a live Reading see the new values.
    sharedReading().reset();
    if (!result)
        SettingsSaveNotice::report(path(), result.reason);
}

QString OptionIni::comDevicePath(int comPort)
{
    // Unmapped ports read as empty, not as Missing.
    return read(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(comPort), QString());
}

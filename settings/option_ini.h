// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/matrix_option.h"
#include "settings/profile_file.h"

// "Option.ini": the console's memory of the last connection and model.
// It lives beside the executable when that folder already holds the file,
// or is writable and holds the catalogue too (the build folder, an unpacked
// copy); otherwise in the per-user configuration folder. So an installed
// console, whose catalogue is in the shared data folder, never creates a
// file among the system's programs, even when root runs it. Every reader and
// writer of the file is here.
class OptionIni {
public:
    // The seven keys an accepted connection is remembered by, as the texts
    // written: what the options dialog's Ok writes, and a command-line start
    // once its connection is open.
    struct RememberedConnection {
        QString baudrate;                                  // [COM] baudrate
        QString comPortNo;                                 // [COM] PortNo, without "COM"
        QString netPort;                                   // [NET] port
        QString ip;                                        // [NET] IP
        QString series;                                    // [Matrix] type
        QString model;                                     // [Matrix] name
        ConnectOption::Mode mode = ConnectOption::Emulate; // [Matrix] lastconect
    };

    static inline const QString Missing = QStringLiteral("None");

    // While one lives, the file is read once and every read below is
    // answered from that reading (a write reads it again): an operation
    // that needs many keys creates one first.
    class Reading {
    public:
        Reading();
        ~Reading();
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

    private:
        bool outermost = false;
    };

    // The file in use; tests and the command line may point it elsewhere.
    static QString path();
    static void setPath(const QString &path);
    // Where the file goes when nobody chose: see the class comment.
    static QString defaultPath();
    // The same choice for a program in programFolder, with configFolder the
    // per-user configuration folder; creates nothing.
    static QString defaultPathFor(const QString &programFolder, const QString &configFolder);

    // [Matrix] lastconect: mode of the last accepted options dialog, "None" when absent.
    static QString lastConnect();
    static void setLastConnect(ConnectOption::Mode mode);
    // [Matrix] name and type: model name and series.
    static QString modelName();
    static void setModelName(const QString &name);
    static QString modelSeries();
    static void setModelSeries(const QString &series);
    // [COM] baudrate and PortNo.
    static QString comBaudrate();
    static void setComBaudrate(const QString &rate);
    static QString comPortNo();
    static void setComPortNo(const QString &port);
    // [NET] port and IP: the switcher's address.
    static QString netPort();
    static void setNetPort(const QString &port);
    static QString netIp();
    static void setNetIp(const QString &ip);
    // [NET] Device2_IP: the second device's address, "192.168.0.3" when absent.
    static QString device2Ip();
    static void setDevice2Ip(const QString &ip);
    // [NET] reconnect: "1" lets the console reopen a lost or refused link by
    // itself (NET and COM alike); anything else, or nothing, leaves it to the
    // operator's Reconnect. Only read: the operator writes it.
    static bool autoReconnect();
    // [NET] connect_timeout: seconds a TCP connect may go unanswered before
    // the console gives up on it; a whole number from 1 to 600, anything
    // else or nothing means DefaultConnectTimeout. Only read.
    static int connectTimeout();
    static constexpr int DefaultConnectTimeout = 5;
    // [NET] liveness: seconds of silence from a link that is up before the
    // console asks the switcher whether it is still there (and TCP keep-alive
    // starts probing); 0 switches both off; a whole number from 0 to 3600,
    // anything else or nothing means DefaultLiveness. Only read.
    static int liveness();
    static constexpr int DefaultLiveness = 15;
    // [Log] keep: entries each command log holds at most before its oldest
    // go; a whole number from 1 to 100 000 000, anything else or nothing
    // means DefaultLogKeep. Only read.
    static qint64 logKeep();
    static constexpr qint64 DefaultLogKeep = 1'000'000;
    // [Log] dir: the folder of the daily log files, empty (no daily log)
    // when absent; a relative folder is taken from the file's own folder.
    static QString logDir();
    // [Log] days: daily log files older than this many days are removed; a
    // whole number from 1 to 36 500, anything else or nothing means DefaultLogDays.
    static int logDays();
    static constexpr int DefaultLogDays = 30;
    // Writes all seven keys in one write of the file.
    static void rememberConnection(const RememberedConnection &connection);
    // [Ports] COM1 ... COM16: the device path an operator mapped to "COM" n,
    // empty when not mapped.
    static QString comDevicePath(int comPort);

private:
    static ProfileFile file();
    static QString read(const QString &section, const QString &key, const QString &fallback);
    // A whole number from least to most; anything else, or none, is the fallback.
    static qint64 wholeNumber(const QString &section, const QString &key, qint64 least, qint64 most, qint64 fallback);
    // Writes one key; a failure is told once per run (SettingsSaveNotice).
    static void save(const QString &section, const QString &key, const QString &value);
};

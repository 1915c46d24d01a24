// SPDX-License-Identifier: MIT
// Replays every fuzz target's seed corpus and every input that once made it
// crash or break its rule, through the same harness, in the normal build: a
// fixed fault stays fixed. The reply path's seeds are checked further.

#include "fuzz/reply_path.h"
#include "fuzz/targets.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzCorpus : public QObject {
    Q_OBJECT

private:
    static QFileInfoList inputsIn(const QString &folder)
    {
        // The folder's notes are not inputs.
        QFileInfoList inputs;
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            if (file.suffix() != "md")
                inputs << file;
        return inputs;
    }

    static QByteArray contentsOf(const QFileInfo &file)
    {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.filePath()));
        return f.readAll();
    }

private slots:
    // Every target's corpus and saved findings hold its rule.
    void everyCorpusHolds_data()
    {
        struct Target {
            const char *name;
            bool (*run)(const uint8_t *, size_t);
        };
        // Adding a target: its line here and in scripts/fuzz.sh.
        const Target targets[] = {
            {"reply_path", Fuzz_reply_path},           {"profile_file", Fuzz_profile_file},
            {"command_reader", Fuzz_command_reader},   {"command_log", Fuzz_command_log},
            {"port_names_file", Fuzz_port_names_file}, {"routing_file", Fuzz_routing_file},
        };
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<void *>("run");
        for (const Target &target : targets) {
            const QFileInfoList inputs = inputsIn(QString(MATRIX_FUZZ_DIR "/corpus/") + target.name) +
                                         inputsIn(QString(MATRIX_FUZZ_DIR "/crashes/") + target.name);
            QVERIFY2(!inputs.isEmpty(), target.name);
            for (const QFileInfo &input : inputs)
                QTest::addRow("%s: %s", target.name, qPrintable(input.fileName()))
                    << contentsOf(input) << reinterpret_cast<void *>(target.run);
        }
    }

    void everyCorpusHolds()
    {
        QFETCH(QByteArray, input);
        QFETCH(void *, run);
        const auto harness = reinterpret_cast<bool (*)(const uint8_t *, size_t)>(run);
        QVERIFY(harness(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())));
    }

    // The link lost in the middle of a line: its first half is dropped, not
    // joined to what comes after the loss.
    void linkLossDropsTheHalfLine()
    {
        const QByteArray input("V:005->003!\r\nV:00"
                               "7->009!\r\nV:002->004!\r\n");
        // The loss falls between the second and third quarter: inside "V:007".
        const ReplyPathRun run =
            RunReplyPath(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()), true);
        QVERIFY(!run.joinedAcrossLoss);
        QCOMPARE(run.lines, 3);
        QCOMPARE(run.replies, 2); // the two whole routes; "7->009!" is no reply
    }

    void seedsAreWholeReplies_data()
    {
        QTest::addColumn<QByteArray>("input");
        const QFileInfoList seeds = inputsIn(MATRIX_FUZZ_DIR "/corpus/reply_path");
        QVERIFY(seeds.size() >= 30);
        for (const QFileInfo &seed : seeds)
            QTest::newRow(qPrintable(seed.fileName())) << contentsOf(seed);
    }

    // Every seed is reply lines, each logged once; together they reach the dispatcher.
    void seedsAreWholeReplies()
    {
        QFETCH(QByteArray, input);
        const ReplyPathRun run =
            RunReplyPath(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        QVERIFY(input.endsWith("\r\n"));
        QCOMPARE(run.lines, int(input.count('\n')));
        if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "matrix_name")
            QVERIFY(run.replies > 0);
    }

    void savedCrashesRunThrough_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty input") << QByteArray();
        QTest::newRow("a line longer than the buffer, then a route") << QByteArray(3000, 'F') + "\r\nV:005->003!\r\n";
    }

    // Whatever they log or raise, they must run through without a fault
    // (the sanitizers in the fuzz build, the plain code here).
    void savedCrashesRunThrough()
    {
        QFETCH(QByteArray, input);
        const ReplyPathRun run =
            RunReplyPath(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        QVERIFY(run.lines >= 0);
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzz_corpus.moc"

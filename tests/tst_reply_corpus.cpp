// Replays the fuzz target's seed corpus and every input that once crashed it
// through the same reply path, in the normal build: a fixed crash stays fixed.

#include "fuzz/reply_path.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestReplyCorpus : public QObject {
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
        for (const QFileInfo &crash : inputsIn(MATRIX_FUZZ_DIR "/crashes"))
            QTest::newRow(qPrintable(crash.fileName())) << contentsOf(crash);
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

QTEST_GUILESS_MAIN(TestReplyCorpus)
#include "tst_reply_corpus.moc"

// SPDX-License-Identifier: MIT
// The start-up questions without a window: they wait for configuration,
// however the start-up tick and the end of configuration fall.
#include "console/command_sender.h"
#include "console/link_session.h"
#include "console/log_sink.h"

#include <QTest>
#include <QTimer>

namespace {

// The commands logged, as their text.
class SentCommands : public LogSink {
public:
    void appendEntry(qint64, QByteArrayView bytes) override { commands << QString::fromLatin1(bytes); }
    QStringList commands;
};

} // namespace

class TestLinkSession : public QObject {
    Q_OBJECT

private slots:
    void startupQuestionsWaitForConfiguration_data()
    {
        QTest::addColumn<bool>("tickFirst");

        QTest::newRow("configured before the tick") << false;
        QTest::newRow("tick inside configuration") << true;
    }

    void startupQuestionsWaitForConfiguration()
    {
        QFETCH(bool, tickFirst);
        SentCommands log;
        CommandSender command;
        command.setPause([] {});
        command.attach({nullptr, nullptr, nullptr, &log}); // no link: logged as not sent
        bool ticked = false; // outlives the session, whose timer sets it
        LinkSession session(command);
        auto *startupTimer = session.findChild<QTimer *>("tInite");
        QVERIFY(startupTimer);
        QVERIFY(startupTimer->isActive());

        if (tickFirst) {
            connect(startupTimer, &QTimer::timeout, startupTimer, [&ticked] { ticked = true; });
            QTRY_VERIFY(ticked);
            QVERIFY(!session.configured());
            QCOMPARE(log.commands, QStringList{});
        }
        session.markConfigured();
        QVERIFY(session.configured());
        QCOMPARE(log.commands, QStringList{}); // from the next tick, never inside configuration
        QTRY_COMPARE(log.commands, QStringList({"/:NP;  (not sent)", "Status.  (not sent)"}));
        QTest::qWait(600); // one round of questions only
        QCOMPARE(log.commands.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLinkSession)
#include "tst_link_session.moc"

#include "discovery/command_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

CommandResult shell(const QString &script, Output output = Output::Capture)
{
    return run_command({"sh", "-c", script}, output);
}

} // namespace

class TestCommandRunner : public QObject {
    Q_OBJECT

private slots:
    void captures_both_streams()
    {
        const CommandResult result = shell("printf 'out\\n'; printf 'err\\n' >&2");
        QVERIFY(result.started);
        QVERIFY(!result.failed);
        QCOMPARE(result.standard_output, "out\n");
        QCOMPARE(result.standard_error, "err\n");
    }

    void discards_both_streams()
    {
        const CommandResult result = shell("printf out; printf err >&2", Output::Discard);
        QVERIFY(result.started);
        QVERIFY(result.standard_output.isEmpty());
        QVERIFY(result.standard_error.isEmpty());
    }

    // Both pipes are drained while the command runs, so neither fills up and
    // blocks it.
    void reads_large_output_on_both_streams()
    {
        const CommandResult result =
            shell("i=0; while [ $i -lt 2000 ]; do printf '%0500d\\n' $i; printf '%0500d\\n' $i >&2; i=$((i+1)); done");
        QCOMPARE(result.standard_output.size(), 2000 * 501);
        QCOMPARE(result.standard_error.size(), 2000 * 501);
    }

    void line_ends_become_line_feeds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << "a\nb\n";
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << "a\nb\n";
        QTest::newRow("CR before CRLF") << QByteArray("a\r\r\nb") << "a\n\nb";
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << "a\n\nb";
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QString::fromUtf8("café €");
        QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << QString("a") + QChar(QChar::ReplacementCharacter) + "b";
    }

    void line_ends_become_line_feeds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decode_command_text(bytes), text);
        // And the same through a real command's output.
        QString octal;
        for (const char byte : bytes)
            octal += QStringLiteral("\\%1").arg(static_cast<uchar>(byte), 3, 8, QChar(u'0'));
        QCOMPARE(shell("printf '" + octal + "'").standard_output, text);
    }

    void arguments_reach_the_command_unchanged()
    {
        const QString argument = QStringLiteral("-x $(touch /tmp/never) `id`; \"quoted\" 'single' *");
        const CommandResult result = run_command({"printf", "%s", argument}, Output::Capture);
        QCOMPARE(result.standard_output, argument);
    }

    void finds_programs_on_the_search_path()
    {
        QTemporaryDir dir;
        QFile script(dir.filePath("orvane-test-tool"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf 'found %s' \"$1\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
        const CommandResult result = run_command({"orvane-test-tool", "it"}, Output::Capture);
        qputenv("PATH", path);
        QCOMPARE(result.standard_output, "found it");
    }

    void failure_is_told_apart_from_a_missing_program_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("failed");
        QTest::newRow("success") << QStringList{"true"} << true << false;
        QTest::newRow("non-zero status") << QStringList{"sh", "-c", "exit 3"} << true << true;
        QTest::newRow("killed") << QStringList{"sh", "-c", "kill -9 $$"} << true << true;
        QTest::newRow("missing program") << QStringList{"orvane-no-such-program"} << false << false;
    }

    void failure_is_told_apart_from_a_missing_program()
    {
        QFETCH(QStringList, argv);
        QFETCH(bool, started);
        QFETCH(bool, failed);
        for (const Output output : {Output::Capture, Output::Discard}) {
            const CommandResult result = run_command(argv, output);
            QCOMPARE(result.started, started);
            QCOMPARE(result.failed, failed);
            QCOMPARE(result.start_error.isEmpty(), started);
        }
    }

    // The command reads the program's own standard input, as a sudo asking
    // for a password on a terminal would.
    void standard_input_is_the_programs_own()
    {
        int pipe_ends[2];
        QVERIFY(pipe(pipe_ends) == 0);
        QVERIFY(write(pipe_ends[1], "typed answer\n", 13) == 13);
        close(pipe_ends[1]);
        const int saved_input = dup(STDIN_FILENO);
        dup2(pipe_ends[0], STDIN_FILENO);
        close(pipe_ends[0]);
        const CommandResult result = shell("read line; printf '%s' \"$line\"");
        dup2(saved_input, STDIN_FILENO);
        close(saved_input);
        QCOMPARE(result.standard_output, "typed answer");
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "test_command_runner.moc"

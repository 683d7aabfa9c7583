/*
 * Exercises the command runner against real processes, mostly small sh scripts. One group of tests
 * runs a command to its end with run_command and checks the result's text and its started and
 * failed flags. The other polls a CommandStream with take() while the command is still running,
 * gathering the pieces through read_stream. Tests that change the PATH or standard input of this
 * process put it back before they compare, since a failing QCOMPARE returns at once and later
 * tests share the process.
 */
#include "discovery/command_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <functional>

namespace {

CommandResult shell(const QString &script, Output output = Output::Capture)
{
    return run_command({"sh", "-c", script}, output);
}

// What a stream wrote until it ended, or until until() holds.
void read_stream(CommandStream &stream, const std::function<bool(const StreamText &)> &until, StreamText &all)
{
    // Each take() hands over only what came since the last one, so the pieces are appended, while
    // ended is simply replaced. The macro below calls this again and again until it returns true,
    // and until() judges the whole text gathered so far.
    const auto take = [&] {
        const StreamText text = stream.take();
        all.output += text.output;
        all.errors += text.errors;
        all.ended = text.ended;
        return all.ended || until(all);
    };
    // A bound for a command that never writes, not a time it takes.
    QTRY_VERIFY_WITH_TIMEOUT(take(), 30'000);
}

// A command that writes a dot every 20 ms after its script, without a line
// end: it runs until ended, and dies by SIGPIPE soon after the test should
// the test be killed.
QStringList running_on(const QString &script)
{
    return {"sh", "-c", script + "; while sleep 0.02; do printf .; done"};
}

bool process_exists(pid_t process)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. An ended
    // process that has not been waited for still counts as existing, so a false answer also means
    // it was reaped. The id must be positive: kill takes 0 as the caller's own process group.
    return ::kill(process, 0) == 0;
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
        // %0500d pads each number to 500 digits, and the line feed makes 501 bytes; 2000 such
        // lines are 1,002,000 bytes on each stream, far more than a pipe usually holds.
        QCOMPARE(result.standard_output.size(), 2000 * 501);
        QCOMPARE(result.standard_error.size(), 2000 * 501);
    }

    void line_ends_become_line_feeds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << "a\nb\n";
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << "a\nb\n";
        // The first CR has no LF after it and counts as a line end of its own; the CRLF that
        // follows is one more, so two line feeds come out.
        QTest::newRow("CR before CRLF") << QByteArray("a\r\r\nb") << "a\n\nb";
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << "a\n\nb";
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QString::fromUtf8("café €");
        // The literal is split after \xff because a hex escape takes in every hex digit that
        // follows, and b is one.
        QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << QString("a") + QChar(QChar::ReplacementCharacter) + "b";
    }

    void line_ends_become_line_feeds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decode_command_text(bytes), text);
        // And the same through a real command's output.
        QString octal;
        // Every byte is written as a three-digit octal escape, so neither the shell nor printf
        // finds a quote or % to interpret: 'a' becomes \141. The cast keeps bytes above 127
        // positive, so 0xff gives \377.
        for (const char byte : bytes)
            octal += QStringLiteral("\\%1").arg(static_cast<uchar>(byte), 3, 8, QChar(u'0'));
        QCOMPARE(shell("printf '" + octal + "'").standard_output, text);
    }

    void arguments_reach_the_command_unchanged()
    {
        // A shell on the way would expand or split nearly every part of this; printf's %s format
        // prints it back as the single argument it received.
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
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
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
        // $$ is the shell's own id, so it dies by a signal and never reaches an exit status.
        QTest::newRow("killed") << QStringList{"sh", "-c", "kill -9 $$"} << true << true;
        // failed speaks only of a command that ran, so it stays false here; started is what tells
        // the two cases apart.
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

    // A stream gives the lines ended so far, and holds back the line under
    // way; its command ends when the stream goes.
    void stream_gives_ended_lines_and_ends_with_the_stream()
    {
        // Declared outside the block so that the id outlives the stream, whose destruction at the
        // closing brace is what should end the process.
        pid_t process = 0;
        {
            CommandStream stream = start_stream(running_on("echo $$; printf 'one\\r\\ntw' ; printf 'e1\\ne' >&2"));
            StreamText text;
            // The two line feeds are those after the process id and after "one"; "tw" and the dots
            // that follow it never end a line.
            read_stream(
                stream, [](const StreamText &all) { return all.output.count(u'\n') == 2 && !all.errors.isEmpty(); },
                text);
            QVERIFY(!text.ended);
            const QStringList lines = text.output.split(u'\n');
            // Splitting "123\none\n" gives "123", "one" and an empty last piece; were "tw" not
            // held back, it would stand in that last place.
            QCOMPARE(lines.mid(1), QStringList({"one", ""}));
            QCOMPARE(text.errors, "e1\n");
            process = lines.first().toInt();
            QVERIFY(process_exists(process));
            // Nothing more is ended in a line: the dots stay held back.
            QVERIFY(stream.take().output.isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!process_exists(process), 30'000);
    }

    void stream_that_ends_gives_the_rest()
    {
        CommandStream stream = start_stream({"sh", "-c", "printf 'a\\nb'; printf e >&2; exit 3"});
        StreamText text;
        // The condition never holds, so only the end of the stream stops the reading, and the
        // unfinished last lines "b" and "e" must have been handed over by then.
        read_stream(stream, [](const StreamText &) { return false; }, text);
        QVERIFY(text.ended);
        QCOMPARE(text.output, "a\nb");
        QCOMPARE(text.errors, "e");
        QVERIFY(stream.take().ended);
    }

    void stream_that_cannot_start_has_ended()
    {
        const StreamText text = start_stream({"orvane-no-such-program"}).take();
        QVERIFY(text.ended);
        QVERIFY(!text.errors.isEmpty());
        QVERIFY(text.output.isEmpty());
    }

    // Quit's stop ends the stream under way and lets no other start.
    void stop_ends_the_stream()
    {
        const auto stop = std::make_shared<CommandStop>();
        CommandStream stream = start_stream(running_on("echo started"), stop);
        StreamText text;
        // An exact match is possible although dots are already being written, because they form an
        // unfinished line and are held back.
        read_stream(stream, [](const StreamText &all) { return all.output == "started\n"; }, text);
        QVERIFY(!text.ended);
        stop_commands(*stop);
        read_stream(stream, [](const StreamText &) { return false; }, text);
        QVERIFY(text.ended);
        // The same stop object is passed again after it was used, so this start is refused: the
        // stream has ended by its first take(), with a reason in errors and no "started".
        const StreamText refused = start_stream(running_on("echo started"), stop).take();
        QVERIFY(refused.ended);
        QVERIFY(refused.output.isEmpty());
        QVERIFY(!refused.errors.isEmpty());
    }

    // The command reads the program's own standard input, as a sudo asking
    // for a password on a terminal would.
    void standard_input_is_the_programs_own()
    {
        int pipe_ends[2];
        QVERIFY(pipe(pipe_ends) == 0);
        // The 13 bytes are the 12 characters and the line feed. They fit in the pipe's buffer, so
        // the write returns although nobody reads yet.
        QVERIFY(write(pipe_ends[1], "typed answer\n", 13) == 13);
        close(pipe_ends[1]);
        // The copy keeps the original input open while descriptor 0 stands for the pipe, which the
        // command then inherits.
        const int saved_input = dup(STDIN_FILENO);
        dup2(pipe_ends[0], STDIN_FILENO);
        close(pipe_ends[0]);
        const CommandResult result = shell("read line; printf '%s' \"$line\"");
        dup2(saved_input, STDIN_FILENO);
        close(saved_input);
        QCOMPARE(result.standard_output, "typed answer");
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestCommandRunner)
#include "test_command_runner.moc"

#pragma once

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// Stand-in commands in a directory of their own, which is made the whole
// search path while the object lives: no command of the machine's own, such
// as a real ping, can be reached through it.
class StandIns {
public:
    StandIns() : saved_path_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toLocal8Bit()); }
    ~StandIns() { qputenv("PATH", saved_path_); }
    StandIns(const StandIns &) = delete;
    StandIns &operator=(const StandIns &) = delete;

    // A /bin/sh script named name whose body is script; $LOG names a file in
    // the directory where it may record.
    void add(const QString &name, const QByteArray &script)
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nLOG='" + log_path().toLocal8Bit() + "'\n" + script + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString file_path(const QString &name) const { return dir_.filePath(name); }
    QString log_path() const { return dir_.filePath(QStringLiteral("log")); }

    QByteArray log() const
    {
        QFile file(log_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool provides(const QString &command) const
    {
        return QStandardPaths::findExecutable(command) == dir_.filePath(command);
    }

private:
    QTemporaryDir dir_;
    QByteArray saved_path_;
};

// Records every argument, each ended by a NUL byte, and one more NUL after them.
inline const QByteArray record_arguments = "{ printf '%s\\0' \"${0##*/}\"; for word in \"$@\"; do printf '%s\\0' \"$word\"; "
                                           "done; printf '\\0'; } >>\"$LOG\"";

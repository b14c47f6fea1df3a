// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the tests that run the tqm4 program: where it is, one run of it, and a
// virtual receiver served by `tqm4 emulate` on a pseudo-terminal.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tqm4::test {

// TQM4_BIN_DIR/tqm4 (TQM4_BIN_DIR is set for every test).
QString Tqm4Program();

struct Tqm4Run {
    int exitCode = -1;  // -1 when it did not end normally within the time
    QByteArray out;
    QByteArray err;
};

struct Tqm4RunOptions {
    QString workDir;                 // the caller's when empty
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString stdoutFile;              // standard output goes there when given
    QString stdinFile;               // standard input comes from there when given (else none)
    int timeoutMs = 120000;
};

Tqm4Run RunTqm4(const QStringList &args, const Tqm4RunOptions &options = {});

// `tqm4 emulate ARGS` (unpaced unless ARGS name a --baud) for the length of a test;
// device() is its pseudo-terminal, empty when it could not start.
class Tqm4Emulator {
public:
    explicit Tqm4Emulator(const QStringList &args = {});
    ~Tqm4Emulator() { stop(); }
    Tqm4Emulator(const Tqm4Emulator &) = delete;
    Tqm4Emulator &operator=(const Tqm4Emulator &) = delete;

    QString device() const { return m_device; }
    // Ends it (writing its --dump); its exit status, -1 when it had to be killed.
    int stop();

private:
    QProcess m_process;
    QString m_device;
};

} // namespace tqm4::test

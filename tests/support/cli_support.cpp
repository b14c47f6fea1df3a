// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_support.h"

#include <QDir>

namespace tqm4::test {

// Runs the tqm4 program for tests, either once to its end or as an emulator that stays up beside
// the test. Both ways find the program through Tqm4Program(), wait for a limited time and kill a
// process that overruns it.
QString Tqm4Program()
{
    return QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(QStringLiteral("tqm4"));
}

Tqm4Run RunTqm4(const QStringList &args, const Tqm4RunOptions &options)
{
    QProcess process;
    if (!options.workDir.isEmpty())
        process.setWorkingDirectory(options.workDir);
    process.setProcessEnvironment(options.environment);
    if (!options.stdoutFile.isEmpty())
        process.setStandardOutputFile(options.stdoutFile);
    if (!options.stdinFile.isEmpty())
        process.setStandardInputFile(options.stdinFile);
    process.start(Tqm4Program(), args);
    Tqm4Run run;
    // A failed start, a timeout and a crash all end here, and the untouched result is returned:
    // exit code -1 and no output, even if some was printed.
    if (!process.waitForFinished(options.timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Tqm4Emulator::Tqm4Emulator(const QStringList &args)
{
    QStringList all{QStringLiteral("emulate")};
    if (!args.contains(QStringLiteral("--baud")))
        all << QStringLiteral("--baud") << QStringLiteral("0");
    m_process.start(Tqm4Program(), all + args);
    if (!m_process.waitForStarted())
        return;
    // Output may arrive in pieces, so this waits for a complete line; the ten seconds apply to
    // each piece.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return;
    }
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('/')))
        m_device = line;
}

int Tqm4Emulator::stop()
{
    // The destructor calls stop() as well, so after a test's own call it returns here.
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
        return -1;
    }
    return m_process.exitCode();
}

} // namespace tqm4::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"
#include "cli/command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace tqm4::cli {

namespace {
// Carries the commands' bytes between the clone and CSV code and either named files or the
// standard streams. On the way out, writeOutput sends the path "-" to writeStandardOutput and
// other paths to WriteWholeFile. On the way in, the input functions open standard input as a QFile
// and hand it to the same readers that take a path. The first failed write to standard output sets
// this flag, which is never cleared: later writes then fail at once, and fileError stays silent
// about "-".
bool g_failed = false;
}

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

bool standardOutputFailed()
{
    return g_failed;
}

// Prints its own message on failure, so callers need only pass the false on. After one failure the
// data is dropped without another attempt.
bool writeStandardOutput(const QByteArray &data)
{
    if (g_failed)
        return false;
#ifdef Q_OS_WIN
    // The bytes go out as they are: a clone file keeps its CR LF, a listing its LF.
    static const bool binary = _setmode(_fileno(stdout), _O_BINARY) != -1;
    Q_UNUSED(binary);
#endif
    // Cleared first, so that a code left by some earlier call is not reported as the reason; if it
    // is still 0 after a failure, the message says "unknown error".
    errno = 0;
    const bool written = WriteStandardOutput(data) == FileResult::Ok;
    if (written)
        return true;
    g_failed = true;
    // Taken before printError, whose own output could change errno.
    const int error = errno;
    printError(QStringLiteral("tqm4: %1: %2: %3")
                   .arg(QCoreApplication::translate("tqm4::cli", "standard output"),
                        QCoreApplication::translate("tqm4::cli", "write error"),
                        error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                   : QCoreApplication::translate("tqm4::cli", "unknown error")));
    return false;
}

// A failed standard output comes back as a plain FileOpenError without a reason, since the reason
// has been printed already.
FileResult writeOutput(const QString &path, const QByteArray &data)
{
    if (isStandardOutput(path))
        return writeStandardOutput(data) ? FileResult::Ok : FileResult::FileOpenError;
    return WriteWholeFile(path, data);
}

FileResult saveCloneOutput(CloneImage &image, const QString &path)
{
    return isStandardOutput(path) ? writeOutput(path, CloneFileData(image)) : SaveCloneFile(image, path);
}

bool isStandardInput(const QString &path)
{
    return path == QLatin1String("-");
}

namespace {
// Standard input as a file device (left open when the device goes); the failure with its
// reason.
FileResult openStandardInput(QFile &file)
{
#ifdef Q_OS_WIN
    // In text mode the C runtime would turn CR LF into LF before the readers see the bytes.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    if (file.open(fileno(stdin), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return FileResult::Ok;
    return FileResult(FileResult::FileOpenError, file.errorString());
}

// The reason is asked for only with FileOpenError; other results, and an empty reason, give the
// bare message without brackets.
QString messageOf(FileResult result)
{
    const QString reason = result == FileResult::FileOpenError ? result.reason() : QString();
    return reason.isEmpty() ? FileResultMessage(result) : QStringLiteral("%1 (%2)").arg(FileResultMessage(result), reason);
}
} // namespace

FileResult openCloneInput(CloneImage &image, const QString &path)
{
    if (!isStandardInput(path))
        return OpenCloneFile(image, path);
    // The device lives only for this call, so the image must be read from it before returning.
    QFile in;
    const FileResult opened = openStandardInput(in);
    return opened == FileResult::Ok ? OpenCloneFile(image, in) : opened;
}

FileResult importCsvInput(CloneImage &image, const QString &path, CsvImportReport *report)
{
    if (!isStandardInput(path))
        return ImportCsv(image, path, report);
    QFile in;
    const FileResult opened = openStandardInput(in);
    if (opened != FileResult::Ok) {
        // ImportCsv is not reached on this path, so the report is reset here; otherwise the caller
        // would see stale contents from an earlier import.
        if (report) {
            *report = CsvImportReport{};
            report->error = CsvError::OpenFailed;
        }
        return opened;
    }
    return ImportCsv(image, in, report);
}

FileResult importChannelListInput(CloneImage &image, const QString &path, int firstSlot, ChannelListReport *report)
{
    if (!isStandardInput(path))
        return ImportChannelList(image, path, firstSlot, report);
    QFile in;
    const FileResult opened = openStandardInput(in);
    if (opened != FileResult::Ok)
        return opened;
    return ImportChannelList(image, in, firstSlot, report);
}

// Returns the exit status whether or not it prints, so a command can return this call's value
// directly.
int fileError(const QString &path, FileResult result)
{
    // A failed write to standard output has had its own message already.
    if (!(isStandardOutput(path) && g_failed))
        printError(QStringLiteral("tqm4: %1: %2")
                       .arg(isStandardOutput(path) ? QCoreApplication::translate("tqm4::cli", "standard output") : path,
                            messageOf(result)));
    return ExitFileError;
}

int inputError(const QString &path, FileResult result)
{
    printError(QStringLiteral("tqm4: %1: %2").arg(isStandardInput(path) ? QCoreApplication::translate("tqm4::cli", "standard input") : path,
                                                  messageOf(result)));
    return ExitFileError;
}

} // namespace tqm4::cli

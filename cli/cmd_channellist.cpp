// SPDX-License-Identifier: GPL-3.0-or-later
// Frequency lists on the command line: the same core as the window's File > Import
// Frequency List... and File > Export Frequency List...

#include "cli/channellistcommands.h"
#include "cli/command.h"
#include "cli/importcommon.h"
#include "cli/output.h"
#include "files/channellist.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "files/importreport.h"
#include "settings/defaults.h"

#include <QBuffer>
#include <QFile>

#include <cstdio>

namespace tqm4::cli {

namespace {

// Moves memory channels between clone files and the frequency lists of other programs. An export
// opens the clone file, builds the whole list in memory, writes it, and then hands on the notes
// about what the format could not carry. An import loads the base image, reads the whole input,
// settles the format, maps the rows to channels, merges them, and leaves saving and reporting to
// saveImportAndReport. The caller resolves --format first with importFormat or exportFormat and
// passes the result in, so both run functions expect a format that is not Unknown.
FreqListFormat formatOf(const QCommandLineParser &parser, FreqListFormat fallback)
{
    // Only an absent option takes the fallback; a value that was given, even an empty one, goes
    // through the name lookup.
    if (!parser.isSet(QStringLiteral("format")))
        return fallback;
    return FreqListFormatFromName(parser.value(QStringLiteral("format")));
}

QString knownFormats()
{
    // Built from FreqListFormats(), so a format added there appears here without further work,
    // while the two texts in formatUsage are fixed strings that need editing by hand.
    QStringList names;
    for (FreqListFormat f : FreqListFormats())
        names << QStringLiteral("%1 (%2)").arg(FreqListFormatName(f), FreqListFormatTitle(f));
    return names.join(QStringLiteral(", "));
}

// The whole input, a file or standard input; false (with the message printed) when it
// cannot be read or is larger than any list.
bool readInput(const QString &path, QByteArray &data)
{
    ChannelListError error = ChannelListError::None;
    QString reason;
    if (!isStandardInput(path)) {
        if (ReadFreqListBytes(path, data, error, &reason))
            return true;
    } else {
        // Opened on the existing stdin handle, which QFile does not close when it goes out of
        // scope.
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly)) {
            // One byte more than the limit is requested, so an oversized input is noticed without
            // reading all of it: exactly MaxFreqListBytes bytes pass, and one more makes the size
            // test fail.
            data = in.read(MaxFreqListBytes + 1);
            if (data.size() <= MaxFreqListBytes && in.error() == QFileDevice::NoError)
                return true;
        }
        error = ChannelListError::ReadFailed;
    }
    // Only the file branch can fill in a reason of its own; for standard input the text comes from
    // the error code.
    if (reason.isEmpty())
        reason = ChannelListErrorText(error);
    printError(QStringLiteral("tqm4: %1: File Open Error (%2)")
                   .arg(isStandardInput(path) ? QCoreApplication::translate("tqm4::cli", "standard input") : path, reason));
    return false;
}

} // namespace

FreqListFormat importFormat(const QCommandLineParser &parser) { return formatOf(parser, FreqListFormat::Auto); }

FreqListFormat exportFormat(const QCommandLineParser &parser)
{
    const FreqListFormat format = formatOf(parser, FreqListFormat::Csv);
    // An export has no content to tell a format from, so Auto becomes Unknown and runExport
    // answers it with the same usage error as a misspelt name.
    return format == FreqListFormat::Auto ? FreqListFormat::Unknown : format;
}

QString formatUsage(bool import)
{
    return import ? QCoreApplication::translate("tqm4::cli", "--format takes auto, csv, channel-list, gqrx, sdrsharp, sdrpp or freqman")
                  : QCoreApplication::translate("tqm4::cli", "--format takes csv, channel-list, gqrx, sdrsharp, sdrpp or freqman");
}

QCommandLineOption formatOption(bool import)
{
    return QCommandLineOption(
        QStringLiteral("format"),
        import ? QCoreApplication::translate("tqm4::cli", "auto (the default: told from the content), csv (the program's own CSV), channel-list "
                                "(the generic channel list other radios share), gqrx (bookmarks.csv), sdrsharp "
                                "(frequencies.xml), sdrpp (frequency_manager_config.json) or freqman (PortaPack .TXT).")
               : QCoreApplication::translate("tqm4::cli", "csv (the program's own CSV, the default), channel-list, gqrx, sdrsharp, sdrpp or "
                                "freqman: the memory channels as that list."),
        QStringLiteral("FORMAT"));
}

QCommandLineOption firstSlotOption()
{
    return QCommandLineOption(QStringLiteral("first-slot"),
                              QCoreApplication::translate("tqm4::cli", "Lists: fill the channels from N (0..999) on in file order (a channel list "
                                             "goes by Location without it; other lists start at 0)."),
                              QStringLiteral("N"));
}

QCommandLineOption banksFromGroupsOption()
{
    return QCommandLineOption(QStringLiteral("banks-from-groups"),
                              QCoreApplication::translate("tqm4::cli", "Lists: put each group, tag or list in a bank of its own, from the bank "
                                             "after the last one that holds a channel."));
}

QCommandLineOption viewOption()
{
    return QCommandLineOption(QStringLiteral("view"),
                              QCoreApplication::translate("tqm4::cli", "Lists: all (the default) or bank:N for the channels of bank N only."),
                              QStringLiteral("VIEW"));
}

QCommandLineOption exportReportOption()
{
    return QCommandLineOption(QStringLiteral("report"),
                              QCoreApplication::translate("tqm4::cli", "Lists: write what the format cannot carry to FILE (\"-\": standard output)."),
                              QStringLiteral("FILE"));
}

int runFreqListExport(const QCommandLineParser &parser, FreqListFormat format)
{
    const QString in = parser.value(QStringLiteral("input"));
    const QString out = parser.value(QStringLiteral("output"));
    if (in.isEmpty() || out.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN.QM4 and -o LIST"));
    // -1 selects the channels of all banks, both without --view and with the view of everything.
    int bank = -1;
    if (parser.isSet(QStringLiteral("view"))) {
        // The result is either ViewAll or a bank number that still needs its range checked: 49 is
        // the last bank accepted, and 50 ends in the usage error.
        const int view = parseView(parser.value(QStringLiteral("view")));
        if (view == ViewAll)
            bank = -1;
        else if (view >= 0 && view < BankCount)
            bank = view;
        else
            return usageError(QCoreApplication::translate("tqm4::cli", "--view takes all or bank:N (0..49)"));
    }
    const QString reportPath = parser.value(QStringLiteral("report"));
    // Refused before any file is touched, because further down an empty report path means that no
    // report was asked for.
    if (parser.isSet(QStringLiteral("report")) && reportPath.isEmpty())
        return usageError(QCoreApplication::translate("tqm4::cli", "--report needs a FILE"));
    CloneImage image = StartupImage();
    const FileResult opened = openCloneInput(image, in);
    if (opened != FileResult::Ok)
        return inputError(in, opened);
    // The complete list exists in memory before the output is opened, so an input that cannot be
    // read leaves an earlier output file as it was.
    const FreqListExport exported = ExportFreqListData(image, format, bank);
    const FileResult written = writeOutput(out, exported.data);
    if (written != FileResult::Ok)
        return fileError(out, written);
    QStringList lines = exported.notes;
    // The count line goes in front of the notes for the report file only; without --report the
    // notes alone are printed.
    lines.prepend(exported.channels == 1
                      ? QCoreApplication::translate("tqm4::cli", "1 channel written as %1.").arg(FreqListFormatTitle(format))
                      : QCoreApplication::translate("tqm4::cli", "%1 channels written as %2.").arg(exported.channels).arg(FreqListFormatTitle(format)));
    // The list is already written at this point, so a report that cannot be written gives an error
    // status although the list itself is there.
    if (!reportPath.isEmpty()) {
        const FileResult reported = writeOutput(reportPath, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        if (reported != FileResult::Ok)
            return fileError(reportPath, reported);
    } else {
        // The notes go to standard error to keep them out of a list written to standard output.
        for (const QString &note : exported.notes)
            printError(QStringLiteral("tqm4 export: %1").arg(note));
    }
    return ExitOk;
}

int runFreqListImport(const QCommandLineParser &parser, FreqListFormat format)
{
    ImportPaths paths;
    if (!readImportPaths(parser, paths))
        return usageError(QCoreApplication::translate("tqm4::cli", "needs -i IN and -o OUT.QM4"));
    int firstSlot = NoFirstSlot;
    if (parser.isSet(QStringLiteral("first-slot"))) {
        bool ok = false;
        // toInt gives 0 for text that is no number, so ok is what tells "abc" from channel 0.
        // Spaces around the number are accepted, and 1000 is refused as one past the last channel.
        firstSlot = parser.value(QStringLiteral("first-slot")).trimmed().toInt(&ok);
        if (!ok || firstSlot < 0 || firstSlot >= MemoryChannelCount)
            return usageError(QCoreApplication::translate("tqm4::cli", "--first-slot takes a channel 0 to 999"));
    }
    const bool banks = parser.isSet(QStringLiteral("banks-from-groups"));
    CloneImage image = StartupImage();
    // The base has to be in the image before the rows are mapped, since the mapping below takes
    // the model and the present channels from it.
    if (const int status = openImportBase(image, paths); status != ExitOk)
        return status;
    QByteArray data;
    if (!readInput(paths.in, data))
        return ExitFileError;

    // The requested format is kept beside the chosen one, because the "read as" message is due
    // only when the content decided.
    const FreqListFormat chosen = format == FreqListFormat::Auto ? DetectFreqListFormat(data) : format;
    const QString shownIn = isStandardInput(paths.in) ? QCoreApplication::translate("tqm4::cli", "standard input") : paths.in;
    // runImport refuses an unknown --format itself, so on that path only a failed detection gets
    // here.
    if (chosen == FreqListFormat::Unknown) {
        printError(QStringLiteral("tqm4: ") + QCoreApplication::translate("tqm4::cli", "%1: not a list this program reads; it knows %2.").arg(shownIn, knownFormats()));
        return ExitFileError;
    }
    // The program's own CSV is the default and imports as ever; a list says what it was read as.
    if (format == FreqListFormat::Auto && chosen != FreqListFormat::Csv)
        printError(QStringLiteral("tqm4 import: ") + QCoreApplication::translate("tqm4::cli", "%1: read as %2.").arg(shownIn, FreqListFormatTitle(chosen)));

    // Reached when detection finds the program's own CSV. Only now is it known that the list
    // options do not apply, which is why this usage error comes after the input was read.
    if (chosen == FreqListFormat::Csv) {
        if (firstSlot != NoFirstSlot || banks)
            return usageError(QCoreApplication::translate("tqm4::cli", "--first-slot and --banks-from-groups go with frequency lists, not csv"));
        // The bytes are already in memory and standard input cannot be read a second time, so the
        // CSV import reads from a buffer over them.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        CsvImportReport report;
        const FileResult imported = ImportCsv(image, buffer, &report);
        // The lambdas hold references to the local report and image, so they are valid only during
        // this call.
        return saveImportAndReport(
            image, paths, imported, [&] { return ImportReportLines(report, &image); },
            [&] { return QStringList{ImportSummaryText(report)}; });
    }

    FreqListOptions options;
    // The model comes from the image as loaded, so a base file decides it rather than the start-up
    // image.
    options.modelIndex = image.ModelIndex;
    options.firstSlot = firstSlot;
    options.banksFromGroups = banks;
    options.image = &image;
    // The mapping is finished before the merge starts, so it sees the channels of the base and
    // none of the new ones.
    const ChannelListImport import = MapFrequencyList(ReadFreqListRows(data, chosen), options);
    ChannelListReport report;
    const FileResult imported = ImportChannelList(image, import, &report);
    // A failed import states its summary here and the second lambda then returns nothing, so it is
    // not given twice. The call below is still made, so that the failed result and its report are
    // handled too.
    if (imported != FileResult::Ok)
        printError(QStringLiteral("tqm4: %1: %2").arg(shownIn, ChannelListSummaryText(report)));
    return saveImportAndReport(
        image, paths, imported, [&] { return ChannelListReportLines(report, &image); },
        [&] { return imported == FileResult::Ok ? QStringList{ChannelListSummaryText(report)} : QStringList{}; });
}

} // namespace tqm4::cli

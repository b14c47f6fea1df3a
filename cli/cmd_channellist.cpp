// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists on the command line: the same core as the window's File > Import Channel
// List and File > Export Channel List.

#include "cli/channellistcommands.h"
#include "cli/command.h"
#include "cli/importcommon.h"
#include "cli/output.h"
#include "files/channellist.h"
#include "files/clonefile.h"
#include "files/importreport.h"
#include "settings/defaults.h"

namespace tqm4::cli {

FileFormat fileFormat(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("format")))
        return FileFormat::Csv;
    const QString value = parser.value(QStringLiteral("format")).trimmed().toLower();
    if (value == QLatin1String("csv"))
        return FileFormat::Csv;
    if (value == QLatin1String("channel-list"))
        return FileFormat::ChannelList;
    return FileFormat::Unknown;
}

QCommandLineOption formatOption()
{
    return QCommandLineOption(QStringLiteral("format"),
                              QStringLiteral("csv (the program's own CSV, the default) or channel-list (the "
                                             "generic channel list other radios share)."),
                              QStringLiteral("FORMAT"));
}

QCommandLineOption firstSlotOption()
{
    return QCommandLineOption(QStringLiteral("first-slot"),
                              QStringLiteral("channel-list: fill the channels from N (0..999) on in file order "
                                             "instead of by Location."),
                              QStringLiteral("N"));
}

int runChannelListExport(const QCommandLineParser &parser)
{
    const QString in = parser.value(QStringLiteral("input"));
    const QString out = parser.value(QStringLiteral("output"));
    if (in.isEmpty() || out.isEmpty())
        return usageError(QStringLiteral("needs -i IN.QM4 and -o LIST.csv"));
    CloneImage image = StartupImage();
    const FileResult opened = openCloneInput(image, in);
    if (opened != FileResult::Ok)
        return inputError(in, opened);
    const FileResult written = writeOutput(out, ChannelListExportData(image));
    return written == FileResult::Ok ? ExitOk : fileError(out, written);
}

int runChannelListImport(const QCommandLineParser &parser)
{
    ImportPaths paths;
    if (!readImportPaths(parser, paths))
        return usageError(QStringLiteral("needs -i LIST.csv and -o OUT.QM4"));
    int firstSlot = NoFirstSlot;
    if (parser.isSet(QStringLiteral("first-slot"))) {
        bool ok = false;
        firstSlot = parser.value(QStringLiteral("first-slot")).trimmed().toInt(&ok);
        if (!ok || firstSlot < 0 || firstSlot >= MemoryChannelCount)
            return usageError(QStringLiteral("--first-slot takes a channel 0 to 999"));
    }
    CloneImage image = StartupImage();
    if (const int status = openImportBase(image, paths); status != ExitOk)
        return status;
    ChannelListReport report;
    const FileResult imported = importChannelListInput(image, paths.in, firstSlot, &report);
    return saveImportAndReport(
        image, paths, imported, [&] { return ChannelListReportLines(report, &image); },
        [&] { return imported == FileResult::Ok ? QStringList{ChannelListSummaryText(report)} : QStringList{}; });
}

} // namespace tqm4::cli

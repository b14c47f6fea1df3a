// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets from the project's own output:
//   clonefile/  clone files saved by SaveCloneFile (and an LF-only and a cut copy)
//   csv/        CSV files written by the export (whole, and the first records only)
//   channellist/ channel lists written by the export (the first rows), one reordered
//   freqlist/   gqrx, SDR#, SDR++ and Freqman lists written by the export (a few channels)
//   exchange/   reply scripts recorded from the virtual receiver for every operation
//   receiver/   the command lines that transfers send
//   paste/      memory grid rows as the copy puts them on the clipboard
// Usage: fuzz_seeds OUTDIR

#include "fuzz_support.h"
#include "settings/defaults.h"

#include "files/clonefile.h"
#include "editor/clipboard.h"
#include "files/channellist.h"
#include "files/csv.h"
#include "files/freqlist.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "link/verify.h"
#include "receiver/virtualreceiver.h"
#include "receiver/virtualreceiverdevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

QString g_out; // seeds folder (this program only)

void put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(g_out + QLatin1Char('/') + folder);
    QFile file(g_out + QLatin1Char('/') + folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

class Quiet : public TransferObserver {
public:
    void transferFailed(LinkResult, const QString &) override {}
};

// Settles the receiver's output after a command.
QByteArray answer(VirtualReceiver &receiver, const QByteArray &line)
{
    QByteArray out;
    const auto c = QObject::connect(&receiver, &VirtualReceiver::output, [&out](const QByteArray &b) { out += b; });
    receiver.receive(line);
    for (int i = 0; i < 1000 && receiver.pendingOutput() > 0; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QObject::disconnect(c);
    return out;
}

// The commands a transfer sends to a factory-fresh receiver that answers everything.
using TransferRun = std::function<bool(CloneImage &, int view, SerialLink &, TransferObserver &)>;

// A transfer that takes a view.
TransferRun withView(TransferOutcome (*transfer)(CloneImage &, int, SerialLink &, TransferObserver &))
{
    return [transfer](CloneImage &image, int view, SerialLink &link, TransferObserver &observer) {
        return transfer(image, view, link, observer).ok();
    };
}

// A transfer that takes no view.
TransferRun viewless(TransferOutcome (*transfer)(CloneImage &, SerialLink &, TransferObserver &))
{
    return [transfer](CloneImage &image, int, SerialLink &link, TransferObserver &observer) {
        return transfer(image, link, observer).ok();
    };
}

QStringList commandsOf(const TransferRun &transfer, int view)
{
    VirtualReceiver receiver;
    VirtualReceiverDevice device(&receiver);
    SerialLink link;
    link.setDevice(&device);
    CloneImage image = StartupImage();
    Quiet quiet;
    transfer(image, view, link, quiet);
    link.setDevice(nullptr);
    return receiver.commands();
}

// A script answering the commands as a factory-fresh receiver does, with a fault now and
// then when `faulty`.
ExchangeScript scriptFor(ExchangeOperation op, int argument, const QStringList &commands, unsigned timing, bool faulty)
{
    ExchangeScript script;
    script.operation = op;
    script.argument = quint8(argument);
    VirtualReceiver receiver;
    receiver.setRecording(false);
    int n = 0;
    for (const QString &command : commands) {
        if (script.segments.size() >= MaxSegments)
            break;
        if (faulty && n % 5 == 3)
            receiver.injectFault(VirtualReceiver::Fault((n / 5) % 4));
        const QByteArray line = command.toLatin1();
        const QByteArray reply = answer(receiver, line + '\r');
        script.segments << SegmentFromReply(reply, line.size() > 9 && line.at(8) == 'W', timing == 9 ? n : timing);
        ++n;
    }
    return script;
}

void clonefileSeeds(QTemporaryDir &temp)
{
    int i = 0;
    for (CloneImage image : SeedImages()) {
        const QString path = temp.filePath(QStringLiteral("seed%1.QM4").arg(i));
        if (SaveCloneFile(image, path) != FileResult::Ok) {
            std::fprintf(stderr, "fuzz_seeds: SaveCloneFile failed\n");
            std::exit(1);
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        put(QStringLiteral("clonefile"), QStringLiteral("saved%1.QM4").arg(i), bytes);
        if (i == 2) {
            QByteArray lf = bytes;
            lf.replace("\r\n", "\n");
            put(QStringLiteral("clonefile"), QStringLiteral("saved%1-lf.QM4").arg(i), lf);
            const QList<QByteArray> lines = bytes.split('\n');
            put(QStringLiteral("clonefile"), QStringLiteral("saved%1-cut.QM4").arg(i), lines.mid(0, 2000).join('\n'));
        }
        ++i;
    }
}

void csvSeeds()
{
    int i = 0;
    for (const CloneImage &image : SeedImages()) {
        // A few records of each section of an export (whole exports are 90 to 160 KB,
        // too slow to mutate), read in pieces of various sizes (byte 0).
        const QByteArray data = CsvExportData(image);
        const QList<QByteArray> records = data.split('\n');
        QList<QByteArray> few = records.mid(0, 4);
        for (int from : {16, 1016, 1116, 1216})
            few += records.mid(from, 6);
        put(QStringLiteral("csv"), QStringLiteral("few%1.csv").arg(i), char(i * 7) + few.join('\n'));
        ++i;
    }
}

void channelListSeeds()
{
    int i = 0;
    for (const CloneImage &image : SeedImages()) {
        // The first rows of an export (byte 0: model, first slot and read size), and the
        // same rows with the columns in another order.
        const QList<QByteArray> rows = ChannelListExportData(image).split('\n');
        const QByteArray few = rows.mid(0, 12).join('\n');
        put(QStringLiteral("channellist"), QStringLiteral("few%1.csv").arg(i), char(i * 5) + few);
        ++i;
    }
    put(QStringLiteral("channellist"), QStringLiteral("reordered.csv"),
        QByteArray(1, '\x02') + "Mode,TStep,Name,Tone,rToneFreq,Duplex,Offset,Frequency,Location,Skip\r\n"
                                 "NFM,2.50,\"a, \"\"b\"\"\",Tone,88.6,-,5.000000,439.500000,1,S\r\n"
                                 "USB,1.00,HF,,,,,14.250000,2,\r\n"
                                 "FM,12.50,Sat,TSQL,88.5,split,435.800000,145.800000,3,P\r\n");
}

void freqListSeeds()
{
    // Byte 0 picks the reader (1 gqrx, 2 SDR#, 3 SDR++, 4 Freqman) and, from 20 on, banks
    // from groups; the rest is an export of a few channels in banks.
    static const FreqListFormat formats[] = {FreqListFormat::Gqrx, FreqListFormat::SdrSharp,
                                             FreqListFormat::SdrPlusPlus, FreqListFormat::Freqman};
    int i = 0;
    for (CloneImage image : SeedImages()) {
        for (int s = 12; s < MemoryChannelCount; ++s)
            image.MemValue[s][FieldFrequency] = 0.0;
        for (int f = 0; f < 4; ++f) {
            const QByteArray data = ExportFreqListData(image, formats[f]).data;
            put(QStringLiteral("freqlist"), QStringLiteral("list%1-%2").arg(i).arg(f), char(1 + f + (i % 2) * 20) + data);
        }
        ++i;
    }
}

void pasteSeeds()
{
    // Rows copied from the memory grid (the copy writes the export's records).
    int i = 0;
    for (const CloneImage &image : SeedImages()) {
        QList<int> rows;
        for (int s = 0; s < 8; ++s)
            rows << s * 151 % RadioSlotCount;
        const QByteArray text = CopySlotsText(image, rows).toUtf8();
        put(QStringLiteral("paste"), QStringLiteral("rows%1.txt").arg(i), QByteArray("\x35\x00\x00", 3) + text);
        put(QStringLiteral("paste"), QStringLiteral("bank%1.txt").arg(i), QByteArray("\x02\x05\x00", 3) + text);
        ++i;
    }
}

void exchangeSeeds()
{
    using Op = ExchangeOperation;
    // Raw exchanges.
    for (Op op : {Op::RawRead, Op::RawWrite, Op::RawMixed, Op::ReadSteps}) {
        QStringList commands;
        for (int n = 0; n < 12; ++n)
            commands << QString::fromLatin1(((op == Op::RawWrite || (op == Op::RawMixed && n % 2)) ? RawWriteStep(n) : RawReadStep(n)).line().chopped(1));
        for (unsigned timing : {0u, 1u, 9u}) {
            ExchangeScript script = scriptFor(op, 0, commands, timing, timing == 9);
            put(QStringLiteral("exchange"), QStringLiteral("raw%1-%2.bin").arg(int(op)).arg(timing), EncodeExchangeScript(script));
        }
    }
    struct Transfer {
        Op op;
        int view;
        TransferRun run;
    };
    const TransferRun memoryRead = withView(MemoryRead);
    const TransferRun memoryWrite = withView(MemoryWrite);
    const QList<Transfer> transfers = {
        {Op::ReadBank, 0, viewless(ReadBank)},
        {Op::SettingsRead, 0, viewless(SettingsRead)},
        {Op::MemoryRead, ViewPriority, memoryRead},
        {Op::MemoryRead, 0, memoryRead},
        {Op::MemoryWrite, ViewPriority, memoryWrite},
        {Op::MemoryWrite, ViewSearchPass, memoryWrite},
        {Op::SettingsWrite, 0, viewless(SettingsWrite)},
        {Op::WriteBank, 0, viewless(WriteBankTransfer)},
        {Op::Verify, ViewSearchPass, [](CloneImage &image, int view, SerialLink &link, TransferObserver &observer) {
             return VerifyView(image, view, link, observer).outcome.ok();
         }},
    };
    for (const Transfer &t : transfers) {
        const QStringList commands = commandsOf(t.run, t.view);
        for (unsigned timing : {0u, 2u, 9u}) {
            ExchangeScript script = scriptFor(t.op, t.view, commands, timing, timing == 9);
            put(QStringLiteral("exchange"), QStringLiteral("op%1-view%2-%3.bin").arg(int(t.op)).arg(t.view).arg(timing),
                EncodeExchangeScript(script));
        }
    }
}

void receiverSeeds()
{
    const QStringList write = commandsOf(withView(MemoryWrite), ViewPriority);
    const QStringList read = commandsOf(withView(MemoryRead), ViewPriority);
    const QStringList settings = commandsOf(viewless(SettingsWrite), 0);
    const QByteArray lines = (write + read).join(QLatin1Char('\r')).toLatin1() + '\r';
    put(QStringLiteral("receiver"), QStringLiteral("memory.bin"), QByteArray("\x00\x00", 2) + lines);
    put(QStringLiteral("receiver"), QStringLiteral("memory-pieces.bin"), QByteArray("\x00\x07", 2) + lines);
    put(QStringLiteral("receiver"), QStringLiteral("settings-noecho.bin"),
        QByteArray("\x01\x2A", 2) + settings.mid(0, 30).join(QLatin1Char('\r')).toLatin1() + '\r');
    // Fault mode: three faults (noise on any block, no reply at 0x1000, custom at any),
    // hang-up after 40 commands.
    QByteArray faults("\x02\x05\x03", 3);
    faults += QByteArray("\x03\x01\x00\x02", 4);
    faults += QByteArray("\x00\x00\x10\x01", 4);
    faults += QByteArray("\x05\x01\x00\x00", 4);
    faults += char(40);
    put(QStringLiteral("receiver"), QStringLiteral("faults.bin"), faults + lines);
    put(QStringLiteral("receiver"), QStringLiteral("crlf.bin"),
        QByteArray("\x00\x03", 2) + (write.mid(0, 10).join(QStringLiteral("\r\n"))).toLatin1() + "\r\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir temp;
    clonefileSeeds(temp);
    csvSeeds();
    channelListSeeds();
    freqListSeeds();
    exchangeSeeds();
    receiverSeeds();
    pasteSeeds();
    return 0;
}

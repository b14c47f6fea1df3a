// SPDX-License-Identifier: GPL-3.0-or-later
// Frequency lists: the import and preview of a 10,000-row list (the file read, told from
// its content, mapped, and shown in the preview's table, drawn; rows past channel 999
// reported, not stored; budget 50 ms), and the export of 1000 channels in each format
// (budget 10 ms each); best of 20 and 50 runs.

#include "bench_image.h"
#include "bench_support.h"
#include "files/freqlist.h"
#include "files/ui/freqlistpreview.h"
#include "settings/defaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace tqm4;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // gqrx bookmarks of 10,000 rows in 40 tags, every mode and raster the lists have.
    static const char *const modes[] = {"Narrow FM", "AM", "WFM (stereo)", "USB"};
    QByteArray list = "# Tag name          ;  color\nUntagged            ; #c0c0c0\n\n"
                      "# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags\n";
    for (int i = 0; i < 10000; ++i) {
        const qint64 hz = 144000000LL + qint64(i) * 12500;
        list += QStringLiteral("%1; %2; %3; %4; Tag %5\n")
                    .arg(hz, 12)
                    .arg(QStringLiteral("Bookmark %1").arg(i), -25)
                    .arg(QLatin1String(modes[i % 4]), -20)
                    .arg(10000, 10)
                    .arg(i % 40)
                    .toUtf8();
    }
    const QString path = dir.filePath(QStringLiteral("bookmarks.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
        return 1;
    file.close();

    CloneImage image = StartupImage();
    DlgFreqListPreview dialog;
    dialog.resize(900, 520);
    dialog.show();
    double bestImport = 1e9;
    int stored = 0;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer t;
        t.start();
        QByteArray data;
        ChannelListError error = ChannelListError::None;
        if (!ReadFreqListBytes(path, data, error))
            return 1;
        const FreqListRead read = ReadFreqListRows(data, FreqListFormat::Auto);
        dialog.setList(path, read, image, 0);
        dialog.table()->viewport()->grab();
        bestImport = std::min(bestImport, t.nsecsElapsed() / 1e6);
        stored = int(dialog.import().channels.size());
    }
    if (stored != MemoryChannelCount || dialog.import().report.rows.size() != 10000)
        return 1;
    bool ok = bench::ReportGuiBudget("freqlist.import_preview_10000", bestImport, 50, "ms");

    bench::FillBenchImage(image);
    for (FreqListFormat format : FreqListFormats()) {
        double best = 1e9;
        int channels = 0;
        for (int run = 0; run < 50; ++run) {
            QElapsedTimer t;
            t.start();
            const FreqListExport exported = ExportFreqListData(image, format);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            channels = exported.channels;
        }
        if (channels != MemoryChannelCount)
            return 1;
        const QByteArray name = "freqlist.export_1000." + FreqListFormatName(format).toLatin1();
        ok = bench::ReportGuiBudget(name.constData(), best, 10, "ms") && ok;
    }
    return ok ? 0 : 2;
}

// CSV export of a full image and import of the full 1225-record file (budget: 50 ms each).

#include "files/csv.h"
#include "model/codecs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace tqm4;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CloneImage image = StartupImage();
    for (int s = 0; s < SlotCount; ++s) {
        FieldValues &v = image.MemValue[s];
        v[FieldFrequency] = 100.0 + s * 0.0125;
        v[FieldMode] = s % 3;
        v[FieldStep] = s % 14;
        v[FieldOption] = 16 * (s % 5) + (s % 2 ? 8 : 0);
        v[FieldScrt] = s % 17;
        v[FieldCarrier] = s % 29;
        v[FieldTone] = s % 39;
        v[FieldShift] = 16 * (s % 3);
        v[FieldShiftFreq] = (s % 100) * 0.05;
        DecodeChannelRecord(image, QStringLiteral("\r\n") + EncodeChannelRecord(image, s), s);
        image.MemText[s][FieldNote] = QStringLiteral("Channel note %1, with text").arg(s);
        image.MemEnable[s] = s % 3 != 0;
    }
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    double bestExport = 1e9, bestImport = 1e9;
    int stored = 0;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer t;
        t.start();
        if (ExportCsv(image, path) != FileResult::Ok)
            return 1;
        bestExport = std::min(bestExport, t.nsecsElapsed() / 1e6);
        CloneImage loaded = StartupImage();
        CsvImportReport report;
        t.restart();
        if (ImportCsv(loaded, path, &report) != FileResult::Ok)
            return 1;
        bestImport = std::min(bestImport, t.nsecsElapsed() / 1e6);
        stored = report.storedCount();
    }
    if (stored != BandCount + RadioSlotCount)
        return 1;
    std::printf("csv.export ms=%.2f (budget <= 50) %s\n", bestExport, bestExport <= 50 ? "OK" : "OVER");
    std::printf("csv.import ms=%.2f (budget <= 50) %s\n", bestImport, bestImport <= 50 ? "OK" : "OVER");
    return 0;
}

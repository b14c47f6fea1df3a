// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV import reader on arbitrary bytes (byte 0 picks how many bytes each read of the
// device returns; the rest is the file). Checks: reading the same bytes whole or in small
// pieces gives the same image and the same account; an import changes nothing but the
// VFO and channel rows (settings, banks and links stay); and what an export writes after
// the import is a fixed point of import and export.

#include "fuzz_support.h"
#include "settings/defaults.h"

#include "files/csv.h"

#include <QBuffer>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_csv: %s\n", what);
    std::abort();
}

bool sameAccount(const CsvImportReport &a, const CsvImportReport &b)
{
    if (a.error != b.error || a.errorLine != b.errorLine || a.records.size() != b.records.size())
        return false;
    for (qsizetype i = 0; i < a.records.size(); ++i) {
        const CsvRecordReport &x = a.records[i];
        const CsvRecordReport &y = b.records[i];
        if (x.line != y.line || x.section != y.section || x.label != y.label || x.target != y.target
            || x.index != y.index || x.reason != y.reason)
            return false;
    }
    return true;
}

bool sameOutsideRows(const CloneImage &a, const CloneImage &b)
{
    return a.BankSizes == b.BankSizes && a.LinkFlags == b.LinkFlags
        && a.Settings == b.Settings && a.SettingsBlock1 == b.SettingsBlock1 && a.SettingsBlock2 == b.SettingsBlock2
        && a.BankBlocks == b.BankBlocks && a.LinkBlock == b.LinkBlock;
}

bool sameRows(const CloneImage &a, const CloneImage &b)
{
    return a.MemText == b.MemText && a.MemValue == b.MemValue && a.MemEnable == b.MemEnable
        && a.VfoText == b.VfoText && a.VfoValue == b.VfoValue;
}

FileResult import(CloneImage &image, const QByteArray &bytes, CsvImportReport *report = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ImportCsv(image, buffer, report);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    if (size == 0)
        return 0;
    EnsureApplication();
    const qint64 piece = 1 + data[0] % 64;
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    static const CloneImage start = [] {
        CloneImage image = StartupImage();
        return image;
    }();
    CloneImage whole = start;
    CloneImage pieces = start;

    CsvImportReport wholeReport;
    const FileResult wholeResult = import(whole, file, &wholeReport);

    PieceDevice device(file, piece);
    device.open(QIODevice::ReadOnly);
    CsvImportReport piecesReport;
    const FileResult piecesResult = ImportCsv(pieces, device, &piecesReport);

    if (wholeResult != piecesResult || !sameAccount(wholeReport, piecesReport))
        fail("reading in pieces gave another account");
    if (!sameRows(whole, pieces))
        fail("reading in pieces gave another image");
    if (!sameOutsideRows(whole, start))
        fail("an import changed settings, banks or links");
    if ((wholeResult == FileResult::Ok) != (wholeReport.error == CsvError::None))
        fail("result and account disagree");
    if (wholeReport.storedCount() + wholeReport.droppedCount() != wholeReport.records.size())
        fail("stored and dropped do not add up");
    for (const CsvRecordReport &r : wholeReport.records)
        if (r.stored() && (r.target == CsvTarget::None || r.index < 0
                           || r.index >= (r.target == CsvTarget::Band ? BandCount : RadioSlotCount)))
            fail("a stored record names no row");
    // The round trip costs three whole exports: run it on one in eight of the inputs
    // that stored something (chosen by the input, so a finding replays).
    if (wholeReport.storedCount() == 0 || qHash(file) % 8 != 0)
        return 0;

    // One import of the export brings every text into the form an import gives it
    // (notes in upper case); from there on import and export must agree.
    auto reimport = [](CloneImage &image, const QByteArray &bytes) {
        if (import(image, bytes) != FileResult::Ok)
            fail("an exported file does not import");
        return CsvExportData(image);
    };
    CloneImage again = whole;
    const QByteArray normal = reimport(again, CsvExportData(whole));
    if (reimport(again, normal) != normal)
        fail("import of an export changed it");
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files_fixtures.h"

#include "model/codecs.h"
#include "model_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace tqm4::testing {

// Prepares data for the file tests: an image cut down to what CSV can carry, CSV records spelled
// out byte by byte, and small helpers for files and program runs. CsvMemoryRecord() fills in
// usable defaults and leaves quoting and line end to CsvRecord().
CloneImage CsvReadyImage()
{
    CloneImage image = FullImage();
    for (int s = 0; s < SlotCount; ++s) {
        // A copy, because SetChannel() below rewrites the slot these values come from.
        const FieldValues v = image.MemValue[s];
        // Slot 5 gets "Note, mixed Case 5", while slot 4 gets the variant with extra spaces before
        // "lead".
        image.MemText[s][FieldNote] = QStringLiteral("Note, %1 %2").arg(s % 4 == 0 ? QStringLiteral("  lead") : QStringLiteral("mixed Case")).arg(s);
        // The remainder keeps the step within 0 to 13, so a step of 15 becomes 1.
        SetChannel(image, s, v[FieldFrequency], int(v[FieldMode]), int(v[FieldStep]) % 14, int(v[FieldOption]),
                   int(v[FieldScrt]), int(v[FieldCarrier]), int(v[FieldTone]), int(v[FieldShift]),
                   v[FieldShiftFreq]);
    }
    for (int b = 0; b < BandCount; ++b)
        image.VfoText[b][FieldNote] = QStringLiteral("band, %1").arg(b);
    return image;
}

QByteArray CsvRecord(const QStringList &fields, const QByteArray &skip, const QByteArray &enable)
{
    QByteArray record;
    // Always writes thirteen quoted fields: a shorter list is filled up with "" and further
    // entries are left out. Quotes inside a text are not doubled, so callers pass none.
    for (int i = 0; i < 13; ++i) {
        record += '"';
        record += (i < fields.size() ? fields.at(i) : QString()).toUtf8();
        record += "\",";
    }
    record += skip + ',' + enable + "\r\n";
    return record;
}

QByteArray CsvMemoryRecord(const QString &label, const QString &frequency, const QString &note)
{
    return CsvRecord({QStringLiteral("TQ-M4"), QStringLiteral("MEMORY"), label, frequency, QStringLiteral("FM"),
                      QStringLiteral("5KHz"), QStringLiteral("OFF"), QStringLiteral("0"), QStringLiteral("JR"),
                      QStringLiteral("88.5Hz"), QStringLiteral("OFF"), QStringLiteral("0.600000"), note});
}

Tqm4Run RunTqm4(const QStringList &args)
{
    Tqm4Run run;
    QProcess process;
    process.setProgram(QDir(qEnvironmentVariable("TQM4_BIN_DIR")).filePath(QStringLiteral("tqm4")));
    process.setArguments(args);
    process.start();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFileBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // A short write counts as a failure too.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace tqm4::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV export and import of the 14 VFO bands and the 1210 radio channel slots: a
// spreadsheet-friendly file of 1225 records of 15 fields, CR LF between records.
//
// Export writes the header and one record per band and slot; import reads the file as
// one stream of fields, recognises records by model, section and channel label,
// converts and checks every field and merges the usable records into the image.

#include "files/clonefile.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace tqm4 {

constexpr int CsvFieldCount = 15;
constexpr int CsvRecordCount = 1 + BandCount + RadioSlotCount; // header, bands, slots: 1225

// The 15 header names: "MODEL", "BANK", ... "ENABLE".
const QStringList &CsvHeaderNames();

// The CHANNEL label of a slot 0..1209 within its section: "0".."999", "P0A".."P49B",
// "0".."99", "0".."9"; and the section name ("MEMORY", "PROGRAM SCAN", ...).
QString CsvSlotLabel(int slot);
QString CsvSlotSection(int slot);

// ---- Export ----------------------------------------------------------------------------

// The records of an export in order, each without its CR LF: the header, bands 0..13,
// slots 0..1209. Texts are quoted; a double quote inside a text is written as an
// apostrophe, since the format has no way to escape it (the clone file keeps the
// original text). Flags are #TRUE# / #FALSE#.
QStringList CsvExportRecords(const CloneImage &image);
// The whole file: the records as UTF-8, each followed by CR LF.
QByteArray CsvExportData(const CloneImage &image);
// Writes the file through QSaveFile (a failed export leaves any previous file whole).
// The CSV file never becomes the target of Save. FileOpenError when the file cannot be
// written.
FileResult ExportCsv(const CloneImage &image, const QString &path);

// ---- Import ----------------------------------------------------------------------------

// Why a recognised record (one whose model field reads "TQ-M4") was not stored.
enum class CsvDropReason {
    None,               // stored
    UnknownSection,     // section is none of the five
    EmptyLabel,         // empty channel label
    UnusableLabel,      // label names no band or slot of the section
    ZeroFrequency,      // frequency 0 (or one the record would hold as 0)
    FrequencyOutOfRange,// negative, not a number, or 10000 MHz and more
    UnknownMode,        // not FM, AM, WFM
    UnknownStep,        // no step label of the row's choices
    SecretOutOfRange,   // secret code not a whole number 0..255
    OffsetOutOfRange    // offset negative, not a number, or 100 MHz and more
};
// Why an import failed ("File Open Error").
enum class CsvError {
    None,
    OpenFailed,         // the file cannot be opened
    ReadFailed,         // reading the file failed
    UnclosedQuote,      // a quoted field runs to the end of the file
    EndInsideRecord,    // the file ends inside a record
    NumberTooLarge      // a train value too large for a 16-bit number
};

enum class CsvTarget { None, Band, Slot };

// What became of one recognised record.
struct CsvRecordReport {
    qint64 line = 0;                 // 1-based line of its model field
    QString section;                 // section and label as read, in upper case
    QString label;
    CsvTarget target = CsvTarget::None; // where it goes (None when the label named nothing)
    int index = -1;                  // band 0..13 or slot 0..1209
    CsvDropReason reason = CsvDropReason::None;
    bool stored() const { return reason == CsvDropReason::None; }
};

// Optional account of an import, filled as the file is read.
struct CsvImportReport {
    QList<CsvRecordReport> records;  // every recognised record, in file order
    CsvError error = CsvError::None;
    qint64 errorLine = 0;            // line where the bad record (or unreadable field) starts
    int storedCount() const;
    int droppedCount() const;
};

// Reads the CSV data and merges every usable record into the image: the record's ten
// values replace the row's values, its texts are rebuilt from them (the note in upper
// case, line breaks replaced by spaces, cut to NoteMaxBytes; a frequency and an offset
// held as their six-decimal texts show them), a slot's MemEnable follows ENABLE. SKIP
// and ENABLE are true for #TRUE# and TRUE in any case and for -1 and 1, quoted or not
// (as spreadsheets save them). Rows not named keep their contents; bank sizes, links and
// settings are never changed. The checks of what a receiver record holds (frequency,
// secret code 0..255, offset) come after the conversions, so a train value beyond 16 bits
// stops the import in any record whose frequency is not 0 and whose mode and step are
// known.
// On success Ok (the window's clone file is then no more: the document clears its path).
// On FileOpenError the records stored before the error stay stored.
FileResult ImportCsv(CloneImage &image, QIODevice &device, CsvImportReport *report = nullptr);
FileResult ImportCsv(CloneImage &image, const QString &path, CsvImportReport *report = nullptr);

} // namespace tqm4

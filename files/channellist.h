// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel lists shared with other radios: the generic channel-list CSV that owners keep
// for all their radios, one row per channel under the header
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,
//   DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,
//   RPT2CALL,DVCODE
// Import finds the columns by name in any order (a missing column counts as empty, an
// unknown one is ignored), turns each row into a memory channel 0..999 of the view "All"
// and says what became of every row. Export writes every programmed memory channel.

#include "files/channelentry.h"
#include "files/clonefile.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace tqm4 {

// The 21 column names, in the order export writes them.
const QStringList &ChannelListColumns();

// ---- Export ----------------------------------------------------------------------------

// The header and one row per programmed memory channel 0..999 (Location = the slot), CR LF
// after every row, UTF-8, numbers with a dot. Name is the note; Frequency and Offset in
// MHz with six decimals; Duplex "+", "-" or empty; Tone "Tone" when the option is Tone,
// else empty; rToneFreq the channel's tone; cToneFreq 88.5, DtcsCode and RxDtcsCode 023,
// DtcsPolarity NN, CrossMode Tone->Tone; Mode FM, AM or WFM; TStep in kHz with two
// decimals; Skip "S" or empty; Power, Comment and the call-sign columns empty. A field
// holding a comma, a double quote or a line break is quoted, its quotes doubled.
QByteArray ChannelListExportData(const CloneImage &image);
// Writes the file whole or not at all (QSaveFile). The image is not changed: a channel
// list holds only part of it.
FileResult ExportChannelList(const CloneImage &image, const QString &path);

// ---- Import ----------------------------------------------------------------------------

// Why a row was not imported.
enum class ChannelListDrop {
    None,
    NoLocation,          // Location empty (and no first slot given)
    BadLocation,         // Location not a whole number 0..999
    NoSlotLeft,          // filling from a first slot ran past channel 999
    NoFrequency,         // Frequency empty or 0
    BadFrequency,        // Frequency not a number, or one no record holds
    FrequencyOutOfBand,  // outside every band of the model
    FrequencyRefused,    // in a range the model refuses
    UnsupportedMode,     // a mode the receiver lacks (USB, LSB, CW, DV, DMR, ...)
    RangeEntry,          // a range of frequencies (a search), not one channel
    Unreadable,          // an entry its format's reader could not read (dropDetail: why)
    Replaced,            // a later row of the list went to the same channel
    NoBankLeft           // a group found no free bank after bank 49
};

// Why a file could not be imported ("File Open Error"); nothing is imported then.
enum class ChannelListError {
    None,
    OpenFailed,          // the file cannot be opened
    ReadFailed,          // reading failed, or the file is larger than a list can be
    UnclosedQuote,       // a quoted field runs to the end of the file
    NoFrequencyColumn,   // the first line names no Frequency column: not a channel list
    NoLocationColumn,    // the first line names no Location column: not a channel list
    CloneUtilityCsv,     // this program's own CSV (its header or its records), which Import reads
    TooManyRows,         // more rows than any channel list has
    Malformed,           // the file breaks its format's grammar (errorDetail: how)
    UnknownFormat        // the content fits none of the known list formats
};

// What became of one row.
struct ChannelListRow {
    qint64 line = 0;      // 1-based line where the row starts
    QString location;     // Location and Name as read
    QString name;
    int slot = -1;        // the memory channel it went to (-1 when dropped)
    ChannelListDrop drop = ChannelListDrop::None;
    QString dropDetail;   // what was refused: the mode, the frequency, the location
    // What was changed on the way, one text each ("step 2.5 kHz: 5KHz",
    // "tone 88.6 Hz: 88.5Hz", "duplex split: shift OFF", "replaces line 4", ...).
    QStringList notes;
    QString group;        // the group, tag or list the row named (empty: none)
    int bank = -1;        // the bank a group became (-1: none)
    bool stored() const { return drop == ChannelListDrop::None; }
};

struct ChannelListReport {
    QList<ChannelListRow> rows;    // every row with any field, in file order
    ChannelListError error = ChannelListError::None;
    qint64 errorLine = 0;
    int modelIndex = 0;            // the model group the rows were checked for
    QString errorDetail;           // the parser's own words for a Malformed file
    QString formatTitle;           // the format read ("gqrx bookmarks", ...); empty: a channel list
    QStringList notes;             // about the file as a whole ("no modulation named: FM")
    int storedCount() const;
    int droppedCount() const;
    int changedCount() const;      // stored with notes
};

// No first slot: every row goes to the channel of its Location.
constexpr int NoFirstSlot = -1;
constexpr int MaxChannelListRows = 100000;

// A channel list read and checked, before anything is stored.
struct ChannelListImport {
    struct Channel {
        int slot;
        ChannelEntry entry;
    };
    QList<Channel> channels;       // in file order; a later row of the same slot wins
    struct Bank {
        int bank;
        int size;
    };
    QList<Bank> banks;             // the banks groups became, with their sizes
    ChannelListReport report;
    bool ok() const { return report.error == ChannelListError::None; }
    // The range of memory channels the channels touch (count 0 when none).
    int firstSlot() const;
    int slotCount() const;
};

// Reads a channel list for model group `modelIndex` (0..3): rows go to the channel of
// their Location, or with `firstSlot` 0..999 the imported rows fill channels from it on in
// file order. Row rules:
// - Frequency in MHz; empty or 0, not a number, outside the model's bands or in a
//   refused range: dropped.
// - Mode FM and NFM give FM, AM gives AM, WFM gives WFM, empty gives FM (reported); any
//   other mode drops the row.
// - TStep in kHz: the step of that size; a step the model lacks becomes the nearest
//   larger one it has (the largest when none is larger), reported; empty: 20KHz.
// - Duplex "+" or "-": +Shift or -Shift with Offset in MHz; empty or "off": OFF;
//   "split" and anything else: OFF, reported. An Offset no record holds (100 MHz or more)
//   turns the shift OFF, reported; an empty Offset is 0.600000.
// - Tone "Tone": option Tone with rToneFreq; "TSQL": option Tone with cToneFreq; a tone
//   frequency not in the receiver's list becomes the nearest, reported; "DTCS", "Cross"
//   and anything else: option OFF, reported; empty: OFF. With the option OFF the tone is
//   rToneFreq when it is one of the list, else 88.5Hz.
// - Skip "S": skip on; empty: off; anything else off, reported.
// - The note is Name, then a space and Comment when that is not empty.
// - Every imported channel is enabled; secret code 8 and carrier JR, as the edit dialog's
//   defaults.
// Blank lines are passed over. A file that cannot be read whole fails and yields nothing.
ChannelListImport ReadChannelList(QIODevice &device, int modelIndex, int firstSlot = NoFirstSlot);
ChannelListImport ReadChannelList(const QString &path, int modelIndex, int firstSlot = NoFirstSlot);
// Stores every channel of a successful read, enabled. The file path, bank sizes, links
// and settings stay.
void ApplyChannelList(CloneImage &image, const ChannelListImport &import);
// Both, for the image's model: FileOpenError (and nothing stored) when the file cannot be
// read whole.
FileResult ImportChannelList(CloneImage &image, const QString &path, int firstSlot = NoFirstSlot,
                             ChannelListReport *report = nullptr);
FileResult ImportChannelList(CloneImage &image, QIODevice &device, int firstSlot = NoFirstSlot,
                             ChannelListReport *report = nullptr);
// Stores a read already made; FileOpenError (and nothing stored) when it failed.
FileResult ImportChannelList(CloneImage &image, const ChannelListImport &import,
                             ChannelListReport *report = nullptr);

} // namespace tqm4

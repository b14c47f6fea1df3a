// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frequency lists from the programs receiver owners listen with: gqrx bookmarks, the
// frequency managers of SDR# and SDR++, PortaPack Freqman lists, and the generic channel
// list of other radios. Each format has one reader that turns the file into plain rows
// (FreqListRow: the texts and numbers as the file has them) and one writer; one mapping
// step (MapFrequencyList) turns the rows of every format into memory channels, with one
// report of what became of every row. The format of a file is told from its content.

#include "files/channellist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tqm4 {

enum class FreqListFormat { Auto, Csv, ChannelList, Gqrx, SdrSharp, SdrPlusPlus, Freqman, Unknown };

// The formats a list can be imported from or exported to, in the order help texts name them.
const QList<FreqListFormat> &FreqListFormats();
// The command line's name of a format ("gqrx", "sdrsharp", "sdrpp", "freqman",
// "channel-list", "csv", "auto"), and back (any case; Unknown for another text).
QString FreqListFormatName(FreqListFormat format);
FreqListFormat FreqListFormatFromName(const QString &name);
// What a person calls it: "gqrx bookmarks", "SDR# frequency manager", ...
QString FreqListFormatTitle(FreqListFormat format);
// The usual file name pattern of a format, for file dialogs ("*.csv", "*.xml", ...).
QString FreqListFormatPattern(FreqListFormat format);

// The format the content of a file has: the program's own CSV (its "MODEL" header), a
// channel list (a first line naming Location and Frequency), gqrx bookmarks (a tag section
// or rows of five ";" fields), an SDR# frequency list (an ArrayOfMemoryEntry root), an
// SDR++ frequency manager file (a JSON object with "lists"), a Freqman list (lines of
// key=value pairs with f=, a=, or r=); Unknown when it fits none. The name of the file is
// not looked at.
FreqListFormat DetectFreqListFormat(const QByteArray &data);

// A number as lists write it: a dot, an optional sign and exponent, nothing after it; none
// for anything else (not finite, longer than 64 characters, not ASCII).
std::optional<double> ListNumber(QStringView text);

// ---- Plain rows ------------------------------------------------------------------------

// One entry of a list as its reader found it: texts as the file writes them (shown in the
// report) and the numbers read from them. Only the mapping decides what they become.
// The size of a step (0..19) in kHz and of a tone (0..38) in Hz, from their labels.
double StepKHz(int step);
double ToneHz(int tone);

struct FreqListRow {
    qint64 line = 0;          // 1-based line where the entry starts
    QString location;         // the channel list's Location (empty in other formats)
    QString name;             // the note: name, or Freqman's description
    QString group;            // group, first tag or list; empty for none
    QString frequencyText;    // as read
    std::optional<double> frequency;   // MHz; none when the text is no number
    bool range = false;       // a Freqman range a=..b=
    std::optional<double> transmit;    // MHz of a Freqman repeater pair r=/t=
    QString mode;             // the format's word for the modulation; empty when none named
    QString stepText;         // as read; empty when the entry names no step
    std::optional<double> stepKHz;
    QString duplex;           // the channel list's Duplex and Offset (MHz)
    QString offsetText;
    std::optional<double> offset;
    QString toneMode;         // "Tone", "TSQL", ... ("" none)
    std::optional<double> tone;        // Hz, the tone that goes with it
    QString skip;             // the channel list's Skip
    QString problem;          // set by the reader for an entry it could not read: why
    QStringList notes;        // what the reader itself changed or left out
};

// What a reader gives: the rows, or why the file cannot be read at all.
struct FreqListRead {
    FreqListFormat format = FreqListFormat::Unknown;
    QList<FreqListRow> rows;
    ChannelListError error = ChannelListError::None;
    qint64 errorLine = 0;
    QString errorDetail;      // the parser's own words (XML, JSON)
    bool byLocation = false;  // rows name their channel (the channel list)
    bool neverNamesMode = false;  // a Freqman list without any m=
};

// The largest file any reader takes (a bigger one is refused whole, unread).
constexpr qint64 MaxFreqListBytes = 64 * 1024 * 1024;

FreqListRead ReadGqrxBookmarks(const QByteArray &data);
FreqListRead ReadSdrSharpList(const QByteArray &data);
FreqListRead ReadSdrPlusPlusList(const QByteArray &data);
FreqListRead ReadFreqmanList(const QByteArray &data);
FreqListRead ReadChannelListRows(const QByteArray &data);
// The reader of the format (Auto: the detected one; Csv and Unknown: an error, since
// neither is a frequency list).
FreqListRead ReadFreqListRows(const QByteArray &data, FreqListFormat format);

// ---- The one mapping step --------------------------------------------------------------

// The longest note the channel edit dialog takes as typed; a longer one is kept, reported.
constexpr int NoteDialogLength = 30;

struct FreqListOptions {
    int modelIndex = 0;
    // Rows of a list without locations fill channels from here in file order (default 0);
    // for a channel list NoFirstSlot keeps every row at its Location.
    int firstSlot = NoFirstSlot;
    // Each group becomes one bank, from the bank after the last one in use (the last that
    // holds a programmed channel), in file order; later banks, which hold no channel, are
    // emptied so that the sizes stay within the 1000 channels. Rows of no group follow.
    bool banksFromGroups = false;
    const CloneImage *image = nullptr;   // its banks and channels, for banksFromGroups
};

// The mapping of every format:
// - modulation: FM, NFM, narrow FM: FM; AM, AM-Sync, DSB: AM; WFM in any form: WFM;
//   anything else dropped; none named: FM, reported;
// - step: a named one, or the nearest larger the model has (reported); none named: the
//   largest usual step for band and mode the frequency is a whole multiple of (5 kHz,
//   reported, when none is); the VFO-only 1 kHz becomes 5 kHz, reported;
// - a frequency outside the model's bands or refused, and a Freqman range: dropped; a
//   repeater pair: the receive frequency with the shift that reaches the other;
// - the note is the name; longer than the edit dialog takes: kept, reported; a line
//   break: a space, reported;
// - slots: by Location, or consecutive from the first slot; with banksFromGroups each
//   group's rows in one bank; a repeated slot keeps the later row, and the earlier one is
//   reported replaced (counted once).
ChannelListImport MapFrequencyList(const FreqListRead &read, const FreqListOptions &options);

// Reads and maps the data of a file (ReadFailed for more than MaxFreqListBytes);
// report.formatTitle says which format was read.
ChannelListImport ImportFreqListData(const QByteArray &data, FreqListFormat format, const FreqListOptions &options);
// Reads a whole file of at most MaxFreqListBytes (false and the reason set when it cannot).
bool ReadFreqListBytes(const QString &path, QByteArray &data, ChannelListError &error, QString *reason = nullptr);

// ---- Export ----------------------------------------------------------------------------

struct FreqListExport {
    QByteArray data;
    QStringList notes;   // what the format cannot carry, one line each
    int channels = 0;
};

// Every programmed memory channel 0..999 (bank 0..49: only that bank's) in the format:
// banks as groups, tags or lists ("Bank 3"), FM as the format's narrow FM, AM and WFM as
// its own, the nearest bandwidth it knows; unique names where the format needs them.
FreqListExport ExportFreqListData(const CloneImage &image, FreqListFormat format, int bank = -1);
// The bank of a memory channel by the bank sizes (-1: in no bank).
int BankOfSlot(const CloneImage &image, int slot);

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/freqlist.h"

#include "files/clonefile.h"
#include "files/csvreader.h"
#include "model/numbers.h"
#include "model/slotfields.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tqm4 {

namespace {

// Turns a frequency list in one of several file formats into memory channels for one radio model.
// The bytes are recognised by DetectFreqListFormat, read into rows by the reader that
// ReadFreqListRows picks, and placed on channels by MapFrequencyList. There convert makes an entry
// of each row or sets the reason for dropping it, then slots and banks are handed out, and last
// the repeated slots are settled. A dropped row stays in the report with its reason, and changes
// made on the way become notes. The clone image is only read here, to find the banks in use; the
// result lists what is to be stored.
constexpr int ShownTextLength = 24;

// Makes text from a list fit for a one-line message. The cut comes after trimming, so padding does
// not use up the 24 characters; a longer text ends as 24 characters and three dots.
QString shown(const QString &text)
{
    QString t = text.trimmed();
    for (QChar &c : t) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    if (t.size() > ShownTextLength)
        t = t.left(ShownTextLength) + QStringLiteral("...");
    return t;
}

// Ten significant digits without trailing zeros: 12.5 reads "12.5" and not "12.500000".
QString numberText(double value) { return QString::number(value, 'g', 10); }



// The steps a memory channel of a model keeps (the edit dialog's items 9 kHz .. 200 kHz),
// smallest first. The VFO-only 1 kHz is not among them: a channel record stores no such
// step.
const QList<int> &modelSteps(int modelIndex)
{
    // Index 0 is left out for the models without that step. The values kept are indexes into
    // StepLabels, not sizes.
    static const auto make = [](bool nine) {
        QList<int> steps;
        for (int i = nine ? 0 : 1; i <= 13; ++i)
            steps << i;
        // Sorted by size, not by index: convert takes the first step above a given size and treats
        // the last one as the largest.
        std::sort(steps.begin(), steps.end(), [](int a, int b) { return StepKHz(a) < StepKHz(b); });
        return steps;
    };
    // Both lists are built once, on first use, so the reference handed out stays valid.
    static const QList<int> withNine = make(true);
    static const QList<int> withoutNine = make(false);
    return (modelIndex == ModelT || modelIndex == ModelK) ? withoutNine : withNine;
}

// Lets rounded sizes meet: 8.333 from a list matches a label of 8.33, as they differ by about
// 0.0033.
bool sameValue(double a, double b) { return std::fabs(a - b) < 0.005; }

// The index of the tone within 0.005 Hz, or -1, which leaves the caller to choose between
// nearestTone and ignoring the value.
int exactTone(double hz)
{
    for (int i = 0; i < ToneLabels().size(); ++i) {
        if (sameValue(ToneHz(i), hz))
            return i;
    }
    return -1;
}

// The nearest tone of the list; exactly between two, the lower one.
int nearestTone(double hz)
{
    int best = 0;
    for (int i = 1; i < ToneLabels().size(); ++i) {
        // The margin of 1e-9 makes a later tone win only when it is really nearer. Without it,
        // rounding in the subtractions could hand an exact tie to the later tone.
        if (std::fabs(ToneHz(i) - hz) < std::fabs(ToneHz(best) - hz) - 1e-9)
            best = i;
    }
    return best;
}

// Gives a step's index as the entry stores it, or -1 when this model has no step of that size,
// even if another model has one.
int stepOfSize(int modelIndex, double kHz)
{
    for (int s : modelSteps(modelIndex)) {
        if (sameValue(StepKHz(s), kHz))
            return s;
    }
    return -1;
}

// Whether a frequency (MHz, six decimals held) is a whole multiple of a step: within the
// 1 Hz the record resolves, so that the 8.33 kHz raster (25/3 kHz) counts too.
bool multipleOf(double mhz, double kHz)
{
    // Whole hertz first, so that binary residue of the MHz value does not count as a remainder.
    const double hz = std::round(mhz * 1e6);
    // The comparison with 8.33 is exact because usualStep passes that very literal. For 118.008333
    // MHz, 118008333 Hz over 8333.33 rounds to 14161, and 14161 steps are 118008333.33 Hz, a third
    // of a hertz off, so it counts as a multiple.
    const double stepHz = kHz == 8.33 ? 25000.0 / 3.0 : kHz * 1000.0;
    const double n = std::round(hz / stepHz);
    // At least one whole step is required; otherwise a frequency within 1 Hz of zero would be a
    // multiple of every step.
    return n >= 1.0 && std::fabs(hz - n * stepHz) < 1.0;
}

// The usual step for a frequency without one: the largest usual step for its band and
// mode that it is a whole multiple of, among the model's; -1 when none is.
int usualStep(int modelIndex, double mhz, int mode)
{
    // The candidates stand largest first, since the first that fits is taken. Mode 2 is WFM and
    // mode 1 is AM; the range 118 to 137 MHz applies to FM as well as AM.
    QList<double> usual;
    if (mode == 2)
        usual = {100.0, 50.0};
    else if (mode == 1 && mhz < 1.8)
        usual = {10.0, 9.0};
    else if (mhz >= 118.0 && mhz <= 137.0)
        usual = {25.0, 8.33};
    else
        usual = {25.0, 12.5, 10.0, 6.25, 5.0};
    // For FM on 145.5125 MHz, 25 kHz gives 5820.5 steps and fails, and 12.5 kHz gives exactly
    // 11641 and is taken. AM on 0.999 MHz fails 10 kHz and takes 9 kHz, unless the model lacks
    // that step; then the result is -1.
    for (double kHz : usual) {
        const int step = stepOfSize(modelIndex, kHz);
        if (step >= 0 && multipleOf(mhz, kHz))
            return step;
    }
    return -1;
}

// None is an empty word, which convert turns into FM; Other is a word that names none of the three
// modes and makes convert drop the row.
enum class Modulation { Fm, Am, Wfm, None, Other };

// The modulation words of every format, compared without case and padding.
Modulation modulationOf(const QString &word)
{
    const QString m = word.trimmed().toUpper();
    if (m.isEmpty())
        return Modulation::None;
    if (m == QLatin1String("FM") || m == QLatin1String("NFM") || m == QLatin1String("NARROW FM"))
        return Modulation::Fm;
    // Synchronous AM and double sideband are stored as plain AM.
    if (m == QLatin1String("AM") || m == QLatin1String("AM-SYNC") || m == QLatin1String("DSB"))
        return Modulation::Am;
    // The prefix must be followed by a blank or a bracket, so "WFM (stereo)" counts as WFM while a
    // longer word that merely starts with WFM is Other.
    if (m == QLatin1String("WFM") || m.startsWith(QLatin1String("WFM ")) || m.startsWith(QLatin1String("WFM(")))
        return Modulation::Wfm;
    return Modulation::Other;
}

QString oneLine(const QString &note, bool &changed)
{
    QString out = note;
    // The pair goes first, so that a CR LF becomes one space; the single replacements below would
    // make two of it.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    changed = out != note;
    return out;
}

// One row's entry; sets the row's drop for a row that cannot be a channel and adds a
// note for every change made on the way.
ChannelEntry convert(const FreqListRow &f, const FreqListRead &read, int modelIndex, ChannelListRow &row)
{
    ChannelEntry entry;
    // Used as "return drop(...)": it marks the row and yields a blank entry, which
    // MapFrequencyList still appends to keep its lists in step.
    auto drop = [&row](ChannelListDrop reason, const QString &detail = QString()) {
        row.drop = reason;
        row.dropDetail = detail;
        return ChannelEntry{};
    };
    // A problem the reader found outranks all other checks, since the remaining fields of such a
    // row may not mean anything.
    if (!f.problem.isEmpty())
        return drop(ChannelListDrop::Unreadable, f.problem);
    if (f.range)
        return drop(ChannelListDrop::RangeEntry, f.frequencyText);

    // Frequency.
    const QString frequencyText = f.frequencyText.trimmed();
    // An empty text and an unreadable one have different reasons: the first is a row without a
    // frequency, the second a row with a bad one.
    if (frequencyText.isEmpty())
        return drop(ChannelListDrop::NoFrequency);
    if (!f.frequency)
        return drop(ChannelListDrop::BadFrequency, shown(frequencyText));
    const double frequency = *f.frequency;
    // Tested on the held value too: a tiny frequency that HeldMHz turns into 0 would otherwise be
    // stored as an empty channel.
    if (frequency == 0.0 || HeldMHz(frequency) == 0.0)
        return drop(ChannelListDrop::NoFrequency);
    // Written as a negation because a NaN fails each comparison: "frequency <= 0.0" would let it
    // through, this form drops it.
    if (!(frequency > 0.0) || frequency >= 10000.0)
        return drop(ChannelListDrop::BadFrequency, shown(frequencyText));
    entry.frequency = HeldMHz(frequency);
    // The band check sees the held value, the one that is stored, so rounding at a band edge
    // cannot slip past it.
    switch (FrequencyBandFit(modelIndex, entry.frequency)) {
    case BandFit::InBand: break;
    case BandFit::OutOfBand: return drop(ChannelListDrop::FrequencyOutOfBand, FormatMHz(entry.frequency));
    case BandFit::Refused: return drop(ChannelListDrop::FrequencyRefused, FormatMHz(entry.frequency));
    }

    // Modulation.
    switch (modulationOf(f.mode)) {
    case Modulation::Fm: entry.mode = 0; break;
    case Modulation::Am: entry.mode = 1; break;
    case Modulation::Wfm: entry.mode = 2; break;
    case Modulation::None:
        // FM is assumed for an empty mode. The row gets a note only when other rows do name a
        // mode; else MapFrequencyList writes a single note for the list.
        entry.mode = 0;
        // A list that never names one says so once, for the whole file.
        if (!read.neverNamesMode)
            row.notes << QCoreApplication::translate("ChannelList", "no mode: FM");
        break;
    case Modulation::Other: return drop(ChannelListDrop::UnsupportedMode, shown(f.mode));
    }

    // Step.
    const QList<int> &steps = modelSteps(modelIndex);
    const QString stepText = f.stepText.trimmed();
    // Becomes true as soon as the list gives a positive step size, even one the model lacks. The
    // usual step is then not looked up, as a neighbouring size is closer to what the list asked
    // for.
    bool named = false;
    if (!stepText.isEmpty()) {
        if (!f.stepKHz || !(*f.stepKHz > 0.0)) {
            row.notes << QCoreApplication::translate("ChannelList", "step %1: the usual step").arg(shown(stepText));
        } else {
            named = true;
            int chosen = stepOfSize(modelIndex, *f.stepKHz);
            if (chosen < 0) {
                // No exact match: the smallest step above the wanted size is taken, and beyond the
                // largest step the largest. The search relies on modelSteps being in order of
                // size.
                for (int s : steps) {
                    if (StepKHz(s) > *f.stepKHz) {
                        chosen = s;
                        break;
                    }
                }
                if (chosen < 0)
                    chosen = steps.last();
                row.notes << QCoreApplication::translate("ChannelList", "step %1 kHz: %2").arg(numberText(*f.stepKHz), StepLabels().at(chosen));
            }
            entry.step = chosen;
        }
    }
    if (!named) {
        const int usual = usualStep(modelIndex, entry.frequency, entry.mode);
        if (usual >= 0) {
            entry.step = usual;
        } else {
            // FM on 145.501 MHz ends here: it is no whole multiple of 25, 12.5, 10, 6.25 or 5 kHz.
            // The frequency is kept as it is and only the step is a stopgap.
            entry.step = stepOfSize(modelIndex, 5.0);
            row.notes << QCoreApplication::translate("ChannelList", "no usual step fits %1 MHz: 5KHz").arg(FormatMHz(entry.frequency));
        }
    }

    // Shift and offset: the channel list's Duplex and Offset, or a repeater pair.
    QString duplex = f.duplex.trimmed().toLower();
    QString offsetText = f.offsetText.trimmed();
    std::optional<double> offset = f.offset;
    // A transmit frequency overrides Duplex and Offset. Receiving on 145.6 and sending on 145.0
    // MHz gives "-" and an offset of 0.6 MHz, which then pass through the same checks as a written
    // pair.
    if (f.transmit) {
        // Held before the comparison, as entry.frequency is, so that digits finer than the record
        // keeps cannot create a shift.
        const double tx = HeldMHz(*f.transmit);
        duplex = tx > entry.frequency ? QStringLiteral("+") : tx < entry.frequency ? QStringLiteral("-") : QString();
        offset = std::fabs(tx - entry.frequency);
        offsetText = FormatMHz(*offset);
    }
    bool takeOffset = true;
    if (duplex == QLatin1String("+"))
        entry.shift = 16;
    else if (duplex == QLatin1String("-"))
        entry.shift = 32;
    else if (duplex.isEmpty() || duplex == QLatin1String("off"))
        entry.shift = 0;
    else {
        // "split" names a transmit frequency in Offset, no shift.
        entry.shift = 0;
        // The offset field must not be read as a distance here, so the entry keeps its default
        // offset.
        takeOffset = false;
        row.notes << QCoreApplication::translate("ChannelList", "duplex %1: shift OFF").arg(shown(f.duplex));
    }
    if (takeOffset && !offsetText.isEmpty()) {
        if (offset && OffsetFits(*offset)) {
            // Held again, because the subtraction of a repeater pair leaves residue: 145.6 - 145.0
            // is not exactly 0.6 in binary.
            entry.offset = HeldMHz(*offset);
        } else if (entry.shift != 0) {
            // Keeping the shift with the entry's default offset would put the transmitter on a
            // frequency the list never named, so the channel becomes simplex.
            entry.shift = 0;
            row.notes << QCoreApplication::translate("ChannelList", "offset %1 MHz: shift OFF").arg(shown(offsetText));
        } else {
            // With no shift the offset has no effect on transmitting; the default stays and the
            // note names it.
            row.notes << QCoreApplication::translate("ChannelList", "offset %1 MHz: %2").arg(shown(offsetText), FormatMHz(entry.offset));
        }
    }

    // Tone.
    const QString toneMode = f.toneMode.trimmed().toLower();
    // Goes into the upper part of the option value: 3 for "tone" and "tsql" alike, 0 for all other
    // tone modes.
    int kind = 0;
    const std::optional<double> hz = f.tone;
    if (toneMode == QLatin1String("tone") || toneMode == QLatin1String("tsql")) {
        kind = 3;
        if (!hz) {
            // The option is still switched on, with the tone a new entry starts with; the note
            // says which one that is.
            row.notes << QCoreApplication::translate("ChannelList", "no tone frequency: %1").arg(ToneLabels().at(entry.tone));
        } else if (const int exact = exactTone(*hz); exact >= 0) {
            entry.tone = exact;
        } else {
            entry.tone = nearestTone(*hz);
            row.notes << QCoreApplication::translate("ChannelList", "tone %1 Hz: %2").arg(numberText(*hz), ToneLabels().at(entry.tone));
        }
    } else {
        if (!toneMode.isEmpty())
            row.notes << QCoreApplication::translate("ChannelList", "tone mode %1: option OFF").arg(shown(f.toneMode));
        // With the option off the tone is kept only if it is in the list exactly. A tone that is
        // not gets neither the nearest one nor a note, since it is not in use.
        if (hz && exactTone(*hz) >= 0)
            entry.tone = exactTone(*hz);
    }

    // Skip.
    const QString skip = f.skip.trimmed();
    bool skipped = false;
    if (skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        skipped = true;
    else if (!skip.isEmpty())
        row.notes << QCoreApplication::translate("ChannelList", "skip %1: off").arg(shown(skip));
    // The tone kind counts in sixteens and the skip flag adds 8: a tone with skip gives 3 * 16 + 8
    // = 56, a tone alone 48, skip alone 8.
    entry.option = kind * 16 + (skipped ? 8 : 0);

    // Note.
    bool broken = false;
    // Line breaks are replaced before the length is judged, since a CR LF shrinks from two bytes
    // to one.
    entry.note = oneLine(f.name, broken);
    if (broken)
        row.notes << QCoreApplication::translate("ChannelList", "line break in the note: a space");
    // BoundedNote serves only as a test here; entry.note is left unchanged. This limit counts
    // bytes and the next one counts characters, so a note in a non-Latin script can exceed the
    // first while looking short.
    if (BoundedNote(entry.note) != entry.note)
        row.notes << QCoreApplication::translate("ChannelList", "note cut to %1 bytes").arg(NoteMaxBytes);
    else if (entry.note.size() > NoteDialogLength)
        row.notes << QCoreApplication::translate("ChannelList", "note longer than the edit dialog's %1 characters: kept whole").arg(NoteDialogLength);
    // The reader's own notes follow those of the conversion.
    row.notes << f.notes;

    // The last word belongs to the general entry check. Any problem other than a zero frequency is
    // reported as a bad frequency, with the text as the list had it.
    switch (CheckChannelEntry(entry)) {
    case EntryProblem::None: break;
    case EntryProblem::ZeroFrequency: return drop(ChannelListDrop::NoFrequency);
    default: return drop(ChannelListDrop::BadFrequency, shown(frequencyText));
    }
    return entry;
}

// An empty group and "Untagged", gqrx's word for a bookmark without a tag, both mean no group, so
// no bank is made for them.
bool isGroup(const QString &group)
{
    const QString g = group.trimmed();
    return !g.isEmpty() && g.compare(QLatin1String("Untagged"), Qt::CaseInsensitive) != 0;
}

} // namespace

// Unlike CsvDecimalValue, which turns a missing number into 0, this returns an empty optional, so
// a reader can tell "no number" from a written 0.
std::optional<double> ListNumber(QStringView text)
{
    return ReadNumber(text, NumberForm::Whole);
}

// ---- Formats ---------------------------------------------------------------------------

const QList<FreqListFormat> &FreqListFormats()
{
    // Holds the foreign formats alone; Auto, Csv and Unknown are not offered by it.
    static const QList<FreqListFormat> formats = {FreqListFormat::ChannelList, FreqListFormat::Gqrx,
                                                  FreqListFormat::SdrSharp, FreqListFormat::SdrPlusPlus,
                                                  FreqListFormat::Freqman};
    return formats;
}

// FreqListFormatFromName compares against these same strings, so a name changed here changes in
// both directions.
QString FreqListFormatName(FreqListFormat format)
{
    switch (format) {
    case FreqListFormat::Auto: return QStringLiteral("auto");
    case FreqListFormat::Csv: return QStringLiteral("csv");
    case FreqListFormat::ChannelList: return QStringLiteral("channel-list");
    case FreqListFormat::Gqrx: return QStringLiteral("gqrx");
    case FreqListFormat::SdrSharp: return QStringLiteral("sdrsharp");
    case FreqListFormat::SdrPlusPlus: return QStringLiteral("sdrpp");
    case FreqListFormat::Freqman: return QStringLiteral("freqman");
    // Unknown has no name; the empty string returned below is not matched by the lookup either.
    case FreqListFormat::Unknown: break;
    }
    return {};
}

FreqListFormat FreqListFormatFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    for (FreqListFormat f : {FreqListFormat::Auto, FreqListFormat::Csv, FreqListFormat::ChannelList,
                             FreqListFormat::Gqrx, FreqListFormat::SdrSharp, FreqListFormat::SdrPlusPlus,
                             FreqListFormat::Freqman}) {
        if (n == FreqListFormatName(f))
            return f;
    }
    // An empty name ends here too, since each listed format has a name that is not empty.
    return FreqListFormat::Unknown;
}

QString FreqListFormatTitle(FreqListFormat format)
{
    switch (format) {
    case FreqListFormat::Auto: return QStringLiteral("any list");
    case FreqListFormat::Csv: return QStringLiteral("the program's own CSV");
    case FreqListFormat::ChannelList: return QStringLiteral("channel list");
    case FreqListFormat::Gqrx: return QStringLiteral("gqrx bookmarks");
    case FreqListFormat::SdrSharp: return QStringLiteral("SDR# frequency manager");
    case FreqListFormat::SdrPlusPlus: return QStringLiteral("SDR++ frequency manager");
    case FreqListFormat::Freqman: return QStringLiteral("PortaPack Freqman list");
    case FreqListFormat::Unknown: break;
    }
    return {};
}

QString FreqListFormatPattern(FreqListFormat format)
{
    switch (format) {
    case FreqListFormat::SdrSharp: return QStringLiteral("*.xml");
    case FreqListFormat::SdrPlusPlus: return QStringLiteral("*.json");
    // Both spellings are given because file name filters can be case-sensitive.
    case FreqListFormat::Freqman: return QStringLiteral("*.txt *.TXT");
    default: return QStringLiteral("*.csv");
    }
}

// Goes from the surest sign to the weakest: the first character, then a known header line, and
// last a count of typical lines. The order matters, as the later tests would also match text
// inside other formats.
FreqListFormat DetectFreqListFormat(const QByteArray &data)
{
    // Past a byte-order mark and blank space.
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size() && QChar::isSpace(uchar(data.at(start))))
        ++start;
    // The length is limited to what is left, so data of nothing but blanks gives an empty view and
    // falls through to Unknown.
    const QByteArrayView head = QByteArrayView(data).sliced(start, std::min<qsizetype>(4096, data.size() - start));
    // The key is searched in the whole data, as other settings may come before it; the XML element
    // below is looked for in the first 4096 bytes only.
    if (head.startsWith('{'))
        return data.contains("\"lists\"") ? FreqListFormat::SdrPlusPlus : FreqListFormat::Unknown;
    if (head.startsWith('<'))
        return head.contains("ArrayOfMemoryEntry") || head.contains("MemoryEntry") ? FreqListFormat::SdrSharp
                                                                                  : FreqListFormat::Unknown;
    // The first lines that are not blank and not comments.
    QList<QByteArray> lines;
    // Collects up to eight lines, blank ones not counted. Lines starting with "#" are kept,
    // because the gqrx header is one; the counting loop further down skips them.
    for (qsizetype pos = start; pos < data.size() && lines.size() < 8;) {
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            end = data.size();
        // Capped at 4096 bytes, so that a large file without line ends is not copied whole.
        QByteArray line = data.mid(pos, std::min<qsizetype>(end - pos, 4096)).trimmed();
        pos = end + 1;
        if (!line.isEmpty())
            lines << line;
    }
    if (lines.isEmpty())
        return FreqListFormat::Unknown;
    const QByteArray first = lines.first();
    const QByteArray upper = first.toUpper();
    if (upper.startsWith("# TAG NAME") || upper.startsWith("# FREQUENCY"))
        return FreqListFormat::Gqrx;
    // The program's own CSV starts with its header "MODEL","BANK","CHANNEL",... or with a
    // record, whose first field is the model's name.
    if (upper.startsWith("\"MODEL\"") || upper.startsWith("MODEL,") || upper.startsWith("\"TQ-M4"))
        return FreqListFormat::Csv;
    // The channel list's header has a Frequency column (the one column its reader needs).
    for (QByteArray name : upper.split(',')) {
        name = name.trimmed();
        // The size test keeps a lone quote, which both starts and ends the name, from passing as a
        // pair.
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2).trimmed();
        if (name == "FREQUENCY")
            return FreqListFormat::ChannelList;
    }
    // Freqman columns are key=value with the keys of its entries, in any order.
    static const QList<QByteArray> freqmanKeys = {"f", "a", "b", "r", "t", "m", "bw", "s", "d", "c"};
    int freqman = 0;
    int gqrx = 0;
    for (const QByteArray &line : lines) {
        if (line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        const qsizetype comma = line.indexOf(',');
        // The first "=" must stand before the first comma and follow a known key exactly:
        // "f=145500000,d=Calling" has them at 1 and 11 with key "f". A comma first means the "="
        // belongs to a later column. Other lines count for gqrx when four semicolons split them
        // into five fields.
        if (eq > 0 && (comma < 0 || eq < comma) && freqmanKeys.contains(line.left(eq)))
            ++freqman;
        else if (line.count(';') == 4)
            ++gqrx;
    }
    // A tie goes to Freqman, since a key=value start is a stronger sign than a number of
    // semicolons.
    if (freqman > 0 && freqman >= gqrx)
        return FreqListFormat::Freqman;
    if (gqrx > 0)
        return FreqListFormat::Gqrx;
    return FreqListFormat::Unknown;
}

FreqListRead ReadFreqListRows(const QByteArray &data, FreqListFormat format)
{
    // Replaced before the switch, so the result carries the detected format and not Auto.
    if (format == FreqListFormat::Auto)
        format = DetectFreqListFormat(data);
    FreqListRead read;
    switch (format) {
    case FreqListFormat::ChannelList: read = ReadChannelListRows(data); break;
    case FreqListFormat::Gqrx: read = ReadGqrxBookmarks(data); break;
    case FreqListFormat::SdrSharp: read = ReadSdrSharpList(data); break;
    case FreqListFormat::SdrPlusPlus: read = ReadSdrPlusPlusList(data); break;
    case FreqListFormat::Freqman: read = ReadFreqmanList(data); break;
    // This CSV names bands and slots itself and goes through ImportCsv; here it gets its own
    // error, so the user can be told so.
    case FreqListFormat::Csv: read.error = ChannelListError::CloneUtilityCsv; break;
    case FreqListFormat::Auto:
    case FreqListFormat::Unknown: read.error = ChannelListError::UnknownFormat; break;
    }
    // Set after the switch, because each reader returns a whole new result that overwrites the
    // earlier one.
    read.format = format;
    // A list that failed partway yields no rows, so half a list is never mapped.
    if (read.error != ChannelListError::None)
        read.rows.clear();
    return read;
}

// ---- Mapping ---------------------------------------------------------------------------

ChannelListImport MapFrequencyList(const FreqListRead &read, const FreqListOptions &options)
{
    ChannelListImport result;
    ChannelListReport &report = result.report;
    report.modelIndex = options.modelIndex;
    report.formatTitle = read.format == FreqListFormat::ChannelList ? QString() : FreqListFormatTitle(read.format);
    report.error = read.error;
    report.errorLine = read.errorLine;
    report.errorDetail = read.errorDetail;
    if (read.error != ChannelListError::None)
        return result;
    // The error points at the first row beyond the limit, whose index equals the limit.
    if (read.rows.size() > MaxChannelListRows) {
        report.error = ChannelListError::TooManyRows;
        report.errorLine = read.rows.at(MaxChannelListRows).line;
        return result;
    }
    if (read.neverNamesMode && !read.rows.isEmpty())
        report.notes << QCoreApplication::translate("ChannelList", "The list names no modulation: every channel is FM.");

    // Locations in the list count only when the caller asks for neither a first slot nor banks;
    // either choice overrides them.
    const bool byLocation = read.byLocation && options.firstSlot == NoFirstSlot && !options.banksFromGroups;
    report.rows.reserve(read.rows.size());
    // Runs parallel to report.rows: row i and entry i belong together, which is why dropped rows
    // get a blank entry as well.
    QList<ChannelEntry> entries;
    entries.reserve(read.rows.size());
    for (const FreqListRow &f : read.rows) {
        ChannelListRow row;
        row.line = f.line;
        row.location = shown(f.location);
        row.name = shown(f.name);
        row.group = f.group.trimmed();
        if (byLocation) {
            const QString location = f.location.trimmed();
            bool ok = false;
            const int n = location.toInt(&ok);
            if (location.isEmpty())
                row.drop = ChannelListDrop::NoLocation;
            else if (!ok || n < 0 || n >= MemoryChannelCount) {
                row.drop = ChannelListDrop::BadLocation;
                row.dropDetail = shown(location);
            } else
                row.slot = n;
        }
        ChannelEntry entry;
        // A row already dropped for its location is not converted, so that first reason stays.
        if (row.drop == ChannelListDrop::None)
            entry = convert(f, read, options.modelIndex, row);
        // A row may have received its location's slot above and been dropped by convert
        // afterwards; it must not keep the slot.
        if (!row.stored())
            row.slot = -1;
        report.rows.append(row);
        entries.append(entry);
    }

    // Places: by Location, by group into banks, or one after the other.
    QList<qsizetype> order;   // rows in the order they take channels
    if (options.banksFromGroups) {
        // Groups keep the order in which they first appear. groupIndex gives a group's position,
        // which is the same in groups and members. Names are compared with case, so "Air" and
        // "AIR" make two banks.
        QStringList groups;
        QHash<QString, qsizetype> groupIndex;
        QList<QList<qsizetype>> members;
        QList<qsizetype> loose;
        for (qsizetype i = 0; i < report.rows.size(); ++i) {
            if (!report.rows[i].stored())
                continue;
            const QString g = report.rows[i].group;
            if (!isGroup(g)) {
                loose << i;
                continue;
            }
            auto it = groupIndex.constFind(g);
            if (it == groupIndex.constEnd()) {
                it = groupIndex.insert(g, groups.size());
                groups << g;
                members.append(QList<qsizetype>());
            }
            members[*it] << i;
        }
        // The last bank in use holds a programmed channel; the groups' banks follow it.
        int lastUsed = -1;
        int nextSlot = 0;
        if (options.image) {
            const CloneImage &image = *options.image;
            int start = 0;
            for (int b = 0; b < BankCount; ++b) {
                const int size = std::max<int>(0, image.BankSizes[b]);
                // Banks lie end to end over the channels. The upper limit keeps the index inside
                // the arrays even when the sizes add up to more than there are channels.
                for (int s = start; s < std::min(start + size, MemoryChannelCount); ++s) {
                    if (image.MemValue[s][FieldFrequency] != 0.0 && !image.MemText[s][FieldFrequency].isEmpty()) {
                        lastUsed = b;
                        break;
                    }
                }
                start += size;
            }
            // Skips the whole last used bank, its free places included. With sizes 10 and 20 and
            // bank 1 in use, the groups start in bank 2 at slot 30.
            for (int b = 0; b <= lastUsed; ++b)
                nextSlot += std::max<int>(0, image.BankSizes[b]);
        }
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const int bank = lastUsed + 1 + int(g);
            // Counts only the rows that got a slot, so the bank's size covers exactly its
            // channels. With 990 slots taken of 1000, a group of 15 gets a bank of 10 and its last
            // five rows are dropped.
            int size = 0;
            for (qsizetype i : members[g]) {
                ChannelListRow &row = report.rows[i];
                if (bank >= BankCount) {
                    row.drop = ChannelListDrop::NoBankLeft;
                    row.dropDetail = shown(row.group);
                } else if (nextSlot >= MemoryChannelCount) {
                    row.drop = ChannelListDrop::NoSlotLeft;
                } else {
                    row.slot = nextSlot++;
                    row.bank = bank;
                    ++size;
                }
            }
            if (bank < BankCount && size > 0)
                result.banks.append(ChannelListImport::Bank{bank, size});
        }
        // Later banks hold no channel: they are emptied, so that the groups' banks keep
        // their sizes within the 1000 channels.
        if (options.image && !result.banks.isEmpty()) {
            // Read before the loop appends to the same list, while the last element is still the
            // last group's bank.
            const int after = result.banks.last().bank + 1;
            int emptied = 0;
            for (int b = after; b < BankCount; ++b) {
                if (options.image->BankSizes[b] != 0) {
                    result.banks.append(ChannelListImport::Bank{b, 0});
                    ++emptied;
                }
            }
            if (emptied > 0)
                report.notes << QCoreApplication::translate("ChannelList", "Banks %1 to 49 held no channel: their sizes are now 0.").arg(after);
        }
        // Rows without a group follow the last bank directly and belong to none. Placing them
        // earlier would shift the banks, whose start follows from the sizes before them.
        for (qsizetype i : loose) {
            ChannelListRow &row = report.rows[i];
            if (nextSlot >= MemoryChannelCount)
                row.drop = ChannelListDrop::NoSlotLeft;
            else {
                row.slot = nextSlot++;
                if (!groups.isEmpty())
                    row.notes << QCoreApplication::translate("ChannelList", "no group: after the banks");
            }
        }
    } else if (!byLocation) {
        // Dropped rows use up no slot, so the stored ones lie without gaps from the first slot on.
        int nextSlot = options.firstSlot == NoFirstSlot ? 0 : options.firstSlot;
        for (ChannelListRow &row : report.rows) {
            if (!row.stored())
                continue;
            if (nextSlot >= MemoryChannelCount)
                row.drop = ChannelListDrop::NoSlotLeft;
            else
                row.slot = nextSlot++;
        }
    }

    // A repeated channel keeps the later row; the earlier one counts as replaced.
    QHash<int, qsizetype> rowOfSlot;
    // Only locations can repeat a slot, as the other two ways hand out each slot once. On a third
    // row for the same slot the map already names the second, so each row replaces its direct
    // predecessor.
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        ChannelListRow &row = report.rows[i];
        if (!row.stored())
            continue;
        if (const auto earlier = rowOfSlot.constFind(row.slot); earlier != rowOfSlot.constEnd()) {
            ChannelListRow &old = report.rows[*earlier];
            row.notes << QCoreApplication::translate("ChannelList", "replaces line %1").arg(old.line);
            old.drop = ChannelListDrop::Replaced;
            old.dropDetail = QString::number(row.line);
            old.slot = -1;
        }
        rowOfSlot.insert(row.slot, i);
    }
    // Channels come out in file order, not in slot order, and each slot appears once.
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        if (report.rows[i].stored())
            result.channels.append(ChannelListImport::Channel{report.rows[i].slot, entries[i]});
    }
    return result;
}

bool ReadFreqListBytes(const QString &path, QByteArray &data, ChannelListError &error, QString *reason)
{
    // The reason is optional; going through this helper spares each exit a null test.
    const auto because = [reason](const QString &text) {
        if (reason)
            *reason = text;
    };
    because(QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        because(file.errorString());
        error = ChannelListError::OpenFailed;
        return false;
    }
    // One byte more than allowed is requested: getting it proves the file too large without
    // reading the rest, and a file of exactly the limit still passes.
    data = file.read(MaxFreqListBytes + 1);
    if (data.size() > MaxFreqListBytes) {
        // The read itself succeeded, so the file object has no error to quote; the system's own
        // text for a file that is too large stands in.
        because(QString::fromLocal8Bit(std::strerror(EFBIG)));
        error = ChannelListError::ReadFailed;
        data.clear();
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        because(file.errorString());
        error = ChannelListError::ReadFailed;
        return false;
    }
    error = ChannelListError::None;
    return true;
}

ChannelListImport ImportFreqListData(const QByteArray &data, FreqListFormat format, const FreqListOptions &options)
{
    // Applies the file limit to bytes from any source. The error still goes through
    // MapFrequencyList, so the report has its model, title and error filled in as usual.
    if (data.size() > MaxFreqListBytes) {
        FreqListRead read;
        read.format = format;
        read.error = ChannelListError::ReadFailed;
        return MapFrequencyList(read, options);
    }
    return MapFrequencyList(ReadFreqListRows(data, format), options);
}

// Adds up the sizes from bank 0: with sizes 10 and 20, slot 12 lies in bank 1. A negative size
// counts as 0, and a slot past the last bank gives -1.
int BankOfSlot(const CloneImage &image, int slot)
{
    int start = 0;
    for (int b = 0; b < BankCount; ++b) {
        const int size = std::max<int>(0, image.BankSizes[b]);
        if (slot >= start && slot < start + size)
            return b;
        start += size;
    }
    return -1;
}

// The size of each step in kHz, and of each tone in Hz, read once from their labels.
double StepKHz(int step)
{
    // Built on the first call in the order of StepLabels, so a step's index works in both lists.
    // The index must be valid: the -1 of stepOfSize may not be passed in.
    static const QList<double> sizes = [] {
        QList<double> list;
        for (const QString &label : StepLabels()) {
            // Takes the number at the start of the label and ignores the unit after it; "5KHz"
            // gives 5. A label ending in MHz is scaled to kHz.
            const double value = CsvDecimalValue(label);
            list << (label.endsWith(QLatin1String("MHz")) ? value * 1000.0 : value);
        }
        return list;
    }();
    return sizes.at(step);
}

double ToneHz(int tone)
{
    // Same scheme as the step sizes: one entry per label, read once, and the index must lie within
    // ToneLabels.
    static const QList<double> tones = [] {
        QList<double> list;
        for (const QString &label : ToneLabels())
            list << CsvDecimalValue(label);
        return list;
    }();
    return tones.at(tone);
}

} // namespace tqm4

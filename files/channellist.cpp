// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/channellist.h"

#include "files/csv.h"
#include "files/csvreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace tqm4 {

namespace {

enum Column {
    ColLocation, ColName, ColFrequency, ColDuplex, ColOffset, ColTone, ColRToneFreq, ColCToneFreq,
    ColDtcsCode, ColDtcsPolarity, ColRxDtcsCode, ColCrossMode, ColMode, ColTStep, ColSkip, ColPower,
    ColComment, ColUrCall, ColRpt1Call, ColRpt2Call, ColDvCode, ColumnCount
};

// Header fields beyond this many are not kept (no list has so many columns).
constexpr int MaxHeaderColumns = 1000;
// How much of a refused text a report line shows.
constexpr int ShownTextLength = 24;

const QString DefaultTone = QStringLiteral("88.5");

// A number as channel lists write it: a dot, no thousands separators, nothing after it.
std::optional<double> numberOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    char digits[65];
    qsizetype n = 0;
    for (const QChar c : t) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        digits[n++] = char(c.unicode());
    }
    // from_chars takes no leading plus sign.
    const char *begin = digits;
    if (*begin == '+' && n > 1 && begin[1] != '-')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, digits + n, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != digits + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A refused text as a report shows it: on one line, not too long.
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

// A number for a report line: as short as it is ("2.5", "88.6").
QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

// The size of each step in kHz, and of each tone in Hz, read once from their labels.
double stepKHz(int step)
{
    static const QList<double> sizes = [] {
        QList<double> list;
        for (const QString &label : StepLabels()) {
            const double value = CsvDecimalValue(label);
            list << (label.endsWith(QLatin1String("MHz")) ? value * 1000.0 : value);
        }
        return list;
    }();
    return sizes.at(step);
}

double toneHz(int tone)
{
    static const QList<double> tones = [] {
        QList<double> list;
        for (const QString &label : ToneLabels())
            list << CsvDecimalValue(label);
        return list;
    }();
    return tones.at(tone);
}

// The steps the memory channels of a model offer (the edit dialog's items), smallest first.
const QList<int> &modelSteps(int modelIndex)
{
    static const auto make = [](bool nine) {
        QList<int> steps;
        for (int i = nine ? 0 : 1; i <= 13; ++i)
            steps << i;
        steps << 19;
        std::sort(steps.begin(), steps.end(), [](int a, int b) { return stepKHz(a) < stepKHz(b); });
        return steps;
    };
    static const QList<int> withNine = make(true);
    static const QList<int> withoutNine = make(false);
    return (modelIndex == ModelT || modelIndex == ModelK) ? withoutNine : withNine;
}

bool sameValue(double a, double b) { return std::fabs(a - b) < 0.005; }

// The tone of the list with exactly this frequency, if any.
int exactTone(double hz)
{
    for (int i = 0; i < ToneLabels().size(); ++i) {
        if (sameValue(toneHz(i), hz))
            return i;
    }
    return -1;
}

int nearestTone(double hz)
{
    int best = 0;
    for (int i = 1; i < ToneLabels().size(); ++i) {
        if (std::fabs(toneHz(i) - hz) < std::fabs(toneHz(best) - hz))
            best = i;
    }
    return best;
}

// ---- One row --------------------------------------------------------------------------

struct RowFields {
    std::array<QString, ColumnCount> text;
    const QString &operator[](Column c) const { return text[c]; }
};

// Converts a row's fields into an entry; sets row.drop (and its detail) for a row that
// cannot be imported, and adds a note for every change made on the way.
ChannelEntry convertRow(const RowFields &f, int modelIndex, ChannelListRow &row)
{
    ChannelEntry entry;
    auto drop = [&row](ChannelListDrop reason, const QString &detail = QString()) {
        row.drop = reason;
        row.dropDetail = detail;
        return ChannelEntry{};
    };

    // Frequency.
    const QString frequencyText = f[ColFrequency].trimmed();
    if (frequencyText.isEmpty())
        return drop(ChannelListDrop::NoFrequency);
    const std::optional<double> frequency = numberOf(frequencyText);
    if (!frequency)
        return drop(ChannelListDrop::BadFrequency, shown(frequencyText));
    if (*frequency == 0.0 || HeldMHz(*frequency) == 0.0)
        return drop(ChannelListDrop::NoFrequency);
    if (*frequency < 0.0 || *frequency >= 10000.0)
        return drop(ChannelListDrop::BadFrequency, shown(frequencyText));
    entry.frequency = HeldMHz(*frequency);
    switch (FrequencyBandFit(modelIndex, entry.frequency)) {
    case BandFit::InBand: break;
    case BandFit::OutOfBand: return drop(ChannelListDrop::FrequencyOutOfBand, FormatMHz(entry.frequency));
    case BandFit::Refused: return drop(ChannelListDrop::FrequencyRefused, FormatMHz(entry.frequency));
    }

    // Mode.
    const QString mode = f[ColMode].trimmed().toUpper();
    if (mode == QLatin1String("FM") || mode == QLatin1String("NFM"))
        entry.mode = 0;
    else if (mode == QLatin1String("AM"))
        entry.mode = 1;
    else if (mode == QLatin1String("WFM"))
        entry.mode = 2;
    else if (mode.isEmpty()) {
        entry.mode = 0;
        row.notes << QCoreApplication::translate("ChannelList", "no mode: FM");
    } else
        return drop(ChannelListDrop::UnsupportedMode, shown(f[ColMode]));

    // Step.
    const QString stepText = f[ColTStep].trimmed();
    if (!stepText.isEmpty()) {
        const std::optional<double> kHz = numberOf(stepText);
        const QList<int> &steps = modelSteps(modelIndex);
        if (!kHz || *kHz <= 0.0) {
            row.notes << QCoreApplication::translate("ChannelList", "step %1: %2").arg(shown(stepText), StepLabels().at(entry.step));
        } else {
            int chosen = -1;
            for (int s : steps) {
                if (sameValue(stepKHz(s), *kHz)) {
                    chosen = s;
                    break;
                }
            }
            if (chosen < 0) {
                for (int s : steps) {
                    if (stepKHz(s) > *kHz) {
                        chosen = s;
                        break;
                    }
                }
                if (chosen < 0)
                    chosen = steps.last();
                row.notes << QCoreApplication::translate("ChannelList", "step %1 kHz: %2").arg(numberText(*kHz), StepLabels().at(chosen));
            }
            entry.step = chosen;
        }
    }

    // Shift and offset.
    const QString duplex = f[ColDuplex].trimmed().toLower();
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
        takeOffset = false;
        row.notes << QCoreApplication::translate("ChannelList", "duplex %1: shift OFF").arg(shown(f[ColDuplex]));
    }
    const QString offsetText = f[ColOffset].trimmed();
    if (takeOffset && !offsetText.isEmpty()) {
        const std::optional<double> offset = numberOf(offsetText);
        if (offset && OffsetFits(*offset)) {
            entry.offset = HeldMHz(*offset);
        } else if (entry.shift != 0) {
            entry.shift = 0;
            row.notes << QCoreApplication::translate("ChannelList", "offset %1 MHz: shift OFF").arg(shown(offsetText));
        } else {
            row.notes << QCoreApplication::translate("ChannelList", "offset %1 MHz: %2").arg(shown(offsetText), FormatMHz(entry.offset));
        }
    }

    // Tone.
    const QString toneMode = f[ColTone].trimmed().toLower();
    int kind = 0;
    if (toneMode == QLatin1String("tone") || toneMode == QLatin1String("tsql")) {
        kind = 3;
        const bool squelch = toneMode == QLatin1String("tsql");
        const QString hzText = (squelch ? f[ColCToneFreq] : f[ColRToneFreq]).trimmed();
        const std::optional<double> hz = numberOf(hzText);
        if (!hz) {
            row.notes << QCoreApplication::translate("ChannelList", "no tone frequency: %1").arg(ToneLabels().at(entry.tone));
        } else if (const int exact = exactTone(*hz); exact >= 0) {
            entry.tone = exact;
        } else {
            entry.tone = nearestTone(*hz);
            row.notes << QCoreApplication::translate("ChannelList", "tone %1 Hz: %2").arg(numberText(*hz), ToneLabels().at(entry.tone));
        }
    } else {
        if (!toneMode.isEmpty())
            row.notes << QCoreApplication::translate("ChannelList", "tone mode %1: option OFF").arg(shown(f[ColTone]));
        // The tone is kept for a later choice of the option Tone, when the list has it.
        if (const std::optional<double> hz = numberOf(f[ColRToneFreq]); hz && exactTone(*hz) >= 0)
            entry.tone = exactTone(*hz);
    }

    // Skip.
    const QString skip = f[ColSkip].trimmed();
    bool skipped = false;
    if (skip.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        skipped = true;
    else if (!skip.isEmpty())
        row.notes << QCoreApplication::translate("ChannelList", "skip %1: off").arg(shown(skip));
    entry.option = kind * 16 + (skipped ? 8 : 0);

    // Note.
    entry.note = f[ColName];
    if (!f[ColComment].isEmpty())
        entry.note += QLatin1Char(' ') + f[ColComment];
    if (BoundedNote(entry.note) != entry.note)
        row.notes << QCoreApplication::translate("ChannelList", "note cut to %1 bytes").arg(NoteMaxBytes);

    // What the record holds (every value above is one it holds; the check stays the
    // importers' one step).
    switch (CheckChannelEntry(entry)) {
    case EntryProblem::None: break;
    case EntryProblem::ZeroFrequency: return drop(ChannelListDrop::NoFrequency);
    default: return drop(ChannelListDrop::BadFrequency, shown(frequencyText));
    }
    return entry;
}

// Quotes a field when it holds a separator or a quote; quotes inside are doubled.
void appendField(QByteArray &out, const QString &text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote) {
        out += text.toUtf8();
        return;
    }
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    out += '"';
    out += doubled.toUtf8();
    out += '"';
}

ChannelListImport failed(ChannelListError error, qint64 line, int modelIndex)
{
    ChannelListImport result;
    result.report.error = error;
    result.report.errorLine = line;
    result.report.modelIndex = modelIndex;
    return result;
}

} // namespace

const QStringList &ChannelListColumns()
{
    static const QStringList names = {
        "Location", "Name", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq",
        "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
        "Skip", "Power", "Comment", "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};
    return names;
}

// ---- Export ----------------------------------------------------------------------------

QByteArray ChannelListExportData(const CloneImage &image)
{
    QByteArray data = ChannelListColumns().join(QLatin1Char(',')).toLatin1() + "\r\n";
    for (int slot = 0; slot < MemoryChannelCount; ++slot) {
        const FieldValues &v = image.MemValue[slot];
        if (v[FieldFrequency] == 0.0 || image.MemText[slot][FieldFrequency].isEmpty())
            continue;
        const int option = std::isfinite(v[FieldOption]) ? int(v[FieldOption]) : 0;
        const int shift = int(v[FieldShift]);
        const int tone = int(v[FieldTone]);
        const int step = int(v[FieldStep]);
        QString toneHzText = DefaultTone;
        if (tone >= 0 && tone < ToneLabels().size())
            toneHzText = numberText(toneHz(tone));
        if (!toneHzText.contains(QLatin1Char('.')))
            toneHzText += QStringLiteral(".0");
        const QString stepText = (step >= 0 && step < StepLabels().size())
            ? QString::number(stepKHz(step), 'f', 2) : QStringLiteral("20.00");
        const QStringList fields = {
            QString::number(slot),
            image.MemText[slot][FieldNote],
            FormatMHz(v[FieldFrequency]),
            shift == 16 ? QStringLiteral("+") : shift == 32 ? QStringLiteral("-") : QString(),
            FormatMHz(v[FieldShiftFreq]),
            option >= 0 && option / 16 == 3 ? QStringLiteral("Tone") : QString(),
            toneHzText,
            DefaultTone,
            QStringLiteral("023"),
            QStringLiteral("NN"),
            QStringLiteral("023"),
            QStringLiteral("Tone->Tone"),
            ModeText(int(v[FieldMode])),
            stepText,
            option >= 0 && option % 16 >= 8 ? QStringLiteral("S") : QString(),
            QString(), QString(), QString(), QString(), QString(), QString()};
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                data += ',';
            appendField(data, fields.at(i));
        }
        data += "\r\n";
    }
    return data;
}

FileResult ExportChannelList(const CloneImage &image, const QString &path)
{
    return WriteWholeFile(path, ChannelListExportData(image));
}

// ---- Import ----------------------------------------------------------------------------

int ChannelListReport::storedCount() const
{
    return int(std::count_if(rows.begin(), rows.end(), [](const ChannelListRow &r) { return r.stored(); }));
}

int ChannelListReport::droppedCount() const
{
    return int(rows.size()) - storedCount();
}

int ChannelListReport::changedCount() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const ChannelListRow &r) { return r.stored() && !r.notes.isEmpty(); }));
}

int ChannelListImport::firstSlot() const
{
    int first = MemoryChannelCount;
    for (const Channel &c : channels)
        first = std::min(first, c.slot);
    return channels.isEmpty() ? 0 : first;
}

int ChannelListImport::slotCount() const
{
    if (channels.isEmpty())
        return 0;
    int last = 0;
    for (const Channel &c : channels)
        last = std::max(last, c.slot);
    return last - firstSlot() + 1;
}

namespace {
// The header of this program's own CSV export (its model, bank and channel columns), which
// names a frequency column too but holds no channel list.
bool isCloneCsvHeader(const QStringList &record)
{
    QStringList names;
    for (const QString &field : record)
        names << field.trimmed().toUpper();
    if (!names.isEmpty() && names.first().startsWith(QChar(0xFEFF)))
        names.first() = names.first().mid(1).trimmed();
    const QStringList &own = CsvHeaderNames();
    return names.size() >= 3 && names.mid(0, 3) == own.mid(0, 3);
}
} // namespace

ChannelListImport ReadChannelList(QIODevice &device, int modelIndex, int firstSlot)
{
    CsvFieldReader reader(device, CsvFieldReader::DoubledQuotes);
    ChannelListImport result;
    result.report.modelIndex = modelIndex;

    // Column positions of the file, by name (trimmed, any case); -1 when missing.
    std::array<int, ColumnCount> position;
    position.fill(-1);
    bool haveHeader = false;
    ChannelListError headerError = ChannelListError::NoFrequencyColumn;   // when the header is unusable
    int keptFields = MaxHeaderColumns;   // fields of a row that are kept
    int nextSlot = firstSlot;
    QHash<int, qint64> lineOfSlot;

    QStringList record;
    qint64 recordLine = 0;
    bool any = false;   // the record has a field that is not blank

    auto finishRecord = [&]() -> bool {
        const bool blank = !any;
        any = false;
        if (blank) {
            record.clear();
            return true;
        }
        if (!haveHeader) {
            for (int i = 0; i < record.size(); ++i) {
                QString name = record.at(i).trimmed();
                if (i == 0 && name.startsWith(QChar(0xFEFF)))
                    name = name.mid(1).trimmed();
                int found = -1;
                for (int c = 0; c < ColumnCount && found < 0; ++c) {
                    if (ChannelListColumns().at(c).compare(name, Qt::CaseInsensitive) == 0)
                        found = c;
                }
                if (found >= 0 && position[found] < 0)
                    position[found] = i;
            }
            if (position[ColFrequency] < 0 || position[ColLocation] < 0) {
                headerError = isCloneCsvHeader(record) ? ChannelListError::CloneUtilityCsv
                    : position[ColFrequency] < 0       ? ChannelListError::NoFrequencyColumn
                                                       : ChannelListError::NoLocationColumn;
                return false;
            }
            haveHeader = true;
            keptFields = 1 + *std::max_element(position.begin(), position.end());
            record.clear();
            return true;
        }
        if (result.report.rows.size() >= MaxChannelListRows) {
            result = failed(ChannelListError::TooManyRows, recordLine, modelIndex);
            return false;
        }
        RowFields fields;
        for (int c = 0; c < ColumnCount; ++c) {
            if (position[c] >= 0 && position[c] < record.size())
                fields.text[c] = record.at(position[c]);
        }
        record.clear();

        ChannelListRow row;
        row.line = recordLine;
        row.location = shown(fields[ColLocation]);
        row.name = shown(fields[ColName]);
        int slot = -1;
        if (firstSlot == NoFirstSlot) {
            const QString location = fields[ColLocation].trimmed();
            bool ok = false;
            const int n = location.toInt(&ok);
            if (location.isEmpty()) {
                row.drop = ChannelListDrop::NoLocation;
            } else if (!ok || n < 0 || n >= MemoryChannelCount) {
                row.drop = ChannelListDrop::BadLocation;
                row.dropDetail = shown(location);
            } else {
                slot = n;
            }
        }
        ChannelEntry entry;
        if (row.drop == ChannelListDrop::None)
            entry = convertRow(fields, modelIndex, row);
        if (row.drop == ChannelListDrop::None && firstSlot != NoFirstSlot) {
            // Only the rows imported take a channel: a dropped row leaves no gap.
            if (nextSlot >= MemoryChannelCount)
                row.drop = ChannelListDrop::NoSlotLeft;
            else
                slot = nextSlot++;
        }
        if (row.drop == ChannelListDrop::None) {
            row.slot = slot;
            if (const auto earlier = lineOfSlot.constFind(slot); earlier != lineOfSlot.constEnd())
                row.notes << QCoreApplication::translate("ChannelList", "replaces line %1").arg(*earlier);
            lineOfSlot.insert(slot, row.line);
            result.channels.append({slot, entry});
        }
        result.report.rows.append(row);
        return true;
    };

    CsvField field;
    for (;;) {
        const CsvFieldReader::Status status = reader.next(field);
        if (status == CsvFieldReader::Failed) {
            const ChannelListError error = reader.error() == CsvFieldReader::UnclosedQuote
                ? ChannelListError::UnclosedQuote : ChannelListError::ReadFailed;
            return failed(error, reader.fieldLine(), modelIndex);
        }
        if (status == CsvFieldReader::End)
            break;
        if (record.isEmpty())
            recordLine = field.line;
        if (record.size() < keptFields)
            record << field.text;
        any = any || !field.text.trimmed().isEmpty();
        if (field.endsRecord && !finishRecord()) {
            if (!haveHeader)
                return failed(headerError, recordLine, modelIndex);
            return result;
        }
    }
    if (!record.isEmpty() && !finishRecord()) {
        if (!haveHeader)
            return failed(headerError, recordLine, modelIndex);
        return result;
    }
    if (!haveHeader)
        return failed(ChannelListError::NoFrequencyColumn, 1, modelIndex);
    return result;
}

ChannelListImport ReadChannelList(const QString &path, int modelIndex, int firstSlot)
{
    SetFileErrorReason(QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetFileErrorReason(file.errorString());
        return failed(ChannelListError::OpenFailed, 0, modelIndex);
    }
    if (file.size() > CsvFieldReader::MaxBytes) {
        SetFileErrorReason(QString::fromLocal8Bit(std::strerror(EFBIG)));
        return failed(ChannelListError::ReadFailed, 0, modelIndex);
    }
    return ReadChannelList(file, modelIndex, firstSlot);
}

void ApplyChannelList(CloneImage &image, const ChannelListImport &import)
{
    if (!import.ok())
        return;
    bool stored = false;
    for (const ChannelListImport::Channel &c : import.channels)
        stored = StoreChannelEntry(image, c.slot, c.entry, true) == EntryProblem::None || stored;
    if (stored)
        image.Modified = true;
}

FileResult ImportChannelList(CloneImage &image, const QString &path, int firstSlot, ChannelListReport *report)
{
    return ImportChannelList(image, ReadChannelList(path, image.ModelIndex, firstSlot), report);
}

FileResult ImportChannelList(CloneImage &image, QIODevice &device, int firstSlot, ChannelListReport *report)
{
    SetFileErrorReason(QString());
    return ImportChannelList(image, ReadChannelList(device, image.ModelIndex, firstSlot), report);
}

FileResult ImportChannelList(CloneImage &image, const ChannelListImport &import, ChannelListReport *report)
{
    if (report)
        *report = import.report;
    if (!import.ok())
        return FileResult::FileOpenError;
    ApplyChannelList(image, import);
    return FileResult::Ok;
}

} // namespace tqm4

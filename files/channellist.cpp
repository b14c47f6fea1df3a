// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/channellist.h"

#include "files/csv.h"
#include "files/csvreader.h"
#include "files/freqlist.h"

#include <QBuffer>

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

// The order must match ChannelListColumns() and the field list in ChannelListExportData, since the
// same number indexes all three. ColumnCount stays last because it sizes the arrays.
enum Column {
    ColLocation, ColName, ColFrequency, ColDuplex, ColOffset, ColTone, ColRToneFreq, ColCToneFreq,
    ColDtcsCode, ColDtcsPolarity, ColRxDtcsCode, ColCrossMode, ColMode, ColTStep, ColSkip, ColPower,
    ColComment, ColUrCall, ColRpt1Call, ColRpt2Call, ColDvCode, ColumnCount
};

// Header fields beyond this many are not kept (no list has so many columns).
constexpr int MaxHeaderColumns = 1000;

// Fills cToneFreq in every exported row, and rToneFreq where the channel's tone index is outside
// the label list.
const QString DefaultTone = QStringLiteral("88.5");

std::optional<double> numberOf(const QString &text) { return ListNumber(text); }

// A number for a report line: as short as it is ("2.5", "88.6").
QString numberText(double value)
{
    // The 'g' form drops trailing zeros, so 100.0 comes out as "100"; the export puts the ".0"
    // back.
    return QString::number(value, 'g', 10);
}



// A column the file lacks, or a row too short to reach it, leaves its text empty, so both read the
// same as a blank field.
struct RowFields {
    std::array<QString, ColumnCount> text;
    const QString &operator[](Column c) const { return text[c]; }
};

// The plain row of a channel-list row: its texts, and the numbers read from them.
FreqListRow plainRow(const RowFields &f, qint64 line)
{
    // Converts only and drops nothing: the mapping in MapFrequencyList comes afterwards. Texts are
    // kept beside the numbers, because a number that cannot be read leaves its field at the
    // default and only the text still shows what the file said.
    FreqListRow row;
    row.line = line;
    row.location = f[ColLocation];
    row.name = f[ColName];
    if (!f[ColComment].isEmpty())
        row.name += QLatin1Char(' ') + f[ColComment];
    row.frequencyText = f[ColFrequency];
    if (const std::optional<double> mhz = numberOf(f[ColFrequency]))
        row.frequency = *mhz;
    row.mode = f[ColMode];
    row.stepText = f[ColTStep].trimmed();
    if (const std::optional<double> kHz = numberOf(f[ColTStep]))
        row.stepKHz = *kHz;
    row.duplex = f[ColDuplex];
    row.offsetText = f[ColOffset].trimmed();
    row.offset = numberOf(f[ColOffset]);
    row.toneMode = f[ColTone];
    // "TSQL" in any letter case takes the tone from cToneFreq; every other tone mode, an empty one
    // included, takes it from rToneFreq.
    const bool squelch = f[ColTone].trimmed().compare(QLatin1String("tsql"), Qt::CaseInsensitive) == 0;
    const QString &hz = squelch ? f[ColCToneFreq] : f[ColRToneFreq];
    row.tone = numberOf(hz);
    row.skip = f[ColSkip];
    return row;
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
    // A note such as 5" mast is written as "5"" mast".
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    out += '"';
    out += doubled.toUtf8();
    out += '"';
}

FreqListRead failedRead(ChannelListError error, qint64 line)
{
    // Starts from a new result, so rows gathered before the failure are not handed on with the
    // error.
    FreqListRead read;
    read.format = FreqListFormat::ChannelList;
    read.error = error;
    read.errorLine = line;
    return read;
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
        // A slot with no frequency, as value or as text, counts as not programmed and gets no row,
        // so the Location numbers in the file may have gaps.
        if (v[FieldFrequency] == 0.0 || image.MemText[slot][FieldFrequency].isEmpty())
            continue;
        // Converting NaN or infinity to int is undefined in C++, so such an option counts as 0: no
        // tone and no skip.
        const int option = std::isfinite(v[FieldOption]) ? int(v[FieldOption]) : 0;
        const int shift = int(v[FieldShift]);
        const int tone = int(v[FieldTone]);
        const int step = int(v[FieldStep]);
        QString toneHzText = DefaultTone;
        if (tone >= 0 && tone < ToneLabels().size())
            toneHzText = numberText(ToneHz(tone));
        // Whole tones get a decimal, so 100 is written as "100.0".
        if (!toneHzText.contains(QLatin1Char('.')))
            toneHzText += QStringLiteral(".0");
        const QString stepText = (step >= 0 && step < StepLabels().size())
            ? QString::number(StepKHz(step), 'f', 2) : QStringLiteral("20.00");
        // One entry per column, in the order of the header. The option is split by 16: 56 / 16 = 3
        // gives "Tone", and 56 % 16 = 8 gives the skip mark "S"; 48 gives the tone without the
        // skip.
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
            // Commas go only between fields, so a row does not end in a separator even though its
            // last columns are empty.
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
    // Derived from the stored count, so the two always add up to the number of rows.
    return int(rows.size()) - storedCount();
}

int ChannelListReport::changedCount() const
{
    // Dropped rows may carry notes too; they are left out here.
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const ChannelListRow &r) { return r.stored() && !r.notes.isEmpty(); }));
}

int ChannelListImport::firstSlot() const
{
    // Starts above every valid slot so that the first channel lowers it; without channels that
    // start value would be returned, hence the 0 below.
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
    // The span with both ends, not the number of channels: slots 5 and 9 alone give 5.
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
    // A byte order mark would stick to the first name and spoil the comparison; spaces behind it
    // are trimmed again.
    if (!names.isEmpty() && names.first().startsWith(QChar(0xFEFF)))
        names.first() = names.first().mid(1).trimmed();
    const QStringList &own = CsvHeaderNames();
    return names.size() >= 3 && names.mid(0, 3) == own.mid(0, 3);
}

// Pulls fields one at a time and gathers them in `record`; finishRecord takes over at each
// record's end. The first record that is not blank must be the header, and each later one that is
// not blank becomes a row.
FreqListRead readChannelListRows(QIODevice &device)
{
    CsvFieldReader reader(device, CsvFieldReader::DoubledQuotes);
    FreqListRead result;
    result.format = FreqListFormat::ChannelList;
    result.byLocation = true;

    // Column positions of the file, by name (trimmed, any case); -1 when missing.
    std::array<int, ColumnCount> position;
    position.fill(-1);
    bool haveHeader = false;
    ChannelListError headerError = ChannelListError::NoFrequencyColumn;   // when the header is unusable
    int keptFields = MaxHeaderColumns;   // fields of a row that are kept

    QStringList record;
    qint64 recordLine = 0;
    bool any = false;   // the record has a field that is not blank

    // Returns false to stop reading. The loop then tells the two cases apart by haveHeader: while
    // it is false the header was unusable and headerError says why; once it is true, `result`
    // already holds the failure.
    auto finishRecord = [&]() -> bool {
        // A record of separators only, such as ",,,", is blank as well. It is neither taken as the
        // header nor counted as a row.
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
                // When a column name appears twice, the first one is used.
                if (found >= 0 && position[found] < 0)
                    position[found] = i;
            }
            if (position[ColFrequency] < 0 || position[ColLocation] < 0) {
                // This program's own CSV is tested first; otherwise it would be reported merely as
                // lacking a column.
                headerError = isCloneCsvHeader(record) ? ChannelListError::CloneUtilityCsv
                    : position[ColFrequency] < 0       ? ChannelListError::NoFrequencyColumn
                                                       : ChannelListError::NoLocationColumn;
                return false;
            }
            haveHeader = true;
            // Fields behind the last known column are not stored: if that column is at position 6,
            // seven fields are kept. Two columns are required, so this is at least 2, and `record`
            // is never left empty by the limit, which the test for a record's first field relies
            // on.
            keptFields = 1 + *std::max_element(position.begin(), position.end());
            record.clear();
            return true;
        }
        // Checked before the append, so MaxChannelListRows rows are accepted and the next one
        // fails the whole read, discarding the rows so far.
        if (result.rows.size() >= MaxChannelListRows) {
            result = failedRead(ChannelListError::TooManyRows, recordLine);
            return false;
        }
        RowFields fields;
        for (int c = 0; c < ColumnCount; ++c) {
            if (position[c] >= 0 && position[c] < record.size())
                fields.text[c] = record.at(position[c]);
        }
        record.clear();
        result.rows.append(plainRow(fields, recordLine));
        return true;
    };

    CsvField field;
    for (;;) {
        const CsvFieldReader::Status status = reader.next(field);
        if (status == CsvFieldReader::Failed) {
            // A failure in the middle of the file gives up all rows read up to then, so a damaged
            // list is not imported in part.
            const ChannelListError error = reader.error() == CsvFieldReader::UnclosedQuote
                ? ChannelListError::UnclosedQuote : ChannelListError::ReadFailed;
            return failedRead(error, reader.fieldLine());
        }
        if (status == CsvFieldReader::End)
            break;
        // Taken from the first field only: a quoted field may hold line breaks, so later fields
        // can lie on later lines than the one the row starts on.
        if (record.isEmpty())
            recordLine = field.line;
        if (record.size() < keptFields)
            record << field.text;
        // Counts fields that were not kept too, so a row with text only in unknown columns still
        // gets a row and shows up in the report.
        any = any || !field.text.trimmed().isEmpty();
        if (field.endsRecord && !finishRecord()) {
            if (!haveHeader)
                return failedRead(headerError, recordLine);
            return result;
        }
    }
    // Handles a last record that was not marked as ended before the data ran out, by the same
    // rules as in the loop.
    if (!record.isEmpty() && !finishRecord()) {
        if (!haveHeader)
            return failedRead(headerError, recordLine);
        return result;
    }
    // Reached when the file is empty or holds blank records only.
    if (!haveHeader)
        return failedRead(ChannelListError::NoFrequencyColumn, 1);
    return result;
}

ChannelListImport failed(ChannelListError error, int modelIndex)
{
    ChannelListImport result;
    result.report.error = error;
    result.report.modelIndex = modelIndex;
    return result;
}

} // namespace

FreqListRead ReadChannelListRows(const QByteArray &data)
{
    QBuffer buffer;
    // The data must be set before opening: QBuffer ignores setData while it is open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readChannelListRows(buffer);
}

ChannelListImport ReadChannelList(QIODevice &device, int modelIndex, int firstSlot)
{
    // Reading the rows needs neither the model nor the first slot; both matter only for the
    // mapping, which turns rows into channels.
    FreqListOptions options;
    options.modelIndex = modelIndex;
    options.firstSlot = firstSlot;
    return MapFrequencyList(readChannelListRows(device), options);
}

ChannelListImport ReadChannelList(const QString &path, int modelIndex, int firstSlot)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ChannelListImport import = failed(ChannelListError::OpenFailed, modelIndex);
        import.report.errorDetail = file.errorString();
        return import;
    }
    // Refused by size before any parsing. The detail is the system's own text for EFBIG, so it
    // reads like other file errors.
    if (file.size() > CsvFieldReader::MaxBytes) {
        ChannelListImport import = failed(ChannelListError::ReadFailed, modelIndex);
        import.report.errorDetail = QString::fromLocal8Bit(std::strerror(EFBIG));
        return import;
    }
    return ReadChannelList(file, modelIndex, firstSlot);
}

void ApplyChannelList(CloneImage &image, const ChannelListImport &import)
{
    if (!import.ok())
        return;
    // Stored in file order, so a later channel for the same slot overwrites an earlier one.
    // StoreChannelEntry checks each entry again and leaves the slot as it was if it finds a
    // problem.
    for (const ChannelListImport::Channel &c : import.channels)
        StoreChannelEntry(image, c.slot, c.entry, true);
    // The banks that groups became, and the channels in no bank after them.
    for (const ChannelListImport::Bank &b : import.banks) {
        // Index BankCount is not a bank but the count of channels in none; it is worked out below
        // and must not be set from the list.
        if (b.bank < 0 || b.bank >= BankCount)
            continue;
        image.BankSizes[b.bank] = qint16(b.size);
        image.BankText[b.bank] = QString::number(b.size);
    }
    // Without groups in the list, the bank sizes stay as they are.
    if (!import.banks.isEmpty()) {
        int total = 0;
        // Sums all banks, including those this import did not touch. With 1000 memory channels and
        // banks of 120 and 80, 800 remain in no bank; the max keeps the remainder from going below
        // 0.
        for (int b = 0; b < BankCount; ++b)
            total += image.BankSizes[b];
        image.BankSizes[BankCount] = qint16(std::max(0, MemoryChannelCount - total));
        image.BankText[BankCount] = QString::number(image.BankSizes[BankCount]);
    }
}

FileResult ImportChannelList(CloneImage &image, const QString &path, int firstSlot, ChannelListReport *report)
{
    // The rows are checked against the bands of the image's own model, so the image must have its
    // ModelIndex set before the import.
    return ImportChannelList(image, ReadChannelList(path, image.ModelIndex, firstSlot), report);
}

FileResult ImportChannelList(CloneImage &image, QIODevice &device, int firstSlot, ChannelListReport *report)
{
    return ImportChannelList(image, ReadChannelList(device, image.ModelIndex, firstSlot), report);
}

FileResult ImportChannelList(CloneImage &image, const ChannelListImport &import, ChannelListReport *report)
{
    // Copied before the check for failure, so the caller learns the reason even when nothing is
    // stored.
    if (report)
        *report = import.report;
    if (!import.ok())
        return FileResult::FileOpenError;
    ApplyChannelList(image, import);
    return FileResult::Ok;
}

} // namespace tqm4

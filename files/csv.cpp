// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csv.h"

#include "model/slotfields.h"
#include "settings/vfodisplay.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace tqm4 {

namespace {

// Far beyond any export (about 200 KB); a larger file or stream is not read to its end.
constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;
constexpr qint64 ChunkSize = 256 * 1024;

const QString CsvModelName = QStringLiteral("TQ-M4");
const QString SectionVfo = QStringLiteral("VFO");
const QString SectionMemory = QStringLiteral("MEMORY");
const QString SectionProgramScan = QStringLiteral("PROGRAM SCAN");
const QString SectionSearchPass = QStringLiteral("SEARCH PASS");
const QString SectionPriority = QStringLiteral("PRIORITY");
const QString TrueFlag = QStringLiteral("#TRUE#");
const QString FalseFlag = QStringLiteral("#FALSE#");

// ---- Numbers ---------------------------------------------------------------------------

// The decimal value of a text: leading blanks skipped, an optional sign, digits with an
// optional decimal point and an optional exponent (E or D); whatever follows is ignored
// ("300HZ" gives 300, "" and "ABC" give 0). Never NaN; a number too large for a double
// gives an infinity.
double decimalValue(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The digits copied for from_chars: on the stack for any sane number.
    struct Digits {
        char small[64];
        std::string large;
        qsizetype size = 0;
        void operator+=(char c)
        {
            if (size < qsizetype(sizeof small))
                small[size] = c;
            else {
                if (large.empty())
                    large.assign(small, size_t(size));
                large += c;
            }
            ++size;
        }
        void operator+=(const std::string &text)
        {
            for (char c : text)
                *this += c;
        }
        const char *data() const { return size <= qsizetype(sizeof small) ? small : large.data(); }
    } number;
    int digits = 0;
    // Magnitude of the first non-zero digit (its power of ten + 1), to tell an overflow
    // from an underflow when the value does not fit a double.
    qint64 magnitude = 0;
    bool nonZeroSeen = false;
    qint64 integerDigits = 0;
    while (isDigit(i)) {
        const char c = char(text[i].unicode());
        if (nonZeroSeen || c != '0') {
            nonZeroSeen = true;
            ++integerDigits;
        }
        number += c;
        ++digits;
        ++i;
    }
    magnitude = integerDigits;
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        qint64 leadingZeros = 0;
        while (isDigit(i)) {
            const char c = char(text[i].unicode());
            if (!nonZeroSeen) {
                if (c == '0')
                    ++leadingZeros;
                else {
                    nonZeroSeen = true;
                    magnitude = -leadingZeros;
                }
            }
            number += c;
            ++digits;
            ++i;
        }
    }
    if (digits == 0 || !nonZeroSeen)
        return 0.0;
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        qsizetype k = i + 1;
        bool expNegative = false;
        if (k < n && (text[k] == u'+' || text[k] == u'-')) {
            expNegative = text[k] == u'-';
            ++k;
        }
        if (isDigit(k)) {
            qint64 exponent = 0;
            while (isDigit(k)) {
                exponent = std::min<qint64>(exponent * 10 + (text[k].unicode() - '0'), 1000000);
                ++k;
            }
            if (expNegative)
                exponent = -exponent;
            magnitude += exponent;
            number += 'e';
            number += std::to_string(exponent);
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size, value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

// The nearest whole number (halves to even), or nothing when far outside any index.
std::optional<int> wholeNumber(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return std::nullopt;
    return int(std::nearbyint(value));
}

// Whether a text starts with a number at all (after blanks, an optional sign).
bool hasLeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

// QString::toUpper, done in place for the ASCII texts nearly every field holds.
QString upperCase(QString &&text)
{
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    bool lower = false;
    for (const char16_t *c = begin; c != end; ++c) {
        if (*c >= 0x80)
            return std::move(text).toUpper();
        lower = lower || (*c >= u'a' && *c <= u'z');
    }
    if (!lower)
        return std::move(text);
    for (QChar &c : text) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    }
    return std::move(text);
}

bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.front() >= u'0' && text.front() <= u'9';
}

// ---- The field stream ------------------------------------------------------------------

struct RawField {
    QString text;
    bool quoted = false;
    qint64 line = 1;
};

QString textFromBytes(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    // UTF-8 as written by the export; any other file is read byte for byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Reads a CSV file as one stream of fields: commas and line ends both separate fields;
// a field starting with a double quote runs to the next double quote (commas and line
// ends inside it included), anything up to the next separator after it is dropped; any
// other field runs to the next comma or line end and loses its surrounding blanks.
class FieldReader {
public:
    enum Status { Ok, End, Failed };

    explicit FieldReader(QIODevice &device) : m_device(device) {}

    Status next(RawField &field)
    {
        m_bytes.clear();
        while (!atEnd() && (current() == ' ' || current() == '\t'))
            ++m_pos;
        if (m_error != CsvError::None)
            return Failed;
        if (atEnd())
            return m_error != CsvError::None ? Failed : End;
        field.line = m_line;
        m_fieldLine = m_line;
        if (current() == '"') {
            ++m_pos;
            field.quoted = true;
            const qsizetype close = m_buffer.indexOf('"', m_pos);
            if (close >= 0) {
                // The whole field in the buffer.
                const char *begin = m_buffer.constData() + m_pos;
                m_line += std::count(begin, m_buffer.constData() + close, '\n');
                field.text = textFromBytes(QByteArrayView(begin, close - m_pos));
                m_pos = close + 1;
            } else {
                if (!readQuoted())
                    return Failed;
                field.text = textFromBytes(m_bytes);
            }
            skipToSeparator();
        } else {
            field.quoted = false;
            // Most fields lie whole in the buffer: read them from there, else piece by piece.
            const char *data = m_buffer.constData();
            qsizetype end = m_pos;
            while (end < m_buffer.size() && !isSeparator(data[end]))
                ++end;
            if (end < m_buffer.size() || m_eof) {
                field.text = textFromBytes(QByteArrayView(data + m_pos, end - m_pos)).trimmed();
                m_pos = end;
            } else {
                readUnquoted();
                field.text = textFromBytes(m_bytes).trimmed();
            }
        }
        consumeSeparator();
        return m_error != CsvError::None ? Failed : Ok;
    }

    CsvError error() const { return m_error; }
    // The line where the last field began.
    qint64 fieldLine() const { return m_fieldLine; }

private:
    char current() const { return m_buffer.at(m_pos); }

    // True at the end of the data (or after a read error); refills the buffer otherwise.
    bool atEnd()
    {
        if (m_pos < m_buffer.size())
            return false;
        if (m_eof)
            return true;
        if (m_total >= MaxImportBytes) {
            m_error = CsvError::ReadFailed;
            m_eof = true;
            return true;
        }
        m_buffer.resize(ChunkSize);
        const qint64 got = m_device.read(m_buffer.data(), ChunkSize);
        if (got < 0) {
            m_error = CsvError::ReadFailed;
            m_eof = true;
            m_buffer.clear();
            m_pos = 0;
            return true;
        }
        m_buffer.resize(got);
        m_pos = 0;
        m_total += got;
        if (got == 0) {
            m_eof = true;
            return true;
        }
        return false;
    }

    bool readQuoted()
    {
        for (;;) {
            if (atEnd()) {
                if (m_error == CsvError::None)
                    m_error = CsvError::UnclosedQuote;
                return false;
            }
            const qsizetype close = m_buffer.indexOf('"', m_pos);
            const qsizetype end = close < 0 ? m_buffer.size() : close;
            const char *begin = m_buffer.constData() + m_pos;
            m_line += std::count(begin, m_buffer.constData() + end, '\n');
            m_bytes.append(begin, end - m_pos);
            m_pos = end;
            if (close >= 0) {
                ++m_pos;
                return true;
            }
        }
    }

    static bool isSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

    void readUnquoted()
    {
        while (!atEnd()) {
            const char *data = m_buffer.constData();
            qsizetype end = m_pos;
            while (end < m_buffer.size() && !isSeparator(data[end]))
                ++end;
            m_bytes.append(data + m_pos, end - m_pos);
            m_pos = end;
            if (end < m_buffer.size())
                return;
        }
    }

    void skipToSeparator()
    {
        while (!atEnd()) {
            if (isSeparator(current()))
                return;
            ++m_pos;
        }
    }

    void consumeSeparator()
    {
        if (atEnd())
            return;
        const char c = current();
        if (c == ',') {
            ++m_pos;
        } else if (c == '\n') {
            ++m_pos;
            ++m_line;
        } else if (c == '\r') {
            ++m_pos;
            ++m_line;
            if (!atEnd() && current() == '\n')
                ++m_pos;
        }
    }

    QIODevice &m_device;
    QByteArray m_buffer;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    qint64 m_total = 0;
    qint64 m_line = 1;
    qint64 m_fieldLine = 1;
    bool m_eof = false;
    CsvError m_error = CsvError::None;
};

// ---- Records ---------------------------------------------------------------------------

struct Target {
    CsvTarget kind = CsvTarget::None;
    int index = -1;
};

Target slotTarget(int slot) { return {CsvTarget::Slot, slot}; }

// The band or slot a channel label names within a section (label in upper case).
Target findTarget(const QString &section, const QString &label)
{
    if (section == SectionVfo || section == SectionMemory) {
        // A label without any number names nothing (rather than band or slot 0).
        if (!hasLeadingNumber(label))
            return {};
        // The range is tested on the value as written, before rounding: "-0.4" and
        // "13.2" name no band, "12.6" names band 13.
        const double value = decimalValue(label);
        const int last = section == SectionVfo ? BandCount - 1 : MemoryChannelCount - 1;
        if (!(value >= 0.0 && value <= double(last)))
            return {};
        const int n = std::clamp(int(std::nearbyint(value)), 0, last);
        return section == SectionVfo ? Target{CsvTarget::Band, n} : slotTarget(n);
    }
    if (section == SectionProgramScan) {
        std::optional<int> n;
        if (label.startsWith(u'P')) {
            n = wholeNumber(decimalValue(QStringView(label).mid(1, 2)));
            const QChar last = label.back();
            if (last == u'A' || last == u'B') {
                if (!n || *n < 0 || *n > 49)
                    return {};
                return slotTarget(FirstScanEdgeSlot + 2 * *n + (last == u'B' ? 1 : 0));
            }
        } else if (startsWithDigit(label)) {
            n = wholeNumber(decimalValue(label));
        } else {
            return {};
        }
        if (n && *n >= 0 && *n <= 99)
            return slotTarget(FirstScanEdgeSlot + *n);
        if (n && *n >= FirstScanEdgeSlot && *n < FirstSearchPassSlot)
            return slotTarget(*n);
        return {};
    }
    if (section == SectionSearchPass || section == SectionPriority) {
        if (!startsWithDigit(label))
            return {};
        const std::optional<int> n = wholeNumber(decimalValue(label));
        const int first = section == SectionSearchPass ? FirstSearchPassSlot : FirstPrioritySlot;
        const int count = section == SectionSearchPass ? 100 : 10;
        if (n && *n >= 0 && *n < count)
            return slotTarget(first + *n);
        if (n && *n >= first && *n < first + count)
            return slotTarget(*n);
        return {};
    }
    return {};
}

bool isSection(const QString &section)
{
    return section == SectionVfo || section == SectionMemory || section == SectionProgramScan
        || section == SectionSearchPass || section == SectionPriority;
}

// SKIP and ENABLE: true for #TRUE# and TRUE (any case) and for the numbers -1 and 1,
// quoted or not (a spreadsheet saves the flags it read as quoted texts, or as its own
// TRUE); everything else is false.
bool flagValue(const RawField &field)
{
    const QString text = field.text.trimmed();
    if (text.compare(TrueFlag, Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok && (v == -1.0 || v == 1.0);
}

const QStringList &upperStepLabels()
{
    static const QStringList labels = [] {
        QStringList l;
        for (const QString &s : StepLabels())
            l << s.toUpper();
        return l;
    }();
    return labels;
}

const QStringList &upperOptionLabels()
{
    static const QStringList labels = [] {
        QStringList l;
        for (const QString &s : OptionLabels())
            l << s.toUpper();
        return l;
    }();
    return labels;
}

const QList<double> &toneValues()
{
    static const QList<double> values = [] {
        QList<double> v;
        for (const QString &s : ToneLabels())
            v << decimalValue(s);
        return v;
    }();
    return values;
}

QString noteWithoutBreaks(QString note)
{
    note.replace(QLatin1String("\r\n"), QLatin1String(" "));
    note.replace(QLatin1Char('\r'), QLatin1Char(' '));
    note.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return note;
}

// Integer digits of a value in the record's fixed-point form (six decimals).
qsizetype integerDigits(const QString &formatted)
{
    return formatted.indexOf(QLatin1Char('.'));
}

// The value a number has once written with six decimals, as its text shows it: the
// text and the value stored beside it follow one rounding rule (145.0000005 is held
// and written as 145.000000, not encoded as 145.000001).
double valueOfText(const QString &formatted)
{
    return decimalValue(formatted);
}

// Converts and checks the ten data fields (upper case) of a record in the order the
// format defines; the checks of what the receiver's record can hold come after all the
// conversions, so a conversion that stops the import (a train value beyond 16 bits)
// does so in any record that gets that far. Returns the reason for dropping the record,
// None when usable; sets error for a value that stops the whole import.
CsvDropReason convertRecord(const QStringList &data, bool skip, FieldValues &values,
                            FieldTexts &texts, CsvError &error)
{
    const double frequency = decimalValue(data[0]);
    if (frequency == 0.0)
        return CsvDropReason::ZeroFrequency;

    int mode;
    if (data[1] == QLatin1String("FM"))
        mode = 0;
    else if (data[1] == QLatin1String("AM"))
        mode = 1;
    else if (data[1] == QLatin1String("WFM"))
        mode = 2;
    else
        return CsvDropReason::UnknownMode;

    int step = -1;
    if (data[2] == upperStepLabels().at(19)) {
        step = 19;
    } else {
        for (int i = 0; i <= 13 && step < 0; ++i)
            if (data[2] == upperStepLabels().at(i))
                step = i;
    }
    if (step < 0)
        return CsvDropReason::UnknownStep;

    int option = 0;
    for (int i = 0; i < upperOptionLabels().size(); ++i) {
        if (data[3] == upperOptionLabels().at(i)) {
            option = 16 * i;
            break;
        }
    }
    if (skip)
        option += 8;

    const double secret = decimalValue(data[4]);

    int carrier = 28;
    if (data[5] != QLatin1String("JR")) {
        const double train = std::nearbyint(decimalValue(data[5]) / 100.0 - 3.0);
        if (!std::isfinite(train) || train < -32768.0 || train > 32767.0) {
            error = CsvError::NumberTooLarge;
            return CsvDropReason::None;
        }
        carrier = (train >= 0.0 && train <= 27.0) ? int(train) : 28;
    }

    int tone = 8;
    const double toneValue = decimalValue(data[6]);
    const qsizetype toneIndex = toneValues().indexOf(toneValue);
    if (toneIndex >= 0)
        tone = int(toneIndex);

    int shift = 0;
    if (data[7] == QLatin1String("+SHIFT"))
        shift = 16;
    else if (data[7] == QLatin1String("-SHIFT"))
        shift = 32;

    const double offset = decimalValue(data[8]);

    // What the receiver's record can hold. Frequency: not negative, within its four
    // integer digits, and not 0 once written with six decimals.
    if (!std::isfinite(frequency) || frequency < 0.0)
        return CsvDropReason::FrequencyOutOfRange;
    const QString frequencyText = FormatMHz(frequency);
    if (frequencyText == QLatin1String("0.000000"))
        return CsvDropReason::ZeroFrequency;
    if (integerDigits(frequencyText) > 4)
        return CsvDropReason::FrequencyOutOfRange;
    // Secret code: a whole number the record's byte holds.
    if (!std::isfinite(secret) || secret < 0.0 || secret > 255.0 || secret != std::floor(secret))
        return CsvDropReason::SecretOutOfRange;
    // Offset: not negative, within its two integer digits.
    if (!std::isfinite(offset) || offset < 0.0)
        return CsvDropReason::OffsetOutOfRange;
    const QString offsetText = FormatMHz(offset);
    if (integerDigits(offsetText) > 2)
        return CsvDropReason::OffsetOutOfRange;

    const FieldRow row{texts, values};
    SetFrequencyField(row, valueOfText(frequencyText));
    SetModeField(row, mode);
    SetStepField(row, step);
    SetOptionField(row, option);
    SetSecretCodeField(row, secret);
    SetCarrierField(row, carrier);
    SetToneField(row, tone);
    SetShiftField(row, shift);
    SetOffsetField(row, valueOfText(offsetText));
    SetNoteField(row, BoundedNote(noteWithoutBreaks(data[9])));
    return CsvDropReason::None;
}

// Appends the text in UTF-8 between double quotes, a double quote inside it written as an
// apostrophe (the bytes quoted() gives once converted).
void appendQuoted(QByteArray &out, QStringView text)
{
    out += '"';
    const char16_t *begin = text.utf16();
    const char16_t *end = begin + text.size();
    if (std::all_of(begin, end, [](char16_t c) { return c < 0x80; })) {
        const qsizetype at = out.size();
        out.resize(at + text.size());
        char *to = out.data() + at;
        for (const char16_t *c = begin; c != end; ++c)
            *to++ = *c == u'"' ? '\'' : char(*c);
    } else {
        // '"' is never part of a longer UTF-8 sequence: replacing it after converting is
        // the same as before.
        QByteArray utf8 = text.toUtf8();
        utf8.replace('"', '\'');
        out += utf8;
    }
    out += '"';
}

void appendQuoted(QByteArray &out, QLatin1String text)
{
    out += '"';
    out.append(text.data(), text.size());
    out += '"';
}

QString quoted(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString exportRecord(const QString &section, const QString &label, const FieldTexts &texts, bool skip,
                     bool enable)
{
    QString record = quoted(CsvModelName) + QLatin1Char(',') + quoted(section) + QLatin1Char(',') + quoted(label);
    for (const QString &text : texts)
        record += QLatin1Char(',') + quoted(text);
    record += QLatin1Char(',') + (skip ? TrueFlag : FalseFlag);
    record += QLatin1Char(',') + (enable ? TrueFlag : FalseFlag);
    return record;
}

// The skip bit of an option value: its integer part leaves a remainder divided by 16.
bool skipOf(double option)
{
    if (!std::isfinite(option))
        return false;
    return std::fmod(std::trunc(option), 16.0) != 0.0;
}

} // namespace

const QStringList &CsvHeaderNames()
{
    static const QStringList names = {"MODEL", "BANK", "CHANNEL", "FREQUENCY", "MODE",
                                      "STEP", "OPTION", "SECRET", "TRAIN", "TONE",
                                      "SHIFT", "SHIFT FREQUENCY", "NOTES", "SKIP", "ENABLE"};
    return names;
}

QString CsvSlotSection(int slot)
{
    if (slot < 0 || slot >= RadioSlotCount)
        return {};
    if (slot < FirstScanEdgeSlot)
        return SectionMemory;
    if (slot < FirstSearchPassSlot)
        return SectionProgramScan;
    if (slot < FirstPrioritySlot)
        return SectionSearchPass;
    return SectionPriority;
}

QString CsvSlotLabel(int slot)
{
    if (slot < 0 || slot >= RadioSlotCount)
        return {};
    if (slot < FirstScanEdgeSlot)
        return QString::number(slot);
    if (slot < FirstSearchPassSlot)
        return ScanEdgeLabel(slot);
    if (slot < FirstPrioritySlot)
        return QString::number(slot - FirstSearchPassSlot);
    return QString::number(slot - FirstPrioritySlot);
}

QStringList CsvExportRecords(const CloneImage &image)
{
    QStringList records;
    records.reserve(CsvRecordCount);
    QString header;
    for (const QString &name : CsvHeaderNames())
        header += (header.isEmpty() ? QString() : QStringLiteral(",")) + quoted(name);
    records << header;
    for (int b = 0; b < BandCount; ++b)
        records << exportRecord(SectionVfo, VfoRowLabel(b), image.VfoText[b], false, true);
    for (int s = 0; s < RadioSlotCount; ++s)
        records << exportRecord(CsvSlotSection(s), CsvSlotLabel(s), image.MemText[s],
                                skipOf(image.MemValue[s][FieldOption]), image.MemEnable[s]);
    return records;
}

QByteArray CsvExportData(const CloneImage &image)
{
    // The bytes of CsvExportRecords in UTF-8, each record followed by CR LF, written
    // straight into one buffer.
    QByteArray data;
    data.reserve(CsvRecordCount * 160);
    bool first = true;
    for (const QString &name : CsvHeaderNames()) {
        if (!first)
            data += ',';
        first = false;
        appendQuoted(data, name);
    }
    data += "\r\n";
    auto record = [&data](QStringView section, auto label, const FieldTexts &texts, bool skip, bool enable) {
        data += "\"TQ-M4\",";
        appendQuoted(data, section);
        data += ',';
        appendQuoted(data, label);
        for (const QString &text : texts) {
            data += ',';
            appendQuoted(data, text);
        }
        data += skip ? ",#TRUE#" : ",#FALSE#";
        data += enable ? ",#TRUE#\r\n" : ",#FALSE#\r\n";
    };
    char label[16];
    for (int b = 0; b < BandCount; ++b)
        record(SectionVfo, VfoRowLabel(b), image.VfoText[b], false, true);
    for (int s = 0; s < RadioSlotCount; ++s) {
        QStringView section;
        qsizetype length = 0;
        if (s < FirstScanEdgeSlot) {
            section = SectionMemory;
            length = std::to_chars(label, label + sizeof label, s).ptr - label;
        } else if (s < FirstSearchPassSlot) {
            section = SectionProgramScan;
            const int pair = (s - FirstScanEdgeSlot) / 2;
            label[0] = 'P';
            length = std::to_chars(label + 1, label + sizeof label, pair).ptr - label;
            label[length++] = (s - FirstScanEdgeSlot) % 2 == 0 ? 'A' : 'B';
        } else if (s < FirstPrioritySlot) {
            section = SectionSearchPass;
            length = std::to_chars(label, label + sizeof label, s - FirstSearchPassSlot).ptr - label;
        } else {
            section = SectionPriority;
            length = std::to_chars(label, label + sizeof label, s - FirstPrioritySlot).ptr - label;
        }
        record(section, QLatin1String(label, length), image.MemText[s], skipOf(image.MemValue[s][FieldOption]),
               image.MemEnable[s]);
    }
    return data;
}

FileResult ExportCsv(CloneImage &image, const QString &path)
{
    const FileResult written = WriteWholeFile(path, CsvExportData(image));
    if (written != FileResult::Ok)
        return written;
    image.Modified = false;
    return FileResult::Ok;
}

int CsvImportReport::storedCount() const
{
    return int(std::count_if(records.begin(), records.end(), [](const CsvRecordReport &r) { return r.stored(); }));
}

int CsvImportReport::droppedCount() const
{
    return int(records.size()) - storedCount();
}

FileResult ImportCsv(CloneImage &image, QIODevice &device, CsvImportReport *report)
{
    FieldReader reader(device);
    RawField field;
    CsvImportReport local;
    CsvImportReport &account = report ? *report : local;
    account = CsvImportReport{};

    // The line named for an error is where the bad record starts (or, outside a record,
    // where the field that could not be read starts).
    auto fail = [&](CsvError error, qint64 line) {
        account.error = error;
        account.errorLine = line;
        return FileResult::FileOpenError;
    };
    // Reads a field that must be there: the file may not end inside a record.
    auto need = [&](RawField &f) {
        const FieldReader::Status status = reader.next(f);
        if (status == FieldReader::Ok)
            return CsvError::None;
        return status == FieldReader::End ? CsvError::EndInsideRecord : reader.error();
    };
    auto drop = [&](CsvRecordReport &record, CsvDropReason reason) {
        record.reason = reason;
        if (report)
            account.records << record;
    };

    QStringList data;
    data.reserve(FieldCount);
    for (;;) {
        const FieldReader::Status status = reader.next(field);
        if (status == FieldReader::End)
            break;
        if (status == FieldReader::Failed)
            return fail(reader.error(), reader.fieldLine());
        if (field.text != CsvModelName)
            continue;

        CsvRecordReport record;
        record.line = field.line;
        if (const CsvError e = need(field); e != CsvError::None)
            return fail(e, record.line);
        record.section = upperCase(std::move(field.text));
        if (!isSection(record.section)) {
            drop(record, CsvDropReason::UnknownSection);
            continue;
        }
        if (const CsvError e = need(field); e != CsvError::None)
            return fail(e, record.line);
        record.label = upperCase(std::move(field.text));
        if (record.label.isEmpty()) {
            drop(record, CsvDropReason::EmptyLabel);
            continue;
        }
        const Target target = findTarget(record.section, record.label);
        if (target.kind == CsvTarget::None) {
            drop(record, CsvDropReason::UnusableLabel);
            continue;
        }
        record.target = target.kind;
        record.index = target.index;

        data.clear();
        for (int i = 0; i < FieldCount; ++i) {
            if (const CsvError e = need(field); e != CsvError::None)
                return fail(e, record.line);
            data << upperCase(std::move(field.text));
        }
        RawField skipField, enableField;
        if (const CsvError e = need(skipField); e != CsvError::None)
            return fail(e, record.line);
        if (const CsvError e = need(enableField); e != CsvError::None)
            return fail(e, record.line);

        FieldValues values{};
        FieldTexts texts;
        CsvError error = CsvError::None;
        const CsvDropReason reason = convertRecord(data, flagValue(skipField), values, texts, error);
        if (error != CsvError::None)
            return fail(error, record.line);
        if (reason != CsvDropReason::None) {
            drop(record, reason);
            continue;
        }
        if (target.kind == CsvTarget::Band) {
            image.VfoValue[target.index] = values;
            image.VfoText[target.index] = texts;
        } else {
            image.MemValue[target.index] = values;
            image.MemText[target.index] = texts;
            image.MemEnable[target.index] = flagValue(enableField);
        }
        if (report)
            account.records << record;
    }
    image.Modified = false;
    return FileResult::Ok;
}

FileResult ImportCsv(CloneImage &image, const QString &path, CsvImportReport *report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxImportBytes) {
        if (report) {
            *report = CsvImportReport{};
            report->error = file.isOpen() ? CsvError::ReadFailed : CsvError::OpenFailed;
        }
        return FileResult::FileOpenError;
    }
    return ImportCsv(image, file, report);
}

} // namespace tqm4

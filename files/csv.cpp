// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csv.h"

#include "files/channelentry.h"
#include "files/csvreader.h"
#include "model/numbers.h"
#include "model/slotfields.h"
#include "settings/vfodisplay.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace tqm4 {

namespace {


// Import compares this with the raw field, case and all, before any upper-casing. writeCsvRecords
// writes the same text as a literal of its own, so a change here has to be made there too, or
// exported files would import as nothing.
const QString CsvModelName = QStringLiteral("TQ-M4");
// Section names must stay in upper case: ImportCsv upper-cases the section field before it is
// compared with them.
const QString SectionVfo = QStringLiteral("VFO");
const QString SectionMemory = QStringLiteral("MEMORY");
const QString SectionProgramScan = QStringLiteral("PROGRAM SCAN");
const QString SectionSearchPass = QStringLiteral("SEARCH PASS");
const QString SectionPriority = QStringLiteral("PRIORITY");
const QString TrueFlag = QStringLiteral("#TRUE#");
const QString FalseFlag = QStringLiteral("#FALSE#");

// ---- Numbers ---------------------------------------------------------------------------

// The nearest whole number (halves to even), or nothing when far outside any index.
std::optional<int> wholeNumber(double value)
{
    // The bound keeps the cast below inside int; NaN and the infinities have to go first because
    // converting them to int is undefined.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return std::nullopt;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

// QString::toUpper, done in place for the ASCII texts nearly every field holds.
QString upperCase(QString &&text)
{
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    bool lower = false;
    for (const char16_t *c = begin; c != end; ++c) {
        // One character outside ASCII hands the whole text to Qt, since its upper case can differ
        // in length ("ß" becomes "SS") and could not be written in place.
        if (*c >= 0x80)
            return std::move(text).toUpper();
        lower = lower || (*c >= u'a' && *c <= u'z');
    }
    // Nothing to change: the text moves through without its buffer being touched.
    if (!lower)
        return std::move(text);
    for (QChar &c : text) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    }
    return std::move(text);
}

// Tests for an ASCII digit, so a label that begins with a sign, a space or a letter fails. The
// sections that call this therefore refuse "-1" before any number is read from it.
bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.front() >= u'0' && text.front() <= u'9';
}

// ---- The field stream ------------------------------------------------------------------

using RawField = CsvField;

// A file over the size limit is reported as a failed read. The return after the switch answers for
// a value outside the enumerators.
CsvError errorOf(CsvFieldReader::Error error)
{
    switch (error) {
    case CsvFieldReader::NoError: return CsvError::None;
    case CsvFieldReader::UnclosedQuote: return CsvError::UnclosedQuote;
    case CsvFieldReader::ReadFailed:
    case CsvFieldReader::TooLarge: return CsvError::ReadFailed;
    }
    return CsvError::ReadFailed;
}

// ---- Records ---------------------------------------------------------------------------

struct Target {
    // A default Target means "names nothing". findTarget returns it as {} and ImportCsv tests the
    // kind before it uses the index.
    CsvTarget kind = CsvTarget::None;
    int index = -1;
};

Target slotTarget(int slot) { return {CsvTarget::Slot, slot}; }

// The band or slot a channel label names within a section (label in upper case).
Target findTarget(const QString &section, const QString &label)
{
    if (section == SectionVfo || section == SectionMemory) {
        // A label without any number names nothing (rather than band or slot 0).
        if (!CsvHasLeadingNumber(label))
            return {};
        // The range is tested on the value as written, before rounding: "-0.4" and
        // "13.2" name no band, "12.6" names band 13.
        const double value = CsvDecimalValue(label);
        const int last = section == SectionVfo ? BandCount - 1 : MemoryChannelCount - 1;
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(value >= 0.0 && value <= double(last)))
            return {};
        const int n = std::clamp(int(std::nearbyint(value)), 0, last);
        return section == SectionVfo ? Target{CsvTarget::Band, n} : slotTarget(n);
    }
    if (section == SectionProgramScan) {
        std::optional<int> n;
        if (label.startsWith(u'P')) {
            // Takes at most two characters after the P. "P12B" gives "12", but "P7A" gives "7A",
            // so this relies on the number reader stopping at the letter.
            n = wholeNumber(CsvDecimalValue(QStringView(label).mid(1, 2)));
            const QChar last = label.back();
            if (last == u'A' || last == u'B') {
                // Pairs run from 0 to 49 and each takes two neighbouring slots, A before B: "P12B"
                // becomes FirstScanEdgeSlot + 2 * 12 + 1, the edge at offset 25.
                if (!n || *n < 0 || *n > 49)
                    return {};
                return slotTarget(FirstScanEdgeSlot + 2 * *n + (last == u'B' ? 1 : 0));
            }
        } else if (startsWithDigit(label)) {
            n = wholeNumber(CsvDecimalValue(label));
        } else {
            return {};
        }
        // A number without A or B counts single edges, not pairs, even after a P: "P12" is the
        // edge at offset 12, which is the A edge of pair 6.
        if (n && *n >= 0 && *n <= 99)
            return slotTarget(FirstScanEdgeSlot + *n);
        // A number too large to be an offset may still be the absolute slot number, if it lies in
        // this section's slots.
        if (n && *n >= FirstScanEdgeSlot && *n < FirstSearchPassSlot)
            return slotTarget(*n);
        return {};
    }
    if (section == SectionSearchPass || section == SectionPriority) {
        if (!startsWithDigit(label))
            return {};
        const std::optional<int> n = wholeNumber(CsvDecimalValue(label));
        // Both sections follow one rule with their own first slot and size. A number below the
        // size is an offset into the section; otherwise it must be an absolute slot number inside
        // it.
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

// ImportCsv asks this before it reads the label, so a record with an unknown section is dropped
// early and its remaining fields are passed over in the search for the next model name.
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
    // The flag fields reach this function as read, not upper-cased like the data fields, hence the
    // comparisons that ignore case.
    const QString text = field.text.trimmed();
    if (text.compare(TrueFlag, Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    const std::optional<double> v = ReadNumber(text, NumberForm::Whole);
    // The match is exact: 0, 2 and text that is no number all give false.
    return v && (*v == -1.0 || *v == 1.0);
}

const QStringList &upperStepLabels()
{
    // Built once, on the first call, and upper-cased because convertRecord compares the labels
    // with fields that are already in upper case. The order of StepLabels is kept, since the
    // position found becomes the step code.
    static const QStringList labels = [] {
        QStringList l;
        for (const QString &s : StepLabels())
            l << s.toUpper();
        return l;
    }();
    return labels;
}

// The position in this list matters: convertRecord multiplies it by 16 to get the option code.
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

// The labels go through the same conversion as the tone field, so equal texts give identical
// doubles and the exact search in convertRecord can find them.
const QList<double> &toneValues()
{
    static const QList<double> values = [] {
        QList<double> v;
        for (const QString &s : ToneLabels())
            v << CsvDecimalValue(s);
        return v;
    }();
    return values;
}

// Converts and checks the ten data fields (upper case) of a record in the order the
// format defines; the checks of what the receiver's record can hold come after all the
// conversions, so a conversion that stops the import (a train value beyond 16 bits)
// does so in any record that gets that far. Returns the reason for dropping the record,
// None when usable; sets error for a value that stops the whole import.
CsvDropReason convertRecord(const QStringList &data, bool skip, ChannelEntry &entry, CsvError &error)
{
    const double frequency = CsvDecimalValue(data[0]);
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
    // Label 19 is tried before labels 0 to 13, so it wins if the texts are equal. Labels 14 to 18
    // are not tried at all; a step that matches none of those tried drops the record.
    if (data[2] == upperStepLabels().at(19)) {
        step = 19;
    } else {
        for (int i = 0; i <= 13 && step < 0; ++i)
            if (data[2] == upperStepLabels().at(i))
                step = i;
    }
    if (step < 0)
        return CsvDropReason::UnknownStep;

    // Unlike an unknown mode or step, an unknown option does not drop the record; it counts as
    // option 0.
    int option = 0;
    for (int i = 0; i < upperOptionLabels().size(); ++i) {
        if (data[3] == upperOptionLabels().at(i)) {
            option = 16 * i;
            break;
        }
    }
    // Skip is added below the multiples of 16: the label at position 2 with skip gives 2 * 16 + 8
    // = 40. On export skipOf finds it again, because 40 leaves 8 when divided by 16.
    if (skip)
        option += 8;

    const double secret = CsvDecimalValue(data[4]);

    int carrier = 28;
    if (data[5] != QLatin1String("JR")) {
        // Hundreds are counted from 300: "300" gives 0, "1000" gives 7 and "3000" gives 27.
        // Anything outside 0 to 27 but within 16 bits, such as "3100", falls back to 28, the code
        // used for JR.
        const double train = std::nearbyint(CsvDecimalValue(data[5]) / 100.0 - 3.0);
        if (!std::isfinite(train) || train < -32768.0 || train > 32767.0) {
            // The drop reason stays None here although the record is unusable, so the caller must
            // look at error before it looks at the reason.
            error = CsvError::NumberTooLarge;
            return CsvDropReason::None;
        }
        carrier = (train >= 0.0 && train <= 27.0) ? int(train) : 28;
    }

    // Stays 8 when the value equals none of the tone labels; the record is still used.
    int tone = 8;
    const double toneValue = CsvDecimalValue(data[6]);
    const qsizetype toneIndex = toneValues().indexOf(toneValue);
    if (toneIndex >= 0)
        tone = int(toneIndex);

    // Text other than the two shift names means no shift and is not an error.
    int shift = 0;
    if (data[7] == QLatin1String("+SHIFT"))
        shift = 16;
    else if (data[7] == QLatin1String("-SHIFT"))
        shift = 32;

    const double offset = CsvDecimalValue(data[8]);

    // What the receiver's record can hold.
    entry = ChannelEntry{frequency, mode, step, option, secret, carrier, tone, shift, offset, data[9]};
    switch (CheckChannelEntry(entry)) {
    case EntryProblem::None: return CsvDropReason::None;
    case EntryProblem::ZeroFrequency: return CsvDropReason::ZeroFrequency;
    case EntryProblem::FrequencyOutOfRange: return CsvDropReason::FrequencyOutOfRange;
    case EntryProblem::SecretOutOfRange: return CsvDropReason::SecretOutOfRange;
    case EntryProblem::OffsetOutOfRange:
    // A problem with any other field shares the reason of the offset, as the report has no
    // separate one for it here.
    case EntryProblem::FieldOutOfRange: return CsvDropReason::OffsetOutOfRange;
    }
    return CsvDropReason::None;
}

// Appends the text in UTF-8 between double quotes, a double quote inside it written as an
// apostrophe, since the format has no way to escape it.
void appendQuoted(QByteArray &out, QStringView text)
{
    out += '"';
    const char16_t *begin = text.utf16();
    const char16_t *end = begin + text.size();
    if (std::all_of(begin, end, [](char16_t c) { return c < 0x80; })) {
        // The apostrophe is as long as the quote it replaces, so the final size is known
        // beforehand. The pointer is taken after resize, which may move the buffer.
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

// Copies the bytes unchanged, with no replacement of double quotes, so it suits just texts known
// to hold none, such as the numeric labels built by writeCsvRecords.
void appendQuoted(QByteArray &out, QLatin1String text)
{
    out += '"';
    out.append(text.data(), text.size());
    out += '"';
}

// The skip bit of an option value: its integer part leaves a remainder divided by 16.
bool skipOf(double option)
{
    // Needed before fmod: an infinity or NaN would give NaN there, which compares unequal to 0 and
    // would read as skip.
    if (!std::isfinite(option))
        return false;
    // 40.0 leaves 8 and means skip; 32.0 leaves 0 and does not.
    return std::fmod(std::trunc(option), 16.0) != 0.0;
}

} // namespace

// The order must follow the record lambda in writeCsvRecords: model, section, label, the data
// fields, skip, enable. Import does not look at these names; it passes over the header because
// none of them is the model name.
const QStringList &CsvHeaderNames()
{
    static const QStringList names = {"MODEL", "BANK", "CHANNEL", "FREQUENCY", "MODE",
                                      "STEP", "OPTION", "SECRET", "TRAIN", "TONE",
                                      "SHIFT", "SHIFT FREQUENCY", "NOTES", "SKIP", "ENABLE"};
    return names;
}

// The limits are tested in ascending order, each test relying on the ones before it. A slot
// outside the radio's range gives an empty text.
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

// Memory channels keep their slot number, while search pass and priority slots are numbered from 0
// within their section. The label therefore identifies a slot only together with CsvSlotSection.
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

namespace {

// The one writer of the format: the header and every record into `data`, each record
// handed to endRecord(data, start) once written (start: where it begins in data).
template <typename EndRecord>
void writeCsvRecords(const CloneImage &image, QByteArray &data, EndRecord endRecord)
{
    qsizetype start = data.size();
    bool first = true;
    for (const QString &name : CsvHeaderNames()) {
        if (!first)
            data += ',';
        first = false;
        appendQuoted(data, name);
    }
    endRecord(data, start);
    // The label is generic so that a band's label and the char buffer of a slot each reach the
    // fitting appendQuoted.
    auto record = [&data, &endRecord](QStringView section, auto label, const FieldTexts &texts, bool skip, bool enable) {
        // Measured anew for each record because endRecord may have emptied the buffer, as
        // CsvExportRecords does.
        const qsizetype begin = data.size();
        data += "\"TQ-M4\",";
        appendQuoted(data, section);
        data += ',';
        appendQuoted(data, label);
        for (const QString &text : texts) {
            data += ',';
            appendQuoted(data, text);
        }
        // The flags are written without quotes, unlike the other fields.
        data += skip ? ",#TRUE#" : ",#FALSE#";
        data += enable ? ",#TRUE#" : ",#FALSE#";
        endRecord(data, begin);
    };
    // One buffer serves all slot labels, which avoids a string per slot. That works because record
    // copies the label before the next slot overwrites it.
    char label[16];
    // A band has no flags of its own in the export: skip is written as false and enable as true.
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
            // The reverse of findTarget: the edge at offset 25 is in pair 12 and odd, so it is
            // written as "P12B".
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
        // Skip comes from the numeric option value, not from the option text, which is written as
        // its own field.
        record(section, QLatin1String(label, length), image.MemText[s], skipOf(image.MemValue[s][FieldOption]),
               image.MemEnable[s]);
    }
}

} // namespace

QStringList CsvExportRecords(const CloneImage &image)
{
    // The writer's records one by one, as text.
    QStringList records;
    records.reserve(CsvRecordCount);
    QByteArray data;
    // Clearing after each record keeps the buffer to one record, so start is 0 each time. The
    // first entry of the list is the header.
    writeCsvRecords(image, data, [&records](QByteArray &out, qsizetype start) {
        records << QString::fromUtf8(QByteArrayView(out).sliced(start));
        out.clear();
    });
    return records;
}

QByteArray CsvExportData(const CloneImage &image)
{
    QByteArray data;
    // An estimate to save reallocations, not a limit: long notes simply make the buffer grow.
    data.reserve(CsvRecordCount * 160);
    // The last record is ended by CR LF too.
    writeCsvRecords(image, data, [](QByteArray &out, qsizetype) { out += "\r\n"; });
    return data;
}

FileResult ExportCsv(const CloneImage &image, const QString &path)
{
    return WriteWholeFile(path, CsvExportData(image));
}

// Counts from the record list, which ImportCsv fills only when the caller passes a report.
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
    CsvFieldReader reader(device, CsvFieldReader::ToNextQuote);
    RawField field;
    CsvImportReport local;
    // Without a report the account goes to a local one, so the code below can write to it without
    // testing for null.
    CsvImportReport &account = report ? *report : local;
    // Clears whatever an earlier import left, so the report describes this run even if it fails at
    // once.
    account = CsvImportReport{};

    // The line named for an error is where the bad record starts (or, outside a record,
    // where the field that could not be read starts).
    auto fail = [&](CsvError error, qint64 line) {
        // Records stored before the failure stay in the image; nothing is rolled back. A caller
        // that needs all or nothing has to import into a copy.
        account.error = error;
        account.errorLine = line;
        return FileResult::FileOpenError;
    };
    // Reads a field that must be there: the file may not end inside a record.
    auto need = [&](RawField &f) {
        // The same end of data that finishes the main loop normally is an error here.
        const CsvFieldReader::Status status = reader.next(f);
        if (status == CsvFieldReader::Ok)
            return CsvError::None;
        return status == CsvFieldReader::End ? CsvError::EndInsideRecord : errorOf(reader.error());
    };
    auto drop = [&](CsvRecordReport &record, CsvDropReason reason) {
        record.reason = reason;
        if (report)
            account.records << record;
    };

    QStringList data;
    data.reserve(FieldCount);
    for (;;) {
        const CsvFieldReader::Status status = reader.next(field);
        if (status == CsvFieldReader::End)
            break;
        if (status == CsvFieldReader::Failed)
            return fail(errorOf(reader.error()), reader.fieldLine());
        // This is how the import finds its place: it goes field by field until one is exactly the
        // model name. The header and the unread rest of a record dropped early are passed over the
        // same way.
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
        // The target is settled before the data fields are read, so a record that names no band or
        // slot is dropped whatever its values are.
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
            // The whole set of data fields is upper-cased, the note included, so a note is handed
            // on in upper case.
            data << upperCase(std::move(field.text));
        }
        // Both flags are read before anything is converted. A file cut off here therefore fails as
        // ending inside a record, even if the values would have had the record dropped.
        RawField skipField, enableField;
        if (const CsvError e = need(skipField); e != CsvError::None)
            return fail(e, record.line);
        if (const CsvError e = need(enableField); e != CsvError::None)
            return fail(e, record.line);

        ChannelEntry entry;
        CsvError error = CsvError::None;
        const CsvDropReason reason = convertRecord(data, flagValue(skipField), entry, error);
        // Must come before the test of the reason, which is None for such a value; otherwise an
        // unfilled entry would be stored.
        if (error != CsvError::None)
            return fail(error, record.line);
        if (reason != CsvDropReason::None) {
            drop(record, reason);
            continue;
        }
        // Records are stored one by one in file order, with no check for a target named twice. A
        // band takes no enable flag; its skip flag is already part of the entry's option.
        if (target.kind == CsvTarget::Band)
            StoreBandEntry(image, target.index, entry);
        else
            StoreChannelEntry(image, target.index, entry, flagValue(enableField));
        if (report)
            account.records << record;
    }
    return FileResult::Ok;
}

FileResult ImportCsv(CloneImage &image, const QString &path, CsvImportReport *report)
{
    QFile file(path);
    // The size is looked at only after a successful open, so isOpen tells the two failures apart
    // below: still open means too large, otherwise the open itself failed.
    if (!file.open(QIODevice::ReadOnly) || file.size() > CsvFieldReader::MaxBytes) {
        const QString reason = file.isOpen() ? QString::fromLocal8Bit(std::strerror(EFBIG)) : file.errorString();
        if (report) {
            *report = CsvImportReport{};
            // The report is filled here because the overload for devices, which otherwise resets
            // and fills it, is not reached.
            report->error = file.isOpen() ? CsvError::ReadFailed : CsvError::OpenFailed;
        }
        return FileResult(FileResult::FileOpenError, reason);
    }
    return ImportCsv(image, file, report);
}

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
// The readers and writers of the frequency-list formats. Each reader turns a file into
// plain rows and leaves every decision to the one mapping step; each writer writes what
// the format carries and says what it cannot.

#include "files/freqlist.h"

#include "files/clonefile.h"
#include "model/slotfields.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tqm4 {

namespace {

// The text of a line: UTF-8, without its CR.
QString lineText(QByteArrayView bytes)
{
    // One trailing CR goes, so files with CRLF and with LF line ends read alike; other blanks stay
    // for the readers to trim where a format pads its fields.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// Calls f(lineNumber, text) for every line of the data.
template <typename F>
void forEachLine(const QByteArray &data, F f)
{
    // A UTF-8 byte order mark is stepped over, or it would stick to the first line and spoil tests
    // such as the one for "# Tag name".
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qint64 line = 1;
    // The data is split at LF bytes before decoding, which cannot cut a character, since UTF-8
    // uses that byte for nothing else. A last line without LF is still delivered, while an LF at
    // the very end adds no empty line: "a\nb" and "a\nb\n" both give two calls, and empty data
    // gives none.
    while (pos < data.size()) {
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            end = data.size();
        f(line, lineText(QByteArrayView(data).sliced(pos, end - pos)));
        pos = end + 1;
        ++line;
    }
}

// A frequency in Hz as text, into the row (MHz).
void setHz(FreqListRow &row, const QString &text)
{
    // The text is kept even when it is no number, so that the report can show what stood there
    // while the frequency stays unset. "145500000" becomes 145.5 MHz.
    row.frequencyText = text.trimmed();
    if (const std::optional<double> hz = ListNumber(text))
        row.frequency = *hz / 1e6;
}

qint64 lineOfOffset(const QByteArray &data, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, data.size());
    return 1 + QByteArrayView(data).first(offset).count('\n');
}

// ---- Writers' helpers ------------------------------------------------------------------

struct Channel {
    int slot;
    double mhz;
    int mode;     // 0 FM, 1 AM, 2 WFM
    // An index into StepLabels(); the Freqman writer checks its range before use.
    int step;
    // A packed value: Losses takes a quotient of 3 from dividing by 16 as "has a tone", and a
    // remainder of 8 or more as "is skipped". The Freqman writer uses the same tone test, so
    // change both together.
    int option;
    // An index into ToneLabels(), meaningful here when the option says the channel has a tone.
    int tone;
    // 0 for none; 16 puts the transmit frequency above the receive frequency by the offset, 32
    // below it, as the Freqman writer computes it.
    int shift;
    // In MHz, and without a direction of its own: the shift decides whether it is added or
    // subtracted.
    double offset;
    QString note;
    // The bank as BankOfSlot gives it, -1 for a channel in no bank.
    int bank;
};

// Gathers the programmed channels in slot order, which becomes the order of the entries in the
// exported file. A negative bank takes them all, including those in no bank; otherwise the ones of
// that bank are kept.
QList<Channel> channelsOf(const CloneImage &image, int bank)
{
    QList<Channel> list;
    for (int slot = 0; slot < MemoryChannelCount; ++slot) {
        const FieldValues &v = image.MemValue[slot];
        // A slot counts as programmed when it has both a frequency other than zero and a text for
        // it; one without the other is left out.
        if (v[FieldFrequency] == 0.0 || image.MemText[slot][FieldFrequency].isEmpty())
            continue;
        const int b = BankOfSlot(image, slot);
        if (bank >= 0 && b != bank)
            continue;
        Channel c;
        c.slot = slot;
        c.mhz = v[FieldFrequency];
        // The writers use the mode as an index into tables of three entries, so a value outside
        // 0..2 must not get through; it is pulled to the nearer end.
        c.mode = std::clamp(int(v[FieldMode]), 0, 2);
        c.step = int(v[FieldStep]);
        // Converting a NaN or an infinity to int is undefined in C++, so such an option is taken
        // as 0, which means neither tone nor skip to the code below.
        c.option = std::isfinite(v[FieldOption]) ? int(v[FieldOption]) : 0;
        c.tone = int(v[FieldTone]);
        c.shift = int(v[FieldShift]);
        c.offset = v[FieldShiftFreq];
        c.note = image.MemText[slot][FieldNote];
        c.bank = b;
        list << c;
    }
    return list;
}

// Rounds rather than truncates: a decimal MHz value times 1e6 can land just under the whole
// number, and cutting the fraction would then write a frequency 1 Hz too low.
qint64 hzOf(double mhz) { return std::llround(mhz * 1e6); }

// Empty for a channel in no bank. The gqrx and SDR++ writers put "Untagged" in its place, while
// the SDR# writer leaves the group name empty.
QString groupOf(const Channel &c) { return c.bank >= 0 ? QStringLiteral("Bank %1").arg(c.bank) : QString(); }

// Counts of what a format leaves out, said once each.
struct Losses {
    // count() fills the first five from the channels; renamed and replaced are raised by the
    // writers themselves where they change a name.
    int shift = 0, tone = 0, skip = 0, step = 0, banks = 0, renamed = 0, replaced = 0;
    // Called once per exported channel, with flags for what the format can hold. A property is
    // counted when the channel has it and the format does not carry it, so a channel without a
    // shift adds nothing to that count.
    void count(const Channel &c, bool carriesShift, bool carriesTone, bool carriesStep, bool carriesBanks)
    {
        if (!carriesShift && c.shift != 0)
            ++shift;
        if (!carriesTone && c.option / 16 == 3)
            ++tone;
        // There is no flag for the skip: it is counted for every format, and a writer whose format
        // does carry it must reset the count afterwards, as the channel list does.
        if (c.option % 16 >= 8)
            ++skip;
        // Unlike the other properties a step has no "none" value here, so for a format without
        // steps each channel counts.
        if (!carriesStep)
            ++step;
        if (!carriesBanks && c.bank >= 0)
            ++banks;
    }
    // Turns the counts into report lines and leaves out those that are zero, so an export that
    // loses nothing gives an empty list. Call it after the last count().
    QStringList notes(const QString &format) const
    {
        QStringList out;
        const auto say = [&](int n, const char *what) {
            if (n > 0)
                out << QStringLiteral("%1 %2: %3 not carried by %4.")
                           .arg(n).arg(n == 1 ? QStringLiteral("channel") : QStringLiteral("channels"),
                                       QLatin1String(what), format);
        };
        say(shift, "the shift is");
        say(tone, "the tone is");
        say(skip, "the skip is");
        say(step, "the step is");
        say(banks, "the bank is");
        if (renamed > 0)
            out << QStringLiteral("%1 names made unique or given, as %2 needs.").arg(renamed).arg(format);
        if (replaced > 0)
            out << QStringLiteral("%1 names: a character %2 cannot hold was replaced.").arg(replaced).arg(format);
        return out;
    }
};

// Derives the kHz value from the label, so there is no second table to keep in step with
// StepLabels(): "12.5KHz" gives 12.5, and "6MHz" gives 6 * 1000 = 6000. An index without a label
// or a label that cannot be read gives 0.
double stepKHzOf(int step)
{
    const QString label = StepLabels().value(step);
    // "12.5KHz", "6MHz": the number before the three letters of the unit.
    const double value = label.size() > 3 ? ListNumber(QStringView(label).chopped(3)).value_or(0.0) : 0.0;
    return label.endsWith(QLatin1String("MHz")) ? value * 1000.0 : value;
}

// Works like stepKHzOf, but takes the last two characters of the label as the unit. An index
// without a label gives 0; the length test keeps chopped() from cutting more than there is.
double toneHzOf(int tone)
{
    const QString label = ToneLabels().value(tone);
    return label.size() > 2 ? ListNumber(QStringView(label).chopped(2)).value_or(0.0) : 0.0;
}

// A JSON string literal (UTF-8).
QByteArray jsonString(const QString &text)
{
    // The text is wrapped in an array so that Qt does the escaping, then the two brackets are cut
    // off and the quotes stay: a"b is serialized as ["a\"b"] and returned as "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// ---- gqrx bookmarks --------------------------------------------------------------------
// bookmarks.csv of gqrx (its bookmarks documentation and the files it writes): a tag
// section "# Tag name ; color" up to the first empty line, then under the comment
// "# Frequency ; Name ; Modulation ; Bandwidth; Tags" one row per bookmark of five
// semicolon-separated fields padded with spaces: Hz; name; modulation name; bandwidth in
// Hz; tags separated by commas.

FreqListRead ReadGqrxBookmarks(const QByteArray &data)
{
    FreqListRead read;
    read.format = FreqListFormat::Gqrx;
    bool inTags = false;
    bool started = false;
    forEachLine(data, [&](qint64 line, const QString &text) {
        const QString t = text.trimmed();
        // The first line that is not empty decides whether there is a tag section. Empty lines
        // before it are passed over here, or they would be taken for the end of a section that has
        // not begun. A file that starts with rows goes straight on to the row code.
        if (!started) {
            if (t.isEmpty())
                return;
            started = true;
            inTags = t.startsWith(QLatin1String("# Tag name"), Qt::CaseInsensitive);
        }
        if (inTags) {
            if (t.isEmpty())
                inTags = false;
            // Lines of the tag section, and the empty line that ends it, yield no rows; tags and
            // colours are not kept, since each row names its own tags.
            return;
        }
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            return;
        FreqListRow row;
        row.line = line;
        const QStringList fields = text.split(QLatin1Char(';'));
        // A semicolon inside a name also ends up here, as the row then has six fields: it is
        // reported as "6 fields, not 5" instead of being read with shifted columns. value(1) gives
        // an empty name when there is just one field.
        if (fields.size() != 5) {
            row.name = fields.value(1).trimmed();
            row.problem = QCoreApplication::translate("ChannelList", "%1 fields, not 5").arg(fields.size());
            read.rows << row;
            return;
        }
        setHz(row, fields[0]);
        row.name = fields[1].trimmed();
        row.mode = fields[2].trimmed();
        // A row holds one group, so the first tag is taken: "Bank 3,Air" gives "Bank 3". The
        // bandwidth, field 3, is not passed on.
        row.group = fields[4].split(QLatin1Char(',')).value(0).trimmed();
        read.rows << row;
    });
    return read;
}

// ---- SDR# frequency manager ------------------------------------------------------------
// frequencies.xml of SDR# (as its frequency manager writes it, and public lists in that
// shape): an ArrayOfMemoryEntry root, with the xsi and xsd namespaces declared, holding one
// MemoryEntry element per entry with the child elements IsFavourite, Name, GroupName,
// Frequency (Hz), DetectorType (NFM, WFM, AM, DSB, LSB, USB, CW, RAW), Shift (Hz of a
// converter before the receiver) and FilterBandwidth (Hz).

FreqListRead ReadSdrSharpList(const QByteArray &data)
{
    FreqListRead read;
    read.format = FreqListFormat::SdrSharp;
    QXmlStreamReader xml(data);
    bool haveRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!haveRoot) {
            // The first element must be the expected root; other XML is refused at once, with the
            // line and the name of the element found.
            if (xml.name() != QLatin1String("ArrayOfMemoryEntry")) {
                read.error = ChannelListError::Malformed;
                read.errorLine = xml.lineNumber();
                read.errorDetail = QStringLiteral("the root element is %1, not ArrayOfMemoryEntry").arg(xml.name());
                return read;
            }
            haveRoot = true;
            continue;
        }
        if (xml.name() != QLatin1String("MemoryEntry")) {
            xml.skipCurrentElement();
            continue;
        }
        FreqListRow row;
        row.line = xml.lineNumber();
        QString shift;
        // Steps through the direct children of the entry, in whatever order they come. Each branch
        // must consume its element up to the end tag, by reading its text or skipping it;
        // otherwise the next call would descend into that element and the end of the entry would
        // be missed.
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("Name"))
                row.name = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("GroupName"))
                row.group = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (name == QLatin1String("Frequency"))
                setHz(row, xml.readElementText(QXmlStreamReader::IncludeChildElements));
            else if (name == QLatin1String("DetectorType"))
                row.mode = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (name == QLatin1String("Shift"))
                shift = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else
                xml.skipCurrentElement();
        }
        // The loop above also ends on a parse error, so an entry cut off in the middle must not be
        // added as if it were complete.
        if (xml.hasError())
            break;
        // The shift is a converter's offset, not a repeater's: the frequency stands.
        if (!shift.isEmpty() && ListNumber(shift).value_or(0.0) != 0.0)
            row.notes << QCoreApplication::translate("ChannelList", "converter shift %1 Hz: not applied").arg(shift.left(24));
        read.rows << row;
    }
    // A broken file is refused as a whole: rows read before the error are discarded, so a
    // truncated list is not imported in part.
    if (xml.hasError()) {
        read.error = ChannelListError::Malformed;
        read.errorLine = xml.lineNumber();
        read.errorDetail = xml.errorString();
        read.rows.clear();
    } else if (!haveRoot) {
        read.error = ChannelListError::Malformed;
        read.errorDetail = QStringLiteral("no ArrayOfMemoryEntry element");
    }
    return read;
}

// ---- SDR++ frequency manager -----------------------------------------------------------
// frequency_manager_config.json of SDR++ (its frequency manager module reads and writes
// it): {"bookmarkDisplayMode": n, "lists": {LIST: {"bookmarks": {NAME: {"bandwidth": Hz,
// "frequency": Hz, "mode": n}}, "showOnWaterfall": bool}}, "selectedList": LIST}; the mode
// numbers are 0 NFM, 1 WFM, 2 AM, 3 DSB, 4 USB, 5 CW, 6 LSB, 7 RAW. Object members carry
// no order in JSON, so the file's own order is taken from where each name stands.

FreqListRead ReadSdrPlusPlusList(const QByteArray &data)
{
    FreqListRead read;
    read.format = FreqListFormat::SdrPlusPlus;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        read.error = ChannelListError::Malformed;
        read.errorLine = error.error != QJsonParseError::NoError ? lineOfOffset(data, error.offset) : 1;
        read.errorDetail = error.error != QJsonParseError::NoError ? error.errorString()
                                                                  : QStringLiteral("the file is no JSON object");
        return read;
    }
    const QJsonValue lists = document.object().value(QLatin1String("lists"));
    // A missing member comes back as an undefined value, so this one test covers both an absent
    // "lists" and one of another type.
    if (!lists.isObject()) {
        read.error = ChannelListError::Malformed;
        read.errorLine = 1;
        read.errorDetail = QStringLiteral("no \"lists\" object");
        return read;
    }
    static const char *const modes[] = {"NFM", "WFM", "AM", "DSB", "USB", "CW", "LSB", "RAW"};
    struct Placed {
        qsizetype at;
        FreqListRow row;
    };
    QList<Placed> placed;
    const QJsonObject listObject = lists.toObject();
    for (auto list = listObject.begin(); list != listObject.end(); ++list) {
        const QByteArray listKey = jsonString(list.key());
        // The key is searched with its quotes and escapes, so "A" is not found inside "AB".
        const qsizetype listAt = data.indexOf(listKey);
        // A list of another type, or one without bookmarks, turns into an empty object here and
        // adds no rows instead of failing the file.
        const QJsonObject bookmarks = list.value().toObject().value(QLatin1String("bookmarks")).toObject();
        for (auto it = bookmarks.begin(); it != bookmarks.end(); ++it) {
            FreqListRow row;
            const qsizetype at = data.indexOf(jsonString(it.key()), std::max<qsizetype>(listAt, 0));
            row.line = at >= 0 ? lineOfOffset(data, at) : 0;
            row.name = it.key();
            row.group = list.key();
            if (!it.value().isObject()) {
                row.problem = QCoreApplication::translate("ChannelList", "the bookmark is no object");
            } else {
                const QJsonObject b = it.value().toObject();
                const QJsonValue frequency = b.value(QLatin1String("frequency"));
                if (frequency.isDouble()) {
                    row.frequencyText = QString::number(frequency.toDouble(), 'f', 0);
                    row.frequency = frequency.toDouble() / 1e6;
                } else if (!frequency.isUndefined()) {
                    // A frequency of another type is shown as "?", with no number set; one that is
                    // missing leaves the text empty, so the two cases can be told apart.
                    row.frequencyText = QStringLiteral("?");
                }
                const QJsonValue mode = b.value(QLatin1String("mode"));
                if (mode.isDouble()) {
                    const double m = mode.toDouble();
                    // The range and whole-number tests come before the conversion to an index,
                    // which must stay within the eight names. 2 gives "AM"; 8 gives "mode 8" and
                    // 1.5 gives "mode 1.5", words that leave the decision to the mapping and still
                    // show what was read.
                    row.mode = (m >= 0 && m < 8 && m == std::floor(m)) ? QLatin1String(modes[int(m)])
                                                                       : QStringLiteral("mode %1").arg(m);
                } else if (!mode.isUndefined()) {
                    row.mode = QStringLiteral("mode ?");
                }
            }
            // Entries whose place was not found get the size of the data as their position and so
            // sort behind those that were found.
            placed.append({at >= 0 ? at : data.size(), row});
        }
    }
    // Restores the file's order, which decides the slots when channels are filled one after
    // another. The sort is stable, so entries with equal positions keep the order in which the
    // JSON object gave them.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.at < b.at; });
    read.rows.reserve(placed.size());
    for (const Placed &p : placed)
        read.rows << p.row;
    return read;
}

// ---- PortaPack Freqman -----------------------------------------------------------------
// Freqman .TXT lists of the PortaPack firmware (its frequency manager's file format
// description): one entry a line of comma-separated key=value columns, keys case
// sensitive: f= one frequency (Hz), a=/b= a range, r=/t= a receive/transmit pair, m=
// modulation (AM, NFM, WFM, SPEC), bw= bandwidth (AM: DSB 9k, DSB 6k, USB+3k, LSB-3k, CW;
// NFM: 8k5, 11k, 16k; WFM: 200k, 180k, 40k), s= step ("12.5kHz"), d= description, c=
// tone. An entry without m= takes the one before it; empty lines, comment lines and
// columns that are not key=value are passed over.

namespace {

// Reads a number with an optional unit and multiplies it by the factor of that unit; a bare number
// uses the kilo factor. With the factors for kHz (1, 1000, 0.001), "12.5kHz" gives 12.5, "6MHz"
// gives 6000, "500Hz" gives 0.5 and "25" gives 25.
std::optional<double> withUnit(QString text, double kilo, double mega, double unit)
{
    text = text.trimmed();
    double scale = kilo;
    const QString lower = text.toLower();
    // The longer endings are tested first: "12.5khz" also ends in "hz", and testing that earlier
    // would leave "12.5k", which is no number, and choose the wrong factor.
    if (lower.endsWith(QLatin1String("khz"))) {
        text.chop(3);
        scale = kilo;
    } else if (lower.endsWith(QLatin1String("mhz"))) {
        text.chop(3);
        scale = mega;
    } else if (lower.endsWith(QLatin1String("hz"))) {
        text.chop(2);
        scale = unit;
    } else if (lower.endsWith(QLatin1Char('k'))) {
        text.chop(1);
        scale = kilo;
    } else if (lower.endsWith(QLatin1Char('m'))) {
        text.chop(1);
        scale = mega;
    }
    const std::optional<double> value = ListNumber(text);
    if (!value)
        return std::nullopt;
    return *value * scale;
}

} // namespace

FreqListRead ReadFreqmanList(const QByteArray &data)
{
    FreqListRead read;
    read.format = FreqListFormat::Freqman;
    // The modulation carried from line to line, which is why the entries have to be read in file
    // order.
    QString previousMode;
    bool anyMode = false;
    forEachLine(data, [&](qint64 line, const QString &text) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
            return;
        QHash<QString, QString> values;
        for (const QString &column : t.split(QLatin1Char(','))) {
            const qsizetype eq = column.indexOf(QLatin1Char('='));
            // Without "=", or with nothing before it, the text is no column. A description with a
            // comma therefore loses what follows the comma, unless that part has the form of a
            // column itself.
            if (eq <= 0)
                continue;
            const QString key = column.left(eq).trimmed();
            // The first of repeated keys counts. Cutting at the first "=" leaves later ones in the
            // value: "d=A=B" gives the description "A=B".
            if (!values.contains(key))
                values.insert(key, column.mid(eq + 1));
        }
        if (values.isEmpty())
            return;
        FreqListRow row;
        row.line = line;
        row.name = values.value(QStringLiteral("d")).trimmed();
        // The order settles entries with several kinds of frequency: f= comes before a range, and
        // a range before a pair.
        if (values.contains(QStringLiteral("f"))) {
            setHz(row, values.value(QStringLiteral("f")));
        } else if (values.contains(QStringLiteral("a")) || values.contains(QStringLiteral("b"))) {
            // A range sets no frequency, just the flag and a text for the report:
            // a=144000000,b=146000000 is shown as "144000000-146000000".
            row.range = true;
            row.frequencyText = QStringLiteral("%1-%2").arg(values.value(QStringLiteral("a")).trimmed(),
                                                            values.value(QStringLiteral("b")).trimmed());
        } else if (values.contains(QStringLiteral("r"))) {
            setHz(row, values.value(QStringLiteral("r")));
            // A missing or unreadable t= leaves the transmit frequency unset; the receive
            // frequency still stands.
            if (const std::optional<double> tx = ListNumber(values.value(QStringLiteral("t"))))
                row.transmit = *tx / 1e6;
        } else {
            row.problem = QCoreApplication::translate("ChannelList", "no f=, a= or r=");
        }
        QString mode = values.contains(QStringLiteral("m")) ? values.value(QStringLiteral("m")).trimmed() : previousMode;
        if (values.contains(QStringLiteral("m"))) {
            anyMode = true;
            // Remembered before the filter below can change it: after "m=AM,bw=USB+3k", which
            // reads as USB, an entry with neither m= nor bw= is AM. Before the first m= the mode
            // is empty, meaning that none was named.
            previousMode = mode;
        }
        // AM with a single-sideband or CW filter is that mode.
        const QString bw = values.value(QStringLiteral("bw")).trimmed().toUpper();
        if (mode.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0) {
            if (bw.startsWith(QLatin1String("USB")))
                mode = QStringLiteral("USB");
            else if (bw.startsWith(QLatin1String("LSB")))
                mode = QStringLiteral("LSB");
            else if (bw == QLatin1String("CW"))
                mode = QStringLiteral("CW");
        }
        row.mode = mode;
        if (values.contains(QStringLiteral("s"))) {
            // The text is kept beside the number, so a step that was named but could not be read
            // differs from an entry without a step.
            row.stepText = values.value(QStringLiteral("s")).trimmed();
            row.stepKHz = withUnit(row.stepText, 1.0, 1000.0, 0.001);
        }
        if (values.contains(QStringLiteral("c"))) {
            row.toneMode = QStringLiteral("Tone");
            QString hz = values.value(QStringLiteral("c")).trimmed();
            if (hz.endsWith(QLatin1String("hz"), Qt::CaseInsensitive))
                hz.chop(2);
            row.tone = ListNumber(hz);
        }
        read.rows << row;
    });
    // Tells a list that has no modulation anywhere from one where the first entries merely come
    // before the first m=. A list without entries sets it too.
    read.neverNamesMode = !anyMode;
    return read;
}

// ---- Writers ---------------------------------------------------------------------------

FreqListExport ExportFreqListData(const CloneImage &image, FreqListFormat format, int bank)
{
    // Each writer goes through the same channels, which come in slot order. The pointers the SDR++
    // writer keeps refer into this list, so it must stay unchanged while the function runs.
    FreqListExport out;
    const QList<Channel> channels = channelsOf(image, bank);
    out.channels = int(channels.size());
    Losses losses;
    static const char *const gqrxModes[] = {"Narrow FM", "AM", "WFM (stereo)"};
    // Indexed by the channel's mode (FM, AM, WFM), like the other mode tables in this function.
    // Another mode would need an entry in each of them and a wider limit in channelsOf.
    static const int bandwidths[] = {12500, 10000, 200000};

    switch (format) {
    case FreqListFormat::ChannelList: {
        if (bank < 0) {
            out.data = ChannelListExportData(image);
        } else {
            // The channel list writer takes a whole image, so for a single bank it gets a copy in
            // which the channels outside that bank have frequency 0, the mark of an unprogrammed
            // slot. The caller's image stays as it is.
            CloneImage only = image;
            for (int slot = 0; slot < MemoryChannelCount; ++slot) {
                if (BankOfSlot(image, slot) != bank)
                    only.MemValue[slot][FieldFrequency] = 0.0;
            }
            out.data = ChannelListExportData(only);
        }
        for (const Channel &c : channels)
            losses.count(c, true, true, true, false);
        // count() has no way to be told that the skip is carried, and this format has a column for
        // it, so its count is withdrawn before the notes are made.
        losses.skip = 0;
        losses.step = 0;
        out.notes = losses.notes(FreqListFormatTitle(format));
        return out;
    }
    case FreqListFormat::Gqrx: {
        QStringList tags;
        bool untagged = false;
        // The tag section stands before the rows, so the channels are gone through once beforehand
        // to collect the tags in the order of their first use. "Untagged" is listed if some
        // channel is in no bank.
        for (const Channel &c : channels) {
            const QString g = groupOf(c);
            if (g.isEmpty())
                untagged = true;
            else if (!tags.contains(g))
                tags << g;
        }
        out.data += "# Tag name          ;  color\n";
        if (untagged)
            out.data += "Untagged            ; #c0c0c0\n";
        for (const QString &t : tags)
            out.data += QStringLiteral("%1; #c0c0c0\n").arg(t, -20).toUtf8();
        // The empty line this begins with ends the tag section; without it ReadGqrxBookmarks would
        // take all the rows for tags.
        out.data += "\n# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags\n";
        for (const Channel &c : channels) {
            QString name = c.note;
            // A semicolon would split the name into two fields, and the row would be refused on
            // reading for having six. "A;B" is written as "A,B" and reported once for the name.
            if (name.contains(QLatin1Char(';'))) {
                name.replace(QLatin1Char(';'), QLatin1Char(','));
                ++losses.replaced;
            }
            const QString tag = c.bank >= 0 ? groupOf(c) : QStringLiteral("Untagged");
            out.data += QStringLiteral("%1; %2; %3; %4; %5\n")
                            .arg(hzOf(c.mhz), 12)
                            .arg(name, -25)
                            .arg(QLatin1String(gqrxModes[c.mode]), -20)
                            .arg(bandwidths[c.mode], 10)
                            .arg(tag)
                            .toUtf8();
            losses.count(c, false, false, false, true);
        }
        break;
    }
    case FreqListFormat::SdrSharp: {
        static const char *const detectors[] = {"NFM", "AM", "WFM"};
        QXmlStreamWriter xml(&out.data);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(2);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("ArrayOfMemoryEntry"));
        // Namespaces go into the start tag that is still open, so they must be written before the
        // first child element.
        xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
        xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
        for (const Channel &c : channels) {
            xml.writeStartElement(QStringLiteral("MemoryEntry"));
            xml.writeTextElement(QStringLiteral("IsFavourite"), QStringLiteral("false"));
            // XML 1.0 holds no control characters but tab, line feed and carriage return.
            QString name = c.note;
            for (QChar &ch : name) {
                if (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) {
                    ch = QLatin1Char(' ');
                    ++losses.replaced;
                }
            }
            xml.writeTextElement(QStringLiteral("Name"), name);
            xml.writeTextElement(QStringLiteral("GroupName"), groupOf(c));
            xml.writeTextElement(QStringLiteral("Frequency"), QString::number(hzOf(c.mhz)));
            xml.writeTextElement(QStringLiteral("DetectorType"), QLatin1String(detectors[c.mode]));
            // This field is the offset of a converter before the receiver, so a channel's repeater
            // shift must not be put here; it is counted as not carried instead.
            xml.writeTextElement(QStringLiteral("Shift"), QStringLiteral("0"));
            xml.writeTextElement(QStringLiteral("FilterBandwidth"), QString::number(bandwidths[c.mode]));
            xml.writeEndElement();
            losses.count(c, false, false, false, true);
        }
        xml.writeEndElement();
        xml.writeEndDocument();
        break;
    }
    case FreqListFormat::SdrPlusPlus: {
        // Lists and bookmarks in channel order, written by hand so that the order stays
        // (a JSON object keeps none); names unique and not empty in each list.
        static const int modes[] = {0, 2, 1};
        // The lists in the order of their first channel; the hash beside it keeps no order and
        // serves to find a list's channels.
        QStringList lists;
        QHash<QString, QList<const Channel *>> members;
        for (const Channel &c : channels) {
            const QString g = c.bank >= 0 ? groupOf(c) : QStringLiteral("Untagged");
            if (!members.contains(g))
                lists << g;
            members[g] << &c;
        }
        // With no channels to export there is still one empty list, because selectedList below has
        // to name one and first() needs a list that is not empty.
        if (lists.isEmpty())
            lists << QStringLiteral("General");
        out.data += "{\n    \"bookmarkDisplayMode\": 1,\n    \"lists\": {";
        for (qsizetype l = 0; l < lists.size(); ++l) {
            out.data += l ? ",\n        " : "\n        ";
            out.data += jsonString(lists[l]) + ": {\n            \"bookmarks\": {";
            // Starts anew for each list, since names are object keys within one list: the same
            // name in two banks stays as it is.
            QSet<QString> used;
            const QList<const Channel *> &list = members.value(lists[l]);
            for (qsizetype i = 0; i < list.size(); ++i) {
                const Channel &c = *list[i];
                // An empty or blank note becomes the slot's name, such as "Channel 12", and is
                // counted as renamed even if that name was still free.
                QString name = c.note.trimmed().isEmpty() ? QStringLiteral("Channel %1").arg(c.slot) : c.note;
                if (name != c.note || used.contains(name)) {
                    ++losses.renamed;
                    const QString base = name;
                    // Tries numbers from 2 until a name is free: three channels noted "Relay"
                    // become "Relay", "Relay (2)" and "Relay (3)", with two counted as renamed.
                    // Without this, equal keys would stand in one JSON object and a reader could
                    // keep just one of them.
                    for (int n = 2; used.contains(name); ++n)
                        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
                }
                used.insert(name);
                out.data += i ? ",\n                " : "\n                ";
                out.data += jsonString(name) + QStringLiteral(": {\"bandwidth\": %1.0, \"frequency\": %2.0, \"mode\": %3}")
                                                   .arg(bandwidths[c.mode]).arg(hzOf(c.mhz)).arg(modes[c.mode]).toUtf8();
                losses.count(c, false, false, false, true);
            }
            out.data += list.isEmpty() ? "},\n" : "\n            },\n";
            out.data += "            \"showOnWaterfall\": true\n        }";
        }
        out.data += "\n    },\n    \"selectedList\": " + jsonString(lists.first()) + "\n}\n";
        break;
    }
    case FreqListFormat::Freqman: {
        // NFM's 11k is the filter nearest 12.5 kHz, AM's DSB 9k the nearest 10 kHz.
        static const char *const modes[] = {"NFM", "AM", "WFM"};
        static const char *const filters[] = {"11k", "DSB 9k", "200k"};
        for (const Channel &c : channels) {
            QString name = c.note;
            // A comma ends a column, so the rest of the description would be lost on reading;
            // "A,B" is written as "A B".
            if (name.contains(QLatin1Char(','))) {
                name.replace(QLatin1Char(','), QLatin1Char(' '));
                ++losses.replaced;
            }
            QString line;
            // A shifted channel becomes a receive/transmit pair. At 145.6 MHz with an offset of
            // 0.6, shift 32 gives r=145600000,t=145000000, and shift 16 gives t=146200000. Any
            // other shift value is written as a single frequency.
            if (c.shift == 16 || c.shift == 32)
                line = QStringLiteral("r=%1,t=%2").arg(hzOf(c.mhz)).arg(hzOf(c.shift == 16 ? c.mhz + c.offset : c.mhz - c.offset));
            else
                line = QStringLiteral("f=%1").arg(hzOf(c.mhz));
            line += QStringLiteral(",m=%1,bw=%2").arg(QLatin1String(modes[c.mode]), QLatin1String(filters[c.mode]));
            // An index outside the labels writes no step at all rather than "0kHz". Steps labelled
            // in MHz are written in kHz too, so "6MHz" becomes s=6000kHz, which withUnit reads
            // back as 6000.
            if (c.step >= 0 && c.step < StepLabels().size())
                line += QStringLiteral(",s=%1kHz").arg(QString::number(stepKHzOf(c.step), 'g', 10));
            // The same tone test as in Losses, plus a range check, since the option and the tone
            // index are separate fields.
            if (c.option / 16 == 3 && c.tone >= 0 && c.tone < ToneLabels().size())
                line += QStringLiteral(",c=%1").arg(QString::number(toneHzOf(c.tone), 'f', 1));
            if (!name.isEmpty())
                line += QStringLiteral(",d=") + name;
            // Lines end in CRLF; lineText takes the CR off again when such a list is read back.
            out.data += line.toUtf8() + "\r\n";
            losses.count(c, true, true, true, false);
        }
        break;
    }
    // These are not formats to write: the result has no data and no notes, though the number of
    // channels is already set, so a caller cannot tell from that count that something was written.
    case FreqListFormat::Auto:
    case FreqListFormat::Csv:
    case FreqListFormat::Unknown:
        return out;
    }
    out.notes = losses.notes(FreqListFormatTitle(format));
    return out;
}

} // namespace tqm4

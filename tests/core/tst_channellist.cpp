// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists shared with other radios: every mapping and drop rule of a row, columns
// found by name, first-slot filling, hostile files, the report, export and the round trip.

#include "editor/channeledit.h"
#include "files/channellist.h"
#include "files/csv.h"
#include "files/importreport.h"
#include "model/codecs.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;
using namespace tqm4::testing;

namespace {

// Builds small CSV channel lists in memory, runs them through ReadChannelList, and compares the
// resulting channels and report rows with expected values. Reading yields a ChannelListImport and
// leaves the image alone; ApplyChannelList then stores its channels in a CloneImage, while
// ImportChannelList does both at once and returns a FileResult. The helpers row, list and read
// make up the input, so a test spells out just the fields it is about. The later tests go the
// other way, exporting an image and reading the text back. Tests share no image or file: each one
// starts from its own StartupImage or listReadyImage.
const QByteArray Header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// One row in the header's order: the defaults of a plain FM channel, with the fields of
// `changes` ("Mode=AM;TStep=12.5") put in. Fields are written as given (no quoting).
QByteArray row(const QString &changes)
{
    // The column order comes from Header itself, so a change is placed by name. The list of
    // default values below has 21 entries in the same order as Header's 21 names; a column added
    // to one needs its entry in the other, or later fields shift.
    const QStringList columns = QString::fromLatin1(Header).split(QLatin1Char(','));
    QStringList values = {"0", "Ch", "145.500000", "", "0.000000", "", "88.5", "88.5", "023", "NN", "023",
                          "Tone->Tone", "FM", "5.00", "", "", "", "", "", "", ""};
    // Changes are separated at semicolons and each is cut at its first equals sign, so a value may
    // hold "=" but not ";". An empty string gives the plain default row.
    for (const QString &change : changes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int at = change.indexOf(QLatin1Char('='));
        const int column = int(columns.indexOf(change.left(at)));
        // A misspelt column name stops a debug build here instead of quietly testing the default
        // row.
        Q_ASSERT(column >= 0);
        values[column] = change.mid(at + 1);
    }
    return values.join(QLatin1Char(',')).toUtf8();
}

QByteArray list(const QList<QByteArray> &rows, const QByteArray &header = Header)
{
    QByteArray data = header + "\r\n";
    for (const QByteArray &r : rows)
        data += r + "\r\n";
    return data;
}

// Model 0 is the TQ-M4 J of the tests below. With NoFirstSlot the Location column decides the
// channel; any other value fills channels from that slot on.
ChannelListImport read(const QByteArray &data, int model = 0, int firstSlot = NoFirstSlot)
{
    QBuffer buffer;
    buffer.setData(data);
    // The buffer is opened here because ReadChannelList is handed a device to read from, not bytes
    // or a path.
    buffer.open(QIODevice::ReadOnly);
    return ReadChannelList(buffer, model, firstSlot);
}

// An image with varied channels every channel list can carry: in-band frequencies, the
// options OFF and Tone with and without skip, every tone, shifts, offsets, notes with
// commas, quotes, blanks and Japanese text; a few slots above 999 programmed too.
CloneImage listReadyImage()
{
    CloneImage image = StartupImage();
    static const int steps[] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19};
    static const double mhz[] = {0.1, 0.53, 1.62, 29.0, 145.5, 433.125, 1299.96, 76.0, 851.0125};
    static const QString notes[] = {QStringLiteral("Club"), QStringLiteral("a, b"), QStringLiteral("say \"hi\""),
                                    QStringLiteral("  lead"), QStringLiteral("東京"), QString()};
    // Steps of three leave two empty slots after each filled one, so roundTrip can also check that
    // an empty slot stays empty.
    for (int s = 0; s < MemoryChannelCount; s += 3) {
        // 48 is Tone and 8 is skip, and they add up: slot 6 gets 0, slot 0 gets 8, slot 3 gets 48,
        // and slot 15, odd and a multiple of five, gets 56.
        const int option = 16 * ((s % 2) ? 3 : 0) + ((s % 5 == 0) ? 8 : 0);
        // The small additions stay inside the bands: slot 6 gets 1299.96 + 6 * 0.005 = 1299.99,
        // under the top edge of 1299.995. The offset is at most 99 * 0.05 = 4.95, well below the
        // limit of 100. The 8 and 28 are what importedChannelsAreEnabledWithDefaults expects in
        // FieldScrt and FieldCarrier after an import, so these channels already carry the values
        // an import gives.
        SetChannel(image, s, mhz[s % 9] + (s % 7) * 0.005, s % 3, steps[s % 15], option, 8, 28, s % 39,
                   (s % 3) * 16, (s % 100) * 0.05);
        image.MemText[s][FieldNote] = notes[s % 6];
        image.MemEnable[s] = true;
    }
    // Neither slot is a memory channel, so the export has to leave them out; roundTrip checks that
    // slot 1000 is still empty after the import.
    SetChannel(image, 1000, 145.0);
    SetChannel(image, 1205, 146.0);
    return image;
}

} // namespace

// Qt Test calls the private slots one by one. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once for each newRow, so the addColumn types and
// names must match the QFETCH lines there.
class TestChannelList : public QObject {
    Q_OBJECT
private slots:
    void bandFit_data();
    void bandFit();
    void offsetFitsInEditDialogToo();
    void rowRules_data();
    void rowRules();
    void importedChannelsAreEnabledWithDefaults();
    void columnsByName_data();
    void columnsByName();
    void notAChannelList_data();
    void notAChannelList();
    void firstSlotFills();
    void sameLocationTwice();
    void lineEnds_data();
    void lineEnds();
    void hostileQuotes();
    void hugeField();
    void binaryAndManyFields();
    void tooManyRows();
    void reportLines();
    void applyMergesAndFailsWhole();
    void exportRows();
    void exportUsesDotsInAnyLocale();
    void roundTrip();
};

void TestChannelList::bandFit_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("fit");   // BandFit
    const int in = int(BandFit::InBand), out = int(BandFit::OutOfBand), refused = int(BandFit::Refused);
    QTest::newRow("J lowest") << 0 << 0.1 << in;
    QTest::newRow("J below") << 0 << 0.0999 << out;
    QTest::newRow("J end of band 0") << 0 << 0.53 << in;
    QTest::newRow("J gap after band 0") << 0 << 0.5305 << out;
    QTest::newRow("J start of band 1") << 0 << 0.531 << in;
    QTest::newRow("J highest") << 0 << 1299.995 << in;
    QTest::newRow("J above") << 0 << 1300.0 << out;
    QTest::newRow("T band 2 from 29.0") << int(ModelT) << 29.0 << in;
    QTest::newRow("T gap before band 2") << int(ModelT) << 28.999 << out;
    QTest::newRow("T refused 824.0") << int(ModelT) << 824.0 << refused;
    QTest::newRow("T refused 849.995") << int(ModelT) << 849.995 << refused;
    QTest::newRow("T between") << int(ModelT) << 849.996 << in;
    QTest::newRow("T refused 869.0") << int(ModelT) << 869.0 << refused;
    QTest::newRow("T refused 894.995") << int(ModelT) << 894.995 << refused;
    QTest::newRow("T after") << int(ModelT) << 895.0 << in;
    QTest::newRow("K has no refused range") << int(ModelK) << 824.0 << in;
    QTest::newRow("K highest") << int(ModelK) << 1299.995 << in;
}

void TestChannelList::bandFit()
{
    QFETCH(int, model);
    QFETCH(double, mhz);
    QFETCH(int, fit);
    QCOMPARE(int(FrequencyBandFit(model, mhz)), fit);
    // The two functions have to agree: InRefusedRange is true just for Refused, and a frequency
    // outside the bands must not count as refused.
    QCOMPARE(InRefusedRange(model, mhz), fit == int(BandFit::Refused));
}

void TestChannelList::offsetFitsInEditDialogToo()
{
    // One rule for the offset a record holds: below 100 MHz as written with six decimals.
    QVERIFY(OffsetFits(0.0));
    // The largest offset that still fits. The next value tried, 99.9999996, is itself below 100
    // but rounds up to 100.000000 at six decimals, so comparing the raw number with 100 would not
    // be enough.
    QVERIFY(OffsetFits(99.999999));
    QVERIFY(!OffsetFits(99.9999996));   // written 100.000000
    QVERIFY(!OffsetFits(100.0));
    QVERIFY(!OffsetFits(-0.000001));
    // Infinity must be turned down as well as plain numbers that are too large.
    QVERIFY(!OffsetFits(qInf()));
    // The edit dialog's offset box follows it: an offset it would show as 100.000000 is set
    // back to the stored one rather than shown and then ignored by OK.
    CloneImage image = StartupImage();
    // Slot 3 holds an offset of 5.0, and the context below addresses it as number 4, one more than
    // the slot. That stored 5.0 is the "5.000000" the rejected texts fall back to.
    SetChannel(image, 3, 145.5, 0, 1, 0, 0, 0, 0, 16, 5.0);
    EditContext context;
    context.kind = EditMemory;
    context.number = 4;
    QCOMPARE(CheckOffset(image, context, QStringLiteral("99.999999")).text, QStringLiteral("99.999999"));
    QCOMPARE(CheckOffset(image, context, QStringLiteral("99.9999996")).text, QStringLiteral("5.000000"));
    QCOMPARE(CheckOffset(image, context, QStringLiteral("100")).text, QStringLiteral("5.000000"));
    // And its cellular check is the importers' refused range.
    context.modelIndex = ModelT;
    // 824.000 is the first frequency model T refuses, and 823.995 just below it passes without a
    // message.
    QCOMPARE(CheckFrequency(image, context, QStringLiteral("824.000")).message, EditMessage::Cellular);
    QCOMPARE(CheckFrequency(image, context, QStringLiteral("823.995")).message, EditMessage::None);
}

// The expected columns hold the receiver's codes, not the list's text: mode 0 is FM, step 1 is 5
// kHz, tone 8 is 88.5 Hz, shift 16 is plus and 32 is minus.
void TestChannelList::rowRules_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("drop");      // ChannelListDrop
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("shift");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("note");  // the channel's note
    QTest::addColumn<QString>("told");  // what the report says was changed ("" for nothing)

    const int ok = int(ChannelListDrop::None);
    // The default arguments are what row("") must give, so a case names only the columns up to the
    // last one that differs.
    auto add = [](const char *name, const QString &changes, int model, int drop, double mhz = 145.5, int mode = 0,
                  int step = 1, int option = 0, int tone = 8, int shift = 0, double offset = 0.0,
                  const QString &note = QStringLiteral("Ch"), const QString &told = QString()) {
        QTest::newRow(name) << changes << model << drop << mhz << mode << step << option << tone << shift << offset
                            << note << told;
    };
    // For a dropped row the remaining columns keep add's defaults, which mean nothing here;
    // rowRules returns before it fetches them.
    auto dropped = [&add](const char *name, const QString &changes, ChannelListDrop drop, int model = 0) {
        add(name, changes, model, int(drop));
    };

    // Frequency.
    add("plain FM", "", 0, ok);
    dropped("frequency empty", "Frequency=", ChannelListDrop::NoFrequency);
    // A frequency of zero counts as none at all and not as one outside the bands, so it gets the
    // same reason as an empty field.
    dropped("frequency 0", "Frequency=0.000000", ChannelListDrop::NoFrequency);
    // The inner quotes keep 145,5 together as one field. Without them the comma would split it and
    // shift the fields after it.
    dropped("frequency not a number", "Frequency=\"145,5\"", ChannelListDrop::BadFrequency);
    dropped("frequency with a unit", "Frequency=145.5 MHz", ChannelListDrop::BadFrequency);
    dropped("frequency negative", "Frequency=-145.5", ChannelListDrop::BadFrequency);
    add("lowest band edge", "Frequency=0.100000", 0, ok, 0.1);
    add("highest band edge", "Frequency=1299.995000", 0, ok, 1299.995);
    // One unit in the sixth decimal above the top edge is already out, so the limit is not
    // softened by rounding to the tuning step.
    dropped("above the bands", "Frequency=1299.995001", ChannelListDrop::FrequencyOutOfBand);
    dropped("below the bands", "Frequency=0.099999", ChannelListDrop::FrequencyOutOfBand);
    dropped("between two bands", "Frequency=0.530500", ChannelListDrop::FrequencyOutOfBand);
    dropped("TQ-M4 T refused, low edge", "Frequency=824.000000", ChannelListDrop::FrequencyRefused, ModelT);
    dropped("TQ-M4 T refused, high edge", "Frequency=894.995000", ChannelListDrop::FrequencyRefused, ModelT);
    add("TQ-M4 T just below a refused range", "Frequency=823.995000", ModelT, ok, 823.995);
    add("TQ-M4 T between the refused ranges", "Frequency=850.000000", ModelT, ok, 850.0);
    add("TQ-M4 J takes the cellular range", "Frequency=824.000000", 0, ok, 824.0);
    add("TQ-M4 K takes the cellular range", "Frequency=824.000000", ModelK, ok, 824.0);

    // Mode.
    add("NFM gives FM", "Mode=NFM", 0, ok);
    add("AM", "Mode=AM", 0, ok, 145.5, 1);
    add("WFM", "Mode=WFM;Frequency=80.000000", 0, ok, 80.0, 2);
    add("mode in lower case", "Mode=am", 0, ok, 145.5, 1);
    // An empty mode also gives FM, but unlike NFM above, it is told in the report.
    add("mode empty gives FM", "Mode=", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Ch", "no mode: FM");
    dropped("USB", "Mode=USB", ChannelListDrop::UnsupportedMode);
    dropped("LSB", "Mode=LSB", ChannelListDrop::UnsupportedMode);
    dropped("CW", "Mode=CW", ChannelListDrop::UnsupportedMode);
    dropped("DV", "Mode=DV", ChannelListDrop::UnsupportedMode);
    dropped("DMR", "Mode=DMR", ChannelListDrop::UnsupportedMode);

    // Step.
    add("step 12.5", "TStep=12.50", 0, ok, 145.5, 0, 5);
    // Step codes do not rise with the step's width: 9 kHz is code 0, 5 kHz code 1 and 8.33 kHz
    // code 3. Comparing codes therefore does not compare steps.
    add("step 8.33", "TStep=8.33", 0, ok, 145.5, 0, 3);
    // 1 kHz is a step of the VFO bands only: a channel record does not keep it.
    add("step 1: 5", "TStep=1.00", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Ch", "step 1 kHz: 5KHz");
    add("step 200, the largest", "TStep=200.00", 0, ok, 145.5, 0, 13);
    add("step 9 on TQ-M4 J", "TStep=9.00", 0, ok, 145.5, 0, 0);
    // A step the model lacks goes up to the next larger one, not to the nearest. 9 kHz on model T
    // becomes 10, although 8.33 is only 0.67 away and 10 is 1 away. The cases below follow the
    // same rule, and 250, with nothing above it, takes the largest.
    add("step 9 on TQ-M4 T: 10", "TStep=9.00", ModelT, ok, 145.5, 0, 4, 0, 8, 0, 0.0, "Ch", "step 9 kHz: 10KHz");
    add("step 2.5: 5", "TStep=2.50", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Ch", "step 2.5 kHz: 5KHz");
    add("step 7.5: 8.33", "TStep=7.5", 0, ok, 145.5, 0, 3, 0, 8, 0, 0.0, "Ch", "step 7.5 kHz: 8.33KHz");
    add("step 250: the largest", "TStep=250", 0, ok, 145.5, 0, 13, 0, 8, 0, 0.0, "Ch", "step 250 kHz: 200KHz");
    // No step named: the usual one for the band that the frequency is a multiple of.
    add("step empty: 25", "TStep=", 0, ok, 145.5, 0, 8);
    // Unreadable text ends at the same step code 8 as an empty field, but the report mentions it;
    // an empty field passes silently.
    add("step not a number: 25", "TStep=fast", 0, ok, 145.5, 0, 8, 0, 8, 0, 0.0, "Ch", "step fast: the usual step");

    // Duplex and offset.
    add("duplex +", "Duplex=+;Offset=0.600000", 0, ok, 145.5, 0, 1, 0, 8, 16, 0.6);
    add("duplex -", "Duplex=-;Offset=5.000000", 0, ok, 145.5, 0, 1, 0, 8, 32, 5.0);
    // The offset is stored even while the shift is off, so the value from the list is not lost.
    add("duplex empty keeps the offset", "Offset=1.250000", 0, ok, 145.5, 0, 1, 0, 8, 0, 1.25);
    add("duplex off", "Duplex=off;Offset=0.600000", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.6);
    // In a split row the Offset field holds 440.000000, which is no offset a record could keep. It
    // is passed over, and the channel gets the 0.6 that also stands in for an empty offset.
    add("duplex split", "Duplex=split;Offset=440.000000", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.6, "Ch",
        "duplex split: shift OFF");
    add("largest offset", "Duplex=+;Offset=99.999999", 0, ok, 145.5, 0, 1, 0, 8, 16, 99.999999);
    // 100.000000 fails the limit tested in offsetFitsInEditDialogToo. The row is kept, but both
    // the plus shift and the offset are given up, since a shift with some other offset would
    // transmit or listen in the wrong place.
    add("offset of 100", "Duplex=+;Offset=100.000000", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.6, "Ch",
        "offset 100.000000 MHz: shift OFF");
    add("offset empty", "Offset=", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.6);

    // Tone.
    add("Tone with rToneFreq", "Tone=Tone;rToneFreq=100.0", 0, ok, 145.5, 0, 1, 48, 12);
    // TSQL takes its tone from cToneFreq; rToneFreq is set to 67.0 so that reading the wrong
    // column would show. 123.0 Hz is tone 18, and the option is the same 48 as for Tone.
    add("TSQL with cToneFreq", "Tone=TSQL;cToneFreq=123.0;rToneFreq=67.0", 0, ok, 145.5, 0, 1, 48, 18);
    add("Tone nearest", "Tone=Tone;rToneFreq=88.6", 0, ok, 145.5, 0, 1, 48, 8, 0, 0.0, "Ch", "tone 88.6 Hz: 88.5Hz");
    // 69.0 lies 0.3 below 69.3 and 2.0 above 67.0, so the nearest tone is the higher one, code 1.
    // Tones go to the nearest, unlike steps.
    add("Tone nearest low", "Tone=Tone;rToneFreq=69.0", 0, ok, 145.5, 0, 1, 48, 1, 0, 0.0, "Ch",
        "tone 69 Hz: 69.3Hz");
    // Above the last tone there is only one neighbour: 254.1 ends at 250.3, code 38.
    add("Tone above the list", "Tone=Tone;rToneFreq=254.1", 0, ok, 145.5, 0, 1, 48, 38, 0, 0.0, "Ch",
        "tone 254.1 Hz: 250.3Hz");
    add("Tone without frequency", "Tone=Tone;rToneFreq=", 0, ok, 145.5, 0, 1, 48, 8, 0, 0.0, "Ch",
        "no tone frequency: 88.5Hz");
    // The option falls back to OFF, but the tone field is still filled from rToneFreq, so 100.0
    // gives code 12.
    add("DTCS", "Tone=DTCS;rToneFreq=100.0", 0, ok, 145.5, 0, 1, 0, 12, 0, 0.0, "Ch", "tone mode DTCS: option OFF");
    add("Cross", "Tone=Cross", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Ch", "tone mode Cross: option OFF");
    add("Tone empty keeps a listed tone", "rToneFreq=100.0", 0, ok, 145.5, 0, 1, 0, 12);
    // With no tone mode the tone is not in use, so an unlisted one is not matched to its nearest.
    // 100.1 gives the default code 8, not the 12 of 100.0, and nothing is reported.
    add("Tone empty, unlisted tone", "rToneFreq=100.1", 0, ok, 145.5, 0, 1, 0, 8);

    // Skip.
    add("skip S", "Skip=S", 0, ok, 145.5, 0, 1, 8);
    // Skip and Tone share the option field: 8 + 48 = 56.
    add("skip S with Tone", "Skip=S;Tone=Tone;rToneFreq=88.5", 0, ok, 145.5, 0, 1, 56);
    add("skip P: off", "Skip=P", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Ch", "skip P: off");

    // Note.
    add("name and comment", "Name=Club;Comment=Net 2", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Club Net 2");
    add("name without comment", "Name=Club;Comment=", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "Club");
    // The blank that joins name and comment is written even when the name is empty, so the note
    // begins with it.
    add("comment alone", "Name=;Comment=Net", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, " Net");
    add("name keeps its blanks", "Name=  A ", 0, ok, 145.5, 0, 1, 0, 8, 0, 0.0, "  A ");

    // Location.
    dropped("location empty", "Location=", ChannelListDrop::NoLocation);
    dropped("location 1000", "Location=1000", ChannelListDrop::BadLocation);
    dropped("location -1", "Location=-1", ChannelListDrop::BadLocation);
    dropped("location not a number", "Location=A1", ChannelListDrop::BadLocation);
    // The last valid location; 1000 above is the first one turned away.
    add("location 999", "Location=999", 0, ok);
}

// Runs one changed row through the reader and checks the report row first, since a dropped row has
// no channel to look at.
void TestChannelList::rowRules()
{
    QFETCH(QString, changes);
    QFETCH(int, model);
    QFETCH(int, drop);
    const ChannelListImport result = read(list({row(changes)}), model);
    QVERIFY(result.ok());
    QCOMPARE(result.report.rows.size(), 1);
    const ChannelListRow &r = result.report.rows.first();
    QCOMPARE(int(r.drop), drop);
    // A dropped row still appears in the report, with slot -1 and a reason text, but adds no
    // channel. The early return also keeps the filler values of the other columns from being
    // compared.
    if (drop != int(ChannelListDrop::None)) {
        QVERIFY(result.channels.isEmpty());
        QCOMPARE(r.slot, -1);
        QVERIFY(!ChannelListDropText(r, model).isEmpty());
        return;
    }
    QFETCH(double, mhz);
    QFETCH(int, mode);
    QFETCH(int, step);
    QFETCH(int, option);
    QFETCH(int, tone);
    QFETCH(int, shift);
    QFETCH(double, offset);
    QFETCH(QString, note);
    QFETCH(QString, told);
    QCOMPARE(result.channels.size(), 1);
    const ChannelEntry &e = result.channels.first().entry;
    QCOMPARE(result.channels.first().slot, r.slot);
    QCOMPARE(e.frequency, mhz);
    QCOMPARE(e.mode, mode);
    QCOMPARE(e.step, step);
    QCOMPARE(e.option, option);
    QCOMPARE(e.tone, tone);
    QCOMPARE(e.shift, shift);
    QCOMPARE(e.offset, offset);
    QCOMPARE(e.note, note);
    // The notes are joined before the comparison, so an empty expected text means that no note was
    // made, and an unexpected extra note fails the case.
    QCOMPARE(r.notes.join(QStringLiteral("; ")), told);
}

void TestChannelList::importedChannelsAreEnabledWithDefaults()
{
    // Stored through the importers' one step: both forms of every field, enabled, and the
    // fields the list does not hold at the edit dialog's defaults.
    CloneImage image = StartupImage();
    // The channel starts disabled, so finding it enabled afterwards proves that the import did it.
    image.MemEnable[5] = false;
    // Slot 5 is filled with values that all differ from the expected ones, so a field the import
    // left untouched would show: 3 must become 8 in FieldScrt, and 4 must become 28 in
    // FieldCarrier.
    SetChannel(image, 5, 430.0, 1, 4, 16, 3, 4, 2, 16, 7.0);
    ChannelListImport import = read(list({row("Location=5;Duplex=-;Offset=1.600000;Tone=Tone;rToneFreq=100.0")}));
    ApplyChannelList(image, import);
    QVERIFY(image.MemEnable[5]);
    QCOMPARE(image.MemText[5][FieldFrequency], QStringLiteral("145.500000"));
    QCOMPARE(image.MemText[5][FieldMode], QStringLiteral("FM"));
    QCOMPARE(image.MemText[5][FieldStep], QStringLiteral("5KHz"));
    QCOMPARE(image.MemText[5][FieldOption], QStringLiteral("Tone"));
    QCOMPARE(image.MemValue[5][FieldScrt], 8.0);
    QCOMPARE(image.MemText[5][FieldScrt], QStringLiteral("8"));
    QCOMPARE(image.MemValue[5][FieldCarrier], 28.0);
    QCOMPARE(image.MemText[5][FieldCarrier], QStringLiteral("JR"));
    QCOMPARE(image.MemText[5][FieldTone], QStringLiteral("100.0Hz"));
    QCOMPARE(image.MemText[5][FieldShift], QStringLiteral("-Shift"));
    QCOMPARE(image.MemText[5][FieldShiftFreq], QStringLiteral("1.600000"));
    // What the record holds decodes to what was stored.
    CloneImage decoded = image;
    // The encoded record is given a CR LF in front before decoding. Decoding goes into a copy, so
    // the loop can compare it with the image it was made from.
    QVERIFY(DecodeChannelRecord(decoded, QStringLiteral("\r\n") + EncodeChannelRecord(image, 5), 5));
    for (int f = 0; f < FieldNote; ++f)
        QCOMPARE(decoded.MemValue[5][f], image.MemValue[5][f]);
}

// Where a column is missing the expected values are those of an empty field: mode 0, step 8, tone
// 8 and an empty note.
void TestChannelList::columnsByName_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("note");

    QTest::newRow("any order") << QByteArray("TStep,Mode,Name,rToneFreq,Tone,Frequency,Location\r\n"
                                             "12.50,AM,Club,100.0,Tone,430.000000,7\r\n")
                               << 7 << 1 << 5 << 12 << "Club";
    QTest::newRow("missing columns count as empty")
        << QByteArray("Frequency,Location\r\n430.000000,7\r\n") << 7 << 0 << 8 << 8 << "";
    QTest::newRow("unknown columns are ignored")
        << QByteArray("Bank,Location,Color,Frequency,Mode,Name,Extra\r\n3,7,red,430.000000,AM,Club,x\r\n")
        << 7 << 1 << 8 << 8 << "Club";
    QTest::newRow("names in any case, with blanks")
        << QByteArray(" location , FREQUENCY,mode\r\n7,430.000000,AM\r\n") << 7 << 1 << 8 << 8 << "";
    // The three mark bytes stand directly before the first name. Left in place, they would keep
    // that column from being recognised as Location.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFLocation,Frequency,Mode\r\n7,430.000000,AM\r\n")
                                     << 7 << 1 << 8 << 8 << "";
    QTest::newRow("short row") << QByteArray("Location,Frequency,Mode,Name\r\n7,430.000000\r\n")
                               << 7 << 0 << 8 << 8 << "";
    // A line of nothing but blanks and commas counts as blank too, also ahead of the header. The
    // single report row expected in columnsByName shows that such lines are not listed as dropped.
    QTest::newRow("blank lines passed over")
        << QByteArray("\r\n\r\nLocation,Frequency,Mode\r\n\r\n , ,\r\n7,430.000000,AM\r\n\r\n") << 7 << 1 << 8 << 8 << "";
}

void TestChannelList::columnsByName()
{
    QFETCH(QByteArray, data);
    QFETCH(int, slot);
    QFETCH(int, mode);
    QFETCH(int, step);
    QFETCH(int, tone);
    QFETCH(QString, note);
    const ChannelListImport result = read(data);
    QVERIFY(result.ok());
    QCOMPARE(result.report.rows.size(), 1);
    QCOMPARE(result.channels.size(), 1);
    QCOMPARE(result.channels.first().slot, slot);
    const ChannelEntry &e = result.channels.first().entry;
    QCOMPARE(e.frequency, 430.0);
    QCOMPARE(e.mode, mode);
    QCOMPARE(e.step, step);
    QCOMPARE(e.tone, tone);
    QCOMPARE(e.note, note);
}

void TestChannelList::notAChannelList_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("firstSlot");
    QTest::addColumn<ChannelListError>("error");
    const auto none = ChannelListError::NoFrequencyColumn;
    QTest::newRow("empty") << QByteArray() << NoFirstSlot << none;
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << NoFirstSlot << none;
    QTest::newRow("no Frequency") << QByteArray("Location,Name\r\n0,x\r\n") << NoFirstSlot << none;
    QTest::newRow("records, no header") << QByteArray("\"TQ-M4\",\"MEMORY\",\"0\",\"145.500000\"\r\n") << NoFirstSlot << none;
    // Location is needed even when the rows fill channels from a first slot on.
    QTest::newRow("no Location") << QByteArray("Name,Frequency\r\nx,145.5\r\n") << NoFirstSlot
                                 << ChannelListError::NoLocationColumn;
    QTest::newRow("no Location, filling") << QByteArray("Name,Frequency\r\nx,145.5\r\n") << 202
                                          << ChannelListError::NoLocationColumn;
    // This program's own CSV export: it names a FREQUENCY column, and is still no list.
    QTest::newRow("clone utility CSV") << CsvExportData(StartupImage()) << 202 << ChannelListError::CloneUtilityCsv;
    // The header has a frequency column and no location, so the check for this program's own CSV
    // must come before the one for missing columns, or the error would be NoLocationColumn.
    QTest::newRow("clone utility CSV, BOM, lower case")
        << QByteArray("\xEF\xBB\xBF model , bank,channel,frequency\r\n") << NoFirstSlot
        << ChannelListError::CloneUtilityCsv;
}

void TestChannelList::notAChannelList()
{
    QFETCH(QByteArray, data);
    QFETCH(int, firstSlot);
    QFETCH(ChannelListError, error);
    const ChannelListImport result = read(data, 0, firstSlot);
    QCOMPARE(result.report.error, error);
    QVERIFY(result.channels.isEmpty());
    QVERIFY(result.report.rows.isEmpty());
    // Nothing of the image changes.
    CloneImage image = StartupImage();
    const CloneImage before = image;
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The caller gets the one result FileOpenError whatever was wrong with the contents; the exact
    // reason is found in the report's error.
    QCOMPARE(ImportChannelList(image, buffer, firstSlot), FileResult::FileOpenError);
    QCOMPARE(image.MemText, before.MemText);
    QCOMPARE(image.MemValue, before.MemValue);
    QCOMPARE(image.MemEnable, before.MemEnable);
}

void TestChannelList::firstSlotFills()
{
    // Location is passed over; the imported rows take channels from the first slot on in
    // file order, a dropped row takes none, and rows past channel 999 are dropped.
    const ChannelListImport result = read(list({row("Location=5;Name=a"), row("Location=5;Name=b;Mode=USB"),
                                                row("Location=;Name=c"), row("Location=x;Name=d")}),
                                          0, 998);
    QVERIFY(result.ok());
    QCOMPARE(result.channels.size(), 2);
    QCOMPARE(result.channels.at(0).slot, 998);
    QCOMPARE(result.channels.at(0).entry.note, QStringLiteral("a"));
    // Row b was dropped for its mode and used up no channel, so c follows a directly: 998, then
    // 999.
    QCOMPARE(result.channels.at(1).slot, 999);
    QCOMPARE(result.channels.at(1).entry.note, QStringLiteral("c"));
    QCOMPARE(result.report.rows.at(1).drop, ChannelListDrop::UnsupportedMode);
    // Location x would be a bad location in the other mode. Here it is not looked at, and row d is
    // dropped because 998 and 999 are taken.
    QCOMPARE(result.report.rows.at(3).drop, ChannelListDrop::NoSlotLeft);
    QCOMPARE(result.firstSlot(), 998);
    QCOMPARE(result.slotCount(), 2);
}

void TestChannelList::sameLocationTwice()
{
    CloneImage image = StartupImage();
    const ChannelListImport result = read(list({row("Location=3;Name=first"), row("Location=3;Name=second")}));
    QCOMPARE(result.report.rows.at(1).notes, QStringList{QStringLiteral("replaces line 2")});
    ApplyChannelList(image, result);
    QCOMPARE(image.MemText[3][FieldNote], QStringLiteral("second"));
}

void TestChannelList::lineEnds_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestChannelList::lineEnds()
{
    QFETCH(QByteArray, end);
    // The last row has no line end, so the reader must also finish a row at the end of the data.
    QByteArray data = Header + end + row("Location=1") + end + row("Location=2");   // no end after the last
    const ChannelListImport result = read(data);
    QCOMPARE(result.channels.size(), 2);
    QCOMPARE(result.report.rows.at(1).line, 3);
}

void TestChannelList::hostileQuotes()
{
    // Quoted fields hold commas, doubled quotes and line breaks; the note loses the breaks.
    QByteArray data = list({"0,\"A, \"\"B\"\"\r\nC\",\"145.500000\",,,,,,,,,,\"FM\"", row("Location=1")});
    ChannelListImport result = read(data);
    QVERIFY(result.ok());
    QCOMPARE(result.channels.size(), 2);
    CloneImage image = StartupImage();
    ApplyChannelList(image, result);
    // The CR LF inside the quotes becomes a single blank, and the doubled quotes become single
    // ones.
    QCOMPARE(image.MemText[0][FieldNote], QStringLiteral("A, \"B\" C"));
    QCOMPARE(result.report.rows.at(1).line, 4);

    // A quote that never closes: the file is damaged and nothing is imported.
    result = read(list({row("Location=1"), "2,\"open,145.500000"}));
    QCOMPARE(result.report.error, ChannelListError::UnclosedQuote);
    QCOMPARE(result.report.errorLine, 3);
    QVERIFY(result.channels.isEmpty());
    QVERIFY(ChannelListSummaryText(result.report).contains(QStringLiteral("Nothing was imported")));

    // A stray quote inside an unquoted field is text.
    result = read(list({row("Location=1;Name=5\" dish")}));
    QCOMPARE(result.channels.first().entry.note, QStringLiteral("5\" dish"));
}

void TestChannelList::hugeField()
{
    const QByteArray name(4 * 1024 * 1024, 'N');
    const ChannelListImport result = read(list({row("Location=1;Name=" + QString::fromLatin1(name))}));
    QCOMPARE(result.channels.size(), 1);
    CloneImage image = StartupImage();
    ApplyChannelList(image, result);
    // The name is plain ASCII, one byte to a character, so the size in characters can be compared
    // with a limit in bytes.
    QCOMPARE(image.MemText[1][FieldNote].size(), NoteMaxBytes);
    QVERIFY(result.report.rows.first().notes.contains(QStringLiteral("note cut to %1 bytes").arg(NoteMaxBytes)));
    // The report shows a short piece of it.
    QVERIFY(ChannelListReportLines(result.report).first().size() < 200);
}

void TestChannelList::binaryAndManyFields()
{
    // Random bytes after a header: whatever is read, nothing crashes and only in-band
    // channels 0..999 come out.
    QRandomGenerator random(22);
    // The seed is fixed, so each run reads the same bytes and a failure can be repeated.
    QByteArray noise(256 * 1024, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    for (const QByteArray &data : {Header + "\r\n" + noise, noise, Header + "\r\n0,\0\0,145.5\r\n" + noise}) {
        const ChannelListImport result = read(data);
        for (const ChannelListImport::Channel &c : result.channels) {
            QVERIFY(c.slot >= 0 && c.slot < MemoryChannelCount);
            QCOMPARE(FrequencyBandFit(0, c.entry.frequency), BandFit::InBand);
        }
        // Whatever was read is also stored, so the step after reading is put through the same
        // noise.
        CloneImage image = StartupImage();
        ApplyChannelList(image, result);
    }
    // A row of a million fields keeps only the columns the header names.
    const ChannelListImport wide = read(list({row("Location=4") + QByteArray(1000000, ',')}));
    QCOMPARE(wide.channels.size(), 1);
    QCOMPARE(wide.channels.first().slot, 4);
    // So does a header of a million names.
    const ChannelListImport wideHeader = read(list({row("Location=4")}, Header + QByteArray(1000000, ',')));
    QCOMPARE(wideHeader.channels.size(), 1);
}

void TestChannelList::tooManyRows()
{
    QByteArray data = Header + "\r\n";
    data.reserve(data.size() + 3 * (MaxChannelListRows + 1));
    // The loop runs to and including the limit, which writes one row too many. A row of just "x"
    // could never become a channel, so the limit counts rows read and not channels imported.
    for (int i = 0; i <= MaxChannelListRows; ++i)
        data += "x\r\n";
    const ChannelListImport result = read(data);
    QCOMPARE(result.report.error, ChannelListError::TooManyRows);
    QVERIFY(result.channels.isEmpty());
}

void TestChannelList::reportLines()
{
    CloneImage image = StartupImage();
    // Read for model T, because the third row's 830.000000 lies in its refused range from 824.0 to
    // 849.995; model J would import it.
    const ChannelListImport result =
        read(list({row("Location=0;Name=Club;TStep=2.5;Tone=Tone;rToneFreq=88.6"), row("Location=1;Name=HF;Mode=USB"),
                   row("Location=2;Frequency=830.000000")}),
             ModelT);
    ApplyChannelList(image, result);
    const QStringList lines = ChannelListReportLines(result.report, &image);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Line 2  Location 0  \"Club\"  stored in channel 0 (Bank 0 row 0); "
                                         "step 2.5 kHz: 5KHz; tone 88.6 Hz: 88.5Hz"));
    QCOMPARE(lines.at(1), QStringLiteral("Line 3  Location 1  \"HF\"  dropped: mode USB is not one the receiver has"));
    QCOMPARE(lines.at(2), QStringLiteral("Line 4  Location 2  \"Ch\"  dropped: frequency 830.000000 MHz is in a "
                                         "range TQ-M4 T refuses"));
    QCOMPARE(ChannelListSummaryText(result.report), QStringLiteral("1 channel imported (1 changed on the way), 2 dropped."));
    QCOMPARE(ChannelListSummaryText(read(list({})).report), QStringLiteral("No channels were found."));
}

void TestChannelList::applyMergesAndFailsWhole()
{
    QTemporaryDir dir;
    const CloneImage base = listReadyImage();
    CloneImage image = base;
    QFile good(dir.filePath(QStringLiteral("good.csv")));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(list({row("Location=1;Name=new")}));
    // Closing writes out what is still buffered, before the import opens the same file by its
    // name.
    good.close();
    ChannelListReport report;
    QCOMPARE(ImportChannelList(image, good.fileName(), NoFirstSlot, &report), FileResult::Ok);
    QCOMPARE(report.storedCount(), 1);
    QCOMPARE(image.MemText[1][FieldNote], QStringLiteral("new"));
    // Slot 1 was empty in listReadyImage, which fills multiples of three, so the import adds a
    // channel there. The loop runs over SlotCount, so the slots above 999 are checked too.
    for (int s = 0; s < SlotCount; ++s) {
        if (s != 1)
            QCOMPARE(image.MemText[s], base.MemText[s]);
    }
    QVERIFY(image.BankSizes == base.BankSizes);

    // A damaged file changes nothing, not even the rows before the damage.
    QFile bad(dir.filePath(QStringLiteral("bad.csv")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(list({row("Location=2;Name=early"), "3,\"open"}));
    bad.close();
    CloneImage before = image;
    QCOMPARE(ImportChannelList(image, bad.fileName(), NoFirstSlot, &report), FileResult::FileOpenError);
    QCOMPARE(image.MemText, before.MemText);
    QCOMPARE(ImportChannelList(image, dir.filePath(QStringLiteral("missing.csv")), NoFirstSlot, &report),
             FileResult::FileOpenError);
    // The report object is used again for each import, so it must be filled afresh: the unclosed
    // quote of the file before is replaced by OpenFailed.
    QCOMPARE(report.error, ChannelListError::OpenFailed);
}

void TestChannelList::exportRows()
{
    CloneImage image = StartupImage();
    // These codes come out as text in the row below: step 5 as 12.50, 48 + 8 as Tone and skip S,
    // tone 12 as 100.0, and shift 32 as a minus.
    SetChannel(image, 7, 145.5, 0, 5, 48 + 8, 0, 0, 12, 32, 0.6);
    image.MemText[7][FieldNote] = QStringLiteral("Club, \"North\"");
    SetChannel(image, 999, 80.0, 2, 13);
    SetChannel(image, 1000, 146.0);   // not a memory channel 0..999
    const QByteArray data = ChannelListExportData(image);
    const QList<QByteArray> lines = data.split('\n');
    // Splitting at LF leaves the CR on each line and an empty piece after the last line end, hence
    // four pieces for three lines.
    QCOMPARE(lines.size(), 4);   // header, two rows, nothing after the last CR LF
    QCOMPARE(lines.at(0), Header + "\r");
    QCOMPARE(lines.at(1), QByteArray("7,\"Club, \"\"North\"\"\",145.500000,-,0.600000,Tone,100.0,88.5,023,NN,023,"
                                     "Tone->Tone,FM,12.50,S,,,,,,\r"));
    QCOMPARE(lines.at(2), QByteArray("999,,80.000000,,0.000000,,67.0,88.5,023,NN,023,Tone->Tone,WFM,200.00,,,,,,,\r"));
    QVERIFY(lines.at(3).isEmpty());
    QVERIFY(!data.contains("\n\n") && data.count("\r\n") == 3);
}

void TestChannelList::exportUsesDotsInAnyLocale()
{
    const CloneImage image = listReadyImage();
    const QByteArray data = ChannelListExportData(image);
    // A default-constructed QLocale takes over the current default, so this keeps it for restoring
    // later.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray german = ChannelListExportData(image);
    // Reading also happens under the German locale, where the decimal sign is a comma, so the
    // parsing is tested as well as the writing.
    const ChannelListImport result = read(german);
    // Restored before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the German locale in force for the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(german, data);
    QVERIFY(result.ok());
    QCOMPARE(result.report.droppedCount(), 0);
}

void TestChannelList::roundTrip()
{
    const CloneImage original = listReadyImage();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QCOMPARE(ExportChannelList(original, path), FileResult::Ok);
    CloneImage image = StartupImage();
    ChannelListReport report;
    QCOMPARE(ImportChannelList(image, path, NoFirstSlot, &report), FileResult::Ok);
    // Nothing may even be adjusted on the way. On failure the message shows up to three lines with
    // changes, found by their "; ", and up to three dropped ones, not the whole report.
    QVERIFY2(report.droppedCount() == 0 && report.changedCount() == 0,
             qPrintable(ChannelListReportLines(report).filter(QStringLiteral("; ")).mid(0, 3).join(QLatin1Char('\n'))
                        + ChannelListReportLines(report).filter(QStringLiteral("dropped")).mid(0, 3).join(QLatin1Char('\n'))));
    int programmed = 0;
    for (int s = 0; s < MemoryChannelCount; ++s) {
        // A frequency of zero marks an empty slot.
        const bool filled = original.MemValue[s][FieldFrequency] != 0.0;
        programmed += filled ? 1 : 0;
        if (!filled) {
            QCOMPARE(image.MemValue[s][FieldFrequency], 0.0);
            continue;
        }
        // Every field the format holds: frequency, mode, step, option (Tone or OFF) and
        // skip, tone, shift, offset, note; every channel comes back enabled.
        for (int f : {FieldFrequency, FieldMode, FieldStep, FieldOption, FieldTone, FieldShift, FieldShiftFreq}) {
            // Compared with ==, so the number must come back as the very same double and not
            // merely close to it, as QCOMPARE would allow.
            QVERIFY2(image.MemValue[s][f] == original.MemValue[s][f], qPrintable(QStringLiteral("slot %1 field %2").arg(s).arg(f)));
            QCOMPARE(image.MemText[s][f], original.MemText[s][f]);
        }
        QCOMPARE(image.MemText[s][FieldNote], original.MemText[s][FieldNote]);
        QVERIFY(image.MemEnable[s]);
    }
    // The import stored as many rows as there were filled memory channels, so no extra row came
    // from the slots above 999.
    QCOMPARE(report.storedCount(), programmed);
    QCOMPARE(image.MemValue[1000][FieldFrequency], 0.0);
    // And exported again, the same file.
    QCOMPARE(ChannelListExportData(image), ChannelListExportData(original));
}

// Supplies a main without a GUI application, so the tests need no display. The include after it
// brings in the code moc generates for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChannelList)
#include "tst_channellist.moc"

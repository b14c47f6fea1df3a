// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/codecs.h"
#include "model/blocklayout.h"

#include "model/slotfields.h"

#include <algorithm>
#include <cmath>

namespace tqm4 {

namespace {

// Translates between the fields of a clone image and the 32-digit hex texts the receiver uses.
// Channel and VFO records share one decoder, which fills a row through the field setters, and one
// encoder, which reads only the numeric values. Bank sizes, flags, links, search order and
// settings go through block texts kept in the image, so a block must be filled before its decoder
// runs. Unreadable digits and most out-of-range bytes fall back to fixed values instead of
// failing. EncodeBankTable may shrink bank sizes, so it has to run before links are cleared by
// size and encoded.
int hexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // Lower-case digits count here, but HexToBits and FlagBit accept upper case only, so a
    // lower-case digit is a number in a byte field and zero in a bit field.
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The number that the leading hex digits of a text give (0 when none).
int leadingHex(QStringView text)
{
    int value = 0;
    for (QChar c : text) {
        const int d = hexDigitValue(c);
        // Reading stops at the first character that is not hex: "1G" gives 1 and "G1" gives 0.
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

// The leading decimal digits of a text, as digits only.
QStringView leadingDigits(QStringView text)
{
    qsizetype n = 0;
    // The test is for '0' to '9' only, since the callers turn each character into a number by
    // subtracting '0'.
    while (n < text.size() && text[n].unicode() >= '0' && text[n].unicode() <= '9')
        ++n;
    return text.left(n);
}

// "the leading decimal number of the integer digits, '.', the fraction digits, read as a
// decimal number": a non-digit in the fraction ends the number there.
double decimalFrom(QStringView whole, QStringView fraction)
{
    const QStringView w = leadingDigits(whole);
    const QStringView f = leadingDigits(fraction);
    double value = 0;
    for (QChar c : w)
        value = value * 10 + (c.unicode() - '0');
    if (f.isEmpty())
        return value;
    // Read as one decimal number, so 145.5 is exactly what "145.500000" reads as: the
    // digits as one whole number over a power of ten, both exact, give the correctly
    // rounded value of the decimal, as a decimal reader does.
    if (w.size() <= 9 && f.size() <= 6) {
        // Nine whole and six fraction digits make at most 15 digits, which a double holds exactly.
        // "0145" and "500000" become 145500000 over 1000000, which is 145.5.
        qint64 scaled = qint64(value);
        qint64 scale = 1;
        for (QChar c : f) {
            scaled = scaled * 10 + (c.unicode() - '0');
            scale *= 10;
        }
        return double(scaled) / double(scale);
    }
    return QString(QString::number(qint64(value)) + QLatin1Char('.') + f.toString()).toDouble();
}

// The 32 record digits of a reply text (CR LF in front), padded with "0" when short.
QString recordDigits(const QString &text)
{
    // The first two characters are dropped unchecked, so a text without the leading CR LF would
    // shift every field by one byte.
    QString digits = text.mid(2, 32);
    // Padding turns an empty reply into 32 zeros, which decodeRecord then takes for an empty
    // record because its frequency is 0.
    if (digits.size() < 32)
        digits += QString(32 - digits.size(), QLatin1Char('0'));
    return digits;
}

bool hasUnprogrammedRun(const QString &digits)
{
    // Four consecutive "F" starting at any of the record positions 1..29.
    return digits.indexOf(QLatin1String("FFFF")) >= 0;
}

int recordByte(const QString &digits, int n)
{
    // Here n counts bytes, two digits each, so byte 5 is the first one after the ten frequency
    // digits.
    return leadingHex(QStringView(digits).mid(2 * n, 2));
}

QString hex2(int value)
{
    static const char digits[] = "0123456789ABCDEF";
    // The clamp keeps both table lookups within range and the result at two digits: -3 gives "00"
    // and 300 gives "FF".
    const int v = std::clamp(value, 0, 255);
    const QChar pair[2] = {QLatin1Char(digits[v >> 4]), QLatin1Char(digits[v & 15])};
    return QString(pair, 2);
}

// The same two digits written into a record being built.
void appendHex2(QChar *&to, int value)
{
    static const char digits[] = "0123456789ABCDEF";
    // The write position is passed by reference and moves on two places, so calls in a row fill
    // neighbouring bytes. The caller provides the room.
    const int v = std::clamp(value, 0, 255);
    *to++ = QLatin1Char(digits[v >> 4]);
    *to++ = QLatin1Char(digits[v & 15]);
}

// Whole and fractional part of a value on the micro grid, clamped to what the given
// number of integer digits can hold, so a record is always 32 digits.
void appendBcdDigits(QChar *&to, double value, int wholeDigits)
{
    // NaN, infinity and negative numbers have no digits in this form and are written as 0.
    if (!std::isfinite(value) || value < 0)
        value = 0;
    qint64 power = 1;
    for (int i = 0; i < wholeDigits; ++i)
        power *= 10;
    // With four whole digits the limit is 9999999999, that is 9999.999999 MHz. The value is capped
    // before it is rounded, so llround never gets a number too large for its result.
    const qint64 limit = power * 1000000 - 1;
    qint64 micro = std::llround(std::min(value * 1e6, double(limit)));
    micro = std::clamp<qint64>(micro, 0, limit);
    const int count = wholeDigits + 6;
    // Digits are filled from the last place backwards, which leaves leading zeros where the number
    // runs out: 145.5 with four whole digits gives "0145500000".
    for (int i = count - 1; i >= 0; --i) {
        to[i] = QLatin1Char(char('0' + micro % 10));
        micro /= 10;
    }
    to += count;
}

int roundedByte(double value)
{
    // NaN would pass through the clamp, and converting it to int is undefined, so it is turned
    // into 0 first.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::round(value), 0.0, 255.0));
}

QString encodeRecord(const FieldValues &v)
{
    // The text starts uninitialised, so the steps below must fill it exactly: 10 frequency digits,
    // 7 fields of 2 digits and 8 offset digits make 32. The loop follows the Field enum, whose
    // order from mode to shift is therefore the byte order of the record. The note is not encoded.
    QString out(32, Qt::Uninitialized);
    QChar *to = out.data();
    appendBcdDigits(to, v[FieldFrequency], 4);
    for (int f = FieldMode; f <= FieldShift; ++f)
        appendHex2(to, roundedByte(v[f]));
    appendBcdDigits(to, v[FieldShiftFreq], 2);
    return out;
}


bool bit(const QString &block, int byteIndex, int bitIndex)
{
    // Bits 7..0 of a byte; a byte missing from a short block reads as 0.
    const QString hi = HexToBits(block.mid(2 * byteIndex, 1));
    // HexToBits gives four characters for any input, so the joined text has eight and the index
    // below stays inside it. Bit 7 is the leftmost: byte "48" is 01001000, with bits 6 and 3 set.
    const QString lo = HexToBits(block.mid(2 * byteIndex + 1, 1));
    const QString bits = hi + lo;
    return bits.at(7 - bitIndex) == QLatin1Char('1');
}

int blockByte(const QString &block, int n)
{
    return leadingHex(QStringView(block).mid(2 * n, 2));
}

QString byteFromBits(const QString &eightBits)
{
    // BitsToHex returns an empty text unless it gets four binary digits, so anything but eight of
    // them here would shorten the block being built.
    return BitsToHex(eightBits.left(4)) + BitsToHex(eightBits.mid(4, 4));
}

QChar on(bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); }

} // namespace

QString HexToBits(const QString &digit)
{
    // Anything other than one upper-case hex digit reads as four zero bits, including the empty
    // text that mid() gives past the end of a short block.
    if (digit.size() != 1)
        return QStringLiteral("0000");
    const ushort u = digit.at(0).unicode();
    int v;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    else
        return QStringLiteral("0000");
    QString bits(4, QLatin1Char('0'));
    for (int i = 0; i < 4; ++i)
        if (v & (8 >> i))
            bits[i] = QLatin1Char('1');
    return bits;
}

QString BitsToHex(const QString &bits)
{
    // A wrong length or a character other than 0 and 1 gives an empty text, not a zero digit.
    // "1010" gives "A".
    if (bits.size() != 4)
        return {};
    int v = 0;
    for (QChar c : bits) {
        if (c == QLatin1Char('1'))
            v = v * 2 + 1;
        else if (c == QLatin1Char('0'))
            v = v * 2;
        else
            return {};
    }
    return QString(QLatin1Char("0123456789ABCDEF"[v]));
}

namespace {

// The fields both record kinds decode alike, each with its own fallback for an
// out-of-range byte: fields 0..8 of one row are filled; false for an empty or
// unprogrammed record. `fill` sets the fields whose rules differ by record kind.
template <typename Fill>
bool decodeRecord(FieldRow row, const QString &text, int offsetDigits, Fill fill)
{
    const QString d = recordDigits(text);
    // An unprogrammed record leaves the row untouched, whereas a zero frequency below clears it.
    // Both return false, so the result alone does not tell the caller which happened.
    if (hasUnprogrammedRun(d))
        return false;
    const double freq = decimalFrom(QStringView(d).mid(0, 4), QStringView(d).mid(4, 6));
    if (freq == 0) {
        ClearRecordFields(row);
        return false;
    }
    SetFrequencyField(row, freq);

    // Modes run from 0 to 2; a larger byte becomes 0, which ModeText shows as FM.
    int m = recordByte(d, 5);
    if (m > 2)
        m = 0;
    SetModeField(row, m);

    int tone = recordByte(d, 10);
    if (tone > 38)
        tone = 0;
    SetToneField(row, tone);

    // The callback gets the 32 digits without the CR LF, and only for a record with a frequency,
    // so it can read its bytes by fixed position.
    fill(d);

    // The number of fraction digits decides the precision: from "00123456" five digits give
    // 0.12345 and six give 0.123456.
    const double offset = decimalFrom(QStringView(d).mid(24, 2), QStringView(d).mid(26, offsetDigits));
    SetOffsetField(row, offset);
    return true;
}

} // namespace

bool DecodeChannelRecord(CloneImage &image, const QString &text, int slot)
{
    // The spare slots 1210 to 1239 are accepted too, although they do not travel to the receiver.
    if (slot < 0 || slot >= SlotCount)
        return false;
    const FieldRow row = SlotFields(image, slot);
    // The offset uses five fraction digits (10 Hz); the sixth is ignored.
    return decodeRecord(row, text, 5, [&](const QString &d) {
        const int step = recordByte(d, 6);
        SetStepField(row, step > 18 ? 0 : step);

        // The upper digit is the option kind, and the lower one is reduced to the skip bit: byte
        // 3A is 58, which is stored as 48 + 8 = 56, Tone with skip. The text is chosen from the
        // unreduced byte.
        const int o = recordByte(d, 7);
        // Kind and skip bit; the text by the byte ("None" from 80 on).
        SetOptionField(row, 16 * (o / 16) + ((o % 16) >= 8 ? 8 : 0), ChannelOptionText(o));

        const int code = recordByte(d, 8);
        SetSecretCodeField(row, code > 16 ? 0 : code);
        const int carrier = recordByte(d, 9);
        SetCarrierField(row, carrier > 28 ? 0 : carrier);

        SetShiftField(row, recordByte(d, 11));  // kept as it is
    });
}

QString EncodeChannelRecord(const CloneImage &image, int slot)
{
    // A slot outside the image gives a record of zeros, which DecodeChannelRecord would take as
    // empty.
    if (slot < 0 || slot >= SlotCount)
        return QString(32, QLatin1Char('0'));
    return encodeRecord(image.MemValue[slot]);
}

void BuildSearchOrder(CloneImage &image)
{
    // Working copies let the loop below cross off channels it has placed without touching the
    // enable flags of the image.
    double freq[100];
    bool enabled[100];
    for (int i = 0; i < 100; ++i) {
        freq[i] = image.MemValue[FirstSearchPassSlot + i][FieldFrequency];
        enabled[i] = image.MemEnable[FirstSearchPassSlot + i];
    }
    QString digits;
    digits.reserve(200);
    for (int k = 0; k < 100; ++k) {
        // Each round picks the lowest frequency left. The start value lies above 9999.999999, the
        // largest frequency a record can hold, and the strict comparison lets the lower slot win a
        // tie.
        double best = 10000.0;
        int choice = -1;
        for (int i = 0; i < 100; ++i) {
            if (enabled[i] && freq[i] < best) {
                best = freq[i];
                choice = i;
            }
        }
        if (choice >= 0)
            enabled[choice] = false;
        // Entries are offsets from slot 1100. If only offsets 0, 1 and 2 are enabled, at 150,
        // 145.5 and 160 MHz, the text starts "010002". The remaining places are filled with "00",
        // which is also the entry for offset 0, so the table alone does not show where the list
        // ends.
        digits += hex2(choice >= 0 ? choice : 0);
    }
    // The 200 digits fill six blocks of 32 and leave 8 for the seventh, which is padded with zeros
    // to full length.
    for (int j = 0; j < 6; ++j)
        image.OrderBlocks[j] = digits.mid(32 * j, 32);
    image.OrderBlocks[6] = digits.mid(192, 8) + QString(24, QLatin1Char('0'));
}

bool DecodeVfoRecord(CloneImage &image, const QString &text, int band)
{
    if (band < 0 || band >= BandCount)
        return false;
    const FieldRow row = BandFields(image, band);
    // The offset uses all six fraction digits.
    return decodeRecord(row, text, 6, [&](const QString &d) {
        const int step = recordByte(d, 6);
        SetStepField(row, step > 19 ? 0 : step);  // "1KHz" (19) is a VFO step

        // The byte is kept whole up to 64, which is 16 x 4, the last option kind. Unlike in a
        // channel record, the lower digit is not reduced to a skip bit.
        int o = recordByte(d, 7);
        if (o > 64)
            o = 0;
        SetOptionField(row, o);

        const int code = recordByte(d, 8);
        // The fallbacks differ from those of a channel record: a bad code becomes 8 and a bad
        // carrier 28 ("JR"), where a channel takes 0 for both.
        SetSecretCodeField(row, code > 16 ? 8 : code);
        const int carrier = recordByte(d, 9);
        SetCarrierField(row, carrier > 28 ? 28 : carrier);

        int h = recordByte(d, 11);
        if (h > 32)
            h = 0;
        // The text goes by whole sixteens while the number stays as read, so 20 is stored as 20
        // and shown as "+Shift".
        SetShiftField(row, h, h / 16 == 1 ? QStringLiteral("+Shift") : h / 16 == 2 ? QStringLiteral("-Shift")
                                                                              : QStringLiteral("OFF"));
    });
}

QString EncodeVfoRecord(const CloneImage &image, int band)
{
    if (band < 0 || band >= BandCount)
        return QString(32, QLatin1Char('0'));
    return encodeRecord(image.VfoValue[band]);
}

QString DefaultSettingsBlock1(int model)
{
    // Models outside 0 to 3 have no default block and get an empty text.
    if (model < 0 || model > 3)
        return {};
    // The last two bytes, 1E and 03, are volume 30 and squelch 3, the values DecodeSettings also
    // falls back to.
    return QStringLiteral("A5%1FF8100060000FFFFFFFF00011E03").arg(model, 2, 10, QLatin1Char('0'));
}

QString DefaultSettingsBlock2()
{
    // DecodeSettings reads this as battery save on, lamp 1, bug level 2, write protect and beep
    // (byte 48), and auto step with both bar antennas (byte 23).
    return QStringLiteral("0000600101000200482300FFFFFFFFFF");
}

void DecodeSettings(CloneImage &image)
{
    // The default replaces the stored block itself, not just what is decoded from it. It is chosen
    // by the model held before this call, which is why the new settings are gathered in a local
    // and assigned only at the end.
    if (!image.SettingsBlock1.startsWith(QLatin1String("A5")))
        image.SettingsBlock1 = DefaultSettingsBlock1(image.Settings.model);
    const QString &b1 = image.SettingsBlock1;
    const QString &b2 = image.SettingsBlock2;
    RadioSettings s;

    s.model = blockByte(b1, 1);
    if (s.model < 0 || s.model > 4)
        s.model = 0;

    // The mode byte is narrowed to three modes, and EncodeSettings writes only 01, 0B or 00. A
    // byte of 3 therefore goes back as 01.
    const int mode = blockByte(b1, 4);
    switch (mode) {
    case 1: case 3: case 5: case 7: case 9: case 10: case 13: case 15:
        s.operatingMode = 1;
        break;
    case 11: case 12: case 14: case 16:
        s.operatingMode = 11;
        break;
    default:
        s.operatingMode = 0;
    }

    s.volume = blockByte(b1, 14);
    if (s.volume > 50)
        s.volume = 30;
    s.squelch = blockByte(b1, 15);
    if (s.squelch > 9)
        s.squelch = 3;

    // A byte missing from block 2 reads as 0, so an empty block gives every setting taken from it
    // as off or 0.
    s.batterySave = blockByte(b2, 3) != 0;
    s.lamp = blockByte(b2, 4);
    if (s.lamp > 2)
        s.lamp = 1;
    s.autoPowerOff = blockByte(b2, 5);
    if (s.autoPowerOff > 3)
        s.autoPowerOff = 0;
    s.bugLevel = blockByte(b2, 6);
    if (s.bugLevel > 4)
        s.bugLevel = 2;

    // These bit numbers must match the character positions in EncodeSettings, where the leftmost
    // character is bit 7. Bits 5 and 2 of this byte are not decoded.
    s.keylock = bit(b2, 8, 7);
    s.writeProtect = bit(b2, 8, 6);
    s.earphoneAntenna = bit(b2, 8, 4);
    s.beep = bit(b2, 8, 3);
    s.attenuator = bit(b2, 8, 1);
    s.bell = bit(b2, 8, 0);

    s.scanMode = bit(b2, 9, 6) ? 1 : 0;
    s.autoStep = bit(b2, 9, 5);
    s.swBarAntenna = bit(b2, 9, 1);
    s.amBarAntenna = bit(b2, 9, 0);

    s.moniKeyFunction = bit(b2, 10, 5) ? 1 : 0;
    s.moniKey = bit(b2, 10, 4) ? 1 : 0;

    image.Settings = s;
    // Model 4 leaves ModelIndex alone, so it keeps the last of models 0 to 3.
    if (s.model <= 3)
        image.ModelIndex = s.model;
}

void EncodeSettings(CloneImage &image)
{
    const RadioSettings &s = image.Settings;
    const QString mode = s.operatingMode == 1 ? QStringLiteral("01")
                         : s.operatingMode == 11 ? QStringLiteral("0B")
                                                 : QStringLiteral("00");
    // The block is built from the settings and fixed digits, not by changing the old text, so
    // whatever else the previous block held is replaced. The parts add up to 32 digits.
    image.SettingsBlock1 = QStringLiteral("A5") + hex2(s.model) + QStringLiteral("FF81") + mode
                           + QStringLiteral("060000FFFFFFFF0001") + hex2(s.volume) + hex2(s.squelch);

    auto digit = [](int v) { return QString(QLatin1Char("0123456789ABCDEF"[std::clamp(v, 0, 15)])); };
    QString byte8, byte9, byte10;
    // Characters run from bit 7 to bit 0, with fixed zeros for bits 5 and 2. Key lock and beep
    // alone give "10001000", which is byte "88".
    byte8 = QString() + on(s.keylock) + on(s.writeProtect) + QLatin1Char('0') + on(s.earphoneAntenna)
            + on(s.beep) + QLatin1Char('0') + on(s.attenuator) + on(s.bell);
    byte9 = QString() + QLatin1Char('0') + on(s.scanMode == 1) + on(s.autoStep) + QStringLiteral("000")
            + on(s.swBarAntenna) + on(s.amBarAntenna);
    byte10 = QStringLiteral("00") + on(s.moniKeyFunction == 1) + on(s.moniKey == 1) + QStringLiteral("0000");
    // Lamp, power-off and bug level take one digit each behind a fixed zero, and the whole text
    // must again come to 32 digits.
    image.SettingsBlock2 = QStringLiteral("000060") + (s.batterySave ? QStringLiteral("01") : QStringLiteral("00"))
                           + QLatin1Char('0') + digit(s.lamp) + QLatin1Char('0') + digit(s.autoPowerOff)
                           + QLatin1Char('0') + digit(s.bugLevel) + QStringLiteral("00") + byteFromBits(byte8)
                           + byteFromBits(byte9) + byteFromBits(byte10) + QStringLiteral("FFFFFFFFFF");
}

namespace {
QString bankWord(qint16 size)
{
    // The cast to unsigned keeps a negative size at four digits, and the halves are then swapped
    // to put the low byte first: 200 is 00C8 and is written "C800".
    const QString h = QStringLiteral("%1").arg(quint16(size), 4, 16, QLatin1Char('0')).toUpper();
    return h.mid(2, 2) + h.left(2);
}

qint16 bankWordValue(const QString &block, int k)
{
    // Undoes the swap of bankWord: "C800" becomes "00C8", which is 200. A word missing from a
    // short block reads as 0.
    const QString w = block.mid(4 * k, 4);
    const QString swapped = w.mid(2, 2) + w.left(2);
    return qint16(quint16(leadingHex(swapped)));
}
} // namespace

void EncodeBankTable(CloneImage &image)
{
    int total = 0;
    for (int i = 0; i < BankCount; ++i) {
        total += image.BankSizes[i];
        // The bank that passes 1000 is trimmed to end exactly there, and all later ones become 0:
        // sizes 600, 500 and 100 turn into 600, 400 and 0. The cut changes the image itself, texts
        // included. Item 50 is neither counted nor cut.
        if (total > MemoryChannelCount) {
            image.BankSizes[i] = qint16(image.BankSizes[i] - (total - MemoryChannelCount));
            image.BankText[i] = QString::number(image.BankSizes[i]);
            for (int j = i + 1; j < BankCount; ++j) {
                image.BankSizes[j] = 0;
                image.BankText[j] = QStringLiteral("0");
            }
            break;
        }
    }
    // Block 6 holds banks 48 and 49 and item 50, then words the receiver keeps as they are.
    image.BankBlocks[6] = QString(12, QLatin1Char('0')) + QStringLiteral("640064000A001700") + QStringLiteral("0000");
    for (int b = 0; b < 6; ++b)
        image.BankBlocks[b] = QString(32, QLatin1Char('0'));
    // Each word is four digits replaced by four, so the blocks keep their length. Item 50 goes to
    // word 2 of block 6, just before the fixed words.
    for (int item = 0; item <= BankCount; ++item)
        image.BankBlocks[BankTableBlockOf(item)].replace(4 * BankTableWordOf(item), 4, bankWord(image.BankSizes[item]));
}

void DecodeBankTable(CloneImage &image)
{
    // Sizes are taken as they stand, with no limit on the total; a word of 8000 hex or more comes
    // out negative.
    for (int item = 0; item <= BankCount; ++item)
        image.BankSizes[item] = bankWordValue(image.BankBlocks[BankTableBlockOf(item)], BankTableWordOf(item));
    for (int i = 0; i <= BankCount; ++i)
        image.BankText[i] = QString::number(image.BankSizes[i]);
}

void EncodeFlagBlocks(CloneImage &image)
{
    QString digits;
    digits.reserve(320);
    // Ten blocks of 128 flags cover 1280 places but there are only 1240 slots, so the bound check
    // below leaves the last 40 flags at 0. Slots 0 and 2 alone give a first digit of "A".
    for (int s = 0; s < 1280; s += 4) {
        int v = 0;
        for (int i = 0; i < 4; ++i)
            if (s + i < SlotCount && image.MemEnable[s + i])
                v |= 8 >> i;
        digits += QLatin1Char("0123456789ABCDEF"[v]);
    }
    for (int j = 0; j < 10; ++j)
        image.FlagBlocks[j] = digits.mid(32 * j, 32);
}

void DecodeFlagBlocks(CloneImage &image)
{
    // Slot 130 is flag 2 of block 1. An empty or short block disables the slots it does not cover.
    for (int s = 0; s < SlotCount; ++s)
        image.MemEnable[s] = FlagBit(image.FlagBlocks[s / SlotsPerFlagBlock], s % SlotsPerFlagBlock);
}

void EncodeLinkBlock(CloneImage &image)
{
    QString digits;
    // The flag count of 56 is a multiple of four, so the inner loop never runs past the array.
    for (int i = 0; i < LinkFlagCount; i += 4) {
        int v = 0;
        for (int k = 0; k < 4; ++k)
            if (image.LinkFlags[i + k])
                v |= 8 >> k;
        digits += QLatin1Char("0123456789ABCDEF"[v]);
    }
    // The 14 flag digits are filled up with 18 "F" digits to the full 32.
    image.LinkBlock = digits + QString(18, QLatin1Char('F'));
}

void DecodeLinkBlock(CloneImage &image)
{
    // This copies the flags without looking at bank sizes. LinksToChecks clears links on empty
    // banks afterwards and goes by the size texts, so the bank table has to be decoded before that
    // step.
    for (int i = 0; i < LinkFlagCount; ++i)
        image.LinkFlags[i] = FlagBit(image.LinkBlock, i);
}

} // namespace tqm4

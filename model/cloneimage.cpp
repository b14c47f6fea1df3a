// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cloneimage.h"
#include "model/codecs.h"

namespace tqm4 {

// Holds the lookup lists, band plans and number-to-text rules for the values in a clone image, and
// fills a fresh image with its starting state. A list position is the numeric code a record
// carries, so reordering a list would change what stored codes mean. Each list is built on the
// first call and then returned by reference. The starting state sets the numeric and text forms
// together and leaves most raw blocks empty, to be filled by an encode or a read.
const QStringList &StepLabels()
{
    static const QStringList labels = {
        "9KHz", "5KHz", "6.25KHz", "8.33KHz", "10KHz", "12.5KHz", "15KHz",
        "20KHz", "25KHz", "30KHz", "50KHz", "100KHz", "125KHz", "200KHz",
        "6MHz", "1MHz", "10MHz", "7MHz", "8MHz", "1KHz"};
    return labels;
}

const QStringList &ToneLabels()
{
    static const QStringList labels = {
        "67.0Hz", "69.3Hz", "71.9Hz", "74.4Hz", "77.0Hz", "79.7Hz", "82.5Hz", "85.4Hz",
        "88.5Hz", "91.5Hz", "94.8Hz", "97.4Hz", "100.0Hz", "103.5Hz", "107.2Hz", "110.9Hz",
        "114.8Hz", "118.8Hz", "123.0Hz", "127.3Hz", "131.8Hz", "136.5Hz", "141.3Hz", "146.2Hz",
        "151.4Hz", "156.7Hz", "162.2Hz", "167.9Hz", "173.8Hz", "179.9Hz", "186.2Hz", "192.8Hz",
        "203.5Hz", "210.7Hz", "218.1Hz", "225.7Hz", "233.6Hz", "241.8Hz", "250.3Hz"};
    return labels;
}

const QStringList &OptionLabels()
{
    static const QStringList labels = {"OFF", "SCRT", "Carrier", "Tone", "Rev."};
    return labels;
}

QString ScanEdgeLabel(int slot)
{
    // Two slots share a pair number and parity picks the letter, which works because the first
    // scan-edge slot is even: slot 1003 gives n = 3, so "P1B".
    const int n = slot - FirstScanEdgeSlot;
    return QStringLiteral("P%1%2").arg(n / 2).arg(slot % 2 == 0 ? 'A' : 'B');
}

namespace {
struct BandPlanEntry {
    const char *label;
    double low;
    double high;
};
// Groups 0 and 1 (14 bands).
const BandPlanEntry kWidePlan[BandCount] = {
    {"(0.1-0.530MHz)", 0.1, 0.53},           {"(0.531-1.620MHz)", 0.531, 1.62},
    {"(1.625-49.995MHz)", 1.625, 49.995},     {"(50.000-75.995MHz)", 50.0, 75.995},
    {"(76.000-107.995MHz)", 76.0, 107.995},   {"(108.000-141.995MHz)", 108.0, 141.995},
    {"(142.000-169.995MHz)", 142.0, 169.995}, {"(170.000-221.995MHz)", 170.0, 221.995},
    {"(222.000-335.995MHz)", 222.0, 335.995}, {"(336.000-429.995MHz)", 336.0, 429.995},
    {"(430.000-469.995MHz)", 430.0, 469.995}, {"(470.000-769.995MHz)", 470.0, 769.995},
    {"(770.000-959.995MHz)", 770.0, 959.995}, {"(960.000-1299.995MHz)", 960.0, 1299.995}};
// Groups 2 and 3 (8 bands); items 8 and 9 of group 2 are its two refused ranges.
const BandPlanEntry kNarrowPlan[BandCount] = {
    {"(0.1-0.529MHz)", 0.1, 0.529},           {"(0.530-28.995MHz)", 0.53, 28.995},
    {"(29.625-59.745MHz)", 29.0, 59.745},     {"(59.750-107.995MHz)", 59.75, 107.995},
    {"(108.000-215.995MHz)", 108.0, 215.995}, {"(216.000-399.995MHz)", 216.0, 399.995},
    {"(400.000-959.995MHz)", 400.0, 959.995}, {"(960.000-1299.995MHz)", 960.0, 1299.995},
    {"", 0, 0}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}};
} // namespace

QString BandLabel(int group, int band)
{
    if (band < 0 || band >= BandCount)
        return {};
    // Group 2 and above share the narrow plan, and lower numbers use the wide one. Bands 8 to 13
    // of the narrow plan have an empty label.
    return QString::fromLatin1(group >= 2 ? kNarrowPlan[band].label : kWidePlan[band].label);
}

double BandLimit(int group, int band, int which)
{
    if (band < 0 || band >= BandCount)
        return 0;
    // These two ranges are answered before the table lookup because the narrow plan holds only
    // zeros for items 8 and 9. In group 3 the same items therefore give 0.
    if (group == 2 && band == 8)
        return which == 0 ? 824.0 : 849.995;
    if (group == 2 && band == 9)
        return which == 0 ? 869.0 : 894.995;
    const BandPlanEntry &e = group >= 2 ? kNarrowPlan[band] : kWidePlan[band];
    return which == 0 ? e.low : e.high;
}

QString ModeText(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("AM");
    case 2: return QStringLiteral("WFM");
    default: return QStringLiteral("FM");
    }
}

QString CarrierText(int carrier)
{
    if (carrier == 28)
        return QStringLiteral("JR");
    // Index 0 gives 300Hz, and each step adds 100 up to 3000Hz at index 27. Index 28 must be
    // caught first, or it would read 3100Hz.
    return QString::number((carrier + 3) * 100) + QStringLiteral("Hz");
}

QString ShiftText(int shift)
{
    // Only the exact values 16 and 32 name a direction; a number such as 20 gives "OFF".
    if (shift == 16)
        return QStringLiteral("+Shift");
    if (shift == 32)
        return QStringLiteral("-Shift");
    return QStringLiteral("OFF");
}

QString FormatMHz(double value)
{
    return QString::number(value, 'f', 6);
}

QString ModelName(int model)
{
    static const char *names[] = {"TQ-M4 J", "TQ-M4 E", "TQ-M4 T", "TQ-M4 K", "TQ-P2 T"};
    return (model >= 0 && model <= 4) ? QString::fromLatin1(names[model]) : QString();
}

QString StartupArgumentFrom(const QString &commandLine)
{
    // The two end characters are dropped without looking at what they are, and a text of five
    // characters or fewer passes through whole.
    if (commandLine.size() > 5)
        return commandLine.mid(1, commandLine.size() - 2);
    return commandLine;
}

void InitialiseCloneImage(CloneImage &image)
{
    image.LinkFlags.fill(false);
    // Fourteen zero digits are the 56 link flags, all clear, followed by 18 filler digits: the
    // same text EncodeLinkBlock gives for cleared flags.
    image.LinkBlock = QStringLiteral("00000000000000FFFFFFFFFFFFFFFFFF");
    for (int s = 0; s < SlotCount; ++s) {
        image.MemText[s].fill(QString());
        image.MemValue[s].fill(0.0);
    }
    image.MemEnable.fill(false);
    image.EnableBackup.fill(false);
    for (int b = 0; b < BandCount; ++b) {
        image.VfoText[b].fill(QString());
        image.VfoValue[b].fill(0.0);
    }
    // The ten sizes add up to 1000, the number of memory channels, so EncodeBankTable cuts nothing
    // from a fresh image and item 50 stays 0.
    static const qint16 sizes[10] = {200, 150, 150, 100, 100, 50, 80, 70, 50, 50};
    image.BankSizes.fill(0);
    for (int i = 0; i < 10; ++i)
        image.BankSizes[i] = sizes[i];
    // The loop runs through item 50 as well, so every size text agrees with its number.
    for (int i = 0; i <= BankCount; ++i)
        image.BankText[i] = QString::number(image.BankSizes[i]);
    image.FlagBlocks.fill(QString());
    image.BankBlocks.fill(QString());
    image.OrderBlocks.fill(QString());
    // With block 1 empty, a DecodeSettings call puts the default block for the current model in
    // its place.
    image.SettingsBlock1.clear();
    image.SettingsBlock2.clear();
    image.Settings = RadioSettings{};
    image.ModelIndex = 0;
}

} // namespace tqm4

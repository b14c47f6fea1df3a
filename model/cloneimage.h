// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone image: the complete in-memory copy of the receiver's memory that every
// command works on, together with the fixed lookup tables and band plans.
//
// Both forms of every field live side by side: the text form (shown in grids and
// written to CSV) and the numeric form (encoded for the receiver). Whoever changes
// one keeps the other in step.

#include <QString>
#include <QStringList>
#include <array>

namespace tqm4 {

// Channel slot ranges.
constexpr int SlotCount = 1240;        // 0..1239
constexpr int RadioSlotCount = 1210;   // 0..1209 travel to and from the receiver
constexpr int MemoryChannelCount = 1000;
constexpr int FirstScanEdgeSlot = 1000;   // 1000..1099, pairs A/B
constexpr int FirstSearchPassSlot = 1100; // 1100..1199
constexpr int FirstPrioritySlot = 1200;   // 1200..1209
constexpr int FirstSpareSlot = 1210;      // 1210..1239, clone file only
constexpr int BandCount = 14;
constexpr int FieldCount = 10;
constexpr int BankCount = 50;          // banks 0..49; BankSizes item 50 = channels in no bank
constexpr int LinkFlagCount = 56;

// The ten fields of a channel slot or VFO band.
enum Field {
    FieldFrequency = 0,
    FieldMode = 1,
    FieldStep = 2,
    FieldOption = 3,   // 16 x option kind, plus 8 for skip (channel slots)
    FieldScrt = 4,     // secret code 0..16
    FieldCarrier = 5,  // secret carrier index 0..28 (28 = "JR")
    FieldTone = 6,
    FieldShift = 7,    // 0 off, 16 plus, 32 minus
    FieldShiftFreq = 8,
    FieldNote = 9
};

// Model variants (the model field of the settings).
enum Model { ModelJ = 0, ModelE = 1, ModelT = 2, ModelK = 3, ModelP2T = 4 };

// Selector entries of the memory grid (cbbBank): 0..49 banks, then these.
enum View { ViewProgramScan = 50, ViewSearchPass = 51, ViewPriority = 52, ViewAll = 53 };
constexpr int ViewCount = 54;

// The decoded general settings (two settings blocks).
struct RadioSettings {
    int model = 0;           // 0..4
    int operatingMode = 0;   // 0 VFO, 1 Memory, 11 Preset
    int volume = 0;          // 0..50
    int squelch = 0;         // 0..9
    bool batterySave = false;
    int lamp = 0;            // 0 OFF, 1 5sec, 2 ON
    int autoPowerOff = 0;    // 0 Off, 1 30, 2 60, 3 90
    int bugLevel = 0;        // 0..4, captioned 1..5
    bool keylock = false;
    bool writeProtect = false;
    bool earphoneAntenna = false;
    bool beep = false;
    bool attenuator = false;
    bool bell = false;
    int scanMode = 0;        // 0 Busy Scan, 1 Timer Scan
    bool autoStep = false;
    bool swBarAntenna = false;
    bool amBarAntenna = false;
    int moniKeyFunction = 0; // 0 Push, 1 Hold
    int moniKey = 0;         // 0 Monitor, 1 Mute
    bool operator==(const RadioSettings &) const = default;
};

using FieldTexts = std::array<QString, FieldCount>;
using FieldValues = std::array<double, FieldCount>;

struct CloneImage {
    std::array<FieldTexts, SlotCount> MemText;
    std::array<FieldValues, SlotCount> MemValue{};
    std::array<bool, SlotCount> MemEnable{};
    std::array<bool, SlotCount> EnableBackup{};
    std::array<FieldTexts, BandCount> VfoText;
    std::array<FieldValues, BandCount> VfoValue{};
    std::array<qint16, BankCount + 1> BankSizes{};
    std::array<QString, BankCount + 1> BankText;
    std::array<bool, LinkFlagCount> LinkFlags{};
    std::array<QString, 10> FlagBlocks;
    QString LinkBlock;
    std::array<QString, 7> BankBlocks;
    std::array<QString, 7> OrderBlocks;
    QString SettingsBlock1;
    QString SettingsBlock2;
    RadioSettings Settings;

    int ModelIndex = 0;       // last of models 0..3 selected
    // Read by nothing: whether the image holds unsaved changes is the document's alone
    // (Document::isModified(), from the image and the file last saved or opened). The
    // field goes once the last transfer code that still sets it stops.
    bool Modified = false;
};

// Fixed strings.
inline const QString FileHeaderLine = QStringLiteral("Quorix  TQ-M4  Clone  File Start");
inline const QString FileFooterLine = QStringLiteral("Quorix  TQ-M4  Clone  File   End");
inline const QString AppTitle = QStringLiteral("Quorix TQ-M4 Clone Utility");

// Lookup tables.
const QStringList &StepLabels();     // 20 items
const QStringList &ToneLabels();     // 39 items
const QStringList &OptionLabels();   // 5 items: OFF, SCRT, Carrier, Tone, Rev.
QString ScanEdgeLabel(int slot);     // 1000..1099 -> "P0A" .. "P49B"
QString BandLabel(int group, int band);
double BandLimit(int group, int band, int which); // which: 0 low, 1 high
QString ModeText(int mode);          // "FM", "AM", "WFM"
QString CarrierText(int carrier);    // "300Hz" .. "3000Hz", "JR" for 28
QString ShiftText(int shift);        // "+Shift" for 16, "-Shift" for 32, else "OFF"
QString FormatMHz(double value);     // at least one integer digit, six decimals
QString ModelName(int model);        // "TQ-M4 J" .. "TQ-P2 T"

// Start-up argument rule: longer than 5 characters loses its first and last
// character. (The desktop program strips quotes only when both are there.)
QString StartupArgumentFrom(const QString &commandLine);

// Fills every table of a fresh image as start-up does before the main window loads.
void InitialiseCloneImage(CloneImage &image);

} // namespace tqm4

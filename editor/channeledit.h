// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the channel edit dialog: which memory slot or VFO band a double-click
// opens, how the controls are prepared and filled per model, the keystroke filter, the
// frequency and offset checks, and the commit into the clone image. The dialog widget
// only shows an EditForm and hands it back.

#include "model/cloneimage.h"
#include <QString>
#include <array>

namespace tqm4 {

// What the dialog edits.
enum EditKindValue { EditVfo = 0, EditMemory = 1 };

struct EditContext {
    int kind = EditMemory;   // EditKind
    int number = 0;          // EditNumber: slot + 1 (memory) or band + 1 (VFO)
    int modelIndex = 0;      // ModelIndex when the dialog was opened
    int view = 0;            // the bank selector's entry when the dialog was opened
    int slot() const { return number - 1; }
    int band() const { return number - 1; }
};

constexpr int StepItemCount = 20;   // items 0..13 and 19 exist; 14..18 do not
constexpr int OptionItemCount = 5;  // None, Secret, Carrier, Tone, Reverse
constexpr int WaveItemCount = 3;    // FM, AM, WFM
constexpr int ShiftItemCount = 3;   // OFF, +, -
constexpr int SecItemCount = 17;    // 0..16
constexpr int AirItemCount = 29;    // 300Hz..3000Hz, JR
constexpr int NoItem = -1;
inline bool StepItemExists(int item) { return (item >= 0 && item <= 13) || item == 19; }

// Everything the dialog's controls hold. An item index of NoItem means no item of the
// group or list is selected.
struct EditForm {
    QString caption;   // "Modify Memory" / "Modify VFO"
    QString mode;      // lblMode
    QString channel;   // lblCH
    QString range;     // lblMHz
    QString frequency; // txtFreq
    int wave = NoItem;
    int step = NoItem;
    int option = NoItem;
    int sec = NoItem;
    int air = NoItem;
    int tone = 0;      // cbbTxTone: item 0 selected when the dialog is created
    int shift = NoItem;
    QString offset;    // txtShift
    QString note;      // txtNote
    bool skip = false;
    bool enable = false;
    bool hold = false;
    bool memoryChecksVisible = true;   // chkEnable, chkSkip, chkHold
    std::array<bool, WaveItemCount> waveEnabled{true, true, true};
    std::array<bool, StepItemCount> stepEnabled{};
    std::array<bool, OptionItemCount> optionEnabled{true, true, true, true, true};
    bool secEnabled = true;
    bool airEnabled = true;
    // A stored value had no item to show: the field stays unchanged on commit unless
    // the user picks an item.
    bool secUnmatched = false;
    bool airUnmatched = false;
};

// The messages of the checks (critical icon, one OK button).
inline const QString CellularTitle = QStringLiteral("Frequency of the cellular phone");
inline const QString CellularText =
    QStringLiteral("It is a frequency of the cellular phone.\r\nIt is not possible to set it.");
inline const QString SearchPassTitle = QStringLiteral("ERROR");
inline const QString SearchPassText =
    QStringLiteral("The same frequency as other channels cannot be set in Search Pass bank.");

enum class EditMessage { None, Cellular, SearchPass };
struct FieldCheck {
    QString text;                        // what the box shows afterwards
    EditMessage message = EditMessage::None;
};

// The leading decimal number of a text (optional blanks and sign, digits, one point,
// digits); 0 when there is none.
double LeadingNumber(const QString &text);
// The keystroke filter of the frequency and offset boxes: digits and Backspace pass,
// "." only when the box's whole text holds none.
bool AcceptsNumberKey(QChar key, const QString &boxText);

// The target of a double-click on row `row` (1 = first data row) of the memory grid in
// view `view`. False for the header row or a row outside the view.
bool MemoryEditTarget(const CloneImage &image, int view, int row, EditContext &context,
                      EditForm &form);
// Memory mode: enabling per model, then filling from the slot (Hold keeps the form as it
// is for an empty slot).
void PrepareMemoryForm(EditForm &form, int modelIndex);
void FillMemoryForm(EditForm &form, const CloneImage &image, int slot);

// VFO mode for band `band` (0..13), prepared for `modelIndex`. False when the band
// cannot be opened (bands 8..13 of "TQ-M4 T" and "TQ-M4 K").
bool PrepareVfoForm(EditForm &form, EditContext &context, const CloneImage &image, int band,
                    int modelIndex);

// Leaving the frequency box / the offset box.
FieldCheck CheckFrequency(const CloneImage &image, const EditContext &context, const QString &text);
FieldCheck CheckOffset(const CloneImage &image, const EditContext &context, const QString &text);

// OK: the row of the slot or band from the form (both boxes validated
// before). Fields whose group has no selected item stay as they are.
void CommitForm(CloneImage &image, const EditContext &context, const EditForm &form);

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copy and paste of memory grid rows as text in the CSV record form: copying gives the
// records the CSV export writes for the slots (15 fields, CR LF after each), which a
// spreadsheet takes; pasting reads such records with the CSV import's conversions and
// checks and stores them into the current and following slots of a view.
//
// Only the core: the window puts the text on the clipboard, asks the Clear confirmation
// before a cut and redraws the grid.

#include "files/csv.h"
#include "model/cloneimage.h"

#include <QList>
#include <QString>

namespace tqm4 {

// The CSV records of the given slots (0..1209; others are left out), in the order given,
// each followed by CR LF. "" when none.
QString CopySlotsText(const CloneImage &image, const QList<int> &slotList);

// Copy, then clear each slot as Clear does (every field, the note and the enable flag).
// Returns the copied text.
QString CutSlots(CloneImage &image, const QList<int> &slotList);

// What became of one pasted record.
struct PastedRecord {
    enum class Outcome {
        Pasted,      // stored into `slot`
        Dropped,     // the import's checks refused it (see record.reason); `slot` is left as it was
        NotAChannel, // a VFO record: no slot of the memory grid takes it; `slot` is left as it was
        Repeated,    // an earlier record with the same section and label as a later one; the
                     // conversion keeps only the later one, so this one is not stored
        NoSlot       // the view has no slot left for it
    };
    Outcome outcome = Outcome::Pasted;
    int slot = -1;           // the slot it went to (or would have gone to); -1 for NoSlot
    CsvRecordReport record;  // line, section, label, reason as the import saw it
};

struct PasteResult {
    bool ok = true;               // false: the text is damaged (see error); nothing was changed
    CsvError error = CsvError::None;
    QList<PastedRecord> records;  // every record recognised (model field "TQ-M4"), in order
    int pastedCount() const;
    int notPastedCount() const;
    // The slots that changed, in order (for the redraw and a selection).
    QList<int> pastedSlots() const;
};

// Reads the text as a CSV import does and stores record i (i = 0, 1, ... in the text's
// order, every recognised record taking its place) into slot `firstSlot` + i of the view:
// values, texts (the note in upper case, as the import makes it) and the enable flag. A
// record the checks refuse leaves its slot as it was; records past the view's last slot
// are not stored. firstSlot must lie in the view (else nothing is pasted and every record
// is NoSlot). Text that ends inside a record or in
// an open quote changes nothing.
PasteResult PasteSlotsText(CloneImage &image, int view, int firstSlot, const QString &text);

// A one-line account for the status bar or a box: "3 rows pasted", "3 rows pasted, 1 not
// pasted (zero frequency)", "Nothing to paste".
QString PasteSummary(const PasteResult &result);

} // namespace tqm4

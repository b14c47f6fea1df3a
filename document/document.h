// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document: the clone image with the window's file state (the clone file's path,
// Modified) and the bank selector's view, and the one way every edit takes. The rules and codecs stay the free functions they are;
// the document calls them and then says what changed, so that every grid and page can
// follow by itself:
//   slotsChanged    channel slots (text, values, enable flags) of a range
//   vfoChanged      VFO bands of a range
//   banksChanged    bank sizes, bank texts and links: the views' slot ranges follow
//   settingsChanged the decoded settings (the model included)
//   modelChanged    the model field or ModelIndex: headers and display rules follow
//   modifiedChanged Modified
//   filePathChanged the clone file's path
//   baselineChanged the baseline (below) or where it came from
//   historyChanged  the edit history (what Undo and Redo would do)
// Every mutator goes through one guard: while a transfer runs (takeForTransfer) or the
// window closes (setLocked), every edit, Undo, Redo, New, Open, a save, an export and an
// import is refused and leaves the image, the history and the file state as they were.
//
// Every edit is one step of the edit history, and so is a read from the receiver: Undo
// puts back exactly the image before the step, Redo the image after it. A step keeps only
// the parts it changed (see ImageChange); the history keeps the last HistoryLimit steps.
// Consecutive moves of one settings control (a slider dragged, the same field and nothing
// else in between) are one step: Undo gives the value before the drag.
// New, Open and a replaced image start a fresh history. Modified belongs to the document
// alone: it is on exactly when the image differs from what the last saved or opened file
// holds (the image of New or of start-up when there is none), so Undo back to it clears
// Modified again. A save encodes a copy and changes nothing in the image.
//
// The document also keeps a baseline: the receiver's memory as this program last read it
// from, or wrote it to, the receiver. A whole read or write sets it whole; a read or write
// of a part (a view, the bank table, the settings) takes just the part it moved. It starts
// from the newest backup that opens, so it outlives the program. Write changes sends what
// differs between the image and the baseline.

#include "editor/bankpage.h"
#include "editor/channelcommands.h"
#include "editor/channeledit.h"
#include "editor/clipboard.h"
#include "files/channellist.h"
#include "files/csv.h"
#include "files/clonefile.h"
#include "model/cloneimage.h"

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QUndoStack;

namespace tqm4 {

class ImageChange;
struct DocumentFixture;

// One channel slot as a whole: its ten texts, ten values and enable flag.
struct SlotContent {
    FieldTexts texts;
    FieldValues values{};
    bool enabled = false;
};

class Document : public QObject {
    Q_OBJECT
public:
    // The tables of the image, for announce().
    enum Table {
        Slots = 0x1,
        Vfo = 0x2,
        Banks = 0x4,
        Settings = 0x8,
        Model = 0x10,
        Everything = Slots | Vfo | Banks | Settings | Model
    };
    Q_DECLARE_FLAGS(Tables, Table)

    // The parts of the receiver's memory a transfer moved, for takeIntoBaseline().
    enum BaselinePart {
        BaselineFlags = 0x1,       // the enable flags of every slot
        BaselineBanks = 0x2,       // the bank table, the bank texts and the links
        BaselineSearchOrder = 0x4, // the search-pass order table
        BaselineSettings = 0x8,    // the settings blocks, the decoded settings, the VFO bands
        BaselineMemory = BaselineFlags | BaselineBanks | BaselineSearchOrder
    };
    Q_DECLARE_FLAGS(BaselineParts, BaselinePart)

    static constexpr int HistoryLimit = 200;

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    const CloneImage &image() const { return m_image; }

    bool isModified() const { return m_modified; }
    // The image as it is now counts as saved (the end of start-up).
    void markClean();
    QString filePath() const { return m_filePath; }
    // The view that transfers and the edit dialog take (the bank selector's entry).
    int selectedView() const { return m_selectedView; }
    void setSelectedView(int view);

    // Edits are refused while locked (a transfer runs, the window closes).
    bool isLocked() const { return m_locked || m_transferring; }
    void setLocked(bool locked);

    // ---- Transfers
    // A transfer takes a copy of the image and works on it (the views keep showing the
    // document's image meanwhile); every edit, Undo and Redo is refused until it ends.
    // False (and no copy) when the document is locked already.
    bool takeForTransfer(CloneImage *copy);
    // The transfer's image becomes the document's: one step named `stepName` when anything
    // differs ("Read Memory", "Write Memory", "Write ALL"); "" makes no step and leaves the
    // image as it was. Every table that differs is announced, Modified and the file state
    // follow. Ends the lock.
    void handBack(const CloneImage &image, const QString &stepName);
    // The transfer ends without changing the image (verify, detect, write changes): ends
    // the lock.
    void endTransfer();

    // Asks every view to commit what the user typed but did not confirm yet (a size box
    // still holding the focus), with the rules of leaving it. Run before a save, an
    // export, a print, a check and a transfer.
    void commitPendingEdits();

    // ---- The whole image (each starts a fresh history and counts as saved)
    // The image of start-up: default settings blocks decoded, factory VFO defaults.
    void resetToStartup();
    // File > New.
    void newImage();
    // An image from elsewhere (the demo, a fixture), as if opened; no file path.
    void replaceImage(const CloneImage &image);
    FileResult open(const QString &path);
    // Saves to `path` (the image itself stays as it is: the encoding that cuts the bank
    // sizes and fills the blocks works on a copy); on success the path is the document's
    // and the image counts as saved. Refused (FileOpenError) while locked.
    FileResult save(const QString &path);
    // Writes the CSV file; the image is no clone file for it, so Modified stays as it is.
    // Refused (FileOpenError) while locked.
    FileResult exportCsv(const QString &path);
    // One step of the history; records stored before an error stay. The clone file's path
    // is cleared (a later Save asks for a name).
    FileResult importCsv(const QString &path, CsvImportReport *report);
    // File > Import Channel List: reads the list for the image's model (rows by their
    // Location, or from memory channel `firstSlot` on) and stores its channels, enabled, as
    // one edit through applyChannelList(). A list that cannot be read whole changes nothing.
    FileResult importChannelList(const QString &path, int firstSlot, ChannelListReport *report);
    // Stores the channels of a channel list read before; one slotsChanged for their range.
    void applyChannelList(const ChannelListImport &import);
    // The same for File > Import Frequency List: one step under that name; the banks that
    // groups became change with the channels.
    void applyFrequencyList(const ChannelListImport &import);

    // ---- The edit history
    bool canUndo() const;
    bool canRedo() const;
    // The name of the step Undo or Redo would take back or do again ("Clear All").
    QString undoText() const;
    QString redoText() const;
    // Refused while locked.
    void undo();
    void redo();
    int historyCount() const;
    // The memory the steps hold, about (for the benchmark).
    qsizetype historyBytes() const;

    // ---- Edits
    // The edit dialog's OK (both boxes validated before).
    void commitEdit(const EditContext &context, const EditForm &form);
    // A channel command on data row `row` of `view` (confirmation answered before).
    void runChannelCommand(ChannelCommand command, int view, int row);
    // Clear, Enable or Disable on every slot of a multi-row selection (Clear's one
    // confirmation answered before); one slotsChanged for the whole selection.
    void runChannelCommandOnSlots(ChannelCommand command, const QList<int> &slotList);
    // Leaving size box `bank` (`edited`: the user changed its text). The size rule runs
    // either way; Modified follows what it did to the image.
    BankBoxOutcome leaveBankBox(int bank, const QString &typed,
                                const std::array<QString, BankCount> &boxTexts, bool edited);
    // A click on link check box `bank`; returns the box's state afterwards.
    bool clickBankLink(int bank, bool checked, const QString &boxText);
    // A click on model item `model`.
    bool chooseModel(int model);
    // A settings control moved by the user.
    void setSetting(int RadioSettings::*field, int value);
    void setSetting(bool RadioSettings::*field, bool value);
    // Cut and paste of memory slots.
    QString cutSlots(const QList<int> &slotList);
    PasteResult paste(int view, int firstSlot, const QString &text);
    // Replaces slots firstSlot, firstSlot + 1, ... with `contents` (those past the last
    // slot are dropped) as one step of the history named `stepName` (an import of a
    // channel list, say). False when refused (locked) or nothing changed.
    bool replaceSlots(int firstSlot, const QList<SlotContent> &contents, const QString &stepName);

    // ---- The baseline
    bool hasBaseline() const { return m_hasBaseline; }
    const CloneImage &baseline() const { return m_baseline; }
    // Where it came from, for the write-changes summary: "Read ALL, 2026-12-18 18:20:05",
    // "backup 2026-12-18_13-05-22_read_all.QM4, 2026-12-18 13:05:22".
    QString baselineOrigin() const;
    QString baselineSource() const { return m_baselineSource; }
    QDateTime baselineTime() const { return m_baselineTime; }
    // The image as it is now becomes the whole baseline (after a whole read or write, or a
    // write of the changes); `source` says by what ("Read ALL"). Asked while a transfer
    // runs, it (as takeIntoBaseline) takes from the image the transfer ends with: the one
    // handed back, or the document's when the transfer ends without changing it.
    void takeBaseline(const QString &source, const QDateTime &when = QDateTime::currentDateTime());
    // The parts a transfer moved, and the channel records of `slots`, are taken from the
    // image into the baseline. Without a baseline nothing happens (a part alone does not
    // say what the rest of the receiver holds).
    void takeIntoBaseline(BaselineParts parts, int firstSlot, int slotCount, const QString &source,
                          const QDateTime &when = QDateTime::currentDateTime());
    // The baseline of start-up: the newest backup of `folder` that holds the receiver's
    // whole memory and opens (WholeMemoryBackups: a whole read, or the backup made before
    // a whole write that succeeded). A backup of a part (a bank, the settings) is passed
    // over: the rest of its image was the user's, not the receiver's. False, and no
    // baseline, when none serves.
    bool loadBaselineFromBackups(const QString &folder);
    void setBaseline(const CloneImage &baseline, const QString &source, const QDateTime &when);
    void clearBaseline();

    // ---- Announcements of a change made to the image in place (fixtures).
    void announce(Tables tables);

signals:
    void slotsChanged(int first, int count);
    void vfoChanged(int firstBand, int count);
    void banksChanged();
    void settingsChanged();
    void modelChanged();
    void modifiedChanged(bool modified);
    void filePathChanged(const QString &path);
    // commitPendingEdits(): views holding unconfirmed input commit it now.
    void pendingEditsRequested();
    void baselineChanged();
    void historyChanged();
    // The document became locked (a transfer took the image, the window closes) or free:
    // the pages follow.
    void lockChanged(bool locked);

private:
    friend struct DocumentFixture;   // tests build their images in place
    class Step;
    // The one guard of every mutator: true (refused) while locked.
    bool refuses() const { return isLocked(); }
    // Runs `edit` on the image as one step named `stepName` (none when nothing changed),
    // then Modified and the file state follow. The caller announces the tables.
    // True when a step was made. With `mergeId` (>= 0), the step merges with the one
    // before it when that one has the same id and nothing came in between.
    bool recordEdit(const QString &stepName, const std::function<void(CloneImage &)> &edit,
                    int mergeId = -1);
    bool pushStep(const QString &stepName, const CloneImage &before, int mergeId = -1);
    // Whatever comes now ends a run of merged moves.
    void closeMerge() { m_openMerge = -1; }
    void takeIntoBaselineFrom(const CloneImage &image, BaselineParts parts, int firstSlot, int slotCount,
                              const QString &source, const QDateTime &when);
    // The baseline requests made while a transfer ran, from the image it ended with.
    void runPendingBaseline(const CloneImage &image);
    // With `path`, the clone file's path becomes it when it is still `pathNow`.
    void applyChange(const ImageChange &change, bool undo, const QString *path = nullptr,
                     const QString &pathNow = QString());
    // What a save of `image` would write (encoded from a copy).
    static QByteArray savedDataOf(const CloneImage &image);
    // A fresh history; the image as it is counts as saved.
    void startFresh();
    // Modified = the image differs from the saved one.
    void refreshModified();
    template <typename T>
    void storeSetting(T RadioSettings::*field, T value);
    // Emits what differs between the file state before and now.
    struct FileState {
        bool modified;
        QString path;
        int model;
        int modelIndex;
    };
    FileState fileState() const;
    void announceFileState(const FileState &before);
    void announceSlotList(const QList<int> &slotList);

    CloneImage m_image;
    CloneImage m_baseline;
    bool m_hasBaseline = false;
    QString m_baselineSource;
    QDateTime m_baselineTime;
    QString m_filePath;   // the clone file last opened or saved ("" when none)
    int m_selectedView = 0;
    bool m_locked = false;
    bool m_committing = false;
    bool m_transferring = false;             // a transfer works on its copy
    std::vector<std::function<void(const CloneImage &)>> m_pendingBaseline;
    QUndoStack *m_history = nullptr;
    QByteArray m_savedData;                  // the clone file the image counts as
    bool m_modified = false;                 // the image differs from m_savedData
    int m_openMerge = -1;                    // the merge id the top step still takes
    bool m_mergeEnded = false;               // a merge just came back to no change
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Document::Tables)
Q_DECLARE_OPERATORS_FOR_FLAGS(Document::BaselineParts)

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document: the clone image with the window's file state (its path, Modified), and
// the one way every edit takes. The rules and codecs stay the free functions they are;
// the document calls them and then says what changed, so that every grid and page can
// follow by itself:
//   slotsChanged    channel slots (text, values, enable flags) of a range
//   vfoChanged      VFO bands of a range
//   banksChanged    bank sizes, bank texts and link checks: the views' slot ranges follow
//   settingsChanged the decoded settings (the model included)
//   modelChanged    the model field or ModelIndex: headers and display rules follow
//   modifiedChanged Modified
//   filePathChanged the clone file's path
//   baselineChanged the baseline (below) or where it came from
// While a transfer holds the image (setLocked), edits are refused.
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

#include <QDateTime>
#include <QFlags>
#include <QObject>
#include <QString>
#include <array>

namespace tqm4 {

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

    explicit Document(QObject *parent = nullptr);

    const CloneImage &image() const { return m_image; }
    // The image itself, for a transfer (which runs while every edit is refused and says
    // what it changed through announce()) and for fixtures, which announce() after.
    CloneImage &rawImage() { return m_image; }

    bool isModified() const { return m_image.Modified; }
    void setModified(bool modified);
    QString filePath() const { return m_image.CurrentFilePath; }
    // The view that transfers and the edit dialog take (the bank selector's entry).
    int selectedView() const { return m_image.BankSelection; }
    void setSelectedView(int view);

    // Edits are refused while locked (a transfer holds the image).
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    // Asks every view to commit what the user typed but did not confirm yet (a size box
    // still holding the focus), with the rules of leaving it. Run before a save, an
    // export, a print, a check and a transfer.
    void commitPendingEdits();

    // ---- The whole image
    // The image of start-up: default settings blocks decoded, factory VFO defaults.
    void resetToStartup();
    // File > New.
    void newImage();
    FileResult open(const QString &path);
    // Saves to `path`; on success the path is the document's and Modified is cleared.
    FileResult save(const QString &path);
    FileResult exportCsv(const QString &path);
    // Records stored before an error stay, and count as an edit (Modified).
    FileResult importCsv(const QString &path, CsvImportReport *report);
    // File > Import Channel List: reads the list for the image's model (rows by their
    // Location, or from memory channel `firstSlot` on) and stores its channels, enabled, as
    // one edit through applyChannelList(). A list that cannot be read whole changes nothing.
    FileResult importChannelList(const QString &path, int firstSlot, ChannelListReport *report);
    // Stores the channels of a channel list read before; one slotsChanged for their range.
    void applyChannelList(const ChannelListImport &import);

    // ---- Edits
    // The edit dialog's OK (both boxes validated before).
    void commitEdit(const EditContext &context, const EditForm &form);
    // A channel command on data row `row` of `view` (confirmation answered before).
    void runChannelCommand(ChannelCommand command, int view, int row);
    // Clear, Enable or Disable on every slot of a multi-row selection (Clear's one
    // confirmation answered before); one slotsChanged for the whole selection.
    void runChannelCommandOnSlots(ChannelCommand command, const QList<int> &slotList);
    // Leaving size box `bank`; `edited` tells whether the user changed its text (only
    // an edit sets Modified; the size rule runs either way).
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

    // ---- The baseline
    bool hasBaseline() const { return m_hasBaseline; }
    const CloneImage &baseline() const { return m_baseline; }
    // Where it came from, for the write-changes summary: "Read ALL, 2026-12-18 18:20:05",
    // "backup 2026-12-18_13-05-22_read_all.QM4, 2026-12-18 13:05:22".
    QString baselineOrigin() const;
    QString baselineSource() const { return m_baselineSource; }
    QDateTime baselineTime() const { return m_baselineTime; }
    // The image as it is now becomes the whole baseline (after a whole read or write, or a
    // write of the changes); `source` says by what ("Read ALL").
    void takeBaseline(const QString &source, const QDateTime &when = QDateTime::currentDateTime());
    // The parts a transfer moved, and the channel records of `slots`, are taken from the
    // image into the baseline. Without a baseline nothing happens (a part alone does not
    // say what the rest of the receiver holds).
    void takeIntoBaseline(BaselineParts parts, int firstSlot, int slotCount, const QString &source,
                          const QDateTime &when = QDateTime::currentDateTime());
    // The baseline of start-up: the newest backup of `folder` that holds the receiver's
    // whole memory and opens: a whole read ("..._read_all", "..._read_memory"), or the
    // backup made before a whole write that succeeded (noted by noteWrittenBackup()).
    // A backup of a part (a bank, the settings) is passed over: the rest of its image was
    // the user's, not the receiver's. False, and no baseline, when none serves.
    bool loadBaselineFromBackups(const QString &folder);
    // The backup `name` in `folder` was made before a write of the whole memory that
    // succeeded: it holds what the receiver holds now. Kept in folder/"written.txt".
    static bool noteWrittenBackup(const QString &folder, const QString &name);
    static QString writtenBackup(const QString &folder);
    void setBaseline(const CloneImage &baseline, const QString &source, const QDateTime &when);
    void clearBaseline();

    // ---- Announcements of a change made to rawImage() (transfers, fixtures).
    void announce(Tables tables);
    // Modified as the image holds it now (after a transfer set it).
    void announceModified();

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

private:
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
    bool m_locked = false;
    bool m_committing = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Document::Tables)
Q_DECLARE_OPERATORS_FOR_FLAGS(Document::BaselineParts)

} // namespace tqm4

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
// While a transfer holds the image (setLocked), edits are refused.

#include "editor/bankpage.h"
#include "editor/channelcommands.h"
#include "editor/channeledit.h"
#include "editor/clipboard.h"
#include "files/csv.h"
#include "files/clonefile.h"
#include "model/cloneimage.h"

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

    // ---- Edits
    // The edit dialog's OK (both boxes validated before).
    void commitEdit(const EditContext &context, const EditForm &form);
    // A channel command on data row `row` of `view` (confirmation answered before).
    void runChannelCommand(ChannelCommand command, int view, int row);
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

private:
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
    bool m_locked = false;
    bool m_committing = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Document::Tables)

} // namespace tqm4

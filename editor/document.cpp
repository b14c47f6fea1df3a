// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/document.h"

#include "editor/imagechange.h"
#include "files/backups.h"
#include "model/bankstate.h"
#include "model/memoryview.h"
#include "settings/defaults.h"
#include "settings/modelchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace tqm4 {

namespace {
// These names become the history steps' texts, which undoText() and redoText() return.
QString commandStepName(ChannelCommand command)
{
    switch (command) {
    case ChannelCommand::Clear: return QCoreApplication::translate("Document", "Clear");
    case ChannelCommand::ClearAll: return QCoreApplication::translate("Document", "Clear All");
    case ChannelCommand::Enable: return QCoreApplication::translate("Document", "Enable");
    case ChannelCommand::Disable: return QCoreApplication::translate("Document", "Disable");
    case ChannelCommand::EnableAll: return QCoreApplication::translate("Document", "Enable All");
    case ChannelCommand::DisableAll: return QCoreApplication::translate("Document", "Disable All");
    }
    return {};
}

// What a save of the image would write.
QByteArray savedDataOf(const CloneImage &image)
{
    CloneImage copy = image;   // encoding cuts sizes and fills blocks: never on the image
    return CloneFileData(copy);
}
} // namespace

// One step of the history: the change, put back or done again. Pushing a step does not
// do it again (the edit is done already).
class Document::Step : public QUndoCommand {
public:
    // The reference to the document stays usable for the step's life, since the stack holding the
    // steps is the document's child. The change is taken by value and moved in, so a large
    // difference is not copied again.
    Step(Document &document, const QString &name, ImageChange change)
        : QUndoCommand(name), m_document(document), m_change(std::move(change))
    {
    }
    // Undo passes the earlier path as the one to set and the later path as the one that must still
    // be current. For an import that cleared "a", the path returns to "a" only while it is still
    // empty; redo does the same the other way round.
    void undo() override { m_document.applyChange(m_change, true, m_paths ? &m_pathBefore : nullptr, m_pathAfter); }
    void redo() override
    {
        // QUndoStack::push() calls redo() at once. That first call only sets the flag, because
        // recordEdit() has already changed the image and applying the change again would also send
        // its signals too early.
        if (m_pushed)
            m_document.applyChange(m_change, false, m_paths ? &m_pathAfter : nullptr, m_pathBefore);
        m_pushed = true;
    }
    qsizetype byteSize() const { return m_change.byteSize(); }
    // The step also changed the clone file's path (an import clears it): undo and redo
    // put it back with the image, as long as no save or open has set another since.
    void setPaths(const QString &before, const QString &after)
    {
        // Equal paths leave m_paths false, and undo and redo then pass a null path, which
        // applyChange() takes as "leave the path alone".
        m_paths = before != after;
        m_pathBefore = before;
        m_pathAfter = after;
    }

private:
    Document &m_document;
    ImageChange m_change;
    bool m_pushed = false;
    bool m_paths = false;
    QString m_pathBefore;
    QString m_pathAfter;
};

// The saved data is encoded from the initialised image, so a new document starts out unmodified.
// The undo limit is set here because QUndoStack accepts it only while the stack is empty.
Document::Document(QObject *parent) : QObject(parent)
{
    InitialiseCloneImage(m_image);
    m_history = new QUndoStack(this);
    m_history->setUndoLimit(HistoryLimit);
    connect(m_history, &QUndoStack::indexChanged, this, &Document::historyChanged);
    m_savedData = savedDataOf(m_image);
}

Document::~Document() = default;

// Modified is derived by comparing what a save would write now with m_savedData, not set by each
// edit. Undoing back to the saved state therefore clears it, and an edit that does not alter the
// encoded bytes does not set it. Each call encodes a full copy of the image.
void Document::refreshModified()
{
    const bool modified = savedDataOf(m_image) != m_savedData;
    m_image.Modified = modified;
}

// For use after the image was exchanged as a whole. The old steps hold differences against the
// former image and would corrupt the new one if undone, so they are dropped. Clearing an empty
// stack sends no signal, hence the explicit one.
void Document::startFresh()
{
    m_history->clear();
    m_savedData = savedDataOf(m_image);
    m_image.Modified = false;
    emit historyChanged();
}

// Declares the present contents saved without writing a file. Unlike startFresh() it keeps the
// history, so undoing a step from here can make the image modified again.
void Document::markClean()
{
    const FileState before = fileState();
    m_savedData = savedDataOf(m_image);
    m_image.Modified = false;
    announceFileState(before);
}

// Must run after the edit, as it compares `before` with the present image. An edit that changed
// nothing leaves no step and returns false. Pushing a step discards those that were undone and
// could have been redone.
bool Document::pushStep(const QString &name, const CloneImage &before)
{
    ImageChange change = ImageChange::between(before, m_image);
    if (change.isEmpty())
        return false;
    m_history->push(new Step(*this, name, std::move(change)));
    return true;
}

// The common path of the edits: copy the image, let `edit` work on it, store the difference as one
// step, then update Modified. It announces no table or file state: callers take fileState()
// beforehand, emit the signals for the tables they touched and end with announceFileState().
bool Document::recordEdit(const QString &name, const std::function<void(CloneImage &)> &edit)
{
    const CloneImage before = m_image;
    edit(m_image);
    const bool changed = pushStep(name, before);
    refreshModified();
    return changed;
}

void Document::applyChange(const ImageChange &change, bool undo, const QString *path, const QString &pathNow)
{
    const FileState before = fileState();
    change.apply(m_image, undo);
    // The path is put back only if it is still the one this step left behind. A save under another
    // name since then wins.
    if (path && m_filePath == pathNow)
        m_filePath = *path;
    if (change.touchesBanks())
        emit banksChanged();
    if (change.slotCount() > 0)
        emit slotsChanged(change.firstSlot(), change.slotCount());
    if (change.touchesSettings())
        emit settingsChanged();
    if (change.touchesVfo() || change.touchesSettings())
        emit vfoChanged(0, BandCount);   // the display rule follows the model
    // Has to come before announceFileState(), which compares the new Modified with the one in the
    // snapshot.
    refreshModified();
    announceFileState(before);
}

// ---- The history ----------------------------------------------------------------------------

bool Document::canUndo() const { return m_history->canUndo(); }
bool Document::canRedo() const { return m_history->canRedo(); }
QString Document::undoText() const { return m_history->undoText(); }
QString Document::redoText() const { return m_history->redoText(); }
int Document::historyCount() const { return m_history->count(); }

void Document::undo()
{
    // A locked image must not change, and the history counts as a way of changing it.
    if (isLocked() || !canUndo())
        return;
    m_history->undo();
}

void Document::redo()
{
    if (isLocked() || !canRedo())
        return;
    m_history->redo();
}

// Counts the undone steps still waiting for a redo as well. The cast holds because pushStep() puts
// nothing but Step objects on the stack.
qsizetype Document::historyBytes() const
{
    qsizetype bytes = 0;
    for (int i = 0; i < m_history->count(); ++i)
        bytes += static_cast<const Step *>(m_history->command(i))->byteSize();
    return bytes;
}

// ---- Transfers ------------------------------------------------------------------------------

void Document::setLocked(bool locked)
{
    // The answers of isLocked() are compared rather than the flag, so no signal goes out when
    // setting the flag leaves the overall state as it was, for example during a transfer.
    const bool before = isLocked();
    m_locked = locked;
    if (before != isLocked())
        emit lockChanged(isLocked());
}

// Hands out a copy to work on and refuses edits guarded by isLocked() until handBack() or
// endTransfer() ends the transfer. `copy` must not be null. A false return means that nothing was
// copied and no transfer began.
bool Document::takeForTransfer(CloneImage *copy)
{
    if (isLocked())
        return false;
    *copy = m_image;
    m_transferring = true;
    emit lockChanged(true);
    return true;
}

// Ends a transfer that brought a new image; a call without a running transfer is ignored. With a
// name the difference becomes one undoable step, with an empty name no step is recorded.
void Document::handBack(const CloneImage &image, const QString &name)
{
    if (!m_transferring)
        return;
    m_transferring = false;
    const FileState before = fileState();
    const CloneImage start = m_image;
    m_image = image;
    // The flag in the handed-back image belongs to the copy. The document's own value is kept
    // until refreshModified() works it out from the data.
    m_image.Modified = start.Modified;
    if (!name.isEmpty())
        pushStep(name, start);
    refreshModified();
    announce(Everything);
    announceFileState(before);
    emit lockChanged(isLocked());
}

// Ends a transfer without a new image: the document's image stays as it is and edits are allowed
// again unless another lock is set.
void Document::endTransfer()
{
    if (!m_transferring)
        return;
    m_transferring = false;
    emit lockChanged(isLocked());
}

// A snapshot of what announceFileState() watches. It has to be taken before the first change, or
// the difference is lost and no signal is sent.
Document::FileState Document::fileState() const
{
    return {m_image.Modified, m_filePath, m_image.Settings.model, m_image.ModelIndex};
}

// Each signal goes out only if its value differs from the snapshot, so callers can end with this
// call whether or not anything changed.
void Document::announceFileState(const FileState &before)
{
    if (before.model != m_image.Settings.model || before.modelIndex != m_image.ModelIndex)
        emit modelChanged();
    if (before.path != m_filePath)
        emit filePathChanged(m_filePath);
    if (before.modified != m_image.Modified)
        emit modifiedChanged(m_image.Modified);
}

void Document::setSelectedView(int view)
{
    if (m_locked || view < 0 || view >= ViewCount)
        return;
    m_selectedView = view;
}

void Document::commitPendingEdits()
{
    // A handler of the signal may itself lead back here. The flag stops the second round, and the
    // rollback object resets it however the function is left.
    if (m_committing)
        return;
    QScopedValueRollback<bool> committing(m_committing, true);
    emit pendingEditsRequested();
}

// ---- The whole image ----------------------------------------------------------------------

void Document::resetToStartup()
{
    // The order is shared by the functions that exchange the whole image: snapshot, new image and
    // path, startFresh(), then the signals. Listeners thus find the document complete when they
    // read it.
    const FileState before = fileState();
    m_image = StartupImage();
    m_filePath.clear();
    startFresh();
    announce(Everything);
    announceFileState(before);
}

void Document::newImage()
{
    if (isLocked())
        return;
    const FileState before = fileState();
    NewCloneImage(m_image);
    m_filePath.clear();
    m_selectedView = ViewAll;   // the selector shows "All"
    startFresh();
    announce(Everything);
    announceFileState(before);
}

// The image comes from no clone file, so the path is emptied. startFresh() makes it the saved
// state, which leaves it unmodified and not undoable.
void Document::replaceImage(const CloneImage &image)
{
    if (isLocked())
        return;
    const FileState before = fileState();
    m_image = image;
    m_filePath.clear();
    startFresh();
    announce(Everything);
    announceFileState(before);
}

FileResult Document::open(const QString &path)
{
    if (isLocked())
        return FileResult::FileOpenError;
    const FileState before = fileState();
    // startFresh() overwrites m_savedData, so the old value is kept for the case of a file that
    // was read only in part. Put back, it makes refreshModified() compare the mixed image with the
    // last saved contents.
    const QByteArray saved = m_savedData;
    const FileResult result = OpenCloneFile(m_image, path);   // the selector keeps its entry
    if (result == FileResult::Ok)
        m_filePath = path;
    if (result != FileResult::DataError) {   // a data error leaves the image as it was
        startFresh();
        if (result != FileResult::Ok) {
            // Part of the file decoded: the image is the file's no more than the old one's.
            m_savedData = saved;
            refreshModified();
        }
        announce(Everything);
    }
    announceFileState(before);
    return result;
}

FileResult Document::save(const QString &path)
{
    if (isLocked())
        return FileResult::FileOpenError;
    const FileState before = fileState();
    // Saving may alter the image itself, so the bank tables are copied first and compared
    // afterwards, whether or not the write succeeded.
    const auto sizes = m_image.BankSizes;
    const auto checks = m_image.LinkFlags;
    const FileResult result = SaveCloneFile(m_image, path);
    // Encoding the bank table may cut the sizes to 1000 in all.
    if (sizes != m_image.BankSizes || checks != m_image.LinkFlags)
        announce(Banks);
    if (result == FileResult::Ok) {
        m_filePath = path;
        // Encoded again from the image as it stands after the save, so that later comparisons
        // start from the contents just written.
        m_savedData = savedDataOf(m_image);
        m_image.Modified = false;
    } else {
        refreshModified();
    }
    announceFileState(before);
    return result;
}

FileResult Document::exportCsv(const QString &path)
{
    if (isLocked())
        return FileResult::FileOpenError;
    const FileState before = fileState();
    const FileResult result = ExportCsv(m_image, path);
    // A CSV file holds neither the bank table nor the settings: what is in no clone file
    // stays an unsaved change.
    refreshModified();
    announceFileState(before);
    return result;
}

FileResult Document::importCsv(const QString &path, CsvImportReport *report)
{
    if (isLocked())
        return FileResult::FileOpenError;
    const FileState before = fileState();
    FileResult result = FileResult::Ok;
    // The result is carried out of the edit through the captured variable. An import that fails
    // after changing something still leaves a step, so the change can be undone, but the path is
    // then kept.
    const bool stepped = recordEdit(QCoreApplication::translate("Document", "Import"),
                                    [&](CloneImage &image) { result = ImportCsv(image, path, report); });
    if (result == FileResult::Ok) {
        m_filePath.clear();   // a later Save asks for a clone file's name
        // The path is cleared after the step was pushed, so it is added to the step afterwards.
        // index() - 1 is the step just pushed; without `stepped` it would be an older, unrelated
        // one. QUndoStack hands out its commands as const, hence the cast.
        if (stepped)          // undone, the import gives the clone file's name back
            static_cast<Step *>(const_cast<QUndoCommand *>(m_history->command(m_history->index() - 1)))
                ->setPaths(before.path, m_filePath);
    }
    announce(Slots | Vfo);
    announceFileState(before);
    return result;
}

FileResult Document::importChannelList(const QString &path, int firstSlot, ChannelListReport *report)
{
    if (m_locked)
        return FileResult::FileOpenError;
    const ChannelListImport import = ReadChannelList(path, m_image.ModelIndex, firstSlot);
    // The report is filled before the result is tested, so a caller learns about a failed reading
    // too.
    if (report)
        *report = import.report;
    if (!import.ok())
        return FileResult::FileOpenError;
    applyChannelList(import);
    return FileResult::Ok;
}

void Document::applyChannelList(const ChannelListImport &import)
{
    if (m_locked || !import.ok() || import.channels.isEmpty())
        return;
    const FileState before = fileState();
    recordEdit(QCoreApplication::translate("Document", "Import Channel List"), [&](CloneImage &image) { ApplyChannelList(image, import); });
    emit slotsChanged(import.firstSlot(), import.slotCount());
    announceFileState(before);
}

// Differs from applyChannelList() in that a list may bring banks along, which then need their own
// signal.
void Document::applyFrequencyList(const ChannelListImport &import)
{
    if (m_locked || !import.ok() || import.channels.isEmpty())
        return;
    const FileState before = fileState();
    recordEdit(QCoreApplication::translate("Document", "Import Frequency List"),
               [&](CloneImage &image) { ApplyChannelList(image, import); });
    emit slotsChanged(import.firstSlot(), import.slotCount());
    if (!import.banks.isEmpty())
        emit banksChanged();
    announceFileState(before);
}

// ---- Edits --------------------------------------------------------------------------------

void Document::commitEdit(const EditContext &context, const EditForm &form)
{
    if (isLocked())
        return;
    const FileState before = fileState();
    // The signal below is sent even if the form changed nothing and no step was recorded, so the
    // row is drawn again from the stored values.
    recordEdit(context.kind == EditVfo ? QCoreApplication::translate("Document", "Edit VFO Band") : QCoreApplication::translate("Document", "Edit Channel"),
               [&](CloneImage &image) { CommitForm(image, context, form); });
    if (context.kind == EditVfo)
        emit vfoChanged(context.band(), 1);
    else
        emit slotsChanged(context.slot(), 1);
    announceFileState(before);
}

void Document::runChannelCommand(ChannelCommand command, int view, int row)
{
    if (isLocked())
        return;
    const FileState before = fileState();
    bool redraw = false;
    recordEdit(commandStepName(command),
               [&](CloneImage &image) { redraw = RunChannelCommand(image, command, view, row); });
    const bool whole = command == ChannelCommand::ClearAll || command == ChannelCommand::EnableAll
                       || command == ChannelCommand::DisableAll;
    if (!redraw) {
        // Enable on an empty slot: nothing to draw again.
    } else if (whole) {
        // The range is worked out from the image after the command. A view without slots has count
        // 0 and sends nothing.
        const SlotRange range = ViewRange(m_image, view);
        if (range.count > 0)
            emit slotsChanged(range.first, range.count);
    } else {
        const int slot = SlotOfRow(m_image, view, row);
        if (slot >= 0)
            emit slotsChanged(slot, 1);
    }
    announceFileState(before);
}

void Document::runChannelCommandOnSlots(ChannelCommand command, const QList<int> &slotList)
{
    if (isLocked())
        return;
    const FileState before = fileState();
    QList<int> drawn;
    recordEdit(commandStepName(command),
               [&](CloneImage &image) { drawn = RunChannelCommandOnSlots(image, command, slotList); });
    announceSlotList(drawn);
    announceFileState(before);
}

BankBoxOutcome Document::leaveBankBox(int bank, const QString &typed,
                                      const std::array<QString, BankCount> &boxTexts, bool edited)
{
    // While locked, the stored text is returned so that the box can fall back to it. The clamp
    // keeps a bank number outside the table from indexing past it.
    if (isLocked())
        return {m_image.BankText[std::clamp(bank, 0, BankCount - 1)], false, false};
    const FileState before = fileState();
    const auto sizes = m_image.BankSizes;
    const auto checks = m_image.LinkFlags;
    BankBoxOutcome out;
    recordEdit(QCoreApplication::translate("Document", "Bank Size"),
               [&](CloneImage &image) { out = LeaveBankBox(image, bank, typed, boxTexts, edited); });
    if (sizes != m_image.BankSizes || checks != m_image.LinkFlags)
        emit banksChanged();
    announceFileState(before);
    return out;
}

bool Document::clickBankLink(int bank, bool checked, const QString &boxText)
{
    // While locked, the stored state is returned, not the clicked one, so the check box can be set
    // back. A bank outside the table gives false.
    if (isLocked())
        return bank >= 0 && bank < BankCount && m_image.LinkFlags[bank];
    const FileState before = fileState();
    const auto checks = m_image.LinkFlags;
    bool state = false;
    recordEdit(QCoreApplication::translate("Document", "Bank Link"),
               [&](CloneImage &image) { state = ClickBankLink(image, bank, checked, boxText); });
    if (checks != m_image.LinkFlags)
        emit banksChanged();
    announceFileState(before);
    return state;
}

bool Document::chooseModel(int model)
{
    if (isLocked())
        return false;
    const FileState before = fileState();
    bool chosen = false;
    // ChooseModel() may refuse, and then false is returned with no signals. modelChanged is not
    // sent here but comes from announceFileState(), which sees the model in the snapshot differ.
    recordEdit(QCoreApplication::translate("Document", "Model"), [&](CloneImage &image) { chosen = ChooseModel(image, model); });
    if (!chosen)
        return false;
    if (before.model != m_image.Settings.model) {
        emit settingsChanged();
        emit vfoChanged(0, BandCount);   // the display rule follows the model
    }
    announceFileState(before);
    return true;
}

// The member pointer lets one body serve the int and the bool settings.
template <typename T>
void Document::storeSetting(T RadioSettings::*field, T value)
{
    if (isLocked())
        return;
    const FileState before = fileState();
    // Compared before the edit, since afterwards the old value is gone. Setting the value already
    // held sends no settingsChanged.
    const bool changed = m_image.Settings.*field != value;
    recordEdit(QCoreApplication::translate("Document", "Settings"), [&](CloneImage &image) { image.Settings.*field = value; });
    if (changed)
        emit settingsChanged();
    announceFileState(before);
}

void Document::setSetting(int RadioSettings::*field, int value)
{
    storeSetting(field, value);
}

void Document::setSetting(bool RadioSettings::*field, bool value)
{
    storeSetting(field, value);
}

// One signal covers the span from the lowest to the highest slot, including slots between them
// that are not in the list: 3, 10, 7 gives slotsChanged(3, 8). The list must not be empty, as the
// iterators are dereferenced.
void Document::announceSlotList(const QList<int> &slotList)
{
    if (slotList.isEmpty())
        return;
    const auto [low, high] = std::minmax_element(slotList.begin(), slotList.end());
    emit slotsChanged(*low, *high - *low + 1);
}

QString Document::cutSlots(const QList<int> &slotList)
{
    if (isLocked())
        return {};
    const FileState before = fileState();
    QString text;
    recordEdit(QCoreApplication::translate("Document", "Cut"), [&](CloneImage &image) { text = CutSlots(image, slotList); });
    announceSlotList(slotList);
    announceFileState(before);
    return text;
}

PasteResult Document::paste(int view, int firstSlot, const QString &text)
{
    if (isLocked()) {
        PasteResult refused;
        refused.ok = false;
        return refused;
    }
    const FileState before = fileState();
    PasteResult result;
    recordEdit(QCoreApplication::translate("Document", "Paste"), [&](CloneImage &image) { result = PasteSlotsText(image, view, firstSlot, text); });
    announceSlotList(result.pastedSlots());
    announceFileState(before);
    return result;
}

bool Document::replaceSlots(int firstSlot, const QList<SlotContent> &contents, const QString &name)
{
    if (isLocked() || firstSlot < 0 || firstSlot >= SlotCount || contents.isEmpty())
        return false;
    const FileState before = fileState();
    // Contents past the last slot are left out: five entries starting at SlotCount - 2 store two.
    // The subtraction is at least 1 because firstSlot was checked above.
    const int count = int(std::min<qsizetype>(contents.size(), SlotCount - firstSlot));
    const bool changed = recordEdit(name, [&](CloneImage &image) {
        for (int i = 0; i < count; ++i) {
            const SlotContent &c = contents.at(i);
            image.MemText[firstSlot + i] = c.texts;
            image.MemValue[firstSlot + i] = c.values;
            image.MemEnable[firstSlot + i] = c.enabled;
        }
    });
    if (changed)
        emit slotsChanged(firstSlot, count);
    announceFileState(before);
    return changed;
}

// ---- The baseline -------------------------------------------------------------------------

QString Document::baselineOrigin() const
{
    if (!m_hasBaseline)
        return {};
    // An invalid time gives an empty string, and the origin is then the source alone, without a
    // trailing comma.
    const QString when = m_baselineTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return when.isEmpty() ? m_baselineSource : m_baselineSource + QStringLiteral(", ") + when;
}

void Document::setBaseline(const CloneImage &baseline, const QString &source, const QDateTime &when)
{
    m_baseline = baseline;
    // File state is no part of what the receiver holds.
    m_baseline.Modified = false;
    m_hasBaseline = true;
    m_baselineSource = source;
    m_baselineTime = when;
    emit baselineChanged();
}

void Document::takeBaseline(const QString &source, const QDateTime &when)
{
    setBaseline(m_image, source, when);
}

// Brings only the named parts and slots of the baseline up to the present image, for a transfer
// that covered part of the memory. Without a baseline there is nothing to update. The source and
// time are replaced for the whole baseline even when one part was taken.
void Document::takeIntoBaseline(BaselineParts parts, int firstSlot, int slotCount, const QString &source,
                                const QDateTime &when)
{
    if (!m_hasBaseline)
        return;
    CloneImage &b = m_baseline;
    const CloneImage &i = m_image;
    const int first = std::clamp(firstSlot, 0, SlotCount);
    // The end is held between `first` and SlotCount, so a range reaching outside is cut and a
    // negative count gives an empty one. With firstSlot -3 and slotCount 5 the slots 0 and 1 are
    // copied.
    const int end = std::clamp(firstSlot + std::max(slotCount, 0), first, SlotCount);
    for (int s = first; s < end; ++s) {
        b.MemText[s] = i.MemText[s];
        b.MemValue[s] = i.MemValue[s];
        b.MemEnable[s] = i.MemEnable[s];
    }
    if (parts & BaselineFlags) {
        // Takes the flags of all slots, not just those of the range above.
        b.MemEnable = i.MemEnable;
        b.EnableBackup = i.EnableBackup;
        b.FlagBlocks = i.FlagBlocks;
    }
    if (parts & BaselineBanks) {
        b.BankSizes = i.BankSizes;
        b.BankText = i.BankText;
        b.BankBlocks = i.BankBlocks;
        b.LinkFlags = i.LinkFlags;
        b.LinkBlock = i.LinkBlock;
    }
    if (parts & BaselineSearchOrder)
        b.OrderBlocks = i.OrderBlocks;
    if (parts & BaselineSettings) {
        b.SettingsBlock1 = i.SettingsBlock1;
        b.SettingsBlock2 = i.SettingsBlock2;
        b.Settings = i.Settings;
        b.VfoText = i.VfoText;
        b.VfoValue = i.VfoValue;
        // The model index goes with the settings, so the baseline's two model values stay in step
        // with each other as they are in the image.
        b.ModelIndex = i.ModelIndex;
    }
    m_baselineSource = source;
    m_baselineTime = when;
    emit baselineChanged();
}

bool Document::loadBaselineFromBackups(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : WholeMemoryBackups(folder)) {
        const QString path = dir.filePath(name);
        // Made anew for each file, so that what a damaged backup had already decoded does not end
        // up in the next one.
        CloneImage backup = StartupImage();
        if (OpenCloneFile(backup, path) != FileResult::Ok)
            continue;   // a damaged backup is passed over, the next older one tried
        setBaseline(backup, QStringLiteral("backup ") + QFileInfo(path).fileName(), QFileInfo(path).lastModified());
        return true;
    }
    // If no backup can be read, a baseline set earlier is dropped too; the caller is not left with
    // an old one after a false return.
    clearBaseline();
    return false;
}

// The baseline image itself stays in memory; m_hasBaseline decides whether it counts. The signal
// is sent only if there was one.
void Document::clearBaseline()
{
    const bool had = m_hasBaseline;
    m_hasBaseline = false;
    m_baselineSource.clear();
    m_baselineTime = {};
    if (had)
        emit baselineChanged();
}

// ---- Announcements ------------------------------------------------------------------------

void Document::announce(Tables tables)
{
    // Runs before any signal, since FollowModel() works on the image and listeners should read the
    // adjusted state. `tables` is a copy, so adding Model here does not reach the caller.
    if (tables & Settings) {
        FollowModel(m_image);
        tables |= Model;   // the decoded model may differ from the one shown
    }
    if (tables & Banks)
        emit banksChanged();
    if (tables & Slots)
        emit slotsChanged(0, SlotCount);
    if (tables & Settings)
        emit settingsChanged();
    if (tables & Model)
        emit modelChanged();
    if (tables & Vfo)
        emit vfoChanged(0, BandCount);
}


} // namespace tqm4

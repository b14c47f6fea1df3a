// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"

#include "document/imagechange.h"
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
// Holds the clone image being edited, with its undo history, its file path and a baseline image
// for comparison. An edit goes through recordEdit, which copies the image, runs the change in
// place and pushes the difference as a Step; undo and redo play that difference back through
// applyChange. The modified flag comes from comparing the encoded image with the bytes last saved.
// Public operations take a fileState first and call announceFileState last, so the model, path and
// modified signals go out once the state has settled. While a transfer runs, baseline updates wait
// in a queue until the image comes back.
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
    // Reached only by a value outside the enumeration; the step then has no name.
    return {};
}

// The merge id of the moves of one settings field: where the field lies in the settings.
template <typename T>
int settingMergeId(T RadioSettings::*field)
{
    // The byte offset is measured on a real object, so two fields never share an id. The added
    // 0x10000 keeps the ids positive and well away from -1, which QUndoCommand takes as "never
    // merge".
    static const RadioSettings probe{};
    return 0x10000
           + int(reinterpret_cast<const char *>(&(probe.*field)) - reinterpret_cast<const char *>(&probe));
}
} // namespace

// One step of the history: the change, put back or done again. Pushing a step does not
// do it again (the edit is done already). Steps with the same merge id (the moves of one
// settings control) merge while the document keeps that id open.
class Document::Step : public QUndoCommand {
public:
    Step(Document &document, const QString &name, ImageChange change, int mergeId = -1)
        : QUndoCommand(name), m_document(document), m_change(std::move(change)), m_mergeId(mergeId)
    {
    }
    int id() const override { return m_mergeId; }
    // `other` is done already and follows this step: the merged step goes from the image
    // before this one to the image now. Back where it started, it is no step at all.
    bool mergeWith(const QUndoCommand *other) override
    {
        // QUndoStack offers a merge whenever two neighbouring steps have the same id. The check
        // against m_openMerge refuses it once the run was closed, for example by a save or an
        // undo.
        if (m_mergeId < 0 || m_document.m_openMerge != m_mergeId)
            return false;
        const auto *later = static_cast<const Step *>(other);
        // A merged step could not hold two path changes, so steps with paths stay separate.
        if (later->m_paths || m_paths)
            return false;
        // Works back from the present image: undoing the later step and then this one gives the
        // image before both. A slider moved from 3 to 5 and then to 8 becomes one step from 3 to
        // 8; moved back to 3, the difference is empty.
        CloneImage start = m_document.m_image;
        later->m_change.apply(start, true);
        m_change.apply(start, true);
        m_change = ImageChange::between(start, m_document.m_image);
        if (m_change.isEmpty()) {
            setObsolete(true);   // the stack drops it; the run ends with it
            m_document.m_mergeEnded = true;
        }
        return true;
    }
    // The last argument is the path this step left behind; applyChange restores the earlier path
    // only if that one is still current.
    void undo() override { m_document.applyChange(m_change, true, m_paths ? &m_pathBefore : nullptr, m_pathAfter); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, but the edit is already in the image. This first
        // call only sets the flag; later ones apply the change.
        if (m_pushed)
            m_document.applyChange(m_change, false, m_paths ? &m_pathAfter : nullptr, m_pathBefore);
        m_pushed = true;
    }
    qsizetype byteSize() const { return m_change.byteSize(); }
    // The step also changed the clone file's path (an import clears it): undo and redo
    // put it back with the image, as long as no save or open has set another since.
    void setPaths(const QString &before, const QString &after)
    {
        // Equal paths count as no path change, which leaves undo and redo to touch the image
        // alone.
        m_paths = before != after;
        m_pathBefore = before;
        m_pathAfter = after;
    }

private:
    // A reference back to the owner: a step must not be used after its document.
    Document &m_document;
    ImageChange m_change;
    int m_mergeId = -1;
    bool m_pushed = false;
    bool m_paths = false;
    QString m_pathBefore;
    QString m_pathAfter;
};

QByteArray Document::savedDataOf(const CloneImage &image)
{
    CloneImage copy = image;   // encoding cuts sizes and fills blocks: never on the image
    return CloneFileData(copy);
}

// The saved bytes are taken from the freshly initialised image, so a new document starts out
// unmodified.
Document::Document(QObject *parent) : QObject(parent)
{
    InitialiseCloneImage(m_image);
    m_history = new QUndoStack(this);
    // QUndoStack accepts a limit only while it is empty, so this must come before the first push.
    m_history->setUndoLimit(HistoryLimit);
    connect(m_history, &QUndoStack::indexChanged, this, &Document::historyChanged);
    m_savedData = savedDataOf(m_image);
}

// The history is a child object and is deleted by the QObject base, after the members here are
// gone. Destroying a Step must therefore not reach into m_document.
Document::~Document() = default;

// Compares whole encodings instead of counting steps, so undoing back to the saved contents, or
// typing the old value again, clears the flag. It emits nothing; announceFileState does that.
void Document::refreshModified()
{
    m_modified = savedDataOf(m_image) != m_savedData;
}

// Makes the present image the saved state and drops all steps, whose differences belong to the
// image that was replaced. Callers put the new image in place first.
void Document::startFresh()
{
    closeMerge();
    m_history->clear();
    m_savedData = savedDataOf(m_image);
    m_modified = false;
    // Sent after the saved bytes and the flag are set, so a listener that reads the document now
    // sees the new state.
    emit historyChanged();
}

// Unlike startFresh, this keeps the history: the steps before this point can still be undone, and
// doing so can set the modified flag again.
void Document::markClean()
{
    if (refuses())
        return;
    const FileState before = fileState();
    closeMerge();
    m_savedData = savedDataOf(m_image);
    m_modified = false;
    announceFileState(before);
}

// Expects the edit to be in m_image already. An edit that changed nothing adds no step and leaves
// an open merge run open.
bool Document::pushStep(const QString &name, const CloneImage &before, int mergeId)
{
    ImageChange change = ImageChange::between(before, m_image);
    if (change.isEmpty())
        return false;
    // An ordinary step ends the run, so a later move of the same setting does not join a step from
    // before it.
    if (mergeId < 0)
        closeMerge();
    // mergeWith may set this during the push, when a run comes back to its starting value. The id
    // is then not kept open, so the next move cannot merge into an older step with the same id.
    m_mergeEnded = false;
    m_history->push(new Step(*this, name, std::move(change), mergeId));
    m_openMerge = m_mergeEnded ? -1 : mergeId;
    return true;
}

// When the document refuses, the edit function is not called at all, and whatever its lambda would
// have filled in keeps the caller's starting value. Otherwise returns whether a step was recorded.
bool Document::recordEdit(const QString &name, const std::function<void(CloneImage &)> &edit, int mergeId)
{
    if (refuses())
        return false;
    // A full copy, because the edit functions change the image in place and the step is built from
    // the difference.
    const CloneImage before = m_image;
    edit(m_image);
    const bool changed = pushStep(name, before, mergeId);
    refreshModified();
    return changed;
}

// Shared by undo, redo and handBack. Signals go out only for the parts the change touches, after
// the image and path are in place.
void Document::applyChange(const ImageChange &change, bool undo, const QString *path, const QString &pathNow)
{
    const FileState before = fileState();
    change.apply(m_image, undo);
    // The path moves only if it is still the one the step left. If an import cleared it and the
    // user then saved under a new name, undoing the import keeps the new name.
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
    if (refuses() || !canUndo())
        return;
    // The next move of a setting must not merge into the step that undo leaves on top.
    closeMerge();
    m_history->undo();
}

void Document::redo()
{
    if (refuses() || !canRedo())
        return;
    closeMerge();
    m_history->redo();
}

// The cast holds because every command pushed onto this stack is a Step.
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
    // Compares isLocked() before and after instead of the argument, so setting the same value
    // twice sends no signal.
    const bool before = isLocked();
    m_locked = locked;
    if (isLocked() != before)
        emit lockChanged(isLocked());
}

// Hands out a copy for the transfer to work on. After a true result, handBack or endTransfer must
// follow, since only they clear m_transferring and run the waiting baseline updates.
bool Document::takeForTransfer(CloneImage *copy)
{
    if (refuses() || !copy)
        return false;
    *copy = m_image;
    m_transferring = true;
    closeMerge();
    emit lockChanged(true);
    return true;
}

// Ends the transfer with its resulting image. An empty name leaves the document's image as it is
// and records no step, but the waiting baseline updates still get the image passed in.
void Document::handBack(const CloneImage &image, const QString &name)
{
    if (!m_transferring)
        return;
    m_transferring = false;
    if (!name.isEmpty()) {
        // Must be built before applyChange alters m_image, or the difference would be empty.
        ImageChange change = ImageChange::between(m_image, image);
        if (!change.isEmpty()) {
            applyChange(change, false);   // the image becomes the transfer's, announced
            auto *step = new Step(*this, name, std::move(change));
            m_history->push(step);        // done already: the push does not do it again
        }
    }
    // Runs before the lock signal, so listeners find both the image and the baseline up to date.
    runPendingBaseline(image);
    emit lockChanged(isLocked());
}

// Ends the transfer without a result: waiting baseline updates are run with the document's own
// image.
void Document::endTransfer()
{
    if (!m_transferring)
        return;
    m_transferring = false;
    runPendingBaseline(m_image);
    emit lockChanged(isLocked());
}

void Document::runPendingBaseline(const CloneImage &image)
{
    // The list is emptied before the calls, so each entry runs once, in the order it was queued,
    // and an entry added meanwhile cannot disturb the loop.
    const auto pending = std::exchange(m_pendingBaseline, {});
    for (const auto &take : pending)
        take(image);
}

Document::FileState Document::fileState() const
{
    return {m_modified, m_filePath, m_image.Settings.model, m_image.ModelIndex};
}

// Only values that differ from the earlier snapshot are announced, so an edit undone within one
// operation sends nothing.
void Document::announceFileState(const FileState &before)
{
    if (before.model != m_image.Settings.model || before.modelIndex != m_image.ModelIndex)
        emit modelChanged();
    if (before.path != m_filePath)
        emit filePathChanged(m_filePath);
    if (before.modified != m_modified)
        emit modifiedChanged(m_modified);
}

void Document::setSelectedView(int view)
{
    if (m_locked || view < 0 || view >= ViewCount)
        return;
    m_selectedView = view;
}

void Document::commitPendingEdits()
{
    // A listener that commits its edit may lead back here; the guard stops the request from being
    // sent again inside itself. The rollback resets the flag on leaving.
    if (m_committing)
        return;
    QScopedValueRollback<bool> committing(m_committing, true);
    emit pendingEditsRequested();
}

// ---- The whole image ----------------------------------------------------------------------

void Document::resetToStartup()
{
    if (refuses())
        return;
    const FileState before = fileState();
    m_image = StartupImage();
    m_filePath.clear();
    startFresh();
    announce(Everything);
    announceFileState(before);
}

void Document::newImage()
{
    if (refuses())
        return;
    const FileState before = fileState();
    NewCloneImage(m_image);
    m_filePath.clear();
    m_selectedView = ViewAll;   // the selector shows "All"
    startFresh();
    announce(Everything);
    announceFileState(before);
}

// The new image comes from no known file, so the path is cleared; it counts as saved until the
// next edit.
void Document::replaceImage(const CloneImage &image)
{
    if (refuses())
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
    if (refuses())
        return FileResult::FileOpenError;
    const FileState before = fileState();
    // startFresh overwrites the saved bytes, so they are kept here for the case where only part of
    // the file was decoded.
    const QByteArray saved = m_savedData;
    const FileResult result = OpenCloneFile(m_image, path);   // the selector keeps its entry
    // Any other result keeps the former path.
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
    if (refuses())
        return FileResult::FileOpenError;
    // The same encoded bytes go to the file and into m_savedData, so the modified flag is measured
    // against exactly what was written. After a failed write the path, saved bytes and flag stay
    // as they were.
    const FileState before = fileState();
    // The encoding (the bank table cut to 1000 channels, the blocks filled) works on a
    // copy: the image is not changed by a save.
    const QByteArray data = savedDataOf(m_image);
    const FileResult result = WriteWholeFile(path, data);
    if (result == FileResult::Ok) {
        closeMerge();   // a move after the save is a step of its own
        m_filePath = path;
        m_savedData = data;
        m_modified = false;
    }
    announceFileState(before);
    return result;
}

FileResult Document::exportCsv(const QString &path)
{
    if (refuses())
        return FileResult::FileOpenError;
    // The export changes nothing: a CSV file holds neither the bank table nor the
    // settings, so what is in no clone file stays an unsaved change.
    return ExportCsv(m_image, path);
}

FileResult Document::importCsv(const QString &path, CsvImportReport *report)
{
    if (refuses())
        return FileResult::FileOpenError;
    const FileState before = fileState();
    FileResult result = FileResult::Ok;
    // The import runs as an edit whatever its result, so anything it changed before failing can be
    // undone too.
    const bool stepped = recordEdit(QCoreApplication::translate("Document", "Import"),
                                    [&](CloneImage &image) { result = ImportCsv(image, path, report); });
    if (result == FileResult::Ok) {
        m_filePath.clear();   // a later Save asks for a clone file's name
        // The stack's index lies one past the last step done, so index - 1 is the step just
        // pushed. command() returns a const pointer, hence the cast. Without a step there is
        // nothing to attach the path to.
        if (stepped)          // undone, the import gives the clone file's name back
            static_cast<Step *>(const_cast<QUndoCommand *>(m_history->command(m_history->index() - 1)))
                ->setPaths(before.path, m_filePath);
    }
    announce(Slots | Vfo);
    announceFileState(before);
    return result;
}

// Reading is kept apart from applying, so a list that cannot be read leaves the image untouched
// while the report is still filled in. A readable list without channels gives Ok and records no
// step.
FileResult Document::importChannelList(const QString &path, int firstSlot, ChannelListReport *report)
{
    if (refuses())
        return FileResult::FileOpenError;
    const ChannelListImport import = ReadChannelList(path, m_image.ModelIndex, firstSlot);
    if (report)
        *report = import.report;
    if (!import.ok())
        return FileResult::FileOpenError;
    applyChannelList(import);
    return FileResult::Ok;
}

void Document::applyChannelList(const ChannelListImport &import)
{
    if (refuses() || !import.ok() || import.channels.isEmpty())
        return;
    const FileState before = fileState();
    recordEdit(QCoreApplication::translate("Document", "Import Channel List"), [&](CloneImage &image) { ApplyChannelList(image, import); });
    emit slotsChanged(import.firstSlot(), import.slotCount());
    announceFileState(before);
}

void Document::applyFrequencyList(const ChannelListImport &import)
{
    if (refuses() || !import.ok() || import.channels.isEmpty())
        return;
    const FileState before = fileState();
    recordEdit(QCoreApplication::translate("Document", "Import Frequency List"),
               [&](CloneImage &image) { ApplyChannelList(image, import); });
    emit slotsChanged(import.firstSlot(), import.slotCount());
    // A frequency list may bring bank data besides its channels, and the slot signal does not
    // cover that.
    if (!import.banks.isEmpty())
        emit banksChanged();
    announceFileState(before);
}

// ---- Edits --------------------------------------------------------------------------------

void Document::commitEdit(const EditContext &context, const EditForm &form)
{
    if (refuses())
        return;
    const FileState before = fileState();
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
    if (refuses())
        return;
    const FileState before = fileState();
    bool redraw = false;
    recordEdit(commandStepName(command),
               [&](CloneImage &image) { redraw = RunChannelCommand(image, command, view, row); });
    // These commands act on the whole view, so its full range is announced, while the others
    // announce only the slot behind the row.
    const bool whole = command == ChannelCommand::ClearAll || command == ChannelCommand::EnableAll
                       || command == ChannelCommand::DisableAll;
    if (!redraw) {
        // Enable on an empty slot: nothing to draw again.
    } else if (whole) {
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
    if (refuses())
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
    // The refusal answers with the text the image already holds. The clamp keeps an out-of-range
    // bank from indexing outside the array.
    if (refuses())
        return {m_image.BankText[std::clamp(bank, 0, BankCount - 1)], false, false};
    const FileState before = fileState();
    // Copies from before the edit: banksChanged is sent only if a size or a link flag really
    // differs, not for a change of text alone.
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
    // Returns the stored flag, so the caller can put the check mark back; an out-of-range bank
    // gives false without reading the array.
    if (refuses())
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

// Returns whether ChooseModel accepted the model, not whether anything changed: choosing the
// current one again can give true without the settings signals.
bool Document::chooseModel(int model)
{
    if (refuses())
        return false;
    const FileState before = fileState();
    bool chosen = false;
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

template <typename T>
void Document::storeSetting(T RadioSettings::*field, T value)
{
    if (refuses())
        return;
    const FileState before = fileState();
    // Must be read before recordEdit stores the new value, after which the two would always be
    // equal.
    const bool changed = m_image.Settings.*field != value;
    // One drag of a slider is one step: the moves of one field merge while nothing else
    // comes in between.
    recordEdit(QCoreApplication::translate("Document", "Settings"), [&](CloneImage &image) { image.Settings.*field = value; },
               settingMergeId(field));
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

void Document::announceSlotList(const QList<int> &slotList)
{
    if (slotList.isEmpty())
        return;
    // The signal carries one unbroken range, so slots 3, 7 and 5 are announced as (3, 5), which
    // includes 4 and 6. The empty case returns earlier because there would be no element to
    // dereference.
    const auto [low, high] = std::minmax_element(slotList.begin(), slotList.end());
    emit slotsChanged(*low, *high - *low + 1);
}

QString Document::cutSlots(const QList<int> &slotList)
{
    if (refuses())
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
    if (refuses()) {
        // Marked explicitly as not ok, so the caller can tell a refusal from a paste that was
        // carried out.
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
    if (refuses() || firstSlot < 0 || firstSlot >= SlotCount || contents.isEmpty())
        return false;
    const FileState before = fileState();
    // Contents that would run past the last slot are dropped: with two slots left and five
    // contents, only the first two are written.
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
    const QString when = m_baselineTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A missing or invalid time formats as an empty string, and then the source stands alone
    // without the comma.
    return when.isEmpty() ? m_baselineSource : m_baselineSource + QStringLiteral(", ") + when;
}

void Document::setBaseline(const CloneImage &baseline, const QString &source, const QDateTime &when)
{
    m_baseline = baseline;
    m_hasBaseline = true;
    m_baselineSource = source;
    m_baselineTime = when;
    emit baselineChanged();
}

// During a transfer the document's image is not yet the result, so the work is queued and later
// runs on the image the transfer ends with.
void Document::takeBaseline(const QString &source, const QDateTime &when)
{
    if (m_transferring) {
        m_pendingBaseline.push_back([this, source, when](const CloneImage &image) { setBaseline(image, source, when); });
        return;
    }
    setBaseline(m_image, source, when);
}

void Document::takeIntoBaseline(BaselineParts parts, int firstSlot, int slotCount, const QString &source,
                                const QDateTime &when)
{
    if (m_transferring) {
        // Captures the arguments by value, because the entry runs after this call has returned.
        m_pendingBaseline.push_back([=, this](const CloneImage &image) {
            takeIntoBaselineFrom(image, parts, firstSlot, slotCount, source, when);
        });
        return;
    }
    takeIntoBaselineFrom(m_image, parts, firstSlot, slotCount, source, when);
}

void Document::takeIntoBaselineFrom(const CloneImage &i, BaselineParts parts, int firstSlot, int slotCount,
                                    const QString &source, const QDateTime &when)
{
    // A part alone cannot make a baseline; there must be a whole one to update.
    if (!m_hasBaseline)
        return;
    CloneImage &b = m_baseline;
    // Cuts the range to slots that exist. A first slot of -2 with a count of 5 gives 0 to 3, so
    // slots 0, 1 and 2 are copied; a negative count copies none.
    const int first = std::clamp(firstSlot, 0, SlotCount);
    const int end = std::clamp(firstSlot + std::max(slotCount, 0), first, SlotCount);
    for (int s = first; s < end; ++s) {
        b.MemText[s] = i.MemText[s];
        b.MemValue[s] = i.MemValue[s];
        b.MemEnable[s] = i.MemEnable[s];
    }
    // Takes the enable flags of the whole table, also outside the slot range above.
    if (parts & BaselineFlags) {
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
        b.ModelIndex = i.ModelIndex;
    }
    // The origin describes the latest update, although other parts may still come from an earlier
    // source.
    m_baselineSource = source;
    m_baselineTime = when;
    emit baselineChanged();
}

bool Document::loadBaselineFromBackups(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : WholeMemoryBackups(folder)) {
        const QString path = dir.filePath(name);
        // A fresh image for each try, so that nothing decoded from a damaged backup carries over
        // into the next one.
        CloneImage backup = StartupImage();
        if (OpenCloneFile(backup, path) != FileResult::Ok)
            continue;   // a damaged backup is passed over, the next older one tried
        setBaseline(backup, QStringLiteral("backup ") + QFileInfo(path).fileName(), QFileInfo(path).lastModified());
        return true;
    }
    // With no readable backup, an earlier baseline is dropped as well, instead of being kept.
    clearBaseline();
    return false;
}

void Document::clearBaseline()
{
    const bool had = m_hasBaseline;
    // The image itself stays in m_baseline; this flag alone says whether it counts.
    m_hasBaseline = false;
    m_baselineSource.clear();
    m_baselineTime = {};
    if (had)
        emit baselineChanged();
}

// ---- Announcements ------------------------------------------------------------------------

void Document::announce(Tables tables)
{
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

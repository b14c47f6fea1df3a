#include "editor/document.h"

#include "model/bankstate.h"
#include "model/memoryview.h"
#include "settings/defaults.h"
#include "settings/modelchange.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace tqm4 {

Document::Document(QObject *parent) : QObject(parent)
{
    InitialiseCloneImage(m_image);
}

Document::FileState Document::fileState() const
{
    return {m_image.Modified, m_image.CurrentFilePath, m_image.Settings.model, m_image.ModelIndex};
}

void Document::announceFileState(const FileState &before)
{
    if (before.model != m_image.Settings.model || before.modelIndex != m_image.ModelIndex)
        emit modelChanged();
    if (before.path != m_image.CurrentFilePath)
        emit filePathChanged(m_image.CurrentFilePath);
    if (before.modified != m_image.Modified)
        emit modifiedChanged(m_image.Modified);
}

void Document::setModified(bool modified)
{
    if (m_image.Modified == modified)
        return;
    m_image.Modified = modified;
    emit modifiedChanged(modified);
}

void Document::setSelectedView(int view)
{
    if (m_locked || view < 0 || view >= ViewCount)
        return;
    m_image.BankSelection = view;
}

void Document::commitPendingEdits()
{
    if (m_committing)
        return;
    QScopedValueRollback<bool> committing(m_committing, true);
    emit pendingEditsRequested();
}

// ---- The whole image ----------------------------------------------------------------------

void Document::resetToStartup()
{
    const FileState before = fileState();
    const QString startupArgument = m_image.StartupArgument;
    m_image = StartupImage();
    m_image.StartupArgument = startupArgument;
    announce(Everything);
    announceFileState(before);
}

void Document::newImage()
{
    if (m_locked)
        return;
    const FileState before = fileState();
    NewCloneImage(m_image);
    announce(Everything);
    announceFileState(before);
}

FileResult Document::open(const QString &path)
{
    if (m_locked)
        return FileResult::FileOpenError;
    const FileState before = fileState();
    const int view = m_image.BankSelection;
    const FileResult result = OpenCloneFile(m_image, path);
    m_image.BankSelection = view;   // the selector keeps its entry
    if (result != FileResult::DataError)   // a data error leaves the image as it was
        announce(Everything);
    announceFileState(before);
    return result;
}

FileResult Document::save(const QString &path)
{
    const FileState before = fileState();
    const auto sizes = m_image.BankSizes;
    const auto checks = m_image.LinkChecks;
    const FileResult result = SaveCloneFile(m_image, path);
    // Encoding the bank table may cut the sizes to 1000 in all.
    if (sizes != m_image.BankSizes || checks != m_image.LinkChecks)
        announce(Banks);
    announceFileState(before);
    return result;
}

FileResult Document::exportCsv(const QString &path)
{
    const FileState before = fileState();
    const FileResult result = ExportCsv(m_image, path);
    announceFileState(before);
    return result;
}

FileResult Document::importCsv(const QString &path, CsvImportReport *report)
{
    if (m_locked)
        return FileResult::FileOpenError;
    const FileState before = fileState();
    const FileResult result = ImportCsv(m_image, path, report);
    // Records stored before an error are changes no file holds: the save question must ask
    // before they could be lost.
    if (result != FileResult::Ok && report && report->storedCount() > 0)
        m_image.Modified = true;
    announce(Slots | Vfo);
    announceFileState(before);
    return result;
}

// ---- Edits --------------------------------------------------------------------------------

void Document::commitEdit(const EditContext &context, const EditForm &form)
{
    if (m_locked)
        return;
    const FileState before = fileState();
    CommitForm(m_image, context, form);
    if (context.kind == EditVfo)
        emit vfoChanged(context.band(), 1);
    else
        emit slotsChanged(context.slot(), 1);
    announceFileState(before);
}

void Document::runChannelCommand(ChannelCommand command, int view, int row)
{
    if (m_locked)
        return;
    const FileState before = fileState();
    const bool redraw = RunChannelCommand(m_image, command, view, row);
    const bool whole = command == ChannelCommand::ClearAll || command == ChannelCommand::EnableAll
                       || command == ChannelCommand::DisableAll;
    if (!redraw) {
        // Enable on an empty slot: nothing to draw again (Modified is set all the same).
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

BankBoxOutcome Document::leaveBankBox(int bank, const QString &typed,
                                      const std::array<QString, BankCount> &boxTexts, bool edited)
{
    if (m_locked)
        return {m_image.BankText[std::clamp(bank, 0, BankCount - 1)], false, false};
    const FileState before = fileState();
    const auto sizes = m_image.BankSizes;
    const auto checks = m_image.LinkChecks;
    const BankBoxOutcome out = LeaveBankBox(m_image, bank, typed, boxTexts, edited);
    if (sizes != m_image.BankSizes || checks != m_image.LinkChecks)
        emit banksChanged();
    announceFileState(before);
    return out;
}

bool Document::clickBankLink(int bank, bool checked, const QString &boxText)
{
    if (m_locked)
        return bank >= 0 && bank < BankCount && m_image.LinkChecks[bank];
    const FileState before = fileState();
    const auto checks = m_image.LinkChecks;
    const bool state = ClickBankLink(m_image, bank, checked, boxText);
    if (checks != m_image.LinkChecks)
        emit banksChanged();
    announceFileState(before);
    return state;
}

bool Document::chooseModel(int model)
{
    if (m_locked)
        return false;
    const FileState before = fileState();
    if (!ChooseModel(m_image, model))
        return false;
    if (before.model != m_image.Settings.model) {
        emit settingsChanged();
        emit vfoChanged(0, BandCount);   // the display rule follows the model
    }
    announceFileState(before);
    return true;
}

void Document::setSetting(int RadioSettings::*field, int value)
{
    if (m_locked)
        return;
    const FileState before = fileState();
    const bool changed = m_image.Settings.*field != value;
    m_image.Settings.*field = value;
    m_image.Modified = true;
    if (changed)
        emit settingsChanged();
    announceFileState(before);
}

void Document::setSetting(bool RadioSettings::*field, bool value)
{
    if (m_locked)
        return;
    const FileState before = fileState();
    const bool changed = m_image.Settings.*field != value;
    m_image.Settings.*field = value;
    m_image.Modified = true;
    if (changed)
        emit settingsChanged();
    announceFileState(before);
}

void Document::announceSlotList(const QList<int> &slotList)
{
    if (slotList.isEmpty())
        return;
    const auto [low, high] = std::minmax_element(slotList.begin(), slotList.end());
    emit slotsChanged(*low, *high - *low + 1);
}

QString Document::cutSlots(const QList<int> &slotList)
{
    if (m_locked)
        return {};
    const FileState before = fileState();
    const QString text = CutSlots(m_image, slotList);
    announceSlotList(slotList);
    announceFileState(before);
    return text;
}

PasteResult Document::paste(int view, int firstSlot, const QString &text)
{
    if (m_locked) {
        PasteResult refused;
        refused.ok = false;
        return refused;
    }
    const FileState before = fileState();
    const PasteResult result = PasteSlotsText(m_image, view, firstSlot, text);
    announceSlotList(result.pastedSlots());
    announceFileState(before);
    return result;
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

void Document::announceModified()
{
    emit modifiedChanged(m_image.Modified);
}

} // namespace tqm4

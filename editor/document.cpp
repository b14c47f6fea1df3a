// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/document.h"

#include "files/backups.h"
#include "model/bankstate.h"
#include "model/memoryview.h"
#include "settings/defaults.h"
#include "settings/modelchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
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

FileResult Document::importChannelList(const QString &path, int firstSlot, ChannelListReport *report)
{
    if (m_locked)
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
    if (m_locked || !import.ok() || import.channels.isEmpty())
        return;
    const FileState before = fileState();
    ApplyChannelList(m_image, import);
    emit slotsChanged(import.firstSlot(), import.slotCount());
    announceFileState(before);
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

void Document::runChannelCommandOnSlots(ChannelCommand command, const QList<int> &slotList)
{
    if (m_locked)
        return;
    const FileState before = fileState();
    announceSlotList(RunChannelCommandOnSlots(m_image, command, slotList));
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

template <typename T>
void Document::storeSetting(T RadioSettings::*field, T value)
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

// ---- The baseline -------------------------------------------------------------------------

QString Document::baselineOrigin() const
{
    if (!m_hasBaseline)
        return {};
    const QString when = m_baselineTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return when.isEmpty() ? m_baselineSource : m_baselineSource + QStringLiteral(", ") + when;
}

void Document::setBaseline(const CloneImage &baseline, const QString &source, const QDateTime &when)
{
    m_baseline = baseline;
    // File state is no part of what the receiver holds.
    m_baseline.Modified = false;
    m_baseline.CurrentFilePath.clear();
    m_baseline.StartupArgument.clear();
    m_hasBaseline = true;
    m_baselineSource = source;
    m_baselineTime = when;
    emit baselineChanged();
}

void Document::takeBaseline(const QString &source, const QDateTime &when)
{
    setBaseline(m_image, source, when);
}

void Document::takeIntoBaseline(BaselineParts parts, int firstSlot, int slotCount, const QString &source,
                                const QDateTime &when)
{
    if (!m_hasBaseline)
        return;
    CloneImage &b = m_baseline;
    const CloneImage &i = m_image;
    const int first = std::clamp(firstSlot, 0, SlotCount);
    const int end = std::clamp(firstSlot + std::max(slotCount, 0), first, SlotCount);
    for (int s = first; s < end; ++s) {
        b.MemText[s] = i.MemText[s];
        b.MemValue[s] = i.MemValue[s];
        b.MemEnable[s] = i.MemEnable[s];
    }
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
        b.LinkChecks = i.LinkChecks;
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
    m_baselineSource = source;
    m_baselineTime = when;
    emit baselineChanged();
}

namespace {
const QString WrittenBackupFile = QStringLiteral("written.txt");

// "2026-12-18_13-05-22_read_all.QM4", "..._read_memory_2.QM4": a backup of a whole read.
bool isWholeReadBackup(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_(%1|%2)(_\\d+)?\\.QM4$")
            .arg(BackupLabel(BackupKind::ReadAll), BackupLabel(BackupKind::ReadMemory, ViewAll)));
    return pattern.match(name).hasMatch();
}
} // namespace

bool Document::noteWrittenBackup(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString path = QDir(folder).filePath(WrittenBackupFile);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;   // something else stands there: left alone
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(name.toUtf8() + '\n');
    return file.commit();
}

QString Document::writtenBackup(const QString &folder)
{
    const QFileInfo info(QDir(folder).filePath(WrittenBackupFile));
    // Only a small regular file is read (a FIFO there would never answer).
    if (!info.isFile() || info.size() > 4096)
        return {};
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool Document::loadBaselineFromBackups(const QString &folder)
{
    const QDir dir(folder);
    const QString written = writtenBackup(folder);
    for (const QString &name : ListBackups(folder)) {
        if (!isWholeReadBackup(name) && name != written)
            continue;
        const QString path = dir.filePath(name);
        CloneImage backup = StartupImage();
        if (OpenCloneFile(backup, path) != FileResult::Ok)
            continue;   // a damaged backup is passed over, the next older one tried
        setBaseline(backup, QStringLiteral("backup ") + QFileInfo(path).fileName(), QFileInfo(path).lastModified());
        return true;
    }
    clearBaseline();
    return false;
}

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

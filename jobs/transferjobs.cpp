// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/transferjobs.h"

#include "link/seriallink.h"
#include "link/transfers.h"
#include "model/memoryview.h"

#include <QCoreApplication>

#include <array>

namespace tqm4 {

namespace {
using Parts = Document::BaselineParts;
// Runs one transfer job from its request to a result, and works out what that result means for
// backups and for the document's baseline. The Jobs table ties each kind to its run function, its
// name and its properties; RunJob looks up the row and lets the function work on the request's own
// image. The function notes which halves, settings or memory, have moved. ReadBackupKind and
// TakeIntoBaseline later go by those flags and not by the outcome, so a job that failed halfway
// still counts for the half it finished.
constexpr Parts NoParts = {};

// The runs of the jobs: each runs its transfer on the request's image and says which halves
// moved; the outcome is the transfer's.
void readMemory(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.outcome = MemoryRead(q.image, q.view, link, o);
    // A read that fails partway counts as not moved, so neither a backup nor the baseline is taken
    // from it.
    r.memoryMoved = r.outcome.ok();
}
void writeMemory(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.outcome = MemoryWrite(q.image, q.view, link, o);
    r.memoryMoved = r.outcome.ok();
}
// The banks have no flag of their own and use memoryMoved; the parts in the job's table row later
// limit what enters the baseline to the banks.
void readBank(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.outcome = ReadBank(q.image, link, o);
    r.memoryMoved = r.outcome.ok();
}
void writeBank(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.outcome = WriteBankTransfer(q.image, link, o);
    r.memoryMoved = r.outcome.ok();
}
void readSettings(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.outcome = SettingsRead(q.image, link, o);
    r.settingsMoved = r.outcome.ok();
}
void writeSettings(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.outcome = SettingsWrite(q.image, link, o);
    r.settingsMoved = r.outcome.ok();
}
// The flags come from the transfer and not from the outcome: settings can be marked as moved
// although the memory half then failed.
void readAll(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    AllHalves halves;
    r.outcome = ReadAll(q.image, link, o, &halves);
    r.settingsMoved = halves.settings;
    r.memoryMoved = halves.memory;
}
void writeAll(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    AllHalves halves;
    r.outcome = WriteAll(q.image, link, o, &halves);
    r.settingsMoved = halves.settings;
    r.memoryMoved = halves.memory;
}
void writeChanges(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.changes = WriteChanges(q.image, q.baseline, link, o);
    r.outcome = r.changes.outcome;
    // Here written() decides, not outcome.ok() as in the plain memory write, and TakeIntoBaseline
    // asks the same question.
    r.memoryMoved = r.changes.written();
}
// Sets neither moved flag, since a comparison brings nothing into the image or the receiver.
void verify(JobRequest &q, JobResult &r, SerialLink &link, TransferObserver &o)
{
    r.verify = VerifyView(q.image, q.view, link, o);
    r.outcome = r.verify.outcome;
}

// clang-format off
const std::array<JobEntry, 10> Jobs = {{
    {JobKind::ReadMemory,    QT_TRANSLATE_NOOP("tqm4::Jobs", "Read Memory"),    readMemory,    false, true,  JobPage::Memory,   BackupKind::ReadMemory,    Document::BaselineFlags | Document::BaselineBanks},
    {JobKind::WriteMemory,   QT_TRANSLATE_NOOP("tqm4::Jobs", "Write Memory"),   writeMemory,   true,  true,  JobPage::Memory,   BackupKind::WriteMemory,   Document::BaselineMemory},
    {JobKind::ReadBank,      QT_TRANSLATE_NOOP("tqm4::Jobs", "Read Bank"),      readBank,      false, true,  JobPage::None,     BackupKind::ReadBank,      Document::BaselineBanks},
    {JobKind::WriteBank,     QT_TRANSLATE_NOOP("tqm4::Jobs", "Write Bank"),     writeBank,     true,  true,  JobPage::None,     BackupKind::WriteBank,     Document::BaselineBanks},
    {JobKind::ReadSettings,  QT_TRANSLATE_NOOP("tqm4::Jobs", "Read Settings"),  readSettings,  false, true,  JobPage::Settings, BackupKind::ReadSettings,  Document::BaselineSettings},
    {JobKind::WriteSettings, QT_TRANSLATE_NOOP("tqm4::Jobs", "Write Settings"), writeSettings, true,  true,  JobPage::Settings, BackupKind::WriteSettings, Document::BaselineSettings},
    {JobKind::ReadAll,       QT_TRANSLATE_NOOP("tqm4::Jobs", "Read ALL"),       readAll,       false, true,  JobPage::None,     BackupKind::ReadAll,       Document::BaselineMemory | Document::BaselineSettings},
    {JobKind::WriteAll,      QT_TRANSLATE_NOOP("tqm4::Jobs", "Write ALL"),      writeAll,      true,  true,  JobPage::None,     BackupKind::WriteAll,      Document::BaselineMemory | Document::BaselineSettings},
    {JobKind::WriteChanges,  QT_TRANSLATE_NOOP("tqm4::Jobs", "Write Changes"),  writeChanges,  true,  false, JobPage::Memory,   BackupKind::WriteChanges,  Document::BaselineMemory},
    {JobKind::Verify,        QT_TRANSLATE_NOOP("tqm4::Jobs", "Verify"),         verify,        false, false, JobPage::Memory,   BackupKind::ReadMemory,    NoParts},
}};
// clang-format on

// Notes that the VFO bands were read, and passes everything on.
class VfoHeard : public ForwardingObserver {
public:
    using ForwardingObserver::ForwardingObserver;
    void vfoChanged() override
    {
        // Noted before passing on; RunJob copies it into the result's vfoRead.
        read = true;
        ForwardingObserver::vfoChanged();
    }
    bool read = false;
};
} // namespace

// The kind's number is the index, so the rows must stand in the order of the enum, and a new kind
// needs its row at the same place. at() throws for a number beyond the table.
const JobEntry &JobFor(JobKind kind)
{
    return Jobs.at(size_t(kind));
}

QString JobName(JobKind kind)
{
    // The table holds only marked source texts; translating at each call follows the language in
    // use at that moment. The context must be the same as in the table's marks.
    return QCoreApplication::translate("tqm4::Jobs", JobFor(kind).name);
}

// The request is taken by value, so the job changes its own image and the caller sees the changes
// only through the result.
JobResult RunJob(JobRequest request, SerialLink &link, TransferObserver &observer)
{
    JobResult result;
    result.kind = request.kind;
    result.view = request.view;
    // Worked out before the run, because a read may change the image that the range is taken from.
    // For a write this is the range that was sent, and TakeIntoBaseline relies on it.
    result.range = ViewRange(request.image, request.view);
    VfoHeard heard(observer);
    JobFor(request.kind).run(request, result, link, heard);
    result.vfoRead = heard.read;
    // Write Changes and Verify do not hand the image back; for them result.image stays as it was
    // constructed. The move has to come after the run, which still works on request.image.
    if (JobFor(request.kind).handsBackImage)
        result.image = std::move(request.image);
    return result;
}

// Tells under which kind the image of a read is to be backed up. On false, *kind is left
// untouched.
bool ReadBackupKind(const JobResult &result, BackupKind *kind)
{
    const JobEntry &entry = JobFor(result.kind);
    // Lets through the four reads only. Verify does not write either, but hands back no image, so
    // the backup kind in its row is not used here.
    if (entry.writes || !entry.handsBackImage)
        return false;
    // A Read ALL that got only one half is named after that half: settings moved and memory failed
    // gives ReadSettings.
    if (result.kind == JobKind::ReadAll) {
        if (result.settingsMoved && result.memoryMoved)
            *kind = BackupKind::ReadAll;
        else if (result.settingsMoved)
            *kind = BackupKind::ReadSettings;
        else if (result.memoryMoved)
            *kind = BackupKind::ReadMemory;
        else
            return false;
        return true;
    }
    if (!(result.settingsMoved || result.memoryMoved))
        return false;
    *kind = entry.backup;
    return true;
}

// Takes over into the baseline what the job is known to have moved. The values come from the
// document, so after a read it must already hold the image that was read; otherwise the old
// contents and slot sizes would be used.
void TakeIntoBaseline(Document &document, const JobResult &result)
{
    const JobEntry &entry = JobFor(result.kind);
    const bool whole = result.kind == JobKind::ReadAll || result.kind == JobKind::WriteAll;
    // The ALL jobs cover the whole memory, whatever view the request named.
    const int memoryView = whole ? ViewAll : result.view;
    auto takeMemory = [&](bool reading) {
        const QString source = reading ? QCoreApplication::translate("tqm4::Jobs", "Memory read of %1").arg(ViewName(memoryView))
                                       : QCoreApplication::translate("tqm4::Jobs", "Memory write of %1").arg(ViewName(memoryView));
        // A read takes the slots of the view by the sizes it read; a write those it sent.
        const SlotRange range = reading ? ViewRange(document.image(), memoryView) : result.range;
        // Without a baseline there is nothing to merge into, so a transfer of the whole memory
        // makes a complete one. A smaller view goes to takeIntoBaseline with its own slots.
        if (memoryView == ViewAll && !document.hasBaseline())
            document.takeBaseline(source);
        else
            document.takeIntoBaseline(JobFor(reading ? JobKind::ReadMemory : JobKind::WriteMemory).parts, range.first,
                                      range.count, source);
    };
    switch (result.kind) {
    case JobKind::ReadMemory:
    case JobKind::WriteMemory:
        if (result.memoryMoved)
            takeMemory(!entry.writes);
        return;
    case JobKind::ReadBank:
    case JobKind::WriteBank:
        // The banks are not tied to slots, so the slot range is empty.
        if (result.memoryMoved)
            document.takeIntoBaseline(entry.parts, 0, 0, QString::fromLatin1(entry.name));
        return;
    case JobKind::ReadSettings:
    case JobKind::WriteSettings:
    case JobKind::ReadAll:
    case JobKind::WriteAll:
        if (result.settingsMoved)
            document.takeIntoBaseline(Document::BaselineSettings, 0, 0,
                                      entry.writes ? QCoreApplication::translate("tqm4::Jobs", "Settings write")
                                                   : QCoreApplication::translate("tqm4::Jobs", "Settings read"));
        // Each half is taken by its own flag. If Write ALL sends the settings and fails in the
        // memory, only the settings enter the baseline.
        if (whole && result.memoryMoved)
            takeMemory(!entry.writes);
        // When both halves moved, a complete baseline under the job's name replaces what the two
        // steps above took piece by piece.
        if (whole && result.settingsMoved && result.memoryMoved)
            document.takeBaseline(JobName(result.kind));
        return;
    case JobKind::WriteChanges:
        // The receiver's memory, as far as the changes go, is the image now; its settings
        // were not written and stay as the baseline had them.
        if (result.changes.written())
            document.takeIntoBaseline(entry.parts, 0, RadioSlotCount, QCoreApplication::translate("tqm4::Jobs", "Write changes"));
        return;
    case JobKind::Verify: return;
    }
}

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfers as jobs. Each kind of job (Read Memory, Write ALL, Verify, ...) has one entry
// in one table: what it runs on the link, the name of its step in the edit history, the
// backup it keeps, the page it shows and the parts of the receiver's memory it moves into
// the baseline. Both programs start their jobs from this table, through JobRunner
// (jobs/jobrunner.h), which runs them on a worker thread beside the window or the command
// line; each job ends in one JobResult.
//
// How a job, the worker and the outcome fit together:
//   1. The program makes a JobRequest: the kind, the view, and a COPY of the image (and of
//      the baseline for Write changes). The document stays locked until the job hands its
//      image back; the window keeps painting the document's own image meanwhile.
//   2. JobRunner queues the job to its worker thread, where the serial link lives. The link
//      waits on the port there (blocking waits); nothing on the window's thread waits.
//   3. The job reports through queued signals only: progress, the half of an "ALL" entry
//      that begins (the page to show), and at the end one JobResult.
//   4. JobResult carries a TransferOutcome (a LinkResult, its detail, the blocks that may
//      have been written), which halves moved, the image the job worked on and what verify
//      or write changes found. Message texts are made from it by the window and by tqm4.

#include "document/document.h"
#include "files/backups.h"
#include "link/outcome.h"
#include "link/verify.h"
#include "link/writechanges.h"
#include "model/cloneimage.h"
#include "model/memoryview.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tqm4 {

class SerialLink;
class TransferObserver;

enum class JobKind {
    ReadMemory,
    WriteMemory,
    ReadBank,
    WriteBank,
    ReadSettings,
    WriteSettings,
    ReadAll,
    WriteAll,
    WriteChanges,
    Verify,
};

// The page a job's progress and data are on.
enum class JobPage { None, Memory, Settings };

struct JobRequest {
    JobKind kind = JobKind::ReadMemory;
    int view = 0;               // the view of a memory job (the bank selector's entry)
    CloneImage image;           // what the job reads into or writes from (a copy)
    CloneImage baseline;        // Write changes: the receiver's memory as last read or written
};

struct JobResult {
    JobKind kind = JobKind::ReadMemory;
    int view = 0;
    TransferOutcome outcome;
    // Which halves the job moved whole: the settings (settings blocks, VFO bands) and the
    // memory (the view's channels with the flags, bank table and links; Read and Write
    // Bank: the bank table and links).
    bool settingsMoved = false;
    bool memoryMoved = false;
    bool vfoRead = false;       // the VFO bands were read: band 1 becomes current
    CloneImage image;           // the image the job worked on, to hand back
    SlotRange range;            // the slots of the view as the job took it
    VerifyResult verify;        // Verify
    WriteChangesResult changes; // Write changes
};

struct JobEntry {
    using Run = void (*)(JobRequest &request, JobResult &result, SerialLink &link, TransferObserver &observer);
    JobKind kind;
    const char *name;           // the job's name and its step in the edit history
    Run run;                    // runs the transfer: the outcome, the halves moved
    bool writes;                // sends data to the receiver
    bool handsBackImage;        // the image it worked on becomes the document's (one step)
    JobPage page;               // the page its menu entry shows
    BackupKind backup;          // a write: kept before it; a read: kept after it (see below)
    Document::BaselineParts parts; // what a success moves into the baseline
};

// The entry of a kind.
const JobEntry &JobFor(JobKind kind);
// The entry's name in the programs' language ("Read Memory", "Write ALL").
QString JobName(JobKind kind);

// Runs a job to its end on the calling thread (the worker): the transfer of its kind on
// `link`, reporting through `observer`. The request's image is moved into the result.
JobResult RunJob(JobRequest request, SerialLink &link, TransferObserver &observer);

// The backup a finished read keeps of what it read, by the halves it moved (Read ALL that
// moved only the settings keeps a settings backup); false when it keeps none.
bool ReadBackupKind(const JobResult &result, BackupKind *kind);
// A write keeps its backup before it starts.
inline BackupKind WriteBackupKind(JobKind kind) { return JobFor(kind).backup; }

// What a finished job moved becomes the document's baseline: the parts of its entry, of
// the halves it moved (a whole read or write, both halves of "ALL", the whole baseline).
void TakeIntoBaseline(Document &document, const JobResult &result);

} // namespace tqm4

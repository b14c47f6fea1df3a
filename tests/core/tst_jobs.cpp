// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer jobs of the table, run to their end: one outcome each (ok, the failure with
// the blocks a failed write sent, busy, cancelled), which halves moved, the backup a read
// keeps by the halves it moved, and what moves into the baseline.
#include "document_fixture.h"
#include "jobs/transferjobs.h"
#include "link_support.h"
#include "model_fixtures.h"
#include "model/memorymap.h"
#include "model/memoryview.h"
#include "settings/defaults.h"

#include <QTest>

using namespace tqm4;
using namespace tqm4::test;

class TestJobs : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void busyLinkRefusesAJob();
    void stoppedJobIsCancelled();
    void readBackupByHalves_data();
    void readBackupByHalves();
    void baselineTakesWhatMoved();
};

namespace {
JobResult run(LinkRig &rig, JobKind kind, int view = ViewAll, const CloneImage &image = StartupImage())
{
    JobRequest request;
    request.kind = kind;
    request.view = view;
    request.image = image;
    request.baseline = image;
    return RunJob(std::move(request), rig.link, rig.observer);
}
} // namespace

void TestJobs::outcomes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("faultAddress");   // -1: none
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("settingsMoved");
    QTest::addColumn<bool>("memoryMoved");
    QTest::addColumn<QString>("written");     // the blocks a failed write sent
    QTest::newRow("Read Bank") << int(JobKind::ReadBank) << -1 << int(LinkResult::Ok) << false << true << "";
    QTest::newRow("Read Settings") << int(JobKind::ReadSettings) << -1 << int(LinkResult::Ok) << true << false << "";
    QTest::newRow("Write Bank, link block unanswered")
        << int(JobKind::WriteBank) << LinkBlockAddress << int(LinkResult::CommunicationFailure) << false << false
        << "00C0-0120, 0260";
    // The settings half fails; the memory half still reads.
    QTest::newRow("Read ALL, settings unanswered")
        << int(JobKind::ReadAll) << SettingsBlock1Address << int(LinkResult::CommunicationFailure) << false << true << "";
}

void TestJobs::outcomes()
{
    QFETCH(int, kind);
    QFETCH(int, faultAddress);
    LinkRig rig(5);
    if (faultAddress >= 0)
        rig.receiver.injectFault(VirtualReceiver::Fault::NoReply, faultAddress, 100);
    const JobResult result = run(rig, JobKind(kind));
    QTEST(int(result.outcome.result), "result");
    QTEST(result.settingsMoved, "settingsMoved");
    QTEST(result.memoryMoved, "memoryMoved");
    QTEST(BlockListText(result.outcome.written), "written");
    QCOMPARE(result.outcome.ok(), result.outcome.result == LinkResult::Ok);
    // The image comes back with the result, read into as far as the job went.
    if (JobKind(kind) == JobKind::ReadBank && result.outcome.ok())
        QCOMPARE(result.image.BankBlocks[0], rig.receiver.block(BankTableAddress));
}

void TestJobs::busyLinkRefusesAJob()
{
    LinkRig rig(5);
    TransferLock holding(rig.link);
    QVERIFY(holding);
    const JobResult result = run(rig, JobKind::ReadBank);
    QCOMPARE(result.outcome.result, LinkResult::Busy);
    QVERIFY(rig.receiver.commands().isEmpty());
    QVERIFY(rig.observer.errors.isEmpty());
}

// A stop asked before the job's first exchange: the job ends at once, as cancelled, with
// no message.
void TestJobs::stoppedJobIsCancelled()
{
    LinkRig rig(5);
    rig.link.clearStop();
    rig.link.requestStop();
    const JobResult result = run(rig, JobKind::ReadMemory, ViewPriority);
    QCOMPARE(result.outcome.result, LinkResult::Cancelled);
    QVERIFY(result.outcome.stopped());
    QVERIFY(rig.observer.errors.isEmpty());
}

void TestJobs::readBackupByHalves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("settingsMoved");
    QTest::addColumn<bool>("memoryMoved");
    QTest::addColumn<int>("backup");   // -1: none
    QTest::newRow("Read ALL, both") << int(JobKind::ReadAll) << true << true << int(BackupKind::ReadAll);
    QTest::newRow("Read ALL, settings only") << int(JobKind::ReadAll) << true << false << int(BackupKind::ReadSettings);
    QTest::newRow("Read ALL, memory only") << int(JobKind::ReadAll) << false << true << int(BackupKind::ReadMemory);
    QTest::newRow("Read ALL, neither") << int(JobKind::ReadAll) << false << false << -1;
    QTest::newRow("Read Bank") << int(JobKind::ReadBank) << false << true << int(BackupKind::ReadBank);
    QTest::newRow("a failed Read Memory") << int(JobKind::ReadMemory) << false << false << -1;
    QTest::newRow("a write keeps its backup before") << int(JobKind::WriteAll) << true << true << -1;
    QTest::newRow("verify keeps none") << int(JobKind::Verify) << false << false << -1;
}

void TestJobs::readBackupByHalves()
{
    QFETCH(int, kind);
    QFETCH(bool, settingsMoved);
    QFETCH(bool, memoryMoved);
    JobResult result;
    result.kind = JobKind(kind);
    result.settingsMoved = settingsMoved;
    result.memoryMoved = memoryMoved;
    BackupKind backup = BackupKind::WriteChanges;
    const bool keeps = ReadBackupKind(result, &backup);
    QTEST(keeps ? int(backup) : -1, "backup");
}

// A read of a bank view moves its slots and the bank table into a baseline there is; a
// whole write with no baseline yet makes the whole baseline; the settings half of an
// "ALL" that failed moves nothing of the settings.
void TestJobs::baselineTakesWhatMoved()
{
    Document document;
    CloneImage image = StartupImage();
    testing::SetChannel(image, 5, 145.5);
    document.replaceImage(image);

    JobResult write;
    write.kind = JobKind::WriteAll;
    write.view = ViewAll;
    write.memoryMoved = true;
    write.settingsMoved = false;
    write.range = ViewRange(image, ViewAll);
    TakeIntoBaseline(document, write);
    QVERIFY(document.hasBaseline());
    QVERIFY(document.baselineOrigin().startsWith(QStringLiteral("Memory write of ")));

    CloneImage changed = image;
    testing::SetChannel(changed, 5, 433.0);
    testing::SetChannel(changed, 600, 440.0);
    document.replaceImage(changed);
    JobResult read;
    read.kind = JobKind::ReadMemory;
    read.view = 0;   // bank 0
    read.memoryMoved = true;
    TakeIntoBaseline(document, read);
    QCOMPARE(document.baseline().MemText[5][FieldFrequency], changed.MemText[5][FieldFrequency]);
    QCOMPARE(document.baseline().MemText[600][FieldFrequency], image.MemText[600][FieldFrequency]);
}

QTEST_MAIN(TestJobs)
#include "tst_jobs.moc"

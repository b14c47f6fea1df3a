// SPDX-License-Identifier: GPL-3.0-or-later
// Tool > Write > Changes: sends the receiver only what differs between the image and the
// baseline (the receiver's memory as last read from it or written to it), after a summary
// the user confirms; every block written is read back and compared.
#include "app/mainwindow.h"
#include "app/transfercontroller.h"
#include "document/document.h"
#include "editor/ui/memorypage.h"
#include "files/backups.h"
#include "link/writechanges.h"
#include "model/memoryview.h"
#include "editor/ui/messageboxes.h"

#include <QApplication>
#include <QStatusBar>

namespace tqm4 {

namespace {
QString changesTitle() { return MainWindow::tr("Write Changes"); }
constexpr int ChangesMemoryTab = 3;
} // namespace

void MainWindow::toolWriteChanges()
{
    if (!m_transfers->canStart()) {
        QApplication::beep();
        return;
    }
    // The plan is made from what the user typed, confirmed or not.
    m_document->commitPendingEdits();

    // Without a baseline, or with one of another model, the changes cannot be told apart:
    // the whole memory is offered instead, as Tool > Write > Memory of "All" sends it.
    QString fullWriteReason;
    ChangePlan plan;
    if (!m_document->hasBaseline()) {
        fullWriteReason = tr("This program has no record of what the receiver holds: it has not read "
                                         "the whole memory from the receiver or written it there, and no backup "
                                         "of such a read or write opens.");
    } else {
        plan = PlanChanges(m_document->image(), m_document->baseline());
        if (!plan.sameModel())
            fullWriteReason = tr("The receiver was last read or written as the %1 (%2), and this image "
                                             "is for the %3: the changes cannot be told apart.")
                                  .arg(ModelName(plan.baselineModel), m_document->baselineOrigin(),
                                       ModelName(plan.imageModel));
    }
    if (!fullWriteReason.isEmpty()) {
        if (!m_messages.confirm(this, changesTitle(),
                                fullWriteReason + tr("\n\nWrite the whole memory (Memory of All) instead?")))
            return;
        pageSwitch(ChangesMemoryTab);
        m_memory->setSelectedView(ViewAll);
        startJob(JobKind::WriteMemory, false, ViewAll);
        return;
    }

    if (plan.isEmpty()) {
        m_messages.notice(this, changesTitle(),
                          tr("Nothing to write: the memory is as the receiver held it when last read or "
                                         "written (%1).")
                              .arg(m_document->baselineOrigin()));
        return;
    }
    const QString summary = tr("Write these changes to the receiver?\n\n%1\n\n"
                                           "Against the receiver's memory as of %2.\n"
                                           "About %3 exchanges; every block written is read back and compared.")
                                .arg(ChangePlanLines(plan).join(QLatin1Char('\n')), m_document->baselineOrigin())
                                .arg(plan.estimatedExchanges());
    if (!m_messages.confirm(this, changesTitle(), summary))
        return;

    startJob(JobKind::WriteChanges, true);
}

void MainWindow::showChangesWritten(const JobResult &job)
{
    const WriteChangesResult &result = job.changes;
    if (result.outcome.result == LinkResult::Busy) {
        QApplication::beep();
    } else if (result.written()) {
        statusBar()->showMessage(tr("Changes written: %n block(s), all read back alike.", nullptr,
                                    result.blocksWritten));
    } else if (result.outcome.ok() && result.nothingToWrite) {
        m_messages.notice(this, changesTitle(), tr("Nothing to write."));
    } else if (result.readBackDiffers()) {
        // The baseline stays: the next write of the changes sends them again.
        m_messages.error(this, QStringLiteral("ERROR"), tr("Verify Error"), WriteChangesMismatchText(result));
    } else if (!result.outcome.stopped()) {
        showTransferFailure(result.outcome);
    }
}

} // namespace tqm4

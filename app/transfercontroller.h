// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one owner of the running state of a transfer. Starting one commits the edits the
// user has not confirmed yet, then locks the document (edits are refused) and disables
// every command that must wait, from one list; the end undoes both. The link's reports
// are turned into meanings: the document announces which tables changed, and the
// controller signals started, progress and finished with its result, which the window
// maps to its buttons, the progress bar and the selection.

#include "link/transfers.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace tqm4 {

class Document;
class MessageBoxes;
class SerialLink;

class TransferController : public QObject, public TransferObserver {
    Q_OBJECT
public:
    TransferController(Document &document, SerialLink &link, MessageBoxes &messages,
                       QWidget *window);

    bool isRunning() const { return m_running; }
    // A command that must not run during a transfer: disabled while one runs.
    void addWaitingCommand(QAction *command);
    const QList<QPointer<QAction>> &waitingCommands() const { return m_waiting; }

    // Runs `body` (one transfer, or the two halves of an "ALL" entry) as one transfer on
    // the document's image, which the document hands out for as long as the body runs and
    // takes back after it: what a read changed becomes one step of the edit history named
    // `stepName` ("" for a write, which is none). Refused with a beep while another runs.
    // Returns what the body returned; false when refused. A body that throws ends as an
    // internal error with its detail.
    bool run(const QString &stepName, const std::function<bool(CloneImage &image)> &body);
    // A transfer that changes nothing in the image (it reads it from the document).
    bool run(const std::function<bool()> &body);
    // Whether run() would start a transfer now.
    bool canStart() const;

    // TransferObserver: what the link reports, in meanings. Its busy buttons need no
    // mapping: every transfer button is locked for as long as any transfer runs.
    void transferError(const QString &message, const QString &detail) override;
    void transferFailed(LinkResult result, const QString &detail) override;
    void progressStarted(int maximum) override;
    void progressChanged(int value) override;
    void progressFinished() override;
    void bankSizesChanged() override;
    void linksChanged() override;
    void rowsChanged() override;
    void channelsChanged() override;
    void settingsChanged() override;
    void vfoChanged() override;
    void allHalfStarted(AllHalf half) override;
    void blocksMayHaveBeenWritten(const QList<int> &addresses) override { m_written = addresses; }

signals:
    // A transfer starts (the document is locked) or has ended (it is not any more).
    void started();
    void finished(bool ok);
    // The progress of the channel loop: shown at 0 of `maximum`, moved, hidden.
    void progressShown(int maximum);
    void progressMoved(int value);
    void progressHidden();
    // The VFO bands were read: the window makes band 0 current.
    void vfoRead();
    // A half of Read ALL or Write ALL begins: the window shows its page.
    void halfStarted(bool memory);

private:
    void setCommandsEnabled(bool enabled);

    Document &m_document;
    SerialLink &m_link;
    MessageBoxes &m_messages;
    QWidget *m_window;
    QList<QPointer<QAction>> m_waiting;
    QList<QPointer<QAction>> m_disabled;   // the ones this controller disabled
    bool m_running = false;
    int m_progressMax = 0;
    QList<int> m_written; // a failed write: said in its error box's detail
    int m_progressShown = -1;
    QElapsedTimer m_progressClock;
};

} // namespace tqm4

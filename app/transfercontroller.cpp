// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transfercontroller.h"
#include "link/transfers.h"

#include "editor/document.h"
#include "link/seriallink.h"
#include "ui/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <exception>
#include <new>

namespace tqm4 {

namespace {
constexpr int ProgressIntervalMs = 100;
} // namespace

TransferController::TransferController(Document &document, SerialLink &link, MessageBoxes &messages,
                                       QWidget *window)
    : QObject(window), m_document(document), m_link(link), m_messages(messages), m_window(window)
{
}

void TransferController::addWaitingCommand(QAction *command)
{
    if (command && !m_waiting.contains(command))
        m_waiting << command;
}

void TransferController::setCommandsEnabled(bool enabled)
{
    if (!enabled) {
        m_disabled.clear();
        for (const QPointer<QAction> &a : std::as_const(m_waiting)) {
            if (a && a->isEnabled()) {
                a->setEnabled(false);
                m_disabled << a;
            }
        }
        return;
    }
    for (const QPointer<QAction> &a : std::as_const(m_disabled))
        if (a)
            a->setEnabled(true);
    m_disabled.clear();
}

bool TransferController::canStart() const
{
    return !m_running && !m_link.isBusy();
}

bool TransferController::run(const std::function<bool()> &body)
{
    return run(QString(), [&](CloneImage &) { return body(); });
}

bool TransferController::run(const QString &stepName, const std::function<bool(CloneImage &)> &body)
{
    if (!canStart()) {
        QApplication::beep();
        return false;
    }
    // What the user typed and did not confirm yet goes in first, with its rules.
    m_document.commitPendingEdits();
    CloneImage copy;
    CloneImage *image = m_document.takeForTransfer(&copy) ? &copy : nullptr;
    if (!image) {
        QApplication::beep();
        return false;
    }
    m_running = true;
    setCommandsEnabled(false);
    emit started();

    // The core reports its own failures; an exception that still arrives here is a fault
    // of the program, not of the cable, and is said as such, with its detail.
    const bool ok = RunGuarded(*this, [&] { return body(*image); });

    m_running = false;
    m_document.handBack(copy, stepName);
    setCommandsEnabled(true);
    emit finished(ok);
    return ok;
}

void TransferController::transferError(const QString &message, const QString &detail)
{
    QString full = detail;
    if (!m_written.isEmpty()) {
        const QString blocks = tr("Blocks %1 may have been written and may differ from what the receiver held. "
                                  "A new write, or Write Changes, mends it.")
                                   .arg(BlockListText(std::exchange(m_written, {})));
        full = full.isEmpty() ? blocks : full + QLatin1Char('\n') + blocks;
    }
    m_messages.error(m_window, QStringLiteral("ERROR"), message, full);
}

void TransferController::transferFailed(LinkResult result, const QString &detail)
{
    // The receiver's own messages stay as they are; the program's own are translated.
    if (result == LinkResult::NoEcho)
        transferError(tr("The cable does not echo: writing needs the loop-back clone cable"), detail);
    else
        TransferObserver::transferFailed(result, detail);
}

void TransferController::progressStarted(int maximum)
{
    m_progressMax = std::max(maximum, 0);
    m_progressShown = 0;
    m_progressClock.start();
    emit progressShown(m_progressMax);
}

void TransferController::progressChanged(int value)
{
    // A few updates a second: the bar repaints at once on every new value.
    if (value != m_progressMax && m_progressClock.isValid() && m_progressClock.elapsed() < ProgressIntervalMs)
        return;
    m_progressClock.restart();
    if (value == m_progressShown)
        return;
    m_progressShown = value;
    emit progressMoved(value);
}

void TransferController::progressFinished()
{
    m_progressClock.invalidate();
    emit progressHidden();
}

void TransferController::bankSizesChanged() { m_document.announce(Document::Banks); }
void TransferController::linksChanged() { m_document.announce(Document::Banks); }
void TransferController::rowsChanged() { m_document.announce(Document::Banks); }
void TransferController::channelsChanged() { m_document.announce(Document::Slots); }
void TransferController::settingsChanged() { m_document.announce(Document::Settings); }

void TransferController::allHalfStarted(AllHalf half)
{
    emit halfStarted(half == AllHalf::Memory);
}

void TransferController::vfoChanged()
{
    m_document.announce(Document::Vfo);
    emit vfoRead();
}

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_fixture.h"
#include "demo_window.h"

#include "app/transfercontroller.h"
#include "jobs/jobrunner.h"
#include "link/seriallink.h"
#include "model_fixtures.h"

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"

namespace tqm4::testing {

// Brings up a complete main window on an in-process receiver and takes it down again, with small
// helpers that wait for a transfer and read a grid cell. The window is given a bare pointer to the
// device and the device one to the receiver, so the window has to go first and the receiver last.
// The caller pairs start and end and keeps the parts alive in between.
void StartDemoWindow(DemoWindowParts &parts, MessageBoxes &messages, const MainWindowOptions &options)
{
    // Plain assignment would build the new window while the old one still existed; resetting first
    // keeps the two apart.
    parts.window.reset();
    parts.window = std::make_unique<MainWindow>(messages, options);
    MainWindow &window = *parts.window;
    window.setDialogsModeless(true);
    window.setPathChooser([](bool) { return QString(); });
    window.load();
    window.finishLoad(QString());
    parts.receiver = std::make_unique<VirtualReceiver>();
    parts.receiver->loadImage(FullImage());
    parts.device = std::make_unique<VirtualReceiverDevice>(parts.receiver.get());
    window.jobs().setDevice(parts.device.get());
    window.jobs().setReplyTimeout(50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void EndDemoWindow(DemoWindowParts &parts)
{
    if (parts.window)
        parts.window->document().markClean();
    parts.window.reset();
    parts.device.reset();
    parts.receiver.reset();
}

MainWindowOptions DemoWindowOptions(const QTemporaryDir &dir)
{
    MainWindowOptions options;
    options.configFolder = dir.path();
    options.backupFolder = dir.filePath(QStringLiteral("backups"));
    return options;
}

std::function<QString(bool save)> ScriptedPathChooser(QStringList &answers, QList<bool> &asked)
{
    // Both lists are captured by reference, so they must outlive the chooser.
    return [&answers, &asked](bool save) {
        asked.append(save);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
}

bool WaitForJob(MainWindow &window, int timeoutMs)
{
    // The window's thread runs its events without pause meanwhile: the in-process receiver
    // answers on it.
    if (!window.isTransferRunning())
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Queued, so that the loop ends after the directly connected handlers of the signal have run.
    QObject::connect(&window.transfers(), &TransferController::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    return !window.isTransferRunning();
}

QString MemoryGridCell(MainWindow &window, int row, int column)
{
    // Rows count from 1 here and from 0 in the model: row 11 is model row 10.
    return window.memoryPage()->grid()->model()->index(row - 1, column).data().toString();
}

} // namespace tqm4::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the window tests use it: on an in-process virtual receiver that holds
// a full image, with scripted message boxes, modeless dialogs, no file dialog and its own
// configuration and backups folders.

#include "app/mainwindow.h"
#include "receiver/virtualreceiverdevice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tqm4::testing {

struct DemoWindowParts {
    std::unique_ptr<VirtualReceiver> receiver;
    std::unique_ptr<VirtualReceiverDevice> device;
    std::unique_ptr<MainWindow> window;
};

// Makes the window (again) with these options, loaded, linked to a fresh receiver and shown.
void StartDemoWindow(DemoWindowParts &parts, MessageBoxes &messages, const MainWindowOptions &options);
// Closes it without the save question and lets the receiver go.
void EndDemoWindow(DemoWindowParts &parts);

// A window test's options: its configuration in the folder, its backups in "backups" there.
MainWindowOptions DemoWindowOptions(const QTemporaryDir &dir);

// A file dialog double: takes the answers in order ("" once they are used up, as for a
// cancelled dialog) and appends to `asked` whether each call was for saving.
std::function<QString(bool save)> ScriptedPathChooser(QStringList &answers, QList<bool> &asked);

// Waits until the window's transfer job has ended (its end handled: the image handed back,
// the messages shown); the window's thread runs its events meanwhile. False on a time-out.
bool WaitForJob(MainWindow &window, int timeoutMs = 60000);
// The memory grid's text in data row 1.. and field column 0..
QString MemoryGridCell(MainWindow &window, int row, int column);

} // namespace tqm4::testing

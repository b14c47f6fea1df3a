// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the window tests use it: on an in-process virtual receiver that holds
// a full image, with scripted message boxes, modeless dialogs, no file dialog and its own
// configuration and backups folders.

#include "app/mainwindow.h"
#include "link/virtualreceiverdevice.h"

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

} // namespace tqm4::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures, drawn at run time: the toolbar images, the window icon and
// the picture of the splash and About windows.

#include <QIcon>
#include <QPixmap>

namespace tqm4 {

enum class ToolbarImage { New, Open, Save, Print, Help };
QIcon ToolbarIcon(ToolbarImage image);
// The disabled form of a toolbar image: grey, pale and half transparent.
QPixmap DisabledForm(const QPixmap &pixmap);
// A handheld receiver, `height` pixels high.
QPixmap ReceiverPicture(int height);
// The splash window's picture: the receiver, the program's name and version.
QPixmap SplashPicture(const QString &title, const QString &version);
QIcon ProgramIcon();

} // namespace tqm4

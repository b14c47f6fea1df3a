// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who may open a serial device: the group whose members may read and write the device
// file, for the advice of a permission error ("sudo adduser "$USER" GROUP").

#include <QString>

namespace tqm4 {

// The name of the group that owns the file at path when that group may read and write
// it (on Debian a serial device's group is usually "dialout"); empty when the file is
// missing, its group has no name, or the group may not read and write it (joining it
// would not help). Always empty where files have no owning group.
QString DeviceAccessGroup(const QString &path);

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portaccess.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace tqm4 {

// Reads the file's mode and group id, then looks the id up in the group database; a failure on the
// way gives an empty name.
QString DeviceAccessGroup(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    // sysconf gives -1 when the system states no size.
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 4096));
    struct group entry {};
    struct group *found = nullptr;
    int error = 0;
    // ERANGE means the entry did not fit, so the buffer doubles, 4096 to 8192 and on, up to 1 MiB.
    while ((error = ::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // An id without an entry is no error: found just stays null.
    if (error != 0 || !found || !found->gr_name || !*found->gr_name)
        return {};
    return QString::fromLocal8Bit(found->gr_name);
#else
    Q_UNUSED(path);
    return {};
#endif
}

} // namespace tqm4

// SPDX-License-Identifier: GPL-3.0-or-later
// The clone file reader on arbitrary bytes. A refused file ("Data Error") must leave the
// image untouched; an accepted one must save and read back to the same file (what a
// first save writes is a fixed point of open and save).

#include "fuzz_support.h"
#include "settings/defaults.h"

#include "files/clonefile.h"

#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_clonefile: %s\n", what);
    std::abort();
}

QByteArray fileBytes(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines)
        data += line.toUtf8() + "\r\n";
    return data;
}

// Every table and scalar a clone file feeds (the block caches included).
bool sameImage(const CloneImage &a, const CloneImage &b)
{
    return a.MemText == b.MemText && a.MemValue == b.MemValue && a.MemEnable == b.MemEnable
        && a.VfoText == b.VfoText && a.VfoValue == b.VfoValue && a.BankSizes == b.BankSizes
        && a.BankText == b.BankText && a.LinkFlags == b.LinkFlags
        && a.FlagBlocks == b.FlagBlocks && a.LinkBlock == b.LinkBlock && a.BankBlocks == b.BankBlocks
        && a.SettingsBlock1 == b.SettingsBlock1 && a.SettingsBlock2 == b.SettingsBlock2
        && a.Settings == b.Settings;
}

bool writeTemp(QTemporaryFile &file, const QByteArray &data)
{
    return file.open() && file.write(data) == data.size() && file.flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    EnsureApplication();
    QTemporaryFile input;
    if (!writeTemp(input, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;

    static const CloneImage base = [] {
        CloneImage image = StartupImage();
        return image;
    }();
    CloneImage image = base;
    const FileResult result = OpenCloneFile(image, input.fileName());
    if (result != FileResult::Ok) {
        if (FileResultMessage(result).isEmpty())
            fail("a failure without a message");
        if (result == FileResult::DataError && !sameImage(image, base))
            fail("a refused file changed the image");
        return 0;
    }
    const QStringList first = CloneFileLines(image);
    if (first.size() != 2530)
        fail("a saved file has 2530 lines");
    QTemporaryFile saved;
    if (!writeTemp(saved, fileBytes(first)))
        return 0;
    CloneImage again = base;
    if (OpenCloneFile(again, saved.fileName()) != FileResult::Ok)
        fail("a saved file does not open");
    if (CloneFileLines(again) != first)
        fail("open and save of a saved file changed it");
    return 0;
}

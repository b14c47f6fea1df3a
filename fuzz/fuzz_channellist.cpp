// SPDX-License-Identifier: GPL-3.0-or-later
// The channel-list import on arbitrary bytes (byte 0 picks the model group, the first slot
// and how many bytes each read of the device returns; the rest is the file). Checks:
// reading the same bytes whole or in small pieces gives the same channels and report; the
// rows add up; every channel is a memory channel 0..999 inside the model's bands; storing
// them changes only those channels; and export then import of the result gives the same
// export again.

#include "fuzz_support.h"
#include "settings/defaults.h"

#include "files/channellist.h"

#include <QBuffer>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_channellist: %s\n", what);
    std::abort();
}

bool sameReport(const ChannelListReport &a, const ChannelListReport &b)
{
    if (a.error != b.error || a.errorLine != b.errorLine || a.rows.size() != b.rows.size())
        return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        const ChannelListRow &x = a.rows[i];
        const ChannelListRow &y = b.rows[i];
        if (x.line != y.line || x.location != y.location || x.name != y.name || x.slot != y.slot
            || x.drop != y.drop || x.dropDetail != y.dropDetail || x.notes != y.notes)
            return false;
    }
    return true;
}

bool sameEntry(const ChannelEntry &a, const ChannelEntry &b)
{
    return a.frequency == b.frequency && a.mode == b.mode && a.step == b.step && a.option == b.option
        && a.secret == b.secret && a.carrier == b.carrier && a.tone == b.tone && a.shift == b.shift
        && a.offset == b.offset && a.note == b.note;
}

ChannelListImport readBytes(const QByteArray &bytes, int model, int firstSlot)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadChannelList(buffer, model, firstSlot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    if (size == 0)
        return 0;
    EnsureApplication();
    const int model = data[0] % 4;
    const int firstSlot = (data[0] / 4) % 2 ? int(data[0]) * 4 % MemoryChannelCount : NoFirstSlot;
    const qint64 piece = 1 + data[0] % 61;
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const ChannelListImport whole = readBytes(file, model, firstSlot);
    PieceDevice device(file, piece);
    device.open(QIODevice::ReadOnly);
    const ChannelListImport pieces = ReadChannelList(device, model, firstSlot);
    if (!sameReport(whole.report, pieces.report) || whole.channels.size() != pieces.channels.size())
        fail("reading in pieces gave another report");
    for (qsizetype i = 0; i < whole.channels.size(); ++i)
        if (whole.channels[i].slot != pieces.channels[i].slot || !sameEntry(whole.channels[i].entry, pieces.channels[i].entry))
            fail("reading in pieces gave other channels");

    if (!whole.ok() && !whole.channels.isEmpty())
        fail("a failed read yields channels");
    if (whole.report.storedCount() != whole.channels.size())
        fail("stored rows and channels do not add up");
    for (const ChannelListImport::Channel &c : whole.channels) {
        if (c.slot < 0 || c.slot >= MemoryChannelCount)
            fail("a channel outside 0..999");
        if (FrequencyBandFit(model, c.entry.frequency) != BandFit::InBand)
            fail("a channel outside the model's bands");
        if (CheckChannelEntry(c.entry) != EntryProblem::None)
            fail("a channel no record holds");
    }

    static const CloneImage start = StartupImage();
    CloneImage image = start;
    image.ModelIndex = model;
    ApplyChannelList(image, whole);
    for (int s = 0; s < SlotCount; ++s) {
        const bool named = std::any_of(whole.channels.begin(), whole.channels.end(),
                                       [s](const ChannelListImport::Channel &c) { return c.slot == s; });
        if (!named && (image.MemText[s] != start.MemText[s] || image.MemEnable[s] != start.MemEnable[s]))
            fail("a channel not in the list changed");
    }
    if (image.BankSizes != start.BankSizes)
        fail("an import changed the banks");

    // Export and import again: the same export (one in four inputs that stored something,
    // chosen by the input so that a finding replays).
    if (whole.channels.isEmpty() || qHash(file) % 4 != 0)
        return 0;
    const QByteArray exported = ChannelListExportData(image);
    const ChannelListImport again = readBytes(exported, model, NoFirstSlot);
    if (!again.ok() || again.report.droppedCount() != 0)
        fail("an exported list does not import whole");
    CloneImage back = StartupImage();
    back.ModelIndex = model;
    ApplyChannelList(back, again);
    if (ChannelListExportData(back) != exported)
        fail("import of an export changed it");
    return 0;
}

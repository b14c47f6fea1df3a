// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency-list readers and the mapping on arbitrary bytes (byte 0 picks the format:
// gqrx, SDR#, SDR++, Freqman or told from the content; the model group; banks from groups
// or not; the rest is the file). Checks: a failed read yields no rows and no channels; the
// rows add up; every channel is a memory channel 0..999 inside the model's bands that a
// record holds, on a channel of its own; the banks set stay within 50 banks and 1000
// channels; storing them changes only those channels and banks; and the export of the
// result in the same format imports again without a drop.

#include "fuzz_support.h"
#include "settings/defaults.h"

#include "files/freqlist.h"

#include <QSet>

#include <cstdio>
#include <cstdlib>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_freqlist: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    if (size == 0)
        return 0;
    EnsureApplication();
    static const FreqListFormat formats[] = {FreqListFormat::Auto, FreqListFormat::Gqrx, FreqListFormat::SdrSharp,
                                             FreqListFormat::SdrPlusPlus, FreqListFormat::Freqman};
    const FreqListFormat format = formats[data[0] % 5];
    const int model = (data[0] / 5) % 4;
    const bool banks = (data[0] / 20) % 2;
    const QByteArray file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    static const CloneImage start = StartupImage();
    CloneImage image = start;
    image.ModelIndex = model;
    FreqListOptions options;
    options.modelIndex = model;
    options.banksFromGroups = banks;
    options.image = &image;
    const ChannelListImport result = ImportFreqListData(file, format, options);
    if (!result.ok() && (!result.channels.isEmpty() || !result.report.rows.isEmpty()))
        fail("a failed read yields rows or channels");
    if (result.report.storedCount() != result.channels.size())
        fail("stored rows and channels do not add up");
    QSet<int> taken;
    for (const ChannelListImport::Channel &c : result.channels) {
        if (c.slot < 0 || c.slot >= MemoryChannelCount)
            fail("a channel outside 0..999");
        if (taken.contains(c.slot))
            fail("two channels on one slot");
        taken.insert(c.slot);
        if (FrequencyBandFit(model, c.entry.frequency) != BandFit::InBand)
            fail("a channel outside the model's bands");
        if (CheckChannelEntry(c.entry) != EntryProblem::None)
            fail("a channel no record holds");
    }
    int total = 0;
    for (const ChannelListImport::Bank &b : result.banks) {
        if (b.bank < 0 || b.bank >= BankCount || b.size < 0)
            fail("a bank no table holds");
        total += b.size;
    }
    if (total > MemoryChannelCount)
        fail("the banks set hold more than 1000 channels");

    ApplyChannelList(image, result);
    for (int s = 0; s < SlotCount; ++s) {
        if (!taken.contains(s) && (image.MemText[s] != start.MemText[s] || image.MemEnable[s] != start.MemEnable[s]))
            fail("a channel not in the list changed");
    }
    if (result.banks.isEmpty() && image.BankSizes != start.BankSizes)
        fail("an import without banks changed the banks");

    // Export in the format read, import again: no row dropped.
    if (!result.ok() || result.channels.isEmpty())
        return 0;
    const FreqListFormat read = DetectFreqListFormat(file) == FreqListFormat::Unknown ? format : DetectFreqListFormat(file);
    if (read == FreqListFormat::Auto || read == FreqListFormat::Csv || read == FreqListFormat::Unknown)
        return 0;
    const FreqListExport exported = ExportFreqListData(image, read);
    FreqListOptions again;
    again.modelIndex = model;
    const ChannelListImport back = ImportFreqListData(exported.data, read, again);
    if (!back.ok() || back.report.droppedCount() != 0)
        fail("an export does not import whole");
    return 0;
}

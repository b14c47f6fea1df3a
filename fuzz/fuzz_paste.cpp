// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting memory grid rows from clipboard text (the CSV record form) on arbitrary text.
//
// Byte 0: the view; bytes 1 and 2: the first slot's place in the view; the rest is the
// text (UTF-8). Checks: damaged text changes nothing; record i goes to slot first + i
// and only into the view; nothing outside the pasted slots changes.

#include "fuzz_support.h"

#include "model/memoryview.h"
#include "editor/clipboard.h"
#include "model_fixtures.h"

#include <cstdio>
#include <cstdlib>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_paste: %s\n", what);
    std::abort();
}

bool sameSlot(const CloneImage &a, const CloneImage &b, int s)
{
    return a.MemText[s] == b.MemText[s] && a.MemValue[s] == b.MemValue[s] && a.MemEnable[s] == b.MemEnable[s];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    if (size < 3)
        return 0;
    EnsureApplication();
    static const CloneImage base = testing::FullImage();
    const int view = data[0] % ViewCount;
    const SlotRange range = ViewRange(base, view);
    const int offset = (data[1] | data[2] << 8) % (range.count + 2); // one place past the end too
    const int first = range.first + offset;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    CloneImage image = base;
    const PasteResult result = PasteSlotsText(image, view, first, text);
    if (PasteSummary(result).isEmpty())
        fail("no summary");
    if (!result.ok && result.pastedCount() != 0)
        fail("damaged text pasted rows");

    QList<bool> pasted(SlotCount, false);
    int i = 0;
    for (const PastedRecord &r : result.records) {
        if (r.outcome == PastedRecord::Outcome::Pasted) {
            if (r.slot != first + i || !range.contains(r.slot) || pasted[r.slot])
                fail("a record went to the wrong slot");
            pasted[r.slot] = true;
        } else if (r.outcome != PastedRecord::Outcome::NoSlot && r.slot >= 0 && r.slot != first + i) {
            fail("a record not pasted names the wrong slot");
        }
        ++i;
    }
    if (result.pastedSlots().size() > result.pastedCount())
        fail("more changed slots than pasted records");
    for (int s = 0; s < SlotCount; ++s)
        if (!pasted[s] && !sameSlot(image, base, s))
            fail("a slot changed that no record was pasted into");
    if (image.VfoText != base.VfoText || image.VfoValue != base.VfoValue || image.BankSizes != base.BankSizes
        || image.LinkFlags != base.LinkFlags || !(image.Settings == base.Settings))
        fail("a paste changed more than channel slots");
    return 0;
}

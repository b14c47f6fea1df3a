// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/writechanges.h"

#include "model/blocklayout.h"

#include "link/seriallink.h"
#include "model/memorymap.h"
#include "link/transfers.h"
#include "model/bankstate.h"
#include "model/codecs.h"
#include "model/memoryview.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <map>

namespace tqm4 {

namespace {

using Buttons = TransferObserver::Buttons;

// The blocks a write of the whole image would send, for comparing two images.
struct Encoded {
    // Raw hex text of the bank table blocks, four digits to each bank size; bankWord() picks one
    // out.
    std::array<QString, 7> bank;
    QString link;
    std::array<QString, 10> flags;
};

// Works on a copy, so the caller's image keeps its uncut sizes and its checks. ChecksToLinks must
// run before EncodeLinkBlock, which takes the link flags as they then stand.
Encoded encode(const CloneImage &source)
{
    CloneImage c = source;
    EncodeBankTable(c); // cuts the sizes to 1000 channels, as a write does
    ChecksToLinks(c);   // the bank page's checks become the link flags
    EncodeLinkBlock(c);
    EncodeFlagBlocks(c);
    return {c.BankBlocks, c.LinkBlock, c.FlagBlocks};
}

// The four hex digits of one item. Items 0 to BankCount - 1 are the banks, and item BankCount is
// the channels in no bank. Word 3 of a block, for example, starts at digit 12.
QString bankWord(const std::array<QString, 7> &blocks, int item)
{
    return blocks[BankTableBlockOf(item)].mid(4 * BankTableWordOf(item), 4);
}

// The exchanges of one write-changes run: reads the shared blocks, keeps every block it
// wrote for the read-back at the end.
class Run {
public:
    // An estimate of at least 1 keeps the progress maximum, m_estimated - 1, from falling below 0.
    Run(SerialLink &link, TransferObserver &observer, int estimated)
        : m_link(link), m_observer(observer), m_estimated(std::max(1, estimated))
    {
    }

    // *data is set on success only. The read is marked as unconfirmed, and the next write() or the
    // end of the transfer confirms it.
    bool read(int address, QString *data)
    {
        tick();
        QString reply;
        if (!ReadStep(m_link, address, &reply, m_observer))
            return false;
        *data = ReplyData(reply);
        m_readsToConfirm = true;
        return true;
    }
    // Several writes in a row confirm the reads before them once, since the mark is cleared by the
    // first. If the confirmation fails, nothing is sent.
    bool write(int address, const QString &data)
    {
        tick();
        // Read data go into what is written: the reads are watched first.
        if (std::exchange(m_readsToConfirm, false) && !ConfirmRecentSteps(m_link, m_observer))
            return false;
        if (!WriteStep(m_link, address, data, m_observer))
            return false;
        // Noted after the step succeeded, so a failed write is neither counted nor read back. A
        // second write to an address would replace the first and count once.
        m_written[address] = data;
        return true;
    }
    // Reads back every block written; false when a step failed.
    bool verify(WriteChangesResult &result)
    {
        for (const auto &[address, data] : m_written) {
            QString back;
            if (!read(address, &back))
                return false;
            ++result.blocksVerified;
            if (back.compare(data, Qt::CaseInsensitive) != 0)
                result.mismatches << address;
        }
        return true;
    }
    int written() const { return int(m_written.size()); }

private:
    void tick()
    {
        if (m_done == 0 || m_done + 1 >= m_estimated)
            m_observer.progressStarted(m_estimated - 1);
        // The estimate can be passed, so the value is held at the maximum: with an estimate of 10,
        // the eleventh exchange still shows 9.
        m_observer.progressChanged(std::min(m_done, m_estimated - 1));
        ++m_done;
    }

    SerialLink &m_link;
    TransferObserver &m_observer;
    int m_estimated;
    bool m_readsToConfirm = false;
    int m_done = 0;
    std::map<int, QString> m_written; // address -> data, in address order
};

// Read, merge, write: the receiver's table is the base and the planned words alone are replaced,
// so sizes changed on the receiver since the baseline are kept. All the blocks are read even for
// one changed bank, because the total needs every size.
bool writeBankTable(Run &run, const ChangePlan &plan, const Encoded &mine)
{
    if (plan.banks.isEmpty())
        return true;
    std::array<QString, 7> theirs;
    for (int b = 0; b < 7; ++b)
        if (!run.read(BlockAddress(BankTableAddress, b), &theirs[b]))
            return false;
    std::array<QString, 7> merged = theirs;
    for (int item : plan.banks)
        merged[BankTableBlockOf(item)].replace(4 * BankTableWordOf(item), 4, bankWord(mine.bank, item));
    // The receiver's other banks and the user's may together exceed the 1000 channels:
    // the table is then cut as any write cuts it.
    CloneImage sizes;
    // A scratch image, used to decode the merged table and add up its sizes.
    sizes.BankBlocks = merged;
    DecodeBankTable(sizes);
    // If the receiver's other banks hold 980 channels and the user's bank now has 50, the total is
    // 1030 and the table is cut. The cut may shorten banks outside the plan, so every word is
    // copied back, not just the planned ones.
    if (BankTotal(sizes) > MemoryChannelCount) {
        EncodeBankTable(sizes);
        for (int item = 0; item <= BankCount; ++item)
            merged[BankTableBlockOf(item)].replace(4 * BankTableWordOf(item), 4, bankWord(sizes.BankBlocks, item));
    }
    // A block that already holds the merged text is not sent, so a single changed bank usually
    // costs one write. Case is ignored because the texts are hex digits.
    for (int b = 0; b < 7; ++b)
        if (merged[b].compare(theirs[b], Qt::CaseInsensitive) != 0 && !run.write(BlockAddress(BankTableAddress, b), merged[b]))
            return false;
    return true;
}

// Sets the planned bits in the receiver's own link block, so its other bits keep their values.
// When the receiver already has them all, it succeeds without a write.
bool writeLinks(Run &run, const ChangePlan &plan, const Encoded &mine)
{
    if (plan.links.isEmpty())
        return true;
    QString theirs;
    if (!run.read(LinkBlockAddress, &theirs))
        return false;
    QString merged = theirs;
    for (int i : plan.links)
        SetFlagBit(merged, i, FlagBit(mine.link, i));
    return merged.compare(theirs, Qt::CaseInsensitive) == 0 || run.write(LinkBlockAddress, merged);
}

// Merges the user's flag changes into the receiver's flag blocks. When the search-pass
// channels changed, the blocks holding their flags are read too, and `searchFlags`
// receives the merged flags of slots 1100..1199.
bool writeFlags(Run &run, const ChangePlan &plan, const Encoded &mine, std::array<bool, 100> *searchFlags)
{
    // A set, so that a block is read and written once however many of its slots changed.
    QSet<int> blocks;
    for (int s : plan.flags)
        blocks.insert(s / SlotsPerFlagBlock);
    if (plan.searchPass)
        for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s)
            blocks.insert(s / SlotsPerFlagBlock);
    // QSet has no defined order; sorting makes the blocks go out by rising address.
    QList<int> ordered = blocks.values();
    std::sort(ordered.begin(), ordered.end());
    for (int b : ordered) {
        QString theirs;
        if (!run.read(BlockAddress(FlagBlocksAddress, b), &theirs))
            return false;
        QString merged = theirs;
        for (int s : plan.flags)
            if (s / SlotsPerFlagBlock == b)
                SetFlagBit(merged, s % SlotsPerFlagBlock, FlagBit(mine.flags[b], s % SlotsPerFlagBlock));
        // Taken from the merged text, so it holds the user's changes and, for the other slots, the
        // receiver's flags. Slots whose block was not read keep what the caller put in; that
        // happens only when plan.searchPass is false, and then the array goes unused.
        for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s)
            if (s / SlotsPerFlagBlock == b)
                (*searchFlags)[s - FirstSearchPassSlot] = FlagBit(merged, s % SlotsPerFlagBlock);
        if (merged.compare(theirs, Qt::CaseInsensitive) != 0 && !run.write(BlockAddress(FlagBlocksAddress, b), merged))
            return false;
    }
    return true;
}

// The order table and the count follow the search-pass channels as the receiver will hold
// them: its own records, with the user's changed ones in their place.
bool writeSearchPass(Run &run, const ChangePlan &plan, const CloneImage &image, const std::array<bool, 100> &flags)
{
    if (!plan.searchPass)
        return true;
    // Just the search-pass slots of this scratch image are filled, to build the order table from.
    // It must follow writeFlags, which supplies `flags`.
    CloneImage merged;
    InitialiseCloneImage(merged);
    const QSet<int> changed(plan.channels.begin(), plan.channels.end());
    for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s) {
        if (changed.contains(s)) {
            merged.MemValue[s] = image.MemValue[s];
        } else {
            QString record;
            if (!run.read(ChannelAddress(s), &record))
                return false;
            // For a record that does not decode, the frequency is set to 0, whatever the slot held
            // before, so that no leftover value goes into the order.
            if (!DecodeChannelRecord(merged, QStringLiteral("\r\n") + record + QStringLiteral("\r\n"), s))
                merged.MemValue[s][FieldFrequency] = 0;
        }
        // Set after the decoding, so the merged flag has the last word.
        merged.MemEnable[s] = flags[s - FirstSearchPassSlot];
    }
    BuildSearchOrder(merged);
    // The order blocks are sent without reading the receiver's first, so unlike the other shared
    // blocks they go out even when they are unchanged.
    for (int j = 0; j < 7; ++j)
        if (!run.write(BlockAddress(OrderBlocksAddress, j), merged.OrderBlocks[j]))
            return false;

    QString block;
    if (!run.read(SettingsBlock2Address, &block))
        return false;
    // Counts enabled flags, also of empty slots. With 100 slots the count is at most 100, or "64"
    // in hex, so two digits are enough; the rest of the block goes back as it was read.
    const int count = int(std::count(flags.begin(), flags.end(), true));
    QString updated = block;
    updated.replace(SearchPassCountDigit, 2, QStringLiteral("%1").arg(count, 2, 16, QLatin1Char('0')).toUpper());
    return updated.compare(block, Qt::CaseInsensitive) == 0 || run.write(SettingsBlock2Address, updated);
}

// Names at most 12 slots: a list of 15 gives 12 labels and ", ... (3 more)".
QString slotList(const QList<int> &list)
{
    QStringList labels;
    const int shown = std::min<int>(int(list.size()), 12);
    for (int i = 0; i < shown; ++i)
        labels << AllViewLabel(list[i]);
    QString text = labels.join(QStringLiteral(", "));
    if (list.size() > shown)
        text += QCoreApplication::translate("WriteChanges", ", ... (%1 more)").arg(list.size() - shown);
    return text;
}

// Indexes from BankCount on get the caller's wording: the channels in no bank for sizes, the
// remaining flags for links.
QString bankList(const QList<int> &items, const QString &noBank)
{
    QStringList names;
    for (int i : items)
        names << (i < BankCount ? QCoreApplication::translate("WriteChanges", "bank %1").arg(i) : noBank);
    return names.join(QStringLiteral(", "));
}

} // namespace

// Sizes the progress bar and limits nothing. It assumes that each block read for merging is also
// written and read back, so a run that finds blocks unchanged needs fewer exchanges. One changed
// channel gives 2; if it is a search-pass channel, 123 more are added, 125 in all.
int ChangePlan::estimatedExchanges() const
{
    int n = 2 * int(channels.size());         // write and read back
    if (!banks.isEmpty())
        n += 7 + 2 * 7;
    if (!links.isEmpty())
        n += 3;
    QSet<int> flagBlocks;
    for (int s : flags)
        flagBlocks.insert(s / SlotsPerFlagBlock);
    n += 3 * int(flagBlocks.size());
    if (searchPass)
        n += 100 + 2 * 7 + 3 + 6;
    return n;
}

// Channels, banks and links are compared in encoded form, so an edit that leaves the sent digits
// alone is not planned. Both images go through the same encoding, including the 1000-channel cut,
// so the cut by itself makes no difference between them.
ChangePlan PlanChanges(const CloneImage &image, const CloneImage &baseline)
{
    ChangePlan plan;
    plan.imageModel = image.Settings.model;
    plan.baselineModel = baseline.Settings.model;
    for (int s = 0; s < RadioSlotCount; ++s)
        if (EncodeChannelRecord(image, s) != EncodeChannelRecord(baseline, s))
            plan.channels << s;
    for (int s = 0; s < SlotCount; ++s)
        if (image.MemEnable[s] != baseline.MemEnable[s])
            plan.flags << s;
    const Encoded mine = encode(image);
    const Encoded base = encode(baseline);
    for (int item = 0; item <= BankCount; ++item)
        if (bankWord(mine.bank, item) != bankWord(base.bank, item))
            plan.banks << item;
    for (int i = 0; i < LinkFlagCount; ++i)
        if (FlagBit(mine.link, i) != FlagBit(base.link, i))
            plan.links << i;
    const auto inSearchPass = [](int s) { return s >= FirstSearchPassSlot && s < FirstPrioritySlot; };
    // A changed record or a changed flag is enough, since the order table and the count are
    // rebuilt from both.
    plan.searchPass = std::any_of(plan.channels.begin(), plan.channels.end(), inSearchPass)
                      || std::any_of(plan.flags.begin(), plan.flags.end(), inSearchPass);
    return plan;
}

QStringList ChangePlanLines(const ChangePlan &plan)
{
    QStringList lines;
    // Whole lines for one and for several (tqm4 words them without a translation; the
    // window's translation gives each its own).
    if (plan.channels.size() == 1)
        lines << QCoreApplication::translate("WriteChanges", "1 channel: %1").arg(slotList(plan.channels));
    else if (!plan.channels.isEmpty())
        lines << QCoreApplication::translate("WriteChanges", "%1 channels: %2")
                     .arg(plan.channels.size())
                     .arg(slotList(plan.channels));
    if (plan.flags.size() == 1)
        lines << QCoreApplication::translate("WriteChanges", "Enable flags of 1 slot: %1").arg(slotList(plan.flags));
    else if (!plan.flags.isEmpty())
        lines << QCoreApplication::translate("WriteChanges", "Enable flags of %1 slots: %2")
                     .arg(plan.flags.size())
                     .arg(slotList(plan.flags));
    if (!plan.banks.isEmpty())
        lines << QCoreApplication::translate("WriteChanges", "Bank sizes: %1")
                     .arg(bankList(plan.banks, QCoreApplication::translate("WriteChanges", "channels in no bank")));
    if (!plan.links.isEmpty())
        lines << QCoreApplication::translate("WriteChanges", "Bank links: %1")
                     .arg(bankList(plan.links, QCoreApplication::translate("WriteChanges", "other links")));
    if (plan.searchPass)
        lines << QCoreApplication::translate("WriteChanges", "Search-pass order and count (the receiver's "
                                                             "search-pass channels are read first)");
    return lines;
}

WriteChangesResult WriteChanges(const CloneImage &imageNow, const CloneImage &baselineNow, SerialLink &link,
                                TransferObserver &observer)
{
    WriteChangesResult result;
    // Everything it sends is taken now: edits while it waits change nothing.
    const CloneImage image = imageNow;
    const CloneImage baseline = baselineNow;
    result.outcome = OutcomeOf(link, observer, [&](TransferObserver &heard) {
        TransferLock lock(link);
        if (!lock)
            return false;
        const ChangePlan plan = PlanChanges(image, baseline);
        // Ends as Ok with nothingToWrite set, before the buttons or the progress are touched and
        // without any exchange.
        if (plan.isEmpty()) {
            result.nothingToWrite = true;
            return true;
        }
        const Encoded mine = encode(image);

        heard.buttonsBusy(Buttons::Memory, true);
        heard.progressStarted(0);
        // Declared outside the guarded body so that written() can still be asked after an
        // exception in it.
        Run run(link, heard, plan.estimatedExchanges());
        const bool ok = RunGuarded(heard, [&] {
            std::array<bool, 100> searchFlags{};
            // Starts from the image's own flags; writeFlags then puts in the merged ones from the
            // blocks it reads.
            for (int i = 0; i < 100; ++i)
                searchFlags[i] = image.MemEnable[FirstSearchPassSlot + i];
            // The && chain stops at the first failure. The flags have to come before
            // writeSearchPass, which uses the searchFlags filled here.
            bool done = writeBankTable(run, plan, mine) && writeLinks(run, plan, mine)
                        && writeFlags(run, plan, mine, &searchFlags);
            for (int i = 0; done && i < plan.channels.size(); ++i) {
                const int s = plan.channels[i];
                done = run.write(ChannelAddress(s), EncodeChannelRecord(image, s));
            }
            done = done && writeSearchPass(run, plan, image, searchFlags);
            result.blocksWritten = run.written();
            // The read-back comes after all writes. No write follows its reads to confirm them, so
            // they are confirmed here.
            return done && run.verify(result) && ConfirmRecentSteps(link, heard);
        });
        // Repeated outside the body: after an exception the assignment above may have been
        // skipped, and the blocks written up to then should still be counted.
        result.blocksWritten = run.written();
        heard.progressFinished();
        heard.buttonsBusy(Buttons::Memory, false);
        return ok;
    });
    return result;
}

// Meant for a result with mismatches. The arguments fill %1 (mismatches), %2 (addresses) and %3
// (blocks verified) in that order, so a translation may move the markers but must keep their
// numbers. Two mismatches in five blocks give "2 of 5 blocks read back differ from what was
// written: 00C0, 0260".
QString WriteChangesMismatchText(const WriteChangesResult &result)
{
    QStringList addresses;
    for (int a : result.mismatches)
        addresses << QStringLiteral("%1").arg(a, 4, 16, QLatin1Char('0')).toUpper();
    // "1 of 1 block read back differs", "2 of 5 blocks read back differ".
    const QString text = result.blocksVerified == 1
        ? QCoreApplication::translate("WriteChanges", "%1 of 1 block read back differs from what was written: %2")
        : result.mismatches.size() == 1
        ? QCoreApplication::translate("WriteChanges", "%1 of %3 blocks read back differs from what was written: %2")
        : QCoreApplication::translate("WriteChanges", "%1 of %3 blocks read back differ from what was written: %2");
    return text.arg(result.mismatches.size()).arg(addresses.join(QStringLiteral(", "))).arg(result.blocksVerified);
}

} // namespace tqm4

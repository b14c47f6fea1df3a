// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/verify.h"

#include "model/bankstate.h"
#include "model/memoryview.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "model/codecs.h"
#include "model/memorymap.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <new>

namespace tqm4 {

namespace {

QString onOff(bool on)
{
    return on ? QCoreApplication::translate("Verify", "on") : QCoreApplication::translate("Verify", "off");
}

// The upper-casing covers just the digits, because the member calls bind before the +: 0xC0
// becomes "0x00C0" with a small x.
QString hexAddress(int address)
{
    return QStringLiteral("0x") + QString::number(address, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

// Byte k (0-based) of a run of blocks as a number, or its digits when they are not hex.
QString byteText(const QString &digits, int k)
{
    // Two hex digits make a byte, so byte k starts at digit 2 * k. Past the end of the text mid()
    // gives an empty string, which is shown as "(none)".
    const QString pair = digits.mid(2 * k, 2);
    bool ok = false;
    const int value = pair.toInt(&ok, 16);
    // "1F" is shown as 31. A lone digit at the end would convert as well, so the length is tested
    // too and such a rest is shown as it stands.
    return ok && pair.size() == 2 ? QString::number(value) : (pair.isEmpty() ? QCoreApplication::translate("Verify", "(none)") : pair);
}

// Holds two images side by side: m_expected, a private copy brought to the state a write of the
// view would leave, and m_receiver, whose raw blocks are replaced by what the link delivers. run()
// reads one kind of block at a time and compares it before reading the next, so a failed read
// still leaves the earlier findings in the result. An object serves one run.
class Verifier {
public:
    Verifier(const CloneImage &image, int view, SerialLink &link, TransferObserver &observer)
        : m_expected(image), m_view(view), m_link(link), m_observer(observer)
    {
        // What a write of the view puts on the receiver: the range is taken before the
        // bank table's 1000-channel cut, the links from the bank page's check boxes.
        m_range = ViewRange(m_expected, view);
        // Encoding and then decoding brings the raw blocks and the decoded values of m_expected
        // into step, since both are compared later. ChecksToLinks has to come before
        // EncodeLinkBlock, which builds the block from the link flags.
        EncodeBankTable(m_expected);
        DecodeBankTable(m_expected);
        ChecksToLinks(m_expected);
        EncodeLinkBlock(m_expected);
        DecodeLinkBlock(m_expected);
        m_receiver = m_expected;
    }

    // False means that a read failed and ReadStep has already dealt with the report; differences
    // do not make it false. The result must outlive the call, as the helpers append to it
    // directly.
    bool run(VerifyResult &result)
    {
        m_result = &result;
        if (!readBlocks(BankTableAddress, m_receiver.BankBlocks.data(), BankTableBlockCount))
            return false;
        compareBankTable();
        if (!readBlocks(LinkBlockAddress, &m_receiver.LinkBlock, 1))
            return false;
        compareLinks();
        if (!readBlocks(FlagBlocksAddress, m_receiver.FlagBlocks.data(), FlagBlockCount))
            return false;
        compareFlags();
        // These two views also cover the search-pass channels, so a write of them sends the order
        // table and the count. Settings block 2 goes into a local string, because two of its
        // digits are all that is compared.
        if (m_view == ViewSearchPass || m_view == ViewAll) {
            if (!readBlocks(OrderBlocksAddress, m_receiver.OrderBlocks.data(), OrderBlockCount))
                return false;
            compareSearchOrder();
            QString block2;
            if (!readBlocks(SettingsBlock2Address, &block2, 1))
                return false;
            compareSearchPassCount(block2);
        }
        return compareChannels();
    }

private:
    // slot stays -1 for a finding that belongs to no single channel, such as a bank or a block.
    void add(DiffGroup group, const QString &where, const QString &field, const QString &a, const QString &b,
             int slot = -1)
    {
        m_result->differences.append(ImageDifference{group, where, field, a, b, slot, -1});
    }

    // `blocks` must point to at least `count` strings. Each is replaced after its own read
    // succeeded, so after a failure the rest keep their former contents, and blocksRead counts the
    // good reads alone.
    bool readBlocks(int firstAddress, QString *blocks, int count)
    {
        for (int j = 0; j < count; ++j) {
            QString reply;
            if (!ReadStep(m_link, BlockAddress(firstAddress, j), &reply, m_observer))
                return false;
            blocks[j] = ReplyData(reply);
            ++m_result->blocksRead;
        }
        return true;
    }

    // Blocks that differ although every value decoded from them agrees.
    void rawBlocks(int firstAddress, const QString *expected, const QString *got, int count, const QString &name)
    {
        for (int j = 0; j < count; ++j) {
            if (expected[j] != got[j])
                add(DiffGroup::ReceiverBlocks, QStringLiteral("%1 %2").arg(name, hexAddress(BlockAddress(firstAddress, j))),
                    QCoreApplication::translate("Verify", "Block"), expected[j], got[j]);
        }
    }

    void compareBankTable()
    {
        const qsizetype before = m_result->differences.size();
        for (int bank = 0; bank <= BankCount; ++bank) {
            if (m_expected.BankSizes[bank] != m_receiver.BankSizes[bank])
                add(DiffGroup::BanksAndLinks,
                    bank < BankCount ? QCoreApplication::translate("Verify", "Bank %1").arg(bank) : QCoreApplication::translate("Verify", "No bank"),
                    QCoreApplication::translate("Verify", "Size"), QString::number(m_expected.BankSizes[bank]),
                    QString::number(m_receiver.BankSizes[bank]));
        }
        if (m_result->differences.size() == before)
            rawBlocks(BankTableAddress, m_expected.BankBlocks.data(), m_receiver.BankBlocks.data(),
                      BankTableBlockCount, QCoreApplication::translate("Verify", "Bank table"));
    }

    void compareLinks()
    {
        // Until this decode the link flags of m_receiver are still those copied from m_expected,
        // so it has to come before the comparison.
        DecodeLinkBlock(m_receiver);
        // The length of the list before the loop shows afterwards whether a flag differed. If one
        // did, the raw block is not listed again for the same cause.
        const qsizetype before = m_result->differences.size();
        for (int i = 0; i < LinkFlagCount; ++i) {
            if (m_expected.LinkFlags[i] != m_receiver.LinkFlags[i])
                add(DiffGroup::BanksAndLinks,
                    i < BankCount ? QCoreApplication::translate("Verify", "Bank %1").arg(i) : QCoreApplication::translate("Verify", "Link flag %1").arg(i),
                    QCoreApplication::translate("Verify", "Link"), onOff(m_expected.LinkFlags[i]), onOff(m_receiver.LinkFlags[i]));
        }
        if (m_result->differences.size() == before)
            rawBlocks(LinkBlockAddress, &m_expected.LinkBlock, &m_receiver.LinkBlock, 1, QCoreApplication::translate("Verify", "Link block"));
    }

    void compareFlags()
    {
        DecodeFlagBlocks(m_receiver);
        // The range is half open: first is included, first + count is not. An empty view compares
        // no flags.
        for (int s = m_range.first; s < m_range.first + m_range.count; ++s) {
            if (m_expected.MemEnable[s] != m_receiver.MemEnable[s])
                add(DiffGroup::EnableFlags, SlotPlaceText(m_expected, s), QCoreApplication::translate("Verify", "Enabled"),
                    onOff(m_expected.MemEnable[s]), onOff(m_receiver.MemEnable[s]), s);
        }
    }

    void compareSearchOrder()
    {
        // The search-pass flags all belong to the views that send the order table, so the
        // table follows the image's own flags.
        BuildSearchOrder(m_expected);
        // The blocks are joined so that a position counts through the whole table: with 32 digits
        // to a block, position 20 is digits 40 and 41, in the second block.
        QString expected;
        QString got;
        for (const QString &block : m_expected.OrderBlocks)
            expected += block;
        for (const QString &block : m_receiver.OrderBlocks)
            got += block;
        // The longer text sets the number of positions; where the other one has ended, byteText
        // gives "(none)" for it.
        const int bytes = int(std::max(expected.size(), got.size()) / 2);
        for (int k = 0; k < bytes; ++k) {
            if (expected.mid(2 * k, 2) != got.mid(2 * k, 2))
                add(DiffGroup::ReceiverBlocks, QCoreApplication::translate("Verify", "Search-pass order"), QCoreApplication::translate("Verify", "Position %1").arg(k),
                    byteText(expected, k), byteText(got, k));
        }
    }

    void compareSearchPassCount(const QString &block2)
    {
        // Counts the enabled flags from FirstSearchPassSlot up to, but not including,
        // FirstPrioritySlot, whether or not a slot holds a channel. The count is sent as two
        // upper-case hex digits, so 26 is expected as "1A".
        const int count = int(std::count(m_expected.MemEnable.begin() + FirstSearchPassSlot,
                                         m_expected.MemEnable.begin() + FirstPrioritySlot, true));
        const QString expected = QStringLiteral("%1").arg(count, 2, 16, QLatin1Char('0')).toUpper();
        if (block2.mid(SearchPassCountDigit, 2) != expected)
            add(DiffGroup::ReceiverBlocks, QCoreApplication::translate("Verify", "Settings block 2"), QCoreApplication::translate("Verify", "Search-pass count"),
                QString::number(count), byteText(block2, SearchPassCountDigit / 2));
    }

    bool compareChannels()
    {
        // The loop reports 0 to count - 1, hence the maximum; max() keeps an empty view from
        // giving -1.
        m_observer.progressStarted(std::max(0, m_range.count - 1));
        // Decoded forms of the records that differ, side by side.
        CloneImage expectedSlots;
        CloneImage receiverSlots;
        for (int c = 0; c < m_range.count; ++c) {
            const int slot = m_range.first + c;
            m_observer.progressChanged(c);
            QString reply;
            if (!ReadStep(m_link, ChannelAddress(slot), &reply, m_observer))
                return false;
            ++m_result->blocksRead;
            const QString got = ReplyData(reply);
            // The raw records are compared first, and equal ones are passed over without decoding.
            // Each slot comes up once in a run, so the two scratch images hold nothing from an
            // earlier record in it.
            const QString expected = EncodeChannelRecord(m_expected, slot);
            if (got == expected)
                continue;
            // An unprogrammed or empty record leaves the slot empty.
            DecodeChannelRecord(expectedSlots, QStringLiteral("\r\n") + expected, slot);
            DecodeChannelRecord(receiverSlots, QStringLiteral("\r\n") + got, slot);
            const QString where = SlotPlaceText(m_expected, slot);
            const qsizetype before = m_result->differences.size();
            CompareChannelFields(expectedSlots, slot, receiverSlots, slot, DiffGroup::Channels, where, slot,
                                 m_result->differences);
            // Records can differ in digits that no compared field shows. The raw texts are then
            // listed, or the difference would be lost.
            if (m_result->differences.size() == before)
                add(DiffGroup::Channels, where, QCoreApplication::translate("Verify", "Record"), expected, got, slot);
        }
        return true;
    }

    CloneImage m_expected;
    CloneImage m_receiver;
    SlotRange m_range;
    int m_view;
    SerialLink &m_link;
    TransferObserver &m_observer;
    // Null until run() sets it. add() and readBlocks() use it unchecked, so they may be called
    // from within run() only.
    VerifyResult *m_result = nullptr;
};

} // namespace

// The lambda fills `result` while it runs, and OutcomeOf's return value is stored in it
// afterwards. Differences and the block count therefore survive a failed or cancelled verify.
VerifyResult VerifyView(const CloneImage &image, int view, SerialLink &link, TransferObserver &observer)
{
    VerifyResult result;
    result.outcome = OutcomeOf(link, observer, [&](TransferObserver &heard) {
        TransferLock lock(link);
        if (!lock)
            return false;
        heard.buttonsBusy(TransferObserver::Buttons::Memory, true);
        heard.progressStarted(0);
        // An exception ends it as an internal error with its text (the outcome says so).
        const bool ok = RunGuarded(heard, [&] {
            // The Verifier is built inside the guarded body so that an exception while it copies
            // or encodes the image is caught too. RunGuarded turns it into false, and the progress
            // and button calls below still run.
            Verifier verifier(image, view, link, heard);
            // The reads are confirmed once, after the last of them; if that fails, the verify
            // fails although every block arrived.
            return verifier.run(result) && ConfirmRecentSteps(link, heard);
        });
        heard.progressFinished();
        heard.buttonsBusy(TransferObserver::Buttons::Memory, false);
        return ok;
    });
    return result;
}

QStringList VerifyResultLines(const VerifyResult &result)
{
    QStringList lines;
    // This does not end the function: differences found before the failure are still listed below
    // this line.
    if (!result.outcome.ok())
        lines << QCoreApplication::translate("Verify", "Verify stopped: the transfer failed.");
    if (result.differences.isEmpty()) {
        if (result.matches())
            lines << QCoreApplication::translate("Verify", "All blocks match.");
        return lines;
    }
    lines << (result.differences.size() == 1
                  ? QCoreApplication::translate("Verify", "1 difference (image -> receiver):")
                  : QCoreApplication::translate("Verify", "%1 differences (image -> receiver):")
                        .arg(result.differences.size()));
    lines << DifferenceLines(result.differences);
    return lines;
}

} // namespace tqm4

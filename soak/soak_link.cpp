// SPDX-License-Identifier: GPL-3.0-or-later
// The fault soak: memory and settings transfers of random views through a real
// QSerialPort on a pseudo-terminal against the virtual receiver, with random faults
// (dropped replies, garbled framing, partial replies, line noise, silence, hang-ups, a
// device that vanishes mid-transfer, a cable pulled before a transfer, and a reply or
// acknowledgement that comes after the time-out: a few time-outs late, when the step must
// recover with the right data, or later than its ten attempts, when it must fail; the
// busy receiver keeps or loses the commands sent meanwhile).
//
// Before each transfer a dry run against an in-process copy of the receiver gives the
// steps (command lines) the transfer sends when nothing fails. From the steps and the
// faults the soak predicts which step fails and how, then checks after the transfer:
//   - it returned (a watchdog ends the program on a hang),
//   - the message is the right one ("COM Port Error" / "Communication Error", once; none
//     on success), the return value agrees, and the receiver saw exactly the predicted
//     attempts (the retry rule: up to ten per step, nothing after a failed step),
//   - the image holds what survives a failure: the tables read before the failing
//     step, decoded only when their reader completed; channel slots and VFO bands before
//     the failing one from the receiver, the rest as they were; a failed write changes
//     nothing in the image but the enable flags outside the view (once they were read),
//   - the receiver holds the blocks acknowledged before the failure and nothing written
//     after it; after a successful write its memory equals what the image encodes.
// Prints the counts; exit status 1 when any check failed.
//
// Usage: soak_link [--transfers N] [--seed S] [--timeout MS] [--pace] [--hidden-faults]
//   --pace           a fifth of the transfers run on a line paced at 115200 bit/s
//   --hidden-faults  adds faults the predictions do not know of (every check must then
//                    report mismatches: a test of the soak itself)

#include "model/bankstate.h"
#include "model/memorymap.h"
#include "model/memoryview.h"
#include "link/seriallink.h"
#include "link/transfers.h"
#include "receiver/virtualreceiver.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using namespace tqm4;

namespace {

enum class Op { MemoryRead, MemoryWrite, SettingsRead, SettingsWrite, ReadBank, WriteBank };

const char *opName(Op op)
{
    switch (op) {
    case Op::MemoryRead: return "memory read";
    case Op::MemoryWrite: return "memory write";
    case Op::SettingsRead: return "settings read";
    case Op::SettingsWrite: return "settings write";
    case Op::ReadBank: return "Read Bank";
    case Op::WriteBank: return "Write Bank";
    }
    return "?";
}

bool runOp(Op op, CloneImage &image, int view, SerialLink &link, TransferObserver &observer)
{
    switch (op) {
    case Op::MemoryRead: return MemoryRead(image, view, link, observer).ok();
    case Op::MemoryWrite: return MemoryWrite(image, view, link, observer).ok();
    case Op::SettingsRead: return SettingsRead(image, link, observer).ok();
    case Op::SettingsWrite: return SettingsWrite(image, link, observer).ok();
    case Op::ReadBank: return ReadBank(image, link, observer).ok();
    case Op::WriteBank: return WriteBankTransfer(image, link, observer).ok();
    }
    return false;
}

bool isWriteOp(Op op)
{
    return op == Op::MemoryWrite || op == Op::SettingsWrite || op == Op::WriteBank;
}

class Observer : public TransferObserver {
public:
    void transferFailed(LinkResult result, const QString &) override { errors << LinkResultMessage(result); }
    QStringList errors;
};

// One command line of the protocol, taken apart.
struct Step {
    QString line;     // without CR
    int address = 0;
    bool write = false;
    QString data;     // the 32 digits of a write
};

Step stepOf(const QString &line)
{
    Step s;
    s.line = line;
    s.address = line.mid(4, 4).toInt(nullptr, 16);
    s.write = line.size() == 41 && line.at(8) == QLatin1Char('W');
    if (s.write)
        s.data = line.mid(9, 32);
    return s;
}

void copyMemory(VirtualReceiver &to, const QByteArray &memory)
{
    for (int a = 0; a < memory.size(); a += 16)
        to.setBlock(a, QString::fromLatin1(memory.mid(a, 16).toHex().toUpper()));
}

QString blockOf(const QByteArray &memory, int address)
{
    return QString::fromLatin1(memory.mid(address, 16).toHex().toUpper());
}

QString replyOf(const QByteArray &memory, int address)
{
    return QStringLiteral("\r\n") + blockOf(memory, address) + QStringLiteral("\r\n");
}

// The faults of one transfer.
struct FaultPlan {
    struct AddressFault {
        VirtualReceiver::Fault kind;
        int times;
    };
    QHash<int, AddressFault> faults; // at most one per address
    int hangUpAt = -1;               // attempt index the receiver hangs up on
    int vanishAt = -1;               // the cable goes once this many commands arrived
    bool unplugged = false;          // the device is gone before the transfer starts
    // One reply or acknowledgement after the time-out (the only fault of its transfer):
    // the first command for the address is answered `late` time-outs late.
    int lateAddress = -1;
    double late = 0;
    VirtualReceiver::WhileBusy whileBusy = VirtualReceiver::WhileBusy::Queue;
    // A receiver slow in a way whose outcome depends on the timing: a late answer that
    // does not hold up later ones, one command answered twice, late and later, or an
    // answer sent twice. It ends with the right data or with "Communication Error".
    double secondLate = -1;          // a second answer this many time-outs late
    int twiceAddress = -1;           // the first command for it is answered twice
    bool eitherOutcome() const
    {
        return twiceAddress >= 0 || secondLate >= 0
            || (lateAddress >= 0 && whileBusy == VirtualReceiver::WhileBusy::Answer);
    }
    int count() const
    {
        return int(faults.size()) + (hangUpAt >= 0) + (vanishAt >= 0) + unplugged + (lateAddress >= 0)
            + (twiceAddress >= 0);
    }
};

// A reply this many time-outs late comes within the step's ten attempts.
constexpr double LateWithinStep = 9.0;

struct Prediction {
    bool ok = true;
    int failStep = -1;       // index into the steps
    QString message;         // of the failure
    QStringList attempts;    // the lines the receiver sees
    bool exact = true;       // false when the outcome depends on timing (a vanishing device)
};

bool failing(VirtualReceiver::Fault kind)
{
    return kind != VirtualReceiver::Fault::Noise;
}

Prediction predict(const QList<Step> &steps, const FaultPlan &plan, Op op)
{
    Prediction p;
    auto presetStep = [&](int i) { return op == Op::SettingsWrite && i >= 2 + BandCount; };
    auto failAt = [&](int i, bool portFailure) {
        p.ok = false;
        p.failStep = i;
        p.message = (portFailure && !presetStep(i)) ? ComPortErrorMessage : CommunicationErrorMessage;
        return p;
    };
    if (plan.unplugged)
        return failAt(0, true);
    QHash<int, int> remaining;
    for (auto it = plan.faults.begin(); it != plan.faults.end(); ++it)
        remaining[it.key()] = it->times;
    int attempt = 0;
    bool lateTaken = false;
    for (int i = 0; i < steps.size(); ++i) {
        if (!lateTaken && steps[i].address == plan.lateAddress) {
            // Answered by one of its attempts (how many it takes depends on the timing),
            // or, past the ten, a failed step.
            lateTaken = true;
            p.attempts << steps[i].line;
            if (plan.late >= LateWithinStep)
                return failAt(i, false);
            continue;
        }
        int failed = 0;
        for (;;) {
            p.attempts << steps[i].line;
            if (attempt++ == plan.hangUpAt)
                return failAt(i, true);
            int &left = remaining[steps[i].address];
            if (left > 0) {
                --left;
                if (failing(plan.faults.value(steps[i].address).kind)) {
                    if (++failed == SerialLink::MaxAttempts)
                        return failAt(i, false);
                    continue;
                }
            }
            break;
        }
    }
    return p;
}

// The step a transfer reached, from the lines the receiver saw (for a vanishing device).
int reachedStep(const QList<Step> &steps, const QStringList &seen)
{
    int i = 0;
    for (const QString &line : seen) {
        if (i < steps.size() && line == steps[i].line)
            continue;
        if (i + 1 < steps.size() && line == steps[i + 1].line)
            ++i;
    }
    return i;
}

// The lines the receiver saw against the prediction, step by step. Line noise before a
// reply may cost an attempt: when the reply arrives in pieces and one ends just after its
// leading CR LF, at least 36 characters (echo and noise) are there and end in CR LF, so
// the exchange judges the reply then and finds it unframed. A step with noise may take
// up to that many attempts more.
bool sameAttempts(const QStringList &seen, const QStringList &predicted, const FaultPlan &plan)
{
    if (seen == predicted)
        return true;
    auto runs = [](const QStringList &lines) {
        QList<QPair<QString, int>> r;
        for (const QString &l : lines) {
            if (!r.isEmpty() && r.last().first == l)
                ++r.last().second;
            else
                r.append({l, 1});
        }
        return r;
    };
    const auto a = runs(seen);
    const auto b = runs(predicted);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first)
            return false;
        if (a[i].second == b[i].second)
            continue;
        const int address = stepOf(a[i].first).address;
        if (address == plan.lateAddress && a[i].second >= 1 && a[i].second <= SerialLink::MaxAttempts)
            continue; // the step with the late reply: one attempt or more
        const auto fault = plan.faults.constFind(address);
        if (fault == plan.faults.cend() || fault->kind != VirtualReceiver::Fault::Noise
            || a[i].second < b[i].second || a[i].second > b[i].second + fault->times)
            return false;
    }
    return true;
}

// --- What must survive -----------------------------------------------------------------

// The image after a read transfer whose step `f` failed (steps.size() when none did),
// written out from the rules for each transfer.
CloneImage expectedAfterRead(Op op, const CloneImage &before, int view, const QByteArray &rx, int f)
{
    CloneImage e = before;
    const int done = f; // steps 0..f-1 succeeded
    auto readChannels = [&](int firstStep, const SlotRange &range) {
        for (int c = 0; c < range.count && firstStep + c < done; ++c) {
            const int slot = range.first + c;
            if (!DecodeChannelRecord(e, replyOf(rx, ChannelAddress(slot)), slot)) {
                e.MemValue[slot][FieldFrequency] = 0;
                e.MemText[slot][FieldFrequency].clear();
                e.MemEnable[slot] = false;
            }
        }
    };
    switch (op) {
    case Op::MemoryRead: {
        for (int j = 0; j < FlagBlockCount && j < done; ++j)
            e.FlagBlocks[j] = blockOf(rx, BlockAddress(FlagBlocksAddress, j));
        if (done < FlagBlockCount)
            return e;
        DecodeFlagBlocks(e);
        for (int j = 0; j < BankTableBlockCount && FlagBlockCount + j < done; ++j)
            e.BankBlocks[j] = blockOf(rx, BlockAddress(BankTableAddress, j));
        if (done < FlagBlockCount + BankTableBlockCount)
            return e;
        DecodeBankTable(e);
        if (done < FlagBlockCount + BankTableBlockCount + 1)
            return e;
        e.LinkBlock = blockOf(rx, LinkBlockAddress);
        DecodeLinkBlock(e);
        LinksToChecks(e);
        readChannels(18, ViewRange(e, view));
        return e;
    }
    case Op::ReadBank:
        for (int j = 0; j < BankTableBlockCount && j < done; ++j)
            e.BankBlocks[j] = blockOf(rx, BlockAddress(BankTableAddress, j));
        if (done < BankTableBlockCount)
            return e;
        DecodeBankTable(e);
        if (done < 8)
            return e;
        e.LinkBlock = blockOf(rx, LinkBlockAddress);
        DecodeLinkBlock(e);
        LinksToChecks(e);
        return e;
    case Op::SettingsRead:
        if (done >= 1)
            e.SettingsBlock1 = blockOf(rx, SettingsBlock1Address);
        if (done < 2)
            return e;
        e.SettingsBlock2 = blockOf(rx, SettingsBlock2Address);
        DecodeSettings(e);
        for (int b = 0; b < BandCount && 2 + b < done; ++b)
            DecodeVfoRecord(e, replyOf(rx, BlockAddress(VfoBandsAddress, b)), b);
        return e;
    default:
        break;
    }
    return e;
}

// The image after a write transfer whose step `f` failed.
CloneImage expectedAfterWrite(Op op, const CloneImage &before, int view, const QByteArray &rx, int f)
{
    CloneImage e = before;
    const int done = f;
    switch (op) {
    case Op::MemoryWrite: {
        const SlotRange range = ViewRange(before, view);
        EncodeBankTable(e);
        if (done < BankTableBlockCount)
            return e;
        ChecksToLinks(e);
        if (done < BankTableBlockCount + 1 + FlagBlockCount) // the link block (step 7) and the ten flag reads
            return e;
        CloneImage flags = e;
        for (int j = 0; j < FlagBlockCount; ++j)
            flags.FlagBlocks[j] = blockOf(rx, BlockAddress(FlagBlocksAddress, j));
        DecodeFlagBlocks(flags);
        for (int s = 0; s < SlotCount; ++s)
            if (!range.contains(s))
                e.MemEnable[s] = flags.MemEnable[s];
        return e;
    }
    case Op::WriteBank:
        EncodeBankTable(e);
        if (done >= 7)
            ChecksToLinks(e);
        return e;
    default:
        return e; // the settings write changes nothing the user sees
    }
}

QStringList differences(const CloneImage &a, const CloneImage &b, bool blocks)
{
    QStringList d;
    for (int s = 0; s < SlotCount; ++s) {
        if (a.MemText[s] != b.MemText[s] || a.MemValue[s] != b.MemValue[s])
            d << QStringLiteral("slot %1").arg(s);
        if (a.MemEnable[s] != b.MemEnable[s])
            d << QStringLiteral("enable %1").arg(s);
    }
    for (int v = 0; v < BandCount; ++v)
        if (a.VfoText[v] != b.VfoText[v] || a.VfoValue[v] != b.VfoValue[v])
            d << QStringLiteral("band %1").arg(v);
    if (a.BankSizes != b.BankSizes)
        d << QStringLiteral("bank sizes");
    if (a.LinkFlags != b.LinkFlags)
        d << QStringLiteral("link flags");
    if (!(a.Settings == b.Settings))
        d << QStringLiteral("settings");
    if (blocks) {
        if (a.FlagBlocks != b.FlagBlocks)
            d << QStringLiteral("flag blocks");
        if (a.BankBlocks != b.BankBlocks)
            d << QStringLiteral("bank blocks");
        if (a.LinkBlock != b.LinkBlock)
            d << QStringLiteral("link block");
        if (a.SettingsBlock1 != b.SettingsBlock1 || a.SettingsBlock2 != b.SettingsBlock2)
            d << QStringLiteral("settings blocks");
    }
    return d;
}

// After a successful write: the receiver's memory holds what the image encodes.
QStringList encodedDifferences(Op op, const CloneImage &image, int view, const QByteArray &before, const QByteArray &rx)
{
    QStringList d;
    CloneImage e = image;
    auto expect = [&](int address, const QString &hex, const char *what) {
        if (blockOf(rx, address) != hex)
            d << QStringLiteral("%1 at %2").arg(QLatin1String(what)).arg(address, 4, 16, QLatin1Char('0'));
    };
    if (op == Op::MemoryWrite || op == Op::WriteBank) {
        EncodeBankTable(e);
        ChecksToLinks(e);
        EncodeLinkBlock(e);
        for (int j = 0; j < BankTableBlockCount; ++j)
            expect(BlockAddress(BankTableAddress, j), e.BankBlocks[j], "bank table");
        expect(LinkBlockAddress, e.LinkBlock, "link block");
    }
    if (op == Op::MemoryWrite) {
        EncodeFlagBlocks(e);
        for (int j = 0; j < FlagBlockCount; ++j)
            expect(BlockAddress(FlagBlocksAddress, j), e.FlagBlocks[j], "enable flags");
        const SlotRange range = ViewRange(e, view);
        for (int c = 0; c < range.count; ++c)
            expect(ChannelAddress(range.first + c), EncodeChannelRecord(e, range.first + c), "channel");
        if (view == ViewSearchPass || view == ViewAll) {
            BuildSearchOrder(e);
            for (int j = 0; j < OrderBlockCount; ++j)
                expect(BlockAddress(OrderBlocksAddress, j), e.OrderBlocks[j], "search order");
            int count = 0;
            for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s)
                count += e.MemEnable[s] ? 1 : 0;
            QString block2 = blockOf(before, SettingsBlock2Address);
            block2.replace(SearchPassCountDigit, 2, QStringLiteral("%1").arg(count, 2, 16, QLatin1Char('0')).toUpper());
            expect(SettingsBlock2Address, block2, "search-pass count");
        }
    }
    if (op == Op::SettingsWrite) {
        EncodeSettings(e);
        expect(SettingsBlock1Address, e.SettingsBlock1, "settings 1");
        expect(SettingsBlock2Address, e.SettingsBlock2, "settings 2");
        for (int b = 0; b < BandCount; ++b)
            expect(BlockAddress(VfoBandsAddress, b), EncodeVfoRecord(e, b), "VFO band");
        for (const QString &command : PresetCommands(PresetGroup(e.Settings.model)))
            expect(command.mid(4, 4).toInt(nullptr, 16), command.mid(9, 32), "preset");
    }
    return d;
}

// --- The soak --------------------------------------------------------------------------

class Soak {
public:
    Soak(quint64 seed, int timeoutMs, bool hiddenFaults, bool pace)
        : m_random(seed), m_timeoutMs(timeoutMs), m_hiddenFaults(hiddenFaults), m_pace(pace)
    {
        // The link blocks on its port: it runs on a thread of its own while this one runs
        // the receiver's pseudo-terminal.
        m_link.moveToThread(&m_linkThread);
        m_linkThread.start();
    }
    ~Soak()
    {
        m_linkThread.quit();
        m_linkThread.wait();
    }

    int run(int transfers);

private:
    bool plugIn(const QByteArray &memory);
    void mutateImage();
    FaultPlan planFaults(const QList<Step> &steps);
    bool transfer(int n);
    void mismatch(int n, Op op, const QString &what);
    // Runs f on the link's thread and waits for it; this thread's events run meanwhile.
    bool onLinkThread(const std::function<bool()> &f);

    QRandomGenerator m_random;
    int m_timeoutMs;
    bool m_hiddenFaults; // faults the predictions do not know of: shows that the checks fire
    bool m_pace;
    std::unique_ptr<VirtualReceiverPty> m_pty;
    QThread m_linkThread;
    SerialLink m_link;
    CloneImage m_image;
    int m_view = 0;   // the view of the memory transfers
    int m_transfers = 0;
    int m_faults = 0;
    int m_failuresHandled = 0;
    int m_failuresExpected = 0;
    int m_mismatches = 0;
    int m_exchanges = 0;
    int m_lateFaults = 0;
    int m_eitherFailed = 0; // timing-dependent receivers that ended in "Communication Error"
};

bool Soak::plugIn(const QByteArray &memory)
{
    m_pty = std::make_unique<VirtualReceiverPty>();
    m_pty->receiver().setBaud(0);
    if (!memory.isEmpty())
        copyMemory(m_pty->receiver(), memory);
    if (!m_pty->open()) {
        std::fprintf(stderr, "soak: no pseudo-terminal: %s\n", qPrintable(m_pty->errorString()));
        return false;
    }
    const QString path = m_pty->devicePath();
    onLinkThread([&] {
        m_link.setPortName(path);
        return true;
    });
    return true;
}

bool Soak::onLinkThread(const std::function<bool()> &f)
{
    bool result = false;
    QEventLoop loop;
    QMetaObject::invokeMethod(&m_link, [&] {
        result = f();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    return result;
}

void Soak::mismatch(int n, Op op, const QString &what)
{
    ++m_mismatches;
    std::printf("MISMATCH transfer %d (%s, view %d): %s\n", n, opName(op), m_view, qPrintable(what));
    std::fflush(stdout);
}

// Edits between transfers: channels swapped, enable flags and link checks flipped, bank
// sizes moved (their total stays within 1000), settings changed.
void Soak::mutateImage()
{
    for (int k = 0; k < 20; ++k) {
        const int a = m_random.bounded(RadioSlotCount);
        const int b = m_random.bounded(RadioSlotCount);
        std::swap(m_image.MemText[a], m_image.MemText[b]);
        std::swap(m_image.MemValue[a], m_image.MemValue[b]);
        m_image.MemEnable[a] = !m_image.MemEnable[a];
    }
    for (int k = 0; k < 3; ++k)
        m_image.LinkFlags[m_random.bounded(BankCount)] = m_random.bounded(2) == 1;
    const int from = m_random.bounded(BankCount);
    const int to = m_random.bounded(BankCount);
    const int moved = std::min<int>(m_image.BankSizes[from], m_random.bounded(20));
    m_image.BankSizes[from] -= moved;
    m_image.BankSizes[to] += moved;
    if (BankTotal(m_image) < MemoryChannelCount && m_random.bounded(2))
        m_image.BankSizes[m_random.bounded(BankCount)] += 1;
    for (int b = 0; b < BankCount; ++b)
        m_image.BankText[b] = QString::number(m_image.BankSizes[b]);
    m_image.Settings.volume = m_random.bounded(51);
    m_image.Settings.squelch = m_random.bounded(10);
    m_image.Settings.model = m_random.bounded(4);
}

FaultPlan Soak::planFaults(const QList<Step> &steps)
{
    using Fault = VirtualReceiver::Fault;
    FaultPlan plan;
    const int roll = m_random.bounded(100);
    if (roll < 30 || steps.isEmpty())
        return plan; // a clean transfer
    if (roll < 35) {
        plan.unplugged = true;
        return plan;
    }
    if (roll < 50) {
        // A reply or acknowledgement after the time-out: up to a few time-outs (the step
        // recovers) or past the step's ten attempts (it fails), the receiver keeping or
        // losing what it is sent meanwhile.
        static const double lateness[] = {1.2, 1.8, 2.8, 6.0, 13.0};
        plan.lateAddress = steps[m_random.bounded(int(steps.size()))].address;
        plan.late = lateness[m_random.bounded(5)];
        static const VirtualReceiver::WhileBusy kinds[] = {VirtualReceiver::WhileBusy::Queue,
                                                           VirtualReceiver::WhileBusy::Drop,
                                                           VirtualReceiver::WhileBusy::Answer};
        plan.whileBusy = kinds[m_random.bounded(3)];
        if (plan.whileBusy == VirtualReceiver::WhileBusy::Answer && m_random.bounded(2))
            plan.secondLate = plan.late + 1.2; // two late answers to one command
        ++m_lateFaults;
        return plan;
    }
    if (roll < 55) {
        plan.twiceAddress = steps[m_random.bounded(int(steps.size()))].address;
        return plan;
    }
    const int count = 1 + m_random.bounded(3);
    for (int k = 0; k < count; ++k) {
        const int what = m_random.bounded(100);
        const int step = m_random.bounded(int(steps.size()));
        const int address = steps[step].address;
        if (what < 70) {
            static const Fault kinds[] = {Fault::NoReply, Fault::Garbled, Fault::Partial, Fault::Noise, Fault::Silent};
            const Fault kind = kinds[m_random.bounded(5)];
            // Mostly recoverable (a few failed attempts), sometimes a step that never
            // gets through (ten and more).
            const int times = (kind == Fault::Noise || m_random.bounded(100) < 75) ? 1 + m_random.bounded(4)
                                                                                  : 10 + m_random.bounded(3);
            if (!plan.faults.contains(address))
                plan.faults.insert(address, {kind, times});
        } else if (what < 85) {
            if (plan.hangUpAt < 0)
                plan.hangUpAt = m_random.bounded(int(steps.size()) + 5);
        } else {
            if (plan.vanishAt < 0)
                plan.vanishAt = 1 + m_random.bounded(int(steps.size()) + 5);
        }
    }
    return plan;
}

bool Soak::transfer(int n)
{
    static const Op ops[] = {Op::MemoryRead, Op::MemoryRead, Op::MemoryRead, Op::MemoryWrite, Op::MemoryWrite,
                             Op::MemoryWrite, Op::SettingsRead, Op::SettingsWrite, Op::ReadBank, Op::WriteBank};
    const Op op = ops[m_random.bounded(10)];
    if (isWriteOp(op))
        mutateImage();
    // Banks (each nearly as likely as the other views together), Program Scan, Search
    // Pass, Priority, All.
    const int pick = m_random.bounded(100);
    m_view = pick < 60 ? m_random.bounded(BankCount) : BankCount + (pick - 60) / 10;
    const int baud = m_pace && m_random.bounded(5) == 0 ? 115200 : 0;
    m_pty->receiver().setBaud(baud);

    const QByteArray rxBefore = m_pty->receiver().memory();
    const CloneImage before = m_image;

    // Dry run: the steps when nothing fails.
    QList<Step> steps;
    {
        VirtualReceiver dry;
        copyMemory(dry, rxBefore);
        VirtualReceiverDevice device(&dry);
        SerialLink link;
        link.setDevice(&device);
        CloneImage copy = m_image;
        Observer quiet;
        if (!runOp(op, copy, m_view, link, quiet) || !quiet.errors.isEmpty()) {
            mismatch(n, op, QStringLiteral("the dry run failed: ") + quiet.errors.join(QLatin1Char(',')));
            return false;
        }
        for (const QString &line : dry.commands())
            steps << stepOf(line);
    }

    FaultPlan plan = planFaults(steps);
    m_faults += plan.count();
    Prediction prediction = predict(steps, plan, op);

    VirtualReceiver &rx = m_pty->receiver();
    rx.clearFaults();
    rx.clearCommands();
    for (auto it = plan.faults.begin(); it != plan.faults.end(); ++it)
        rx.injectFault(it->kind, it.key(), it->times);
    if (plan.hangUpAt >= 0)
        rx.setHangUpAfter(plan.hangUpAt);
    if (plan.lateAddress >= 0)
        rx.injectLateReply(int(plan.late * m_timeoutMs), plan.lateAddress, 1, plan.whileBusy,
                           plan.secondLate >= 0 ? int(plan.secondLate * m_timeoutMs) : -1);
    if (plan.twiceAddress >= 0)
        rx.injectFault(VirtualReceiver::Fault::Twice, plan.twiceAddress, 1);
    m_link.clearSentLines();
    if (m_hiddenFaults && !steps.isEmpty())
        rx.injectFault(VirtualReceiver::Fault::Garbled, steps[m_random.bounded(int(steps.size()))].address, 10);
    if (plan.unplugged)
        m_pty->close();
    QTimer vanish;
    bool vanished = false;
    if (plan.vanishAt >= 0) {
        vanish.setInterval(0);
        QObject::connect(&vanish, &QTimer::timeout, [&] {
            if (!vanished && m_pty->receiver().commandCount() >= plan.vanishAt) {
                vanished = true;
                m_pty->close();
            }
        });
        vanish.start();
    }
    const qint64 commandsBefore = rx.commandCount();

    Observer observer;
    const bool ok = onLinkThread([&] {
        m_link.clearStop();
        return runOp(op, m_image, m_view, m_link, observer);
    });
    vanish.stop();
    // The receiver answers what it kept while it was late (the link absorbs it).
    QElapsedTimer idle;
    idle.start();
    while (rx.isBusy() && idle.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ++m_transfers;
    m_exchanges += int(rx.commandCount() - commandsBefore);
    // The lines of the transfer's own steps: the link's confirming exchanges (isolated
    // reads, writes sent again after their read-back) left out.
    QStringList seen;
    {
        const QStringList all = rx.commands();
        const QList<bool> confirming = m_link.sentLinesConfirming();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (i >= confirming.size() || !confirming.at(i))
                seen << all.at(i);
    }
    // A receiver whose outcome depends on the timing: the right data, or "Communication
    // Error" at the step it reached.
    if (plan.eitherOutcome()) {
        prediction.exact = false;
        if (!ok) {
            prediction.ok = false;
            prediction.failStep = reachedStep(steps, seen);
            prediction.message = CommunicationErrorMessage;
            ++m_eitherFailed;
        } else {
            prediction.ok = true;
            prediction.failStep = -1;
        }
    }
    // The receiver hangs up on its n-th line, confirming exchanges counted: the hang-up
    // falls that many lines of the steps earlier than planned.
    if (plan.hangUpAt >= 0 && rx.hasHungUp()) {
        const QList<bool> confirming = m_link.sentLinesConfirming();
        int own = 0;
        for (int i = 0; i < plan.hangUpAt && i < confirming.size(); ++i)
            own += confirming.at(i) ? 0 : 1;
        const bool onConfirmation = plan.hangUpAt < confirming.size() && confirming.at(plan.hangUpAt);
        FaultPlan adjusted = plan;
        adjusted.hangUpAt = onConfirmation ? own - 1 : own;
        if (adjusted.hangUpAt != plan.hangUpAt) {
            const bool exact = prediction.exact;
            prediction = predict(steps, adjusted, op);
            prediction.exact = exact && !plan.eitherOutcome();
        }
    }
    const QByteArray rxAfter = rx.memory();

    // A device that vanished on its own time: the outcome follows from where it went.
    QStringList acceptable{prediction.message};
    if (vanished && !rx.hasHungUp()) {
        prediction.exact = false;
        const int reached = reachedStep(steps, seen);
        const bool allAnswered = prediction.ok && seen.size() == prediction.attempts.size();
        if (!(ok && allAnswered) && (prediction.ok || reached <= prediction.failStep)) {
            const QString portMessage = (op == Op::SettingsWrite && reached >= 2 + BandCount) ? CommunicationErrorMessage
                                                                                   : ComPortErrorMessage;
            if (!prediction.ok && reached == prediction.failStep) {
                acceptable << portMessage; // it went during the last attempts of a failing step
            } else {
                acceptable = {portMessage};
                prediction.message = portMessage;
            }
            prediction.ok = false;
            prediction.failStep = reached;
        }
    }

    // Outcome and message.
    if (ok != prediction.ok)
        mismatch(n, op, QStringLiteral("returned %1, expected %2 (%3)").arg(ok).arg(prediction.ok).arg(observer.errors.join(QLatin1Char(','))));
    if (prediction.ok && !observer.errors.isEmpty())
        mismatch(n, op, QStringLiteral("message on success: ") + observer.errors.join(QLatin1Char(',')));
    if (!prediction.ok) {
        ++m_failuresExpected;
        if (observer.errors.size() != 1 || !acceptable.contains(observer.errors.first()))
            mismatch(n, op, QStringLiteral("messages [%1], expected [%2] at step %3 of %4")
                                .arg(observer.errors.join(QLatin1Char(',')), acceptable.join(QLatin1Char('|')))
                                .arg(prediction.failStep).arg(steps.size()));
        else if (!ok)
            ++m_failuresHandled;
    }
    if (prediction.exact && !sameAttempts(seen, prediction.attempts, plan))
        mismatch(n, op, QStringLiteral("the receiver saw %1 lines, expected %2 (first difference at %3)")
                            .arg(seen.size()).arg(prediction.attempts.size()).arg([&] {
                                qsizetype i = 0;
                                while (i < seen.size() && i < prediction.attempts.size() && seen[i] == prediction.attempts[i])
                                    ++i;
                                return QStringLiteral("%1: %2 / %3").arg(i).arg(seen.value(i).left(9), prediction.attempts.value(i).left(9));
                            }()));

    // What survives. (After a timing-dependent failure only what the command-line
    // program relies on is checked: a read keeps no file, a write said what it may have
    // written.)
    const int f = prediction.ok ? int(steps.size()) : prediction.failStep;
    if (plan.eitherOutcome() && !ok) {
        // nothing more to check
    } else if (isWriteOp(op)) {
        const CloneImage expected = expectedAfterWrite(op, before, m_view, rxBefore, f);
        const QStringList d = differences(m_image, expected, false);
        if (!d.isEmpty())
            mismatch(n, op, QStringLiteral("image: ") + d.mid(0, 8).join(QLatin1Char(',')));
        // The receiver: blocks acknowledged before the failure, nothing after it; the
        // failing write itself may or may not have been carried out.
        QByteArray expectedRx = rxBefore;
        for (int i = 0; i < f && i < steps.size(); ++i)
            if (steps[i].write)
                expectedRx.replace(steps[i].address, 16, QByteArray::fromHex(steps[i].data.toLatin1()));
        QByteArray got = rxAfter;
        if (f < steps.size() && steps[f].write) {
            const QByteArray failingNew = QByteArray::fromHex(steps[f].data.toLatin1());
            if (got.mid(steps[f].address, 16) == failingNew)
                got.replace(steps[f].address, 16, expectedRx.mid(steps[f].address, 16));
        }
        if (got != expectedRx)
            mismatch(n, op, QStringLiteral("receiver memory after the write"));
        if (ok) {
            const QStringList e = encodedDifferences(op, m_image, m_view, rxBefore, rxAfter);
            if (!e.isEmpty())
                mismatch(n, op, QStringLiteral("receiver differs from the image: ") + e.mid(0, 8).join(QLatin1Char(',')));
        }
    } else {
        const CloneImage expected = expectedAfterRead(op, before, m_view, rxBefore, f);
        const QStringList d = differences(m_image, expected, true);
        if (!d.isEmpty())
            mismatch(n, op, QStringLiteral("image: ") + d.mid(0, 8).join(QLatin1Char(',')));
        if (rxAfter != rxBefore)
            mismatch(n, op, QStringLiteral("a read changed the receiver"));
    }

    // A hung-up or vanished receiver is plugged in again (its memory kept) for the next.
    if (rx.hasHungUp() || !m_pty->isOpen()) {
        if (!plugIn(rxAfter))
            return false;
    }
    const char *busy = plan.whileBusy == VirtualReceiver::WhileBusy::Queue  ? ""
                       : plan.whileBusy == VirtualReceiver::WhileBusy::Drop ? " (lost meanwhile)"
                                                                            : " (not holding up)";
    QString late = plan.lateAddress < 0 ? QString() : QStringLiteral(" late %1x%2").arg(plan.late).arg(busy);
    if (plan.secondLate >= 0)
        late += QStringLiteral(" and %1x").arg(plan.secondLate);
    if (plan.twiceAddress >= 0)
        late += QStringLiteral(" answered twice");
    std::printf("%3d %-14s view %2d steps %4lld faults %d%s%s -> %s\n", n, opName(op), m_view,
                qlonglong(steps.size()), plan.count(), qPrintable(late), baud ? " paced" : "",
                ok ? "ok" : qPrintable(observer.errors.value(0)));
    std::fflush(stdout);
    return true;
}

int Soak::run(int transfers)
{
    m_link.setReplyTimeout(m_timeoutMs);
    m_link.setNoteSentLines(true);
    m_image = StartupImage();
    if (!plugIn({}))
        return 2;
    // A few transfers' worth of varied content to start from.
    m_image = StartupImage();
    for (int s = 0; s < RadioSlotCount; ++s) {
        m_image.MemValue[s][FieldFrequency] = 25.0 + s * 0.125;
        m_image.MemValue[s][FieldMode] = s % 3;
        m_image.MemValue[s][FieldStep] = s % 14;
        m_image.MemValue[s][FieldOption] = 16 * (s % 5) + (s % 2 ? 8 : 0);
        m_image.MemValue[s][FieldTone] = s % 39;
        m_image.MemText[s][FieldNote] = QStringLiteral("ch %1").arg(s);
        DecodeChannelRecord(m_image, QStringLiteral("\r\n") + EncodeChannelRecord(m_image, s), s);
        m_image.MemEnable[s] = s % 4 != 0;
    }
    int total = 0;
    for (int b = 0; b < BankCount; ++b) {
        m_image.BankSizes[b] = qint16(std::min(m_random.bounded(41), MemoryChannelCount - total));
        total += m_image.BankSizes[b];
        m_image.BankText[b] = QString::number(m_image.BankSizes[b]);
        m_image.LinkFlags[b] = m_random.bounded(3) == 0;
    }
    m_image.BankSizes[BankCount] = qint16(MemoryChannelCount - total);
    m_image.BankText[BankCount] = QString::number(MemoryChannelCount - total);

    std::atomic<int> progress{0};
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        int last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (progress != last) {
                last = progress;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(180)) {
                std::fprintf(stderr, "soak: HANG in transfer %d\n", last);
                std::_Exit(3);
            }
        }
    });

    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < transfers; ++n) {
        progress = n;
        if (!transfer(n))
            break;
    }
    done = true;
    watchdog.join();
    onLinkThread([&] {
        m_link.close();
        return true;
    });

    std::printf("\ntransfers: %d\nfaults injected: %d (late replies: %d)\nfailures handled: %d of %d\n"
                "timing-dependent receivers ending in Communication Error: %d\n"
                "exchanges: %d\ndata mismatches: %d\nseconds: %.1f\n",
                m_transfers, m_faults, m_lateFaults, m_failuresHandled, m_failuresExpected, m_eitherFailed, m_exchanges,
                m_mismatches, clock.elapsed() / 1000.0);
    return m_mismatches == 0 && m_transfers == transfers && m_failuresHandled == m_failuresExpected ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&](const char *name, qint64 fallback) {
        const int i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toLongLong() : fallback;
    };
    const int transfers = int(value("--transfers", 200));
    const quint64 seed = quint64(value("--seed", 20261218));
    const int timeoutMs = int(value("--timeout", 50));
    std::printf("soak: %d transfers, seed %llu, reply time-out %d ms\n", transfers, (unsigned long long)seed, timeoutMs);
    Soak soak(seed, timeoutMs, args.contains(QLatin1String("--hidden-faults")), args.contains(QLatin1String("--pace")));
    return soak.run(transfers);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Receivers that are slow in the ways a real one can be, against every kind of transfer:
// each case ends with exactly the data a clean run gives, or with one "Communication
// Error" (and, for a read, nothing to keep). Never wrong data.
//
// The line is a loop-back cable at 115200 bit/s (the echo of each line comes back at once,
// mixed with whatever the receiver is sending). Delays are in seconds of a link with the
// 500 ms time-out, scaled to the short time-out used here. Set TQM4_LONG_MATRIX=1 for
// every delay and every block; the default is a representative part.

#include "link_support.h"

#include "model/codecs.h"
#include "settings/defaults.h"

#include <QTest>

using namespace tqm4;
using namespace tqm4::test;
using WhileBusy = VirtualReceiver::WhileBusy;

namespace {
constexpr int TimeoutMs = 60;
constexpr double Scale = double(TimeoutMs) / SerialLink::DefaultReplyTimeoutMs;

enum class Behaviour {
    LateHoldingUp,   // late; later commands wait for it, then are answered in order
    LateNotHolding,  // late; later commands are answered at once, the late answer after
    OneAtATime,      // two attempts in a row answered late, one command at a time in order
    LateLost,        // late; what comes meanwhile is lost
    Twice,           // the answer comes twice, one copy after the other
    TwoLate,         // one command answered twice, late and later
};

enum class Kind { MemoryRead, ReadBank, MemoryWrite, WriteBank, SettingsRead, SettingsWrite, WriteSearchPass };

struct Target {
    Kind kind;
    int address;
    const char *name;
};

bool isRead(Kind kind)
{
    return kind == Kind::MemoryRead || kind == Kind::ReadBank || kind == Kind::SettingsRead;
}

bool run(Kind kind, CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    switch (kind) {
    case Kind::MemoryRead: return MemoryRead(image, ViewPriority, link, observer).ok();
    case Kind::ReadBank: return ReadBank(image, link, observer).ok();
    case Kind::MemoryWrite: return MemoryWrite(image, ViewPriority, link, observer).ok();
    case Kind::WriteBank: return WriteBankTransfer(image, link, observer).ok();
    case Kind::SettingsRead: return SettingsRead(image, link, observer).ok();
    case Kind::SettingsWrite: return SettingsWrite(image, link, observer).ok();
    case Kind::WriteSearchPass: return MemoryWrite(image, ViewSearchPass, link, observer).ok();
    }
    return false;
}

using Outcome = ExchangeOutcome;

Outcome runCase(Kind kind, const std::function<void(VirtualReceiver &)> &fault)
{
    return RunExchange(
        TimeoutMs,
        [kind](LinkRig &rig, QStringList *read) {
            CloneImage image = isRead(kind) ? StartupImage() : ExchangeImageToWriteWithFlags();
            const bool ok = run(kind, image, rig.link, rig.observer);
            *read = ExchangeReadResult(image);
            return ok;
        },
        fault);
}

const QList<Target> &targets()
{
    static const QList<Target> all = {
        {Kind::MemoryRead, BlockAddress(FlagBlocksAddress, 0), "memory read, flags 01C0"},
        {Kind::MemoryRead, BankTableAddress, "memory read, bank table 00C0"},
        {Kind::MemoryRead, LinkBlockAddress, "memory read, links 0260"},
        {Kind::MemoryRead, ChannelAddress(1203), "memory read, channel 1203"},
        {Kind::ReadBank, BlockAddress(BankTableAddress, 1), "Read Bank, 00D0"},
        {Kind::MemoryWrite, BankTableAddress, "memory write, bank table 00C0"},
        {Kind::MemoryWrite, LinkBlockAddress, "memory write, links 0260"},
        {Kind::MemoryWrite, BlockAddress(FlagBlocksAddress, 1), "memory write, flags 01D0"},
        {Kind::MemoryWrite, ChannelAddress(1205), "memory write, channel 1205"},
        {Kind::WriteBank, BlockAddress(BankTableAddress, 1), "Write Bank, 00D0"},
        {Kind::WriteSearchPass, SettingsBlock2Address, "search-pass write, 0050"},
        {Kind::WriteSearchPass, OrderBlocksAddress, "search-pass write, order 0280"},
        {Kind::SettingsRead, SettingsBlock2Address, "settings read, 0050"},
        {Kind::SettingsRead, VfoBandAddress(0), "settings read, band 0C00"},
        {Kind::SettingsWrite, VfoBandAddress(5), "settings write, band 0C50"},
        {Kind::SettingsWrite, 0x0590, "settings write, preset 0590"},
    };
    return all;
}

bool longMatrix()
{
    return qEnvironmentVariableIntValue("TQM4_LONG_MATRIX") != 0;
}
} // namespace

Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(Kind)

class TestExchangeMatrix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void slowReceiver_data();
    void slowReceiver();
    void deviceThatTalksOnItsOwn_data();
    void deviceThatTalksOnItsOwn();
    void attemptsNeverComeInABurst_data();
    void attemptsNeverComeInABurst();

private:
    QHash<int, Outcome> m_clean; // per kind
};

void TestExchangeMatrix::initTestCase()
{
    for (const Kind kind : {Kind::MemoryRead, Kind::ReadBank, Kind::MemoryWrite, Kind::WriteBank, Kind::SettingsRead,
                            Kind::SettingsWrite, Kind::WriteSearchPass}) {
        const Outcome clean = runCase(kind, {});
        QVERIFY(clean.ok);
        m_clean.insert(int(kind), clean);
    }
}

void TestExchangeMatrix::slowReceiver_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("address");
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<double>("seconds");
    const std::pair<Behaviour, const char *> behaviours[] = {
        {Behaviour::LateHoldingUp, "late, holding up"}, {Behaviour::LateNotHolding, "late, not holding up"},
        {Behaviour::OneAtATime, "two late, one at a time"}, {Behaviour::LateLost, "late, losing meanwhile"},
        {Behaviour::Twice, "answered twice"}, {Behaviour::TwoLate, "two late answers"},
    };
    const QList<double> delays = longMatrix() ? QList<double>{0.55, 0.8, 1.0, 1.3, 2.0, 3.5, 7.0}
                                              : QList<double>{0.7, 1.0, 3.5};
    int row = 0;
    for (const Target &target : targets()) {
        for (const auto &[behaviour, name] : behaviours) {
            for (const double seconds : delays) {
                if (behaviour == Behaviour::Twice && seconds != delays.first())
                    continue; // no delay to vary
                // The representative part: every target and behaviour, the delays in turn.
                if (!longMatrix() && behaviour != Behaviour::Twice && (row++ % 3) != 0)
                    continue;
                QTest::addRow("%s, %s, %.2f s", target.name, name, seconds)
                    << target.kind << target.address << behaviour << seconds;
            }
        }
    }
}

void TestExchangeMatrix::slowReceiver()
{
    QFETCH(Kind, kind);
    QFETCH(int, address);
    QFETCH(Behaviour, behaviour);
    QFETCH(double, seconds);
    const int delayMs = int(seconds * 1000 * Scale);
    const Outcome outcome = runCase(kind, [&](VirtualReceiver &rx) {
        switch (behaviour) {
        case Behaviour::LateHoldingUp: rx.injectLateReply(delayMs, address, 1, WhileBusy::Queue); break;
        case Behaviour::LateNotHolding: rx.injectLateReply(delayMs, address, 1, WhileBusy::Answer); break;
        case Behaviour::OneAtATime: rx.injectLateReply(delayMs, address, 2, WhileBusy::Queue); break;
        case Behaviour::LateLost: rx.injectLateReply(delayMs, address, 1, WhileBusy::Drop); break;
        case Behaviour::Twice: rx.injectFault(VirtualReceiver::Fault::Twice, address, 1); break;
        case Behaviour::TwoLate:
            rx.injectLateReply(delayMs, address, 1, WhileBusy::Answer, delayMs + int(600 * Scale));
            break;
        }
    });
    const QString wrong = ExchangeVerdict(outcome, m_clean.value(int(kind)), isRead(kind));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // One answer up to about a second late is recovered from.
    const bool single = behaviour == Behaviour::LateHoldingUp || behaviour == Behaviour::LateNotHolding
        || behaviour == Behaviour::LateLost;
    if (single && seconds <= 1.0)
        QVERIFY2(outcome.ok, "one answer about a second late is recovered from");
    if (behaviour == Behaviour::Twice)
        QVERIFY2(outcome.ok, "an answer sent twice is recovered from");
}

void TestExchangeMatrix::deviceThatTalksOnItsOwn_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("memory read") << Kind::MemoryRead;
    QTest::newRow("settings write") << Kind::SettingsWrite;
}

void TestExchangeMatrix::deviceThatTalksOnItsOwn()
{
    // Lines of 32 characters and CR LF every 50 ms: nothing it says is taken for a reply.
    QFETCH(Kind, kind);
    const Outcome outcome = runCase(kind, [](VirtualReceiver &rx) { rx.setOwnLines(int(50 * Scale * 10)); });
    const QString wrong = ExchangeVerdict(outcome, m_clean.value(int(kind)), isRead(kind));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestExchangeMatrix::attemptsNeverComeInABurst_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("address");
    QTest::newRow("acknowledgement 1 s late, links") << Behaviour::LateNotHolding << LinkBlockAddress;
    QTest::newRow("acknowledgement 1 s late, held up") << Behaviour::LateHoldingUp << LinkBlockAddress;
    QTest::newRow("two late answers") << Behaviour::TwoLate << BankTableAddress;
}

void TestExchangeMatrix::attemptsNeverComeInABurst()
{
    // Whatever arrives meanwhile, a command goes out again no sooner than one time-out
    // after the one before it, unless that one was answered clean (a confirming read).
    QFETCH(Behaviour, behaviour);
    QFETCH(int, address);
    const int delayMs = int(1000 * Scale);
    const Outcome outcome = runCase(Kind::MemoryWrite, [&](VirtualReceiver &rx) {
        rx.injectLateReply(delayMs, address, 1,
                           behaviour == Behaviour::LateHoldingUp ? WhileBusy::Queue : WhileBusy::Answer,
                           behaviour == Behaviour::TwoLate ? delayMs + int(600 * Scale) : -1);
    });
    QVERIFY(outcome.ok);
    const QString tooClose = AttemptsTooClose(outcome, TimeoutMs);
    QVERIFY2(tooClose.isEmpty(), qPrintable(tooClose));
}

QTEST_GUILESS_MAIN(TestExchangeMatrix)
#include "tst_exchange_matrix.moc"

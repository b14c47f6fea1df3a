// SPDX-License-Identifier: GPL-3.0-or-later
// Receivers and cables unkinder than a merely slow one, against every kind of transfer:
// an answer latency up to the time-out with one answer far later still, a receiver always
// one answer behind, a command carried out but answered with the answer before it, the
// reply shapes the reply grammar accepts (characters before or after every answer, the CR
// echoed as CR LF, XOFF/XON, no echo at all), stray bytes, a lost echo character.
//
// Each case ends with exactly the data a clean run gives and success, or with an honest
// failure: one "Communication Error" (a write on a line without echo: the message that
// writing needs the loop-back cable; Write changes: a "Verify Error" when its read-back
// caught it) and nothing claimed as done. Detect fails without a message, and never takes
// a device without echo. A line of an accepted shape is also read and written at full
// speed: the receiver sees exactly the commands of a clean run (without echo: each read
// twice). Attempts of one step are never less than a time-out apart.
//
// The line is a loop-back cable at 115200 bit/s. Times are in milliseconds of a link with
// the 500 ms time-out, scaled to the short time-out used here; detect keeps its own
// time-out and runs in real time. Set TQM4_LONG_MATRIX=1 for every combination; the
// default is a representative part (every behaviour and transfer, the delays in turn).

#include "link_support.h"

#include "link/detect.h"
#include "link/verify.h"
#include "link/writechanges.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QTest>

using namespace tqm4;
using namespace tqm4::test;
using Fault = VirtualReceiver::Fault;
using WhileBusy = VirtualReceiver::WhileBusy;

namespace {
constexpr int TimeoutMs = 60;
constexpr double Scale = double(TimeoutMs) / SerialLink::DefaultReplyTimeoutMs;
constexpr int DetectBudgetMs = 1000;
constexpr int BankView = 8;
// Write changes: the read-back differed (said in a box of its own).
const QString VerifyErrorMessage = QStringLiteral("Verify Error");

enum class Kind {
    MemoryReadBank,
    MemoryReadPriority,
    ReadBank,
    MemoryWrite,
    WriteBank,
    SettingsRead,
    SettingsWrite,
    WriteChanges,
    Verify,
    Detect
};

const QList<std::pair<Kind, const char *>> &kinds()
{
    static const QList<std::pair<Kind, const char *>> all = {
        {Kind::MemoryReadBank, "memory read bank:8"},
        {Kind::MemoryReadPriority, "memory read priority"},
        {Kind::ReadBank, "Read Bank"},
        {Kind::MemoryWrite, "memory write priority"},
        {Kind::WriteBank, "Write Bank"},
        {Kind::SettingsRead, "settings read"},
        {Kind::SettingsWrite, "settings write"},
        {Kind::WriteChanges, "Write changes"},
        {Kind::Verify, "Verify priority"},
        {Kind::Detect, "Detect"},
    };
    return all;
}

bool isRead(Kind kind)
{
    return kind == Kind::MemoryReadBank || kind == Kind::MemoryReadPriority || kind == Kind::ReadBank
        || kind == Kind::SettingsRead || kind == Kind::Verify || kind == Kind::Detect;
}

// Detect keeps its own time-out: its times are not scaled.
int scaled(Kind kind, int ms)
{
    return kind == Kind::Detect ? ms : int(ms * Scale);
}

// The receiver of a row; times in milliseconds of a 500 ms link.
struct Receiver {
    int latencyMs = 0;
    int lateMs = -1; // one answer that late; -1: none
    enum class LateAt { Second, Middle, Last } lateAt = LateAt::Middle;
    WhileBusy whileBusy = WhileBusy::Queue;
    bool oneBehind = false;
    enum class Stale { None, OnRead, OnWrite } stale = Stale::None;
    QByteArray prefix;
    QByteArray suffix;
    bool echoCrLf = false;
    int xonXoffEvery = 0;
    bool noEcho = false;
    int strayMs = 0;
    int lostEchoEvery = 0;
    bool readTwice = false; // the link reads every block twice
    bool shape = false; // a reply shape the grammar accepts: also at full speed
};

// Write changes: the baseline is what the receiver holds; the image changes channels in
// and out of the priority slots, an enable flag, two bank sizes and a link.
CloneImage changedImage()
{
    CloneImage image = ExchangeReceiverContent();
    SetChannel(image, 5, 118.1, 1, 5, 0);
    SetChannel(image, 1203, 440.5, 0, 5, 3);
    image.MemEnable[20] = !image.MemEnable[20];
    image.BankSizes[0] = qint16(image.BankSizes[0] - 10);
    image.BankSizes[1] = qint16(image.BankSizes[1] + 10);
    for (int b = 0; b <= BankCount; ++b)
        image.BankText[b] = QString::number(image.BankSizes[b]);
    image.LinkFlags[3] = !image.LinkFlags[3];
    return image;
}

// Verify: the image differs from the receiver in one priority channel.
CloneImage verifiedImage()
{
    CloneImage image = ExchangeReceiverContent();
    SetChannel(image, 1205, 145.5, 0, 5, 0);
    return image;
}

ExchangeTransfer transfer(Kind kind, bool readTwice)
{
    return [kind, readTwice](LinkRig &rig, QStringList *read) {
        SerialLink &link = rig.link;
        link.setReadTwice(readTwice);
        RecordingObserver &observer = rig.observer;
        CloneImage image = isRead(kind) ? StartupImage() : ExchangeImageToWriteWithFlags();
        bool ok = false;
        switch (kind) {
        case Kind::MemoryReadBank: ok = MemoryRead(image, BankView, link, observer).ok(); break;
        case Kind::MemoryReadPriority: ok = MemoryRead(image, ViewPriority, link, observer).ok(); break;
        case Kind::ReadBank: ok = ReadBank(image, link, observer).ok(); break;
        case Kind::MemoryWrite: ok = MemoryWrite(image, ViewPriority, link, observer).ok(); break;
        case Kind::WriteBank: ok = WriteBankTransfer(image, link, observer).ok(); break;
        case Kind::SettingsRead: ok = SettingsRead(image, link, observer).ok(); break;
        case Kind::SettingsWrite: ok = SettingsWrite(image, link, observer).ok(); break;
        case Kind::WriteChanges: {
            const WriteChangesResult result = WriteChanges(changedImage(), ExchangeReceiverContent(), link, observer);
            if (result.readBackDiffers())
                observer.errors << VerifyErrorMessage;
            return result.written();
        }
        case Kind::Verify: {
            const VerifyResult result = VerifyView(verifiedImage(), ViewPriority, link, observer);
            *read = VerifyResultLines(result);
            return result.outcome.ok();
        }
        case Kind::Detect:
            return ProbeDevice(QString(), DetectBudgetMs, &rig.device).status == ProbeResult::Status::Answered;
        }
        *read = ExchangeReadResult(image);
        return ok;
    };
}

int addressOf(const QString &command)
{
    return command.mid(4, 4).toInt(nullptr, 16);
}

// The clean run's commands as a line without echo needs them: each read twice, isolated.
QStringList readTwice(const QStringList &clean)
{
    QStringList out;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        if (i > 0 && clean.at(i) == clean.at(i - 1))
            continue; // read twice already
        out << clean.at(i);
        if (clean.at(i).endsWith(QLatin1Char('R')))
            out << clean.at(i);
    }
    return out;
}

// How many commands went out again sooner than (nearly) one time-out after themselves.
int closePairs(const ExchangeOutcome &outcome, int timeoutMs)
{
    int pairs = 0;
    for (qsizetype i = 1; i < outcome.commands.size(); ++i)
        pairs += outcome.commands.at(i) == outcome.commands.at(i - 1)
            && outcome.timesNs.at(i) - outcome.timesNs.at(i - 1) < qint64(timeoutMs * 0.95 * 1e6);
    return pairs;
}

bool longMatrix()
{
    return qEnvironmentVariableIntValue("TQM4_LONG_MATRIX") != 0;
}

const char *whileBusyName(WhileBusy whileBusy)
{
    switch (whileBusy) {
    case WhileBusy::Queue: return "holding up";
    case WhileBusy::Answer: return "not holding up";
    case WhileBusy::Drop: return "losing meanwhile";
    }
    return "";
}
} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Receiver)

class TestExchangeReceivers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unkindReceiver_data();
    void unkindReceiver();

private:
    ExchangeOutcome runCase(Kind kind, const Receiver &receiver) const;
    QHash<int, ExchangeOutcome> m_clean; // per kind
};

ExchangeOutcome TestExchangeReceivers::runCase(Kind kind, const Receiver &r) const
{
    const QStringList clean = m_clean.value(int(kind)).commands;
    return RunExchange(TimeoutMs, transfer(kind, r.readTwice), [&](VirtualReceiver &rx) {
        rx.setAnswerLatency(scaled(kind, r.latencyMs));
        if (r.lateMs >= 0 && !clean.isEmpty()) {
            // The command that is late: the second, one in the middle or the last of a clean run.
            const qsizetype at = r.lateAt == Receiver::LateAt::Second ? std::min<qsizetype>(1, clean.size() - 1)
                : r.lateAt == Receiver::LateAt::Middle                ? clean.size() / 2
                                                                      : clean.size() - 1;
            rx.injectLateReply(scaled(kind, r.lateMs), addressOf(clean.at(at)), 1, r.whileBusy);
        }
        rx.setOneBehind(r.oneBehind);
        if (r.stale == Receiver::Stale::OnWrite) {
            // The first write: the answer before it is mostly a read's.
            for (const QString &command : clean) {
                if (command.endsWith(QLatin1Char('R')))
                    continue;
                rx.injectFault(Fault::Stale, addressOf(command), 1);
                break;
            }
        } else if (r.stale == Receiver::Stale::OnRead) {
            // The read nearest the middle of the run whose stale answer differs from its own:
            // the one before it was a write, or a read of other data.
            for (qsizetype step = 0; step < clean.size(); ++step) {
                const qsizetype i = clean.size() / 2 + (step % 2 ? -(step + 1) / 2 : step / 2);
                if (i < 0 || i >= clean.size() || !clean.at(i).endsWith(QLatin1Char('R')))
                    continue;
                const bool differs = i == 0 || !clean.at(i - 1).endsWith(QLatin1Char('R'))
                    || rx.block(addressOf(clean.at(i - 1))) != rx.block(addressOf(clean.at(i)));
                if (i > 0 && differs) {
                    rx.injectFault(Fault::Stale, addressOf(clean.at(i)), 1);
                    break;
                }
            }
        }
        rx.setAnswerPrefix(r.prefix);
        rx.setAnswerSuffix(r.suffix);
        rx.setEchoCrAsCrLf(r.echoCrLf);
        rx.setXonXoffEvery(r.xonXoffEvery);
        rx.setEcho(!r.noEcho);
        rx.setStrayBytes(scaled(kind, r.strayMs));
        rx.injectFaultEvery(Fault::LostEchoCharacter, r.lostEchoEvery);
    });
}

void TestExchangeReceivers::initTestCase()
{
    for (const auto &[kind, name] : kinds()) {
        const ExchangeOutcome clean = runCase(kind, Receiver{});
        QVERIFY2(clean.ok, name);
        QVERIFY2(clean.errors.isEmpty(), name);
        m_clean.insert(int(kind), clean);
    }
    // The image verified differs from the receiver in one channel, field by field.
    const QStringList verified = m_clean.value(int(Kind::Verify)).read;
    QVERIFY2(verified.size() > 1, qPrintable(verified.join(QLatin1Char('\n'))));
}

void TestExchangeReceivers::unkindReceiver_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Receiver>("receiver");
    const bool all = longMatrix();
    // The representative part takes a row when `pick` (a count that runs on within each
    // behaviour, and the transfer's place) comes round to a multiple of `every`.
    auto add = [&](int kindIndex, const QString &name, const Receiver &r, int pick, int every) {
        if (!all && every > 0 && (pick + kindIndex) % every != 0)
            return;
        const auto &[kind, kindName] = kinds().at(kindIndex);
        QTest::addRow("%s, %s", kindName, qPrintable(name)) << kind << r;
    };

    const QList<int> latencies = {0, 50, 150, 250, 450};
    const QList<int> lateness = {1000, 2000, 3000, 4000, 5000, 6000};
    const WhileBusy whileBusies[] = {WhileBusy::Queue, WhileBusy::Answer, WhileBusy::Drop};
    static const char *const where[] = {"the second", "a middle", "the last"};
    for (int k = 0; k < kinds().size(); ++k) {
        const Kind kind = kinds().at(k).first;
        int lateRow = 0;
        for (int l = 0; l < latencies.size(); ++l) {
            Receiver r;
            r.latencyMs = latencies.at(l);
            add(k, QStringLiteral("latency %1 ms").arg(r.latencyMs), r, l, 5);
            for (int d = 0; d < lateness.size(); ++d) {
                if (kind == Kind::Detect && lateness.at(d) > DetectBudgetMs)
                    continue; // beyond its budget a later answer is no answer
                for (int w = 0; w < 3; ++w) {
                    // The late command in turn: the second, one in the middle, the last.
                    const int position = (l + d + w) % 3;
                    r.lateMs = lateness.at(d);
                    r.whileBusy = whileBusies[w];
                    r.lateAt = Receiver::LateAt(position);
                    // Always: a receiver 250 ms slow that answers one command 3 s late
                    // and goes on answering meanwhile.
                    const bool seen = latencies.at(l) == 250 && lateness.at(d) == 3000 && whileBusies[w] == WhileBusy::Answer
                        && (kind == Kind::MemoryReadBank || kind == Kind::SettingsRead || kind == Kind::MemoryWrite
                            || kind == Kind::WriteChanges);
                    add(k,
                        QStringLiteral("latency %1 ms, %2 answer %3 s late, %4")
                            .arg(r.latencyMs)
                            .arg(QLatin1String(kind == Kind::Detect ? "one" : where[position])) // one command
                            .arg(lateness.at(d) / 1000)
                            .arg(QLatin1String(whileBusyName(whileBusies[w]))),
                        r, lateRow++ * 7, seen ? 0 : kind == Kind::Detect ? 10 : 62);
                }
            }
        }
    }
    for (int k = 0; k < kinds().size(); ++k) {
        const Kind kind = kinds().at(k).first;
        Receiver r;
        r.oneBehind = true;
        add(k, QStringLiteral("one answer behind"), r, 1, 2);
        // A stale read answer in time is a well-framed answer carrying other data: only
        // reading every block twice can tell it; an early one shows against the latency.
        for (const int latency : {0, 150}) {
            const int every = latency == 0 ? 1 : 3;
            Receiver stale;
            stale.latencyMs = latency;
            stale.stale = Receiver::Stale::OnRead;
            stale.readTwice = latency == 0;
            if (kind != Kind::WriteBank && kind != Kind::SettingsWrite) // they only write
                add(k,
                    latency == 0 ? QStringLiteral("stale answer on a read, every block read twice")
                                 : QStringLiteral("stale answer on a read, latency %1 ms").arg(latency),
                    stale, 0, every);
            stale.stale = Receiver::Stale::OnWrite;
            stale.readTwice = false;
            if (!isRead(kind))
                add(k, QStringLiteral("stale answer on a write, latency %1 ms").arg(latency), stale, 1, every);
        }
    }
    struct Shape {
        const char *name;
        QByteArray prefix;
        QByteArray suffix;
        bool echoCrLf = false;
        int xonXoffEvery = 0;
        bool noEcho = false;
    };
    const Shape shapes[] = {
        {"a 00 byte before every answer", QByteArray(1, '\0'), {}},
        {"> before every answer", ">", {}},
        {"noise before every answer", "\x7f*~&", {}},
        {"an extra CR LF after every answer", {}, "\r\n"},
        {"CR echoed as CR LF", {}, {}, true},
        {"XOFF and XON after every 5th answer", {}, {}, false, 5},
        {"no echo", {}, {}, false, 0, true},
    };
    for (int i = 0; i < int(std::size(shapes)); ++i) {
        const Shape &shape = shapes[i];
        for (int k = 0; k < kinds().size(); ++k) {
            Receiver r;
            r.prefix = shape.prefix;
            r.suffix = shape.suffix;
            r.echoCrLf = shape.echoCrLf;
            r.xonXoffEvery = shape.xonXoffEvery;
            r.noEcho = shape.noEcho;
            r.shape = true;
            add(k, QLatin1String(shape.name), r, i, 3);
        }
    }
    for (int k = 0; k < kinds().size(); ++k) {
        for (const int stray : {500, 1500, 3000}) {
            Receiver r;
            r.strayMs = stray;
            add(k, QStringLiteral("a stray byte every %1 s").arg(stray / 1000.0), r, stray / 500, 4);
        }
        Receiver r;
        r.lostEchoEvery = 7;
        add(k, QStringLiteral("an echo character lost every 7th line"), r, 1, 3);
    }
}

void TestExchangeReceivers::unkindReceiver()
{
    QFETCH(Kind, kind);
    QFETCH(Receiver, receiver);
    const ExchangeOutcome &clean = m_clean.value(int(kind));
    const ExchangeOutcome outcome = runCase(kind, receiver);

    if (receiver.noEcho && !isRead(kind)) {
        // Writing needs the echo: said once, at the first write, and no further write sent.
        QVERIFY2(!outcome.ok, "a write on a line without echo claimed success");
        QCOMPARE(outcome.errors, QStringList{NoEchoMessage});
        QVERIFY2(shape(outcome.commands).filter(QLatin1String("W")).size() <= 1,
                 qPrintable(shape(outcome.commands).join(QLatin1Char(' '))));
        return;
    }
    if (receiver.noEcho && kind == Kind::Detect) {
        // Detect takes a device only on the echo of its own command.
        QVERIFY2(!outcome.ok, "a device without echo taken for the receiver");
        return;
    }
    QStringList failures{CommunicationErrorMessage};
    if (kind == Kind::WriteChanges)
        failures << VerifyErrorMessage; // the read-back caught it
    const QString wrong = ExchangeVerdict(outcome, clean, isRead(kind), kind == Kind::Detect ? QStringList() : failures);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Whatever the receiver does, a command goes out again no sooner than one time-out
    // after the one before it (without echo each block is read twice on purpose).
    if (kind == Kind::Detect) {
        // Its own link is not the rig's: no more lines close together than a clean run's
        // confirming read.
        QVERIFY2(closePairs(outcome, SerialLink::DefaultReplyTimeoutMs) <= closePairs(clean, SerialLink::DefaultReplyTimeoutMs),
                 qPrintable(shape(outcome.commands).join(QLatin1Char(' '))));
    } else if (!receiver.noEcho) {
        const QString tooClose = AttemptsTooClose(outcome, TimeoutMs);
        QVERIFY2(tooClose.isEmpty(), qPrintable(tooClose));
    }
    if (receiver.shape) {
        // An accepted shape reads and writes at full speed: no retry, no confirming read.
        QVERIFY2(outcome.ok, qPrintable(QStringLiteral("failed: ") + outcome.errors.join(QLatin1Char(' '))));
        const QStringList expected = receiver.noEcho ? readTwice(clean.commands) : clean.commands;
        QCOMPARE(shape(outcome.commands), shape(expected));
    }
}

QTEST_GUILESS_MAIN(TestExchangeReceivers)
#include "tst_exchange_receivers.moc"

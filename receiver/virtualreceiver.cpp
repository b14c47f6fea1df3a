// SPDX-License-Identifier: GPL-3.0-or-later
#include "receiver/virtualreceiver.h"

#include "model/bankstate.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace tqm4 {

namespace {
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool allUpperHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), isUpperHex);
}

QByteArray hex4(int address)
{
    return QByteArray::number(address & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

int searchPassCount(const CloneImage &image)
{
    int count = 0;
    for (int s = FirstSearchPassSlot; s < FirstPrioritySlot; ++s)
        count += image.MemEnable[s] ? 1 : 0;
    return count;
}
} // namespace

// Fires a callback at an absolute time on the steady clock, to the microsecond on Linux
// (a timerfd watched by the event loop), else through a precise QTimer.
class LineClock {
public:
    explicit LineClock(std::function<void()> fire) : m_fire(std::move(fire))
    {
#ifdef Q_OS_LINUX
        m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
                quint64 expirations = 0;
                [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
                m_armed = false;
                m_fire();
            });
            return;
        }
#endif
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_armed = false;
            m_fire();
        });
    }
    ~LineClock()
    {
#ifdef Q_OS_LINUX
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    bool armed() const { return m_armed; }
    void fireAt(qint64 ns)
    {
        m_armed = true;
#ifdef Q_OS_LINUX
        if (m_fd >= 0) {
            // steady_clock is CLOCK_MONOTONIC here; a time already past fires at once.
            ns = std::max<qint64>(ns, 1);
            itimerspec interval{};
            interval.it_value.tv_sec = ns / 1000000000;
            interval.it_value.tv_nsec = ns % 1000000000;
            ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &interval, nullptr);
            return;
        }
#endif
        const qint64 waitMs = std::max<qint64>(0, (ns - nowNs() + 500000) / 1000000);
        m_timer.start(int(waitMs));
    }
    void stop()
    {
        m_armed = false;
#ifdef Q_OS_LINUX
        if (m_fd >= 0) {
            itimerspec interval{};
            ::timerfd_settime(m_fd, 0, &interval, nullptr);
            return;
        }
#endif
        m_timer.stop();
    }

private:
    std::function<void()> m_fire;
    bool m_armed = false;
    QTimer m_timer;
#ifdef Q_OS_LINUX
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
#endif
};

VirtualReceiver::VirtualReceiver(QObject *parent) : QObject(parent), m_memory(BlockCount * 16, char(0xFF))
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, &VirtualReceiver::flush);
    m_lateTimer.setSingleShot(true);
    m_lateTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_lateTimer, &QTimer::timeout, this, &VirtualReceiver::endLateReply);
    m_heldTimer.setSingleShot(true);
    m_heldTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_heldTimer, &QTimer::timeout, this, &VirtualReceiver::handleHeld);
    m_ownLineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_ownLineTimer, &QTimer::timeout, this, &VirtualReceiver::sendOwnLine);
    m_dueTimer.setSingleShot(true);
    m_dueTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dueTimer, &QTimer::timeout, this, &VirtualReceiver::sendDue);
    m_strayTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_strayTimer, &QTimer::timeout, this, &VirtualReceiver::sendStray);
    loadFactoryFresh();
}

VirtualReceiver::~VirtualReceiver() = default;

void VirtualReceiver::loadFactoryFresh()
{
    m_memory.fill(char(0xFF));
    loadImage(StartupImage());
}

void VirtualReceiver::loadImage(const CloneImage &source)
{
    CloneImage image = source;
    EncodeSettings(image);
    EncodeBankTable(image);
    ChecksToLinks(image);
    EncodeLinkBlock(image);
    EncodeFlagBlocks(image);
    BuildSearchOrder(image);

    QString settings2 = image.SettingsBlock2;
    settings2.replace(SearchPassCountDigit, 2, QStringLiteral("%1").arg(searchPassCount(image), 2, 16, QLatin1Char('0')).toUpper());
    setBlock(SettingsBlock1Address, image.SettingsBlock1);
    setBlock(SettingsBlock2Address, settings2);
    for (int j = 0; j < BankTableBlockCount; ++j)
        setBlock(BlockAddress(BankTableAddress, j), image.BankBlocks[j]);
    for (int j = 0; j < FlagBlockCount; ++j)
        setBlock(BlockAddress(FlagBlocksAddress, j), image.FlagBlocks[j]);
    setBlock(LinkBlockAddress, image.LinkBlock);
    for (int j = 0; j < OrderBlockCount; ++j)
        setBlock(BlockAddress(OrderBlocksAddress, j), image.OrderBlocks[j]);
    for (const QString &command : PresetCommands(PresetGroup(image.Settings.model))) {
        // "AL~F" + address + "W" + 32 digits
        bool ok = false;
        const int address = command.mid(4, 4).toInt(&ok, 16);
        if (ok)
            setBlock(address, command.mid(9, 32));
    }
    for (int b = 0; b < BandCount; ++b)
        setBlock(VfoBandAddress(b), EncodeVfoRecord(image, b));
    for (int s = 0; s < RadioSlotCount; ++s)
        setBlock(ChannelAddress(s), EncodeChannelRecord(image, s));
}

QString VirtualReceiver::block(int address) const
{
    const int offset = (address & 0xFFF0);
    return QString::fromLatin1(m_memory.mid(offset, BlockBytes).toHex().toUpper());
}

void VirtualReceiver::setBlock(int address, const QString &hex32)
{
    const QByteArray hex = hex32.toLatin1().toUpper();
    if (hex.size() != 32 || !allUpperHex(hex))
        return;
    storeHex(address, hex);
}

void VirtualReceiver::storeHex(int address, const QByteArray &hex32)
{
    const QByteArray bytes = QByteArray::fromHex(hex32);
    m_memory.replace(address & 0xFFF0, BlockBytes, bytes);
}

QByteArray VirtualReceiver::dumpText() const
{
    QByteArray text;
    text.reserve(BlockCount * 39);
    for (int b = 0; b < BlockCount; ++b) {
        text += hex4(b * BlockBytes);
        text += ' ';
        text += m_memory.mid(b * BlockBytes, BlockBytes).toHex().toUpper();
        text += "\r\n";
    }
    return text;
}

void VirtualReceiver::setBaud(int baud)
{
    m_baud = std::max(0, baud);
    if (m_baud > 0 && !m_clock)
        m_clock = std::make_unique<LineClock>([this] { flush(); });
}

void VirtualReceiver::injectFault(Fault fault, int address, int times, const QByteArray &custom)
{
    if (times > 0)
        m_faults.append({fault, address, times, custom});
}

void VirtualReceiver::injectLateReply(int delayMs, int address, int times, WhileBusy whileBusy, int secondDelayMs)
{
    if (times > 0)
        m_faults.append({Fault::Late, address, times, {}, std::max(0, delayMs), whileBusy, secondDelayMs});
}

void VirtualReceiver::injectFaultEvery(Fault fault, int every)
{
    m_everyFaults.removeIf([fault](const std::pair<Fault, int> &f) { return f.first == fault; });
    if (every > 0 && fault != Fault::Late && fault != Fault::Custom)
        m_everyFaults.append({fault, every});
}

void VirtualReceiver::setOneBehind(bool on)
{
    m_oneBehind = on;
    if (!on)
        for (const QByteArray &reply : std::exchange(m_behind, {}))
            schedule(reply, m_latencyMs);
}

void VirtualReceiver::setStrayBytes(int intervalMs)
{
    if (intervalMs > 0 && !m_hungUp)
        m_strayTimer.start(intervalMs);
    else
        m_strayTimer.stop();
}

void VirtualReceiver::sendStray()
{
    // Line noise: a byte that is neither CR nor LF.
    static constexpr char strays[] = {'\xFF', '\0', '~', '*', 'U', '\x80'};
    queue(QByteArray(1, strays[m_strays++ % int(sizeof strays)]));
}

void VirtualReceiver::answer(const QByteArray &reply)
{
    if (m_oneBehind) {
        m_behind.append(reply); // leaves when the next command line has come in
        return;
    }
    schedule(reply, m_latencyMs);
}

void VirtualReceiver::schedule(const QByteArray &reply, int delayMs)
{
    // The answers leave in the order they were made, each no sooner than its own time.
    qint64 due = nowNs() + qint64(delayMs) * 1'000'000;
    if (m_due.isEmpty() && delayMs <= 0) {
        sendAnswer(reply);
        return;
    }
    if (!m_due.isEmpty())
        due = std::max(due, m_due.last().dueNs);
    m_due.append({due, reply});
    if (!m_dueTimer.isActive())
        sendDue();
}

void VirtualReceiver::sendDue()
{
    const qint64 now = nowNs();
    while (!m_due.isEmpty() && m_due.first().dueNs <= now + 500'000) {
        sendAnswer(m_due.takeFirst().reply);
        if (m_hungUp)
            return;
    }
    if (!m_due.isEmpty())
        m_dueTimer.start(int((m_due.first().dueNs - now + 999'999) / 1'000'000));
}

void VirtualReceiver::sendAnswer(const QByteArray &reply)
{
    if (m_hungUp)
        return;
    m_lastAnswer = reply;
    queue(m_prefix + reply + m_suffix);
    ++m_answersSent;
    if (m_xonXoffEvery > 0 && m_answersSent % m_xonXoffEvery == 0)
        queue(QByteArray("\x13\x11", 2)); // XOFF, XON
}

void VirtualReceiver::setOwnLines(int intervalMs)
{
    if (intervalMs > 0 && !m_hungUp)
        m_ownLineTimer.start(intervalMs);
    else
        m_ownLineTimer.stop();
}

void VirtualReceiver::sendOwnLine()
{
    // A position report: 32 characters, then CR LF.
    ++m_ownLines;
    QByteArray line = "$GPRMC," + QByteArray::number(120000 + m_ownLines % 6000).rightJustified(6, '0')
        + ",A,4807.038,N,01131.000,E";
    line = line.leftJustified(32, '0', true);
    queue(line + "\r\n");
}

void VirtualReceiver::sendLater(int delayMs, const QByteArray &bytes)
{
    ++m_scheduled;
    QTimer::singleShot(std::max(0, delayMs), Qt::PreciseTimer, this, [this, bytes, epoch = m_epoch] {
        if (epoch != m_epoch)
            return;
        --m_scheduled;
        sendAnswer(bytes);
    });
}

void VirtualReceiver::clearFaults()
{
    m_faults.clear();
    m_everyFaults.clear();
    m_heldStale.clear();
    m_heldStaleAddress = -1;
    m_ownLineTimer.stop();
    m_strayTimer.stop();
    m_hangUpAfter = -1;
}

void VirtualReceiver::endLateReply()
{
    if (!m_busy)
        return;
    sendAnswer(std::exchange(m_lateReply, {}));
    if (m_held.isEmpty()) {
        m_busy = false;
        return;
    }
    scheduleHeld();
}

void VirtualReceiver::scheduleHeld()
{
    // The next held line once what is on its way has left, and a moment to turn round.
    qint64 waitNs = 1'000'000;
    if (m_baud > 0)
        waitNs += qint64(m_pending.size()) * 10'000'000'000LL / m_baud;
    m_heldTimer.start(int((waitNs + 999'999) / 1'000'000));
}

void VirtualReceiver::handleHeld()
{
    // What came while busy, in order, one line at a time: each answer leaves on its own,
    // as a receiver that handles one command after the other sends them.
    const qsizetype cr = m_held.indexOf('\r');
    m_busy = false;
    if (cr < 0) {
        takeLine(std::exchange(m_held, {})); // a part line: reception as usual
        return;
    }
    const QByteArray line = m_held.left(cr + 1);
    m_held.remove(0, cr + 1);
    takeLine(line); // its echo went when it came
    if (m_busy || m_hungUp)
        return; // another late reply: the rest stays held
    if (!m_held.isEmpty()) {
        m_busy = true;
        scheduleHeld();
    }
}

void VirtualReceiver::setHangUpAfter(int commands)
{
    m_hangUpAfter = commands < 0 ? -1 : int(m_answered) + commands;
}

void VirtualReceiver::sendRaw(const QByteArray &bytes)
{
    queue(bytes);
}

void VirtualReceiver::receive(const QByteArray &bytes)
{
    // The cable: each line comes back as its echo as soon as it has been sent, whatever
    // the receiver does with it; then the receiver takes it.
    for (const char c : bytes) {
        if (m_hungUp)
            return;
        m_cableLine += c;
        if (c != '\r' && m_cableLine.size() < 256)
            continue;
        const QByteArray line = std::exchange(m_cableLine, {});
        if (m_echo && !echoless(line))
            queueEcho(echoOf(line));
        // What arrived, when it arrived: also the lines a busy receiver holds or loses.
        if (line.endsWith('\r')) {
            QByteArrayView text(line);
            text.chop(1);
            while (!text.isEmpty() && text.front() == '\n')
                text = text.sliced(1);
            ++m_commandCount;
            if (m_recording) {
                m_commands << QString::fromLatin1(text.toByteArray());
                m_commandTimes << nowNs();
            }
        }
        takeLine(line);
    }
}

const VirtualReceiver::ActiveFault *VirtualReceiver::faultFor(const QByteArray &line) const
{
    // The fault the receiver will take for this command line, if any.
    QByteArrayView text(line);
    while (!text.isEmpty() && text.front() == '\n')
        text = text.sliced(1);
    if (text.size() < 8 || !text.startsWith("AL~F"))
        return nullptr;
    const QByteArray digits = text.sliced(4, 4).toByteArray();
    if (!allUpperHex(digits) || digits.at(3) != '0')
        return nullptr;
    const int address = digits.toInt(nullptr, 16);
    for (const ActiveFault &f : m_faults)
        if (f.address == AnyAddress || f.address == address)
            return &f;
    return nullptr;
}

bool VirtualReceiver::echoless(const QByteArray &line) const
{
    // The faults that take the echo away too (a receiver and cable that say nothing, or
    // bytes of the test's own instead).
    const ActiveFault *f = faultFor(line);
    return f && (f->fault == Fault::Silent || f->fault == Fault::Custom);
}

QByteArray VirtualReceiver::echoOf(const QByteArray &line)
{
    QByteArray echo = line;
    if (!line.endsWith('\r'))
        return echo;
    // A character lost on the way back, in the middle of the line: a one-off fault is
    // used up here (the receiver itself takes the line whole).
    bool lose = false;
    for (const auto &[fault, every] : m_everyFaults)
        lose = lose || (fault == Fault::LostEchoCharacter && (m_commandCount + 1) % every == 0);
    if (const ActiveFault *f = faultFor(line); f && f->fault == Fault::LostEchoCharacter) {
        const qsizetype i = f - m_faults.constData();
        if (--m_faults[i].remaining <= 0)
            m_faults.removeAt(i);
        lose = true;
    }
    if (lose && echo.size() > 2)
        echo.remove((echo.size() - 1) / 2, 1);
    if (m_echoCrLf)
        echo += '\n';
    return echo;
}

void VirtualReceiver::queueEcho(const QByteArray &echo)
{
    if (m_hungUp)
        return;
    if (m_pending.isEmpty() || m_baud <= 0) {
        queue(echo); // unpaced, what is waiting has left already
        return;
    }
    // An answer is on its way: the echo and the answer mix, one character of each in turn.
    QByteArray mixed;
    mixed.reserve(m_pending.size() + echo.size());
    qsizetype i = 0;
    for (; i < echo.size() && i < m_pending.size(); ++i) {
        mixed += m_pending.at(i);
        mixed += echo.at(i);
    }
    mixed += m_pending.mid(i);
    mixed += echo.mid(i);
    m_pending = mixed;
    if (m_baud <= 0) {
        if (!m_flushTimer.isActive())
            m_flushTimer.start();
    } else if (!m_clock->armed()) {
        flush();
    }
}

void VirtualReceiver::takeLine(const QByteArray &bytes)
{
    if (m_hungUp)
        return;
    if (m_busy) {
        if (m_whileBusy == WhileBusy::Queue)
            m_held += bytes;
        return;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r') {
            const QByteArray line = m_line;
            m_line.clear();
            handleLine(line);
            if (m_hungUp)
                return;
            if (m_busy) {
                if (m_whileBusy == WhileBusy::Queue)
                    m_held += bytes.mid(i + 1);
                return;
            }
        } else if (c == '\n' && m_line.isEmpty()) {
            continue; // a stray line feed between commands
        } else if (m_line.size() < 128) {
            m_line += c;
        } else {
            m_line.clear(); // noise that never ends a line
        }
    }
}

bool VirtualReceiver::takeFault(int address, ActiveFault *fault)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        ActiveFault &f = m_faults[i];
        if (f.address != AnyAddress && f.address != address)
            continue;
        *fault = f;
        if (--f.remaining <= 0)
            m_faults.removeAt(i);
        return true;
    }
    return false;
}

void VirtualReceiver::handleLine(const QByteArray &line)
{
    if (m_hangUpAfter >= 0 && m_answered >= m_hangUpAfter) {
        hangUp();
        return;
    }
    ++m_answered;
    // One answer behind: the line that came in lets the answer before it go.
    for (const QByteArray &reply : std::exchange(m_behind, {}))
        schedule(reply, m_latencyMs);

    const bool isRead = line.size() == 9 && line.startsWith("AL~F") && line.at(8) == 'R';
    const bool isWrite = line.size() == 41 && line.startsWith("AL~F") && line.at(8) == 'W'
        && allUpperHex(QByteArrayView(line).sliced(9));
    const bool addressOk = line.size() >= 8 && allUpperHex(QByteArrayView(line).sliced(4, 4)) && line.at(7) == '0';
    const int address = addressOk ? line.mid(4, 4).toInt(nullptr, 16) : -2;

    ActiveFault taken{};
    bool faulty = takeFault(address, &taken);
    for (const auto &[everyFault, every] : m_everyFaults) {
        if (faulty || everyFault == Fault::LostEchoCharacter || m_answered % every != 0)
            continue;
        taken = ActiveFault{everyFault, AnyAddress, 1, {}};
        faulty = true;
    }
    const Fault fault = taken.fault;
    const QByteArray &custom = taken.custom;
    if (faulty && fault == Fault::Silent)
        return;
    if (faulty && fault == Fault::Custom) {
        if (addressOk && isWrite)
            storeHex(address, line.mid(9, 32));
        queue(custom);
        return;
    }
    if (!m_heldStale.isEmpty() && addressOk && (isRead || isWrite) && address != m_heldStaleAddress) {
        // The command is carried out without an answer; the one held back comes instead.
        if (isWrite)
            storeHex(address, line.mid(9, 32));
        schedule(std::exchange(m_heldStale, {}), 0); // right after the echo
        m_heldStaleAddress = -1;
        return;
    }
    if (faulty && fault == Fault::Stale && addressOk && (isRead || isWrite)) {
        if (isWrite)
            storeHex(address, line.mid(9, 32));
        m_heldStale = isRead ? QByteArray("\r\n") + m_memory.mid(address, 16).toHex().toUpper() + "\r\n"
                             : QByteArray("\r\nOK\r\n");
        m_heldStaleAddress = address;
        return;
    }
    if (faulty && fault == Fault::Repeat && addressOk && (isRead || isWrite)) {
        if (isWrite)
            storeHex(address, line.mid(9, 32));
        if (!m_lastAnswer.isEmpty())
            schedule(m_lastAnswer, 0); // right after the echo
        return;
    }
    if (!addressOk || (!isRead && !isWrite))
        return; // not a command of the protocol: echoed, never answered
    if (faulty && fault == Fault::NoReply)
        return;
    if (isWrite)
        storeHex(address, line.mid(9, 32));
    QByteArray reply = isRead ? QByteArray("\r\n") + m_memory.mid(address, 16).toHex().toUpper() + "\r\n"
                              : QByteArray("\r\nOK\r\n");
    if (faulty) {
        switch (fault) {
        case Fault::Garbled:
            reply = isRead ? QByteArray("\n\r") + reply.mid(2) : QByteArray("\r\nNG\r\n");
            break;
        case Fault::Partial:
            reply.truncate(reply.size() / 2);
            break;
        case Fault::Noise: {
            QByteArray noise(200, 'x');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char(0x20 + (i * 37) % 90); // printable, never CR or LF
            reply.prepend(noise);
            break;
        }
        case Fault::Late:
            // Late on top of the answer latency.
            if (taken.secondDelayMs >= 0)
                sendLater(m_latencyMs + taken.secondDelayMs, reply);
            if (taken.whileBusy == WhileBusy::Answer) {
                sendLater(m_latencyMs + taken.delayMs, reply); // later commands are answered meanwhile
                return;
            }
            // Busy until the reply leaves; what arrives meanwhile waits or is lost.
            m_busy = true;
            m_whileBusy = taken.whileBusy;
            m_lateReply = reply;
            m_lateTimer.start(m_latencyMs + taken.delayMs);
            return;
        case Fault::Twice:
            answer(reply);
            break;
        default:
            break;
        }
    }
    answer(reply);
}

void VirtualReceiver::hangUp()
{
    m_hungUp = true;
    ++m_epoch;
    m_scheduled = 0;
    m_ownLineTimer.stop();
    m_strayTimer.stop();
    m_dueTimer.stop();
    m_due.clear();
    m_behind.clear();
    m_heldStale.clear();
    m_heldStaleAddress = -1;
    m_cableLine.clear();
    m_pending.clear();
    m_line.clear();
    m_busy = false;
    m_held.clear();
    m_lateReply.clear();
    m_lateTimer.stop();
    m_heldTimer.stop();
    m_flushTimer.stop();
    if (m_clock)
        m_clock->stop();
    QTimer::singleShot(0, this, [this] { emit hungUp(); });
}

void VirtualReceiver::queue(const QByteArray &bytes)
{
    if (bytes.isEmpty() || m_hungUp)
        return;
    if (m_baud <= 0) {
        m_pending += bytes;
        if (!m_flushTimer.isActive())
            m_flushTimer.start();
        return;
    }
    const qint64 charNs = 10'000'000'000LL / m_baud;
    if (m_pending.isEmpty())
        m_nextDoneNs = std::max(nowNs(), m_lineFreeNs) + charNs;
    m_pending += bytes;
    if (!m_clock->armed())
        flush();
}

void VirtualReceiver::flush()
{
    if (m_pending.isEmpty() || m_hungUp)
        return;
    if (m_baud <= 0) {
        const QByteArray out = m_pending;
        m_pending.clear();
        emit output(out);
        return;
    }
    // Send every character whose time on the line is over, then sleep until the next
    // burst is due. Characters go out in bursts of up to 16 ms, as a USB serial adapter
    // delivers them; the last character of the queue leaves exactly on time. The timer is
    // armed early by the wake-up delay measured so far (at most half a character), so
    // that the characters leave on time rather than late by the process's own latency.
    const qint64 charNs = 10'000'000'000LL / m_baud;
    const qint64 now = nowNs();
    if (m_armedForNs > 0) {
        // How late the clock woke us (it was set m_wakeLeadNs early).
        const qint64 late = now + m_wakeLeadNs - m_armedForNs;
        m_wakeLeadNs = std::clamp<qint64>(m_wakeLeadNs + (late - m_wakeLeadNs) / 8, 0, charNs / 2);
        m_armedForNs = 0;
    }
    const qint64 horizon = now + m_wakeLeadNs;
    qsizetype due = 0;
    if (horizon >= m_nextDoneNs)
        due = std::min<qsizetype>(m_pending.size(), 1 + (horizon - m_nextDoneNs) / charNs);
    if (m_perCharacter)
        due = std::min<qsizetype>(due, 1); // one character a hand-over, each at its own time
    if (due > 0) {
        const QByteArray out = m_pending.left(due);
        m_pending.remove(0, due);
        m_lineFreeNs = m_nextDoneNs + (due - 1) * charNs;
        m_nextDoneNs += due * charNs;
        emit output(out);
        if (m_hungUp)
            return;
    }
    if (!m_pending.isEmpty()) {
        const qsizetype burst = m_perCharacter ? 1 : std::max<qint64>(1, 16'000'000 / charNs);
        const qsizetype group = std::min<qsizetype>(m_pending.size(), burst);
        m_armedForNs = m_nextDoneNs + (group - 1) * charNs;
        m_clock->fireAt(m_armedForNs - m_wakeLeadNs);
    }
}

} // namespace tqm4

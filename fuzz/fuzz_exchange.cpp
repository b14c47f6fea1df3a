// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange's reply handling: whatever the line delivers after each command, in any
// split and timing, including a device that vanishes mid-reply. The raw operations check
// every result against the reply grammar applied to exactly what the link read; the
// transfers check that a failed transfer reports one of the two messages once and a
// successful one none.

#include "fuzz_support.h"
#include "settings/defaults.h"

#include "link/seriallink.h"
#include "link/transfers.h"
#include "link/verify.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

// Runs one SerialLink operation against a scripted device and aborts when the outcome breaks a
// rule. ParseExchangeScript turns the input into an operation, an argument and reply segments; the
// ScriptedLine made from the segments is the link's device and also the record of what was sent
// and read. Raw commands are judged from that record by checkRead and checkWrite, whole transfers
// by checkTransfer from the messages an Observer collected.
constexpr int ReplyTimeoutMs = 1;

// Aborting is what makes the fuzzer keep the input as a finding. The checks rely on this never
// returning.
[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_exchange: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

// Percent encoding keeps control and non-ASCII bytes readable in the message: a reply of CR LF is
// shown as %0D%0A.
QString show(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding());
}

class Observer : public TransferObserver {
public:
    void transferFailed(LinkResult result, const QString &) override { errors << LinkResultMessage(result); }
    QStringList errors;
};

QString show(const ExchangeResult &got)
{
    static const char *const names[] = {"taken", "too short", "unframed"};
    return QStringLiteral("result %1, %2").arg(int(got.result)).arg(QLatin1String(names[int(got.judgement)]));
}

// A raw exchange result against the grammar on what the link read after the command.
// Before a command other than the last, after a failed attempt, the link waits for a
// quiet line; one that never falls quiet ends the exchange without sending anything.
void checkExchange(const ExchangeResult &got, bool write, const ScriptedLine &line, int commandsBefore)
{
    if (line.commandCount() == commandsBefore) {
        if (got.result != LinkResult::PortFailure
            && !(got.result == LinkResult::CommunicationFailure && got.judgement == ReplyJudgement::TooShort))
            fail("exchange without a command", show(got));
        return;
    }
    const QByteArray read = line.readSinceCommand();
    // The grammar looks at the characters as they come: a reply is taken at the character
    // that completes it, and what follows it in the same piece is no part of it.
    QByteArray judged = read;
    auto expected = [&](const QByteArray &received) {
        auto judge = [write](const QByteArray &r) { return write ? ExpectedWriteResult(r) : ExpectedReadResult(r); };
        for (qsizetype n = 1; n <= received.size(); ++n) {
            if (received.at(n - 1) == '\n' && judge(received.left(n)) == ReplyJudgement::Taken) {
                judged = received.left(n);
                return ReplyJudgement::Taken;
            }
        }
        judged = received;
        return judge(received);
    };
    auto agrees = [&](ReplyJudgement judgement) {
        if (got.judgement != judgement)
            return false;
        if (judgement != ReplyJudgement::Taken)
            return got.result == LinkResult::CommunicationFailure && got.reply.isEmpty();
        return got.result == LinkResult::Ok
            && got.reply == (write ? QString() : QString::fromLatin1(judged.right(SerialLink::ReadReplyLength)));
    };
    if (line.vanishedSinceCommand()) {
        if (got.result == LinkResult::PortFailure)
            return;
        // Only a reply that was already complete may win over the vanished device.
        if (!ReplyComplete(line.readBeforeVanish(), write) || !agrees(expected(read)))
            fail("exchange after vanish", show(got) + QLatin1String(" / ") + show(line.readBeforeVanish()));
        return;
    }
    if (got.result == LinkResult::PortFailure || !agrees(expected(read)))
        fail("exchange result", show(got) + QLatin1String(" on ") + show(read));
    if (!write && got.result == LinkResult::Ok && ReplyData(got.reply).size() != 32)
        fail("read data", got.reply);
}

void checkTransfer(bool ok, const Observer &observer)
{
    if (ok && !observer.errors.isEmpty())
        fail("successful transfer reported", observer.errors.join(QLatin1Char(',')));
    if (!ok) {
        if (observer.errors.size() != 1)
            fail("failed transfer must report once", observer.errors.join(QLatin1Char(',')));
        const QString &m = observer.errors.first();
        // Never "Internal Error"; a write on a line that shows no echo stops with its own.
        if (m != ComPortErrorMessage && m != CommunicationErrorMessage && m != NoEchoMessage)
            fail("unknown message", m);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    EnsureApplication();
    const ExchangeScript script = ParseExchangeScript(data, size);
    ScriptedLine line(script.segments, ReplyTimeoutMs * 2);
    SerialLink link;
    link.setReplyTimeout(ReplyTimeoutMs);
    link.setDevice(&line);
    static const CloneImage base = StartupImage();
    CloneImage image = base;
    const int view = int(script.argument % ViewCount);
    Observer observer;

    switch (script.operation) {
    case ExchangeOperation::RawRead:
    case ExchangeOperation::RawWrite:
    case ExchangeOperation::RawMixed:
        for (int n = 0; line.segmentsLeft(); ++n) {
            const bool write = script.operation == ExchangeOperation::RawWrite
                || (script.operation == ExchangeOperation::RawMixed && line.nextSegmentIsWrite());
            const int commandsBefore = line.commandCount();
            const LinkStep step = write ? RawWriteStep(n) : RawReadStep(n);
            checkExchange(link.exchangeOnce(step), write, line, commandsBefore);
        }
        break;
    case ExchangeOperation::ReadSteps:
        for (int n = 0; line.segmentsLeft(); ++n) {
            QString reply;
            const LinkResult result = link.step(RawReadStep(n), &reply);
            if (result == LinkResult::Ok
                && (reply.size() != 36 || !reply.startsWith(QLatin1String("\r\n")) || !reply.endsWith(QLatin1String("\r\n"))))
                fail("step reply", reply);
        }
        break;
    case ExchangeOperation::ReadBank:
        checkTransfer(ReadBank(image, link, observer).ok(), observer);
        break;
    case ExchangeOperation::SettingsRead:
        checkTransfer(SettingsRead(image, link, observer).ok(), observer);
        break;
    case ExchangeOperation::MemoryRead:
        checkTransfer(MemoryRead(image, view, link, observer).ok(), observer);
        break;
    case ExchangeOperation::MemoryWrite:
        checkTransfer(MemoryWrite(image, view, link, observer).ok(), observer);
        break;
    case ExchangeOperation::SettingsWrite:
        checkTransfer(SettingsWrite(image, link, observer).ok(), observer);
        break;
    case ExchangeOperation::WriteBank:
        checkTransfer(WriteBankTransfer(image, link, observer).ok(), observer);
        break;
    case ExchangeOperation::Verify: {
        const CloneImage before = image;
        const VerifyResult result = VerifyView(image, view, link, observer);
        checkTransfer(result.outcome.ok(), observer);
        if (result.matches() && !result.differences.isEmpty())
            fail("a match with differences", QString());
        if (result.differs() && result.differences.isEmpty())
            fail("differences without any", QString());
        if (VerifyResultLines(result).isEmpty())
            fail("no result lines", QString());
        break;
    }
    case ExchangeOperation::Count:
        break;
    }
    if (link.isBusy())
        fail("link still busy", QString());
    link.setDevice(nullptr);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link_support.h"
#include "settings/defaults.h"

#include "model/codecs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>

#include <algorithm>

namespace tqm4::test {

namespace {
QString buttonsName(TransferObserver::Buttons which)
{
    switch (which) {
    case TransferObserver::Buttons::Memory: return QStringLiteral("Memory");
    case TransferObserver::Buttons::Bank: return QStringLiteral("Bank");
    case TransferObserver::Buttons::Settings: return QStringLiteral("Settings");
    }
    // Reached only by a value outside the enumerators; without a default label, the compiler can
    // warn when a new group has no case here.
    return {};
}

// Pads to at least four digits, so 0x1C0 gives "01C0"; a larger address is not cut and would shift
// the positions shape() relies on.
QString hex4(int address)
{
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}
} // namespace

// Adds one entry to both errors and details, so the same index in each belongs to the same
// failure; the event keeps its place among the other reports.
void RecordingObserver::transferFailed(LinkResult result, const QString &detail)
{
    const QString message = LinkResultMessage(result);
    errors << message;
    details << detail;
    events << QStringLiteral("error ") + message;
}

void RecordingObserver::progressStarted(int maximum)
{
    progressMaximum = maximum;
    events << QStringLiteral("progress start %1").arg(maximum);
}

// Keeps just the latest value and adds no event, so expected event lists do not depend on how many
// steps a transfer reports.
void RecordingObserver::progressChanged(int value)
{
    lastProgress = value;
}

void RecordingObserver::progressFinished()
{
    events << QStringLiteral("progress end");
}

void RecordingObserver::buttonsBusy(Buttons which, bool busy)
{
    events << (busy ? QStringLiteral("busy ") : QStringLiteral("idle ")) + buttonsName(which);
}

// Keeps a running depth for each group name. An "idle" that comes before its "busy" drops the
// depth to -1 and fails at once, although the totals would even out later; nested pairs are
// accepted.
bool RecordingObserver::buttonsBalanced() const
{
    QMap<QString, int> depth;
    for (const QString &e : events) {
        if (e.startsWith(QLatin1String("busy ")))
            ++depth[e.mid(5)];
        else if (e.startsWith(QLatin1String("idle ")) && --depth[e.mid(5)] < 0)
            return false;
    }
    for (int d : depth)
        if (d != 0)
            return false;
    return true;
}

// Wires the link to the device, but not the observer: a transfer run on the rig has to be handed
// it, or errors and events stay empty.
LinkRig::LinkRig(int replyTimeoutMs)
{
    link.setDevice(&device);
    link.setReplyTimeout(replyTimeoutMs);
}

QString readLine(int address)
{
    return QStringLiteral("AL~F") + hex4(address) + QLatin1Char('R');
}

// The data is appended as given, with no check of its length or case.
QString writeLine(int address, const QString &hex32)
{
    return QStringLiteral("AL~F") + hex4(address) + QLatin1Char('W') + hex32;
}

QStringList readLines(int firstAddress, int count)
{
    QStringList lines;
    for (int j = 0; j < count; ++j)
        lines << readLine(BlockAddress(firstAddress, j));
    return lines;
}

// In "AL~F01C0R" the address is at positions 4 to 7 and the letter at 8, giving "R01C0". Write
// data is dropped, so lists compare by order and address alone, against readShape() and
// writeShape().
QStringList shape(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out << line.mid(8, 1) + line.mid(4, 4);
    return out;
}

QStringList readShape(int firstAddress, int count)
{
    QStringList out;
    for (int j = 0; j < count; ++j)
        out << QStringLiteral("R") + hex4(BlockAddress(firstAddress, j));
    return out;
}

QStringList writeShape(int firstAddress, int count)
{
    QStringList out;
    for (int j = 0; j < count; ++j)
        out << QStringLiteral("W") + hex4(BlockAddress(firstAddress, j));
    return out;
}

int channelAddress(int slot)
{
    return ChannelAddress(slot);
}

// Returns nothing when the time runs out, so a caller that needs to know must ask the receiver
// itself. The last processEvents() delivers what was still queued when the loop ended.
void WaitUntilIdle(VirtualReceiver &receiver, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while ((receiver.isBusy() || receiver.pendingOutput() > 0) && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

void SetChannel(CloneImage &image, int slot, double mhz, int mode, int step, int tone)
{
    // Build the record and decode it, so that both forms agree as a read would leave them.
    const QString freq = QStringLiteral("%1").arg(mhz, 11, 'f', 6, QLatin1Char('0')); // 0145.500000
    // Leaves out the decimal point: 145.5 becomes "0145500000". With seven two-digit bytes and the
    // eight fixed digits, the record is 32 hexadecimal digits long. A frequency of 10000 MHz or
    // more would break these positions.
    QString record = freq.left(4) + freq.right(6);
    auto byte = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    record += byte(mode) + byte(step) + byte(0) + byte(3) + byte(4) + byte(tone) + byte(16) + QStringLiteral("00600000");
    DecodeChannelRecord(image, QStringLiteral("\r\n") + record, slot);
    image.MemEnable[slot] = true;
}

CloneImage SampleImage()
{
    // The remainders keep mode within 0 to 2, step within 0 to 11 and tone within 0 to 38. Slot 7,
    // for example, gets 100.0875 MHz, mode 1, step 7 and tone 7.
    CloneImage image = StartupImage();
    for (int s = 0; s < RadioSlotCount; s += 7)
        SetChannel(image, s, 100.0 + s * 0.0125, s % 3, s % 12, s % 39);
    for (int s = FirstSearchPassSlot; s < FirstSearchPassSlot + 12; ++s)
        SetChannel(image, s, 150.0 - (s - FirstSearchPassSlot), 0, 1, 8);
    // Has to follow the SetChannel() calls, since each of them enables its slot again.
    for (int s = 0; s < SlotCount; s += 11)
        image.MemEnable[s] = false;
    image.LinkFlags[0] = image.LinkFlags[2] = true;
    image.LinkFlags[0] = image.LinkFlags[2] = true;
    return image;
}

CloneImage ExchangeReceiverContent()
{
    CloneImage image = SampleImage();
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        SetChannel(image, s, 430.0 + (s - FirstPrioritySlot) * 1.25, s % 3, 5, s % 39);
    for (int b = 0; b < BandCount; ++b) {
        // The value and its text are set together; they are separate fields, and changing one
        // alone would leave the two forms disagreeing.
        image.VfoValue[b][FieldFrequency] = 10.5 + 7 * b;
        image.VfoText[b][FieldFrequency] = FormatMHz(10.5 + 7 * b);
    }
    // Flipped after the priority slots are filled, because SetChannel() would set their flags back
    // to true.
    for (int s = 0; s < SlotCount; s += 3)
        image.MemEnable[s] = !image.MemEnable[s];
    return image;
}

CloneImage ExchangeImageToWrite()
{
    CloneImage image = SampleImage();
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        SetChannel(image, s, 150.0 + (s - FirstPrioritySlot) * 0.5, 1, 2, 7);
    for (int b = 0; b < BandCount; ++b) {
        // Never equal to the receiver's 10.5 + 7 * b: the two would meet at b = 9.9375, which is
        // no band. A VFO band that was not written therefore shows up in the comparison.
        image.VfoValue[b][FieldFrequency] = 50.25 + 3 * b;
        image.VfoText[b][FieldFrequency] = FormatMHz(50.25 + 3 * b);
    }
    image.Settings.volume = 21;
    return image;
}

CloneImage ExchangeImageToWriteWithFlags()
{
    CloneImage image = ExchangeImageToWrite();
    // Flips the flags and leaves the records alone, so the channel data stays that of
    // ExchangeImageToWrite().
    for (int s = FirstSearchPassSlot; s < FirstSearchPassSlot + 40; ++s)
        image.MemEnable[s] = !image.MemEnable[s];
    image.LinkFlags[2] = !image.LinkFlags[2];
    return image;
}

// The order matters to whoever reads a verdict: ExchangeVerdict() reports positions in this list.
// The first RadioSlotCount positions are slot numbers, and the VFO bands follow.
QStringList ExchangeReadResult(const CloneImage &image)
{
    QStringList out;
    for (int s = 0; s < RadioSlotCount; ++s)
        out << EncodeChannelRecord(image, s) + (image.MemEnable[s] ? QLatin1Char('1') : QLatin1Char('0'));
    for (int b = 0; b < BandCount; ++b)
        out << EncodeVfoRecord(image, b);
    for (const QString &block : image.BankBlocks)
        out << block;
    for (const QString &block : image.FlagBlocks)
        out << block;
    out << image.LinkBlock << image.SettingsBlock1 << image.SettingsBlock2;
    for (int i = 0; i < BankCount; ++i)
        out << QString::number(image.BankSizes[i]) + (image.LinkFlags[i] ? QLatin1Char('L') : QLatin1Char('-'));
    return out;
}

QStringList DifferentBlocks(const QByteArray &a, const QByteArray &b)
{
    QStringList out;
    // Runs to the end of the longer array; mid() past the end gives an empty piece, so blocks that
    // only one side has count as different.
    for (int offset = 0; offset < std::max(a.size(), b.size()); offset += BlockBytes)
        if (a.mid(offset, BlockBytes) != b.mid(offset, BlockBytes))
            out << hex4(offset);
    return out;
}

ExchangeOutcome RunExchange(int timeoutMs, const ExchangeTransfer &transfer,
                            const std::function<void(VirtualReceiver &)> &setUp)
{
    LinkRig rig(timeoutMs);
    rig.receiver.setBaud(115200);
    rig.receiver.loadImage(ExchangeReceiverContent());
    // Runs after the baud rate and content are set, so that it can override either of them.
    if (setUp)
        setUp(rig.receiver);
    // Has to be on before the transfer starts, as sentLinesAtOnce() is collected from it
    // afterwards for AttemptsTooClose().
    rig.link.setNoteSentLines(true);
    ExchangeOutcome outcome;
    outcome.ok = transfer(rig, &outcome.read);
    // Comes before the copies below, so that commands the receiver still holds are carried out and
    // counted in its memory and command list.
    WaitUntilIdle(rig.receiver, 30000);
    outcome.errors = rig.observer.errors;
    outcome.memory = rig.receiver.memory();
    outcome.commands = rig.receiver.commands();
    outcome.timesNs = rig.receiver.commandTimesNs();
    outcome.sentAtOnce = rig.link.sentLinesAtOnce();
    return outcome;
}

QString ExchangeVerdict(const ExchangeOutcome &outcome, const ExchangeOutcome &clean, bool isRead,
                        const QStringList &failures)
{
    if (!outcome.ok) {
        // A failed transfer is judged by its messages alone; its data and the receiver's memory
        // are not compared. Two messages are wrong even when both are in the list.
        const bool honest = failures.isEmpty() ? outcome.errors.isEmpty()
                                               : outcome.errors.size() == 1 && failures.contains(outcome.errors.first());
        return honest ? QString() : QStringLiteral("failed with the messages: ") + outcome.errors.join(QStringLiteral(" | "));
    }
    if (!outcome.errors.isEmpty())
        return QStringLiteral("success, yet the messages: ") + outcome.errors.join(QStringLiteral(" | "));
    QStringList wrong;
    if (isRead) {
        // value() gives an empty string past the end, so a read that left too few or too many
        // lines differs there instead of stopping the test.
        for (qsizetype i = 0; i < std::max(outcome.read.size(), clean.read.size()); ++i)
            if (outcome.read.value(i) != clean.read.value(i))
                wrong << QString::number(i);
        if (!wrong.isEmpty())
            return QStringLiteral("wrong data, success: %1 lines (%2)").arg(wrong.size()).arg(wrong.mid(0, 12).join(QLatin1Char(' ')));
    } else {
        wrong = DifferentBlocks(outcome.memory, clean.memory);
        if (!wrong.isEmpty())
            return QStringLiteral("written wrong, success: %1 blocks (%2)").arg(wrong.size()).arg(wrong.mid(0, 12).join(QLatin1Char(' ')));
    }
    return {};
}

QString AttemptsTooClose(const ExchangeOutcome &outcome, int timeoutMs)
{
    for (qsizetype i = 1; i < outcome.commands.size(); ++i) {
        // Only a line identical to its direct predecessor counts as a repeat, data included for a
        // write. Where sentAtOnce has no entry, value() gives false and the gap is still checked.
        if (outcome.commands.at(i) != outcome.commands.at(i - 1) || outcome.sentAtOnce.value(i))
            continue;
        const double apartMs = (outcome.timesNs.at(i) - outcome.timesNs.at(i - 1)) / 1e6;
        // The five percent allows for timer inaccuracy: with a time-out of 100 ms, a repeat after
        // 96 ms passes and one after 90 ms is reported. left(9) keeps the command and address
        // without the write data.
        if (apartMs < timeoutMs * 0.95)
            return QStringLiteral("%1 again after %2 ms").arg(outcome.commands.at(i).left(9)).arg(apartMs);
    }
    return {};
}

} // namespace tqm4::test

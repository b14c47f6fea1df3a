// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfers.h"

#include "model/bankstate.h"
#include "model/codecs.h"
#include "model/memorymap.h"
#include "model/memoryview.h"
#include "link/seriallink.h"
#include "settings/defaults.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <new>

namespace tqm4 {

namespace {
using Buttons = TransferObserver::Buttons;

static_assert(std::tuple_size_v<decltype(CloneImage::FlagBlocks)> == FlagBlockCount);
static_assert(std::tuple_size_v<decltype(CloneImage::BankBlocks)> == BankTableBlockCount);
static_assert(std::tuple_size_v<decltype(CloneImage::OrderBlocks)> == OrderBlockCount);

// A group of buttons disabled for as long as the guard lives.
class ButtonsBusy {
public:
    ButtonsBusy(TransferObserver &observer, Buttons which) : m_observer(observer), m_which(which)
    {
        m_observer.buttonsBusy(m_which, true);
    }
    ~ButtonsBusy() { m_observer.buttonsBusy(m_which, false); }

private:
    TransferObserver &m_observer;
    Buttons m_which;
};

// The progress bar, shown at 0 while the guard lives and hidden on every way out.
class ProgressShown {
public:
    explicit ProgressShown(TransferObserver &observer) : m_observer(observer) { m_observer.progressStarted(0); }
    ~ProgressShown() { m_observer.progressFinished(); }

private:
    TransferObserver &m_observer;
};

// Runs a body that reports its own failures. Port failures and failed steps come back as
// results, so no exception is expected: one that comes is a fault of the program and is
// reported as such, with its text, and never as a cable fault.
template <typename Body>
bool guarded(TransferObserver &observer, Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc &) {
        observer.transferFailed(LinkResult::InternalError, QStringLiteral("Out of memory."));
    } catch (const std::exception &e) {
        const QString what = QString::fromLocal8Bit(e.what());
        observer.transferFailed(LinkResult::InternalError, what.isEmpty() ? QStringLiteral("An exception.") : what);
    } catch (...) {
        observer.transferFailed(LinkResult::InternalError, QStringLiteral("An unknown exception."));
    }
    return false;
}

// The steps just taken, watched before their data are used or the transfer ends (see
// SerialLink::confirmRecentSteps); reports a failure as a step does.
bool confirmed(SerialLink &link, TransferObserver &observer)
{
    return ConfirmRecentSteps(link, observer);
}

// Runs a transfer under the link's lock.
template <typename Body>
bool runTransfer(SerialLink &link, TransferObserver &observer, Body body)
{
    TransferLock lock(link);
    if (!lock)
        return false;
    return guarded(observer, [&] { return body() && confirmed(link, observer); });
}

bool readBlocks(SerialLink &link, TransferObserver &observer, int firstAddress, QString *blocks, int count)
{
    for (int j = 0; j < count; ++j) {
        QString reply;
        if (!ReadStep(link, BlockAddress(firstAddress, j), &reply, observer))
            return false; // blocks read so far stay
        blocks[j] = ReplyData(reply);
    }
    return true;
}

bool writeBlocks(SerialLink &link, TransferObserver &observer, int firstAddress, const QString *blocks, int count)
{
    for (int j = 0; j < count; ++j) {
        if (!WriteStep(link, BlockAddress(firstAddress, j), blocks[j], observer))
            return false;
    }
    return true;
}

// --- Block readers and writers ---------------------------------------------------------

bool readEnableFlags(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    if (!readBlocks(link, observer, FlagBlocksAddress, image.FlagBlocks.data(), FlagBlockCount))
        return false;
    DecodeFlagBlocks(image);
    return true;
}

bool readBankTable(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Bank);
    return readBlocks(link, observer, BankTableAddress, image.BankBlocks.data(), BankTableBlockCount);
}

bool readLinkBlock(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    QString reply;
    if (!ReadStep(link, LinkBlockAddress, &reply, observer))
        return false;
    image.LinkBlock = ReplyData(reply);
    DecodeLinkBlock(image);
    return true;
}

bool writeBankBlocks(const CloneImage &sent, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Bank);
    return writeBlocks(link, observer, BankTableAddress, sent.BankBlocks.data(), BankTableBlockCount);
}

bool writeLinkBlock(const CloneImage &sent, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Bank);
    return WriteStep(link, LinkBlockAddress, sent.LinkBlock, observer);
}

int enabledSearchPassCount(const CloneImage &image)
{
    return int(std::count(image.MemEnable.begin() + FirstSearchPassSlot, image.MemEnable.begin() + FirstPrioritySlot, true));
}

// The bank table and the link block as a write sends them, taken from the image at the
// start: the bank table with the 1000-channel cut (the image shows the cut sizes at once),
// the links from the bank page's check boxes.
CloneImage takeBankTable(CloneImage &image, const CloneImage &source, TransferObserver &observer)
{
    CloneImage sent = source;
    EncodeBankTable(sent); // may cut the sizes to 1000 channels
    image.BankSizes = sent.BankSizes;
    image.BankText = sent.BankText;
    image.BankBlocks = sent.BankBlocks;
    observer.bankSizesChanged();
    ChecksToLinks(sent);
    EncodeLinkBlock(sent);
    return sent;
}

// After the bank table went out: the image's links are those being sent (a link on an
// empty bank cleared, its check box too).
void takeLinks(CloneImage &image, const CloneImage &sent, TransferObserver &observer)
{
    image.LinkFlags = sent.LinkFlags;
    image.LinkBlock = sent.LinkBlock;
    observer.linksChanged();
}

// --- The transfers, without the lock --------------------------------------------------

bool memoryRead(CloneImage &image, int view, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Memory);
    ProgressShown progress(observer);
    if (!readEnableFlags(image, link, observer))
        return false;
    if (!readBankTable(image, link, observer))
        return false;
    DecodeBankTable(image);
    observer.bankSizesChanged();
    observer.rowsChanged();
    if (!readLinkBlock(image, link, observer))
        return false;
    LinksToChecks(image);
    observer.linksChanged();

    // The range follows the bank sizes just read.
    const SlotRange range = ViewRange(image, view);
    observer.progressStarted(std::max(0, range.count - 1));
    bool ok = true;
    for (int c = 0; c < range.count; ++c) {
        const int slot = range.first + c;
        observer.progressChanged(c);
        QString reply;
        if (!ReadStep(link, ChannelAddress(slot), &reply, observer)) {
            ok = false; // later slots keep their old contents
            break;
        }
        if (!DecodeChannelRecord(image, reply, slot)) {
            image.MemValue[slot][FieldFrequency] = 0;
            image.MemText[slot][FieldFrequency].clear();
            image.MemEnable[slot] = false;
        }
    }
    observer.channelsChanged();
    return ok;
}

bool readBankButton(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    if (!readBankTable(image, link, observer))
        return false;
    DecodeBankTable(image);
    observer.bankSizesChanged();
    if (!readLinkBlock(image, link, observer))
        return false;
    LinksToChecks(image);
    observer.linksChanged();
    return true;
}

// A memory write of the view from `source` (the image as it was when the write began);
// `image` takes the cut bank sizes, the links sent and the merged enable flags.
bool memoryWrite(CloneImage &image, const CloneImage &source, int view, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Memory);
    ProgressShown progress(observer);
    const SlotRange range = ViewRange(source, view); // before the bank table's cut
    const bool searchPass = view == ViewSearchPass || view == ViewAll;

    // Everything sent, taken now.
    CloneImage sent = takeBankTable(image, source, observer);
    QStringList records;
    records.reserve(range.count);
    for (int c = 0; c < range.count; ++c)
        records << EncodeChannelRecord(sent, range.first + c);
    // The search-pass slots all belong to the views that send the order table, so the
    // table and the count follow the flags taken here.
    if (searchPass)
        BuildSearchOrder(sent);
    const int searchPassCount = enabledSearchPassCount(sent);

    if (!writeBankBlocks(sent, link, observer))
        return false;
    observer.rowsChanged();
    takeLinks(image, sent, observer);
    if (!writeLinkBlock(sent, link, observer))
        return false;

    // The enable-flag merge: the receiver's flags, except for the slots being written.
    image.EnableBackup = sent.MemEnable;
    if (!readEnableFlags(image, link, observer) || !confirmed(link, observer))
        return false;
    for (int c = 0; c < range.count; ++c)
        image.MemEnable[range.first + c] = image.EnableBackup[range.first + c];
    EncodeFlagBlocks(image);
    if (!writeBlocks(link, observer, FlagBlocksAddress, image.FlagBlocks.data(), FlagBlockCount))
        return false;

    if (searchPass) {
        image.OrderBlocks = sent.OrderBlocks;
        if (!writeBlocks(link, observer, OrderBlocksAddress, sent.OrderBlocks.data(), OrderBlockCount))
            return false;
        // Settings block 2 as the receiver holds it, with the search-pass count in byte 2.
        QString reply;
        if (!ReadStep(link, SettingsBlock2Address, &reply, observer) || !confirmed(link, observer))
            return false;
        QString block = ReplyData(reply);
        block.replace(SearchPassCountDigit, 2, QStringLiteral("%1").arg(searchPassCount, 2, 16, QLatin1Char('0')).toUpper());
        if (!WriteStep(link, SettingsBlock2Address, block, observer))
            return false;
    }

    observer.progressStarted(std::max(0, range.count - 1));
    for (int c = 0; c < range.count; ++c) {
        observer.progressChanged(c);
        if (!WriteStep(link, ChannelAddress(range.first + c), records.at(c), observer))
            return false;
    }
    return true;
}

bool writeBankButton(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    const CloneImage sent = takeBankTable(image, CloneImage(image), observer);
    if (!writeBankBlocks(sent, link, observer))
        return false;
    observer.rowsChanged();
    observer.channelsChanged();
    takeLinks(image, sent, observer);
    return writeLinkBlock(sent, link, observer);
}

bool settingsRead(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Settings);
    QString reply;
    if (!ReadStep(link, SettingsBlock1Address, &reply, observer))
        return false;
    image.SettingsBlock1 = ReplyData(reply);
    if (!ReadStep(link, SettingsBlock2Address, &reply, observer))
        return false; // block 1 holds the new data, block 2 the old; nothing decoded
    image.SettingsBlock2 = ReplyData(reply);
    DecodeSettings(image);
    observer.settingsChanged();

    bool ok = true;
    for (int b = 0; b < BandCount; ++b) {
        if (!ReadStep(link, VfoBandAddress(b), &reply, observer)) {
            ok = false; // the bands read so far stay
            break;
        }
        DecodeVfoRecord(image, reply, b);
    }
    observer.vfoChanged();
    return ok;
}

// A preset command ("AL~F" + four hex digits + "W" + 32 hex digits) as the step it is.
LinkStep presetStep(const QString &command)
{
    return LinkStep::Write(command.mid(4, 4).toInt(nullptr, 16), command.mid(9, 32));
}

LinkResult sendPresetCommands(SerialLink &link, const QStringList &commands)
{
    for (const QString &command : commands) {
        const LinkResult result = link.step(presetStep(command));
        if (result != LinkResult::Ok)
            return result;
    }
    return LinkResult::Ok;
}

// A settings write from `source` (the image as it was when the write began): both
// settings blocks, the VFO records and the presets of its model are taken at the start.
bool settingsWrite(CloneImage &image, const CloneImage &source, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Settings);
    CloneImage sent = source;
    EncodeSettings(sent);
    image.SettingsBlock1 = sent.SettingsBlock1;
    image.SettingsBlock2 = sent.SettingsBlock2;
    QStringList vfo;
    for (int b = 0; b < BandCount; ++b)
        vfo << EncodeVfoRecord(sent, b);
    const QStringList presets = PresetCommands(PresetGroup(sent.Settings.model));

    if (!WriteStep(link, SettingsBlock1Address, sent.SettingsBlock1, observer))
        return false;
    if (!WriteStep(link, SettingsBlock2Address, sent.SettingsBlock2, observer))
        return false;
    for (int b = 0; b < BandCount; ++b) {
        if (!WriteStep(link, VfoBandAddress(b), vfo.at(b), observer))
            return false;
    }
    if (const LinkResult result = sendPresetCommands(link, presets); result != LinkResult::Ok) {
        // Ten failed attempts and a port failure alike end here (a stop says nothing).
        ReportFailure(link, result == LinkResult::Cancelled ? result : LinkResult::CommunicationFailure, observer);
        return false;
    }
    return true;
}

// Between the halves of an "ALL" entry: the memory grid switches to the view "All".
void selectAllView(TransferObserver &observer)
{
    observer.rowsChanged();
    observer.channelsChanged();
}
} // namespace

QString BlockListText(const QList<int> &addresses)
{
    auto hex = [](int a) { return QStringLiteral("%1").arg(a & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(); };
    QStringList parts;
    for (qsizetype i = 0; i < addresses.size();) {
        qsizetype j = i;
        while (j + 1 < addresses.size() && addresses[j + 1] == addresses[j] + BlockBytes)
            ++j;
        parts << (j == i ? hex(addresses[i]) : hex(addresses[i]) + QLatin1Char('-') + hex(addresses[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

bool SendPresets(SerialLink &link, int group)
{
    return sendPresetCommands(link, PresetCommands(group)) == LinkResult::Ok;
}

void ReportFailure(SerialLink &link, LinkResult result, TransferObserver &observer)
{
    if (link.isCancelled() || result == LinkResult::Ok || result == LinkResult::Cancelled || result == LinkResult::Busy)
        return; // stopped on request: the caller says what is left
    if (!link.writtenBlocks().isEmpty())
        observer.blocksMayHaveBeenWritten(link.writtenBlocks());
    observer.transferFailed(result, result == LinkResult::PortFailure ? link.lastErrorDetail() : QString());
}

bool ReadStep(SerialLink &link, int address, QString *reply, TransferObserver &observer)
{
    const LinkResult result = link.readStep(address, reply);
    ReportFailure(link, result, observer);
    return result == LinkResult::Ok;
}

bool WriteStep(SerialLink &link, int address, const QString &hex32, TransferObserver &observer)
{
    const LinkResult result = link.writeStep(address, hex32);
    ReportFailure(link, result, observer);
    return result == LinkResult::Ok;
}

bool ConfirmRecentSteps(SerialLink &link, TransferObserver &observer)
{
    const LinkResult result = link.confirmRecentSteps();
    ReportFailure(link, result, observer);
    return result == LinkResult::Ok;
}

bool RunGuarded(TransferObserver &observer, const std::function<bool()> &body)
{
    return guarded(observer, body);
}

namespace {
// Hears what a transfer reports, keeps the first failure and the blocks that may have been
// written, and passes everything on.
class Heard : public ForwardingObserver {
public:
    using ForwardingObserver::ForwardingObserver;
    void transferFailed(LinkResult result, const QString &detail) override
    {
        if (!failed) {
            failed = true;
            this->result = result;
            this->detail = detail;
        }
        ForwardingObserver::transferFailed(result, detail);
    }
    void blocksMayHaveBeenWritten(const QList<int> &addresses) override
    {
        written = addresses;
        ForwardingObserver::blocksMayHaveBeenWritten(addresses);
    }

    bool failed = false;
    LinkResult result = LinkResult::Ok;
    QString detail;
    QList<int> written;
};
} // namespace

TransferOutcome OutcomeOf(SerialLink &link, TransferObserver &observer,
                          const std::function<bool(TransferObserver &heard)> &body)
{
    TransferOutcome outcome;
    if (link.isBusy()) {
        outcome.result = LinkResult::Busy;
        return outcome;
    }
    Heard heard(observer);
    const bool ok = guarded(heard, [&] { return body(heard); });
    if (ok && !heard.failed)
        return outcome;
    if (heard.failed) {
        outcome.result = heard.result;
        outcome.detail = heard.detail;
    } else {
        outcome.result = LinkResult::Cancelled; // a step that fails without a word was stopped
    }
    outcome.written = heard.written.isEmpty() ? link.writtenBlocks() : heard.written;
    return outcome;
}

TransferOutcome MemoryRead(CloneImage &image, int view, SerialLink &link, TransferObserver &observer)
{
    return OutcomeOf(link, observer, [&](TransferObserver &heard) {
        return runTransfer(link, heard, [&] { return memoryRead(image, view, link, heard); });
    });
}

TransferOutcome ReadBank(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return OutcomeOf(link, observer, [&](TransferObserver &heard) {
        return runTransfer(link, heard, [&] { return readBankButton(image, link, heard); });
    });
}

TransferOutcome MemoryWrite(CloneImage &image, int view, SerialLink &link, TransferObserver &observer)
{
    return OutcomeOf(link, observer, [&](TransferObserver &heard) {
        return runTransfer(link, heard, [&] { return memoryWrite(image, CloneImage(image), view, link, heard); });
    });
}

TransferOutcome WriteBankTransfer(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return OutcomeOf(link, observer, [&](TransferObserver &heard) {
        return runTransfer(link, heard, [&] { return writeBankButton(image, link, heard); });
    });
}

TransferOutcome SettingsRead(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return OutcomeOf(link, observer, [&](TransferObserver &heard) {
        return runTransfer(link, heard, [&] { return settingsRead(image, link, heard); });
    });
}

TransferOutcome SettingsWrite(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return OutcomeOf(link, observer, [&](TransferObserver &heard) {
        return runTransfer(link, heard, [&] { return settingsWrite(image, CloneImage(image), link, heard); });
    });
}

// Each half runs guarded on its own: whatever ends the settings half, the memory half
// runs (unless the transfer was cancelled).
TransferOutcome ReadAll(CloneImage &image, SerialLink &link, TransferObserver &observer, AllHalves *halves)
{
    AllHalves ended;
    if (halves)
        *halves = ended;
    const TransferOutcome outcome = OutcomeOf(link, observer, [&](TransferObserver &heard) {
        TransferLock lock(link);
        if (!lock)
            return false;
        heard.allHalfStarted(TransferObserver::AllHalf::Settings);
        ended.settings = guarded(heard, [&] { return settingsRead(image, link, heard) && confirmed(link, heard); });
        if (link.isCancelled())
            return false;
        ended.memory = guarded(heard, [&] {
            heard.allHalfStarted(TransferObserver::AllHalf::Memory);
            selectAllView(heard);
            return memoryRead(image, ViewAll, link, heard) && confirmed(link, heard);
        });
        return ended.settings && ended.memory;
    });
    if (halves)
        *halves = ended;
    return outcome;
}

TransferOutcome WriteAll(CloneImage &image, SerialLink &link, TransferObserver &observer, AllHalves *halves)
{
    AllHalves ended;
    if (halves)
        *halves = ended;
    const TransferOutcome outcome = OutcomeOf(link, observer, [&](TransferObserver &heard) {
        TransferLock lock(link);
        if (!lock)
            return false;
        const bool taken = guarded(heard, [&] {
            const CloneImage source = image; // both halves send the image as it is now
            heard.allHalfStarted(TransferObserver::AllHalf::Settings);
            ended.settings = guarded(heard, [&] { return settingsWrite(image, source, link, heard) && confirmed(link, heard); });
            if (link.isCancelled())
                return false;
            ended.memory = guarded(heard, [&] {
                heard.allHalfStarted(TransferObserver::AllHalf::Memory);
                selectAllView(heard);
                return memoryWrite(image, source, ViewAll, link, heard) && confirmed(link, heard);
            });
            return true;
        });
        return taken && ended.settings && ended.memory;
    });
    if (halves)
        *halves = ended;
    return outcome;
}

} // namespace tqm4

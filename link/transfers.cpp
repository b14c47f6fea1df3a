#include "link/transfers.h"

#include "model/bankstate.h"
#include "model/memoryview.h"
#include "link/seriallink.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <algorithm>
#include <exception>

namespace tqm4 {

namespace {
using Buttons = TransferObserver::Buttons;

constexpr int SettingsBlock1Address = 0x0040;
constexpr int SettingsBlock2Address = 0x0050;
constexpr int BankTableAddress = 0x00C0;
constexpr int FlagBlocksAddress = 0x01C0;
constexpr int LinkBlockAddress = 0x0260;
constexpr int OrderBlocksAddress = 0x0280;
constexpr int VfoAddress = 0x0C00;

int channelAddress(int slot)
{
    return (slot + 256) * 16;
}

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

// Runs a transfer under the link's lock; an unexpected error ends it with "COM Port Error".
template <typename Body>
bool runTransfer(SerialLink &link, TransferObserver &observer, Body body)
{
    TransferLock lock(link);
    if (!lock)
        return false;
    try {
        return body();
    } catch (const std::exception &) {
        observer.transferError(ComPortErrorMessage, QString());
    } catch (...) {
        observer.transferError(ComPortErrorMessage, QString());
    }
    return false;
}

bool readBlocks(SerialLink &link, TransferObserver &observer, int firstAddress, QString *blocks, int count)
{
    for (int j = 0; j < count; ++j) {
        QString reply;
        if (!link.readStep(ReadCommand(firstAddress + 16 * j), &reply, observer))
            return false; // blocks read so far stay
        blocks[j] = ReplyData(reply);
    }
    return true;
}

bool writeBlocks(SerialLink &link, TransferObserver &observer, int firstAddress, const QString *blocks, int count)
{
    for (int j = 0; j < count; ++j) {
        if (!link.writeStep(WriteCommand(firstAddress + 16 * j, blocks[j]), observer))
            return false;
    }
    return true;
}

// --- Block readers and writers ---------------------------------------------------------

bool readEnableFlags(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    if (!readBlocks(link, observer, FlagBlocksAddress, image.FlagBlocks.data(), int(image.FlagBlocks.size())))
        return false;
    DecodeFlagBlocks(image);
    return true;
}

bool readBankTable(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Bank);
    return readBlocks(link, observer, BankTableAddress, image.BankBlocks.data(), int(image.BankBlocks.size()));
}

bool readLinkBlock(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    QString reply;
    if (!link.readStep(ReadCommand(LinkBlockAddress), &reply, observer))
        return false;
    image.LinkBlock = ReplyData(reply);
    DecodeLinkBlock(image);
    return true;
}

bool writeBankTable(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    EncodeBankTable(image); // may cut the sizes to 1000 channels
    observer.bankSizesChanged();
    ButtonsBusy busy(observer, Buttons::Bank);
    return writeBlocks(link, observer, BankTableAddress, image.BankBlocks.data(), int(image.BankBlocks.size()));
}

bool writeLinkBlock(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    EncodeLinkBlock(image);
    ButtonsBusy busy(observer, Buttons::Bank);
    return link.writeStep(WriteCommand(LinkBlockAddress, image.LinkBlock), observer);
}

bool writeEnableFlags(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    EncodeFlagBlocks(image);
    return writeBlocks(link, observer, FlagBlocksAddress, image.FlagBlocks.data(), int(image.FlagBlocks.size()));
}

bool writeSearchOrder(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return writeBlocks(link, observer, OrderBlocksAddress, image.OrderBlocks.data(), int(image.OrderBlocks.size()));
}

int enabledSearchPassCount(const CloneImage &image)
{
    return int(std::count(image.MemEnable.begin() + FirstSearchPassSlot, image.MemEnable.begin() + FirstPrioritySlot, true));
}

// --- The transfers, without the lock --------------------------------------------------

bool memoryRead(CloneImage &image, SerialLink &link, TransferObserver &observer)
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
    const SlotRange range = ViewRange(image, image.BankSelection);
    observer.progressStarted(std::max(0, range.count - 1));
    bool ok = true;
    for (int c = 0; c < range.count; ++c) {
        const int slot = range.first + c;
        observer.progressChanged(c);
        QString reply;
        if (!link.readStep(ReadCommand(channelAddress(slot)), &reply, observer)) {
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
    image.Modified = true;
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

bool memoryWrite(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Memory);
    ProgressShown progress(observer);
    const int view = image.BankSelection;
    const SlotRange range = ViewRange(image, view); // before the bank table is written
    const bool searchPass = view == ViewSearchPass || view == ViewAll;

    if (!writeBankTable(image, link, observer))
        return false;
    observer.rowsChanged();
    ChecksToLinks(image);
    observer.linksChanged();
    if (!writeLinkBlock(image, link, observer))
        return false;

    // The enable-flag merge: the receiver's flags, except for the slots being written.
    image.EnableBackup = image.MemEnable;
    if (!readEnableFlags(image, link, observer))
        return false;
    for (int c = 0; c < range.count; ++c)
        image.MemEnable[range.first + c] = image.EnableBackup[range.first + c];
    if (!writeEnableFlags(image, link, observer))
        return false;

    if (searchPass) {
        BuildSearchOrder(image);
        if (!writeSearchOrder(image, link, observer))
            return false;
        // Settings block 2 as the receiver holds it, with the search-pass count in byte 2.
        QString reply;
        if (!link.readStep(ReadCommand(SettingsBlock2Address), &reply, observer))
            return false;
        QString block = ReplyData(reply);
        block.replace(4, 2, QStringLiteral("%1").arg(enabledSearchPassCount(image), 2, 16, QLatin1Char('0')).toUpper());
        if (!link.writeStep(WriteCommand(SettingsBlock2Address, block), observer))
            return false;
    }

    observer.progressStarted(std::max(0, range.count - 1));
    for (int c = 0; c < range.count; ++c) {
        const int slot = range.first + c;
        observer.progressChanged(c);
        if (!link.writeStep(WriteCommand(channelAddress(slot), EncodeChannelRecord(image, slot)), observer))
            return false;
    }
    return true;
}

bool writeBankButton(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    if (!writeBankTable(image, link, observer))
        return false;
    observer.rowsChanged();
    observer.channelsChanged();
    ChecksToLinks(image);
    observer.linksChanged();
    return writeLinkBlock(image, link, observer);
}

bool settingsRead(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Settings);
    QString reply;
    if (!link.readStep(ReadCommand(SettingsBlock1Address), &reply, observer))
        return false;
    image.SettingsBlock1 = ReplyData(reply);
    if (!link.readStep(ReadCommand(SettingsBlock2Address), &reply, observer))
        return false; // block 1 holds the new data, block 2 the old; nothing decoded
    image.SettingsBlock2 = ReplyData(reply);
    DecodeSettings(image);
    observer.settingsChanged();

    bool ok = true;
    for (int b = 0; b < BandCount; ++b) {
        if (!link.readStep(ReadCommand(VfoAddress + 16 * b), &reply, observer)) {
            ok = false; // the bands read so far stay
            break;
        }
        DecodeVfoRecord(image, reply, b);
    }
    observer.vfoChanged();
    image.Modified = true;
    return ok;
}

bool settingsWrite(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    ButtonsBusy busy(observer, Buttons::Settings);
    EncodeSettings(image);
    if (!link.writeStep(WriteCommand(SettingsBlock1Address, image.SettingsBlock1), observer))
        return false;
    if (!link.writeStep(WriteCommand(SettingsBlock2Address, image.SettingsBlock2), observer))
        return false;
    for (int b = 0; b < BandCount; ++b) {
        if (!link.writeStep(WriteCommand(VfoAddress + 16 * b, EncodeVfoRecord(image, b)), observer))
            return false;
    }
    if (!SendPresets(link, PresetGroup(image.Settings.model))) {
        // Ten failed attempts and a port failure alike end here.
        if (!link.isCancelled())
            observer.transferError(CommunicationErrorMessage, QString());
        return false;
    }
    return true;
}

// Between the halves of an "ALL" entry: the memory grid switches to the view "All".
void selectAllView(CloneImage &image, TransferObserver &observer)
{
    image.BankSelection = ViewAll;
    observer.rowsChanged();
    observer.channelsChanged();
}
} // namespace

bool SendPresets(SerialLink &link, int group)
{
    for (const QString &command : PresetCommands(group)) {
        if (link.writeStepResult(command + QLatin1Char('\r')) != SerialLink::StepResult::Ok)
            return false;
    }
    return true;
}

bool MemoryRead(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] { return memoryRead(image, link, observer); });
}

bool ReadBank(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] { return readBankButton(image, link, observer); });
}

bool MemoryWrite(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] { return memoryWrite(image, link, observer); });
}

bool WriteBankTransfer(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] { return writeBankButton(image, link, observer); });
}

bool SettingsRead(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] { return settingsRead(image, link, observer); });
}

bool SettingsWrite(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] { return settingsWrite(image, link, observer); });
}

bool ReadAll(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] {
        const bool settingsOk = settingsRead(image, link, observer);
        if (link.isCancelled())
            return false;
        selectAllView(image, observer);
        const bool memoryOk = memoryRead(image, link, observer);
        return settingsOk && memoryOk;
    });
}

bool WriteAll(CloneImage &image, SerialLink &link, TransferObserver &observer)
{
    return runTransfer(link, observer, [&] {
        const bool settingsOk = settingsWrite(image, link, observer);
        if (link.isCancelled())
            return false;
        selectAllView(image, observer);
        const bool memoryOk = memoryWrite(image, link, observer);
        return settingsOk && memoryOk;
    });
}

} // namespace tqm4

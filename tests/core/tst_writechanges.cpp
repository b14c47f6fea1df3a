// SPDX-License-Identifier: GPL-3.0-or-later
// Writing only what changed since the baseline, against the in-process virtual receiver
// whose memory differs from the baseline outside the user's changes.

#include "link_support.h"

#include "link/writechanges.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace tqm4;
using namespace tqm4::test;
using Fault = VirtualReceiver::Fault;

namespace {

// What a write of the changes came to, in one word.
enum class Status { Written, NothingToWrite, TransferFailed, Busy, VerifyFailed };
// The order of the checks decides the word. Busy comes before ok() so that a refused write is told
// apart from a failed one, and nothingToWrite and mismatches are read only once the outcome is
// known to be good. A transfer that ran through but read back differently is therefore
// VerifyFailed, not TransferFailed.
Status statusOf(const WriteChangesResult &r)
{
    if (r.outcome.result == LinkResult::Busy)
        return Status::Busy;
    if (!r.outcome.ok())
        return Status::TransferFailed;
    if (r.nothingToWrite)
        return Status::NothingToWrite;
    return r.mismatches.isEmpty() ? Status::Written : Status::VerifyFailed;
}
// Ten flag blocks of 16 bytes start here, so they fill 0x01C0 to 0x025F and end right before the
// link block at 0x0260.
constexpr int FlagBase = 0x01C0;

// Reads the flag from the receiver's memory, not from an image under test: all ten blocks go into
// a scratch image and the model's own decoder turns them into MemEnable.
bool receiverFlag(const VirtualReceiver &receiver, int slot)
{
    CloneImage image;
    for (int j = 0; j < 10; ++j)
        image.FlagBlocks[j] = receiver.block(FlagBase + 16 * j);
    DecodeFlagBlocks(image);
    return image.MemEnable[slot];
}

// Decodes the seven bank blocks, 0x00C0 to 0x012F, the same way. The result has BankCount + 1
// entries, so index BankCount is valid.
std::array<qint16, BankCount + 1> receiverBanks(const VirtualReceiver &receiver)
{
    CloneImage image;
    for (int j = 0; j < 7; ++j)
        image.BankBlocks[j] = receiver.block(0x00C0 + 16 * j);
    DecodeBankTable(image);
    return image.BankSizes;
}

// Every write the receiver saw, as "W" + address.
QStringList writes(const VirtualReceiver &receiver)
{
    // Commands keep the order in which they were sent, so a comparison with this list also checks
    // order and repeats.
    QStringList out;
    for (const QString &s : shape(receiver.commands()))
        if (s.startsWith(QLatin1Char('W')))
            out << s;
    return out;
}

// Sets up three differing states: the baseline, the user's image that starts as a copy of it, and
// a receiver that has drifted from both. A test edits only image, so whatever else differs in the
// receiver must survive the write. The baseline has to stay declared before image, which is
// initialised from it.
struct Fixture {
    CloneImage baseline = SampleImage();
    CloneImage image = baseline;
    LinkRig rig;
    QByteArray before; // the receiver's memory before the write

    Fixture()
    {
        // Starting from the baseline means that only the blocks copied below can differ from it.
        rig.receiver.loadImage(baseline);
        // The receiver moved on since the baseline: other channels, another flag, another
        // bank size and link than the baseline has.
        CloneImage other = baseline;
        SetChannel(other, 10, 118.1, 1, 5, 0);
        SetChannel(other, 500, 162.55, 0, 5, 0);
        other.MemEnable[20] = !other.MemEnable[20];
        // One bank grows by one and the next shrinks by one, so the sum of the sizes stays the
        // same.
        other.BankSizes[5] = qint16(other.BankSizes[5] + 1);
        other.BankSizes[6] = qint16(other.BankSizes[6] - 1);
        other.LinkFlags[3] = !other.LinkFlags[3];
        VirtualReceiver moved;
        // A second receiver serves as the encoder: it turns the drifted image into memory blocks,
        // of which only the affected ones are copied over.
        moved.loadImage(other);
        for (int address : {channelAddress(10), channelAddress(500)})
            rig.receiver.setBlock(address, moved.block(address));
        for (int j = 0; j < 10; ++j)
            rig.receiver.setBlock(FlagBase + 16 * j, moved.block(FlagBase + 16 * j));
        for (int j = 0; j < 7; ++j)
            rig.receiver.setBlock(0x00C0 + 16 * j, moved.block(0x00C0 + 16 * j));
        rig.receiver.setBlock(0x0260, moved.block(0x0260));
        // The snapshot must come after the drift, since tests compare against the receiver as it
        // stood just before the write. Clearing the log leaves only what the write itself sends.
        before = rig.receiver.memory();
        rig.receiver.clearCommands();
    }
};
} // namespace

// Each test that talks to the receiver builds its own Fixture, so no state passes from one test to
// the next.
class TestWriteChanges : public QObject {
    Q_OBJECT
private slots:
    void planFindsWhatDiffers();
    void writesOnlyTheChangesAndKeepsTheReceiversOwn();
    void sharedBlocksMergeBanksLinksAndFlags();
    void searchPassChangeRebuildsOrderFromTheReceiversChannels();
    void nothingToWriteSendsNothing();
    void silentReceiverEndsWithCommunicationError();
    void readBackMismatchIsReported();
    void busyLinkSendsNothing();
    void unexpectedErrorIsAnInternalError();
};

// Compares two images only; no receiver or link takes part.
void TestWriteChanges::planFindsWhatDiffers()
{
    CloneImage base = SampleImage();
    CloneImage image = base;
    SetChannel(image, 3, 145.5, 0, 5, 0);
    image.MemText[4][FieldNote] = QStringLiteral("notes never travel");
    image.MemEnable[1230] = !image.MemEnable[1230]; // a spare slot's flag does
    image.BankSizes[2] = qint16(image.BankSizes[2] + 1);
    image.BankSizes[3] = qint16(image.BankSizes[3] - 1);
    image.LinkFlags[1] = !image.LinkFlags[1];
    image.Settings.model = ModelT;

    const ChangePlan plan = PlanChanges(image, base);
    QCOMPARE(plan.channels, QList<int>{3});
    // Tested with contains, not equality, because SetChannel also enables the slot it fills, so
    // slot 3 may be listed too.
    QVERIFY(plan.flags.contains(1230));
    QCOMPARE(plan.banks, (QList<int>{2, 3}));
    QCOMPARE(plan.links, QList<int>{1});
    QVERIFY(!plan.searchPass);
    QVERIFY(!plan.sameModel());
    const QStringList lines = ChangePlanLines(plan);
    QVERIFY(lines.first().startsWith(QLatin1String("1 channel: 3")));
    QVERIFY(lines.join('\n').contains(QLatin1String("Bank sizes: bank 2, bank 3")));

    QVERIFY(PlanChanges(base, base).isEmpty());
}

void TestWriteChanges::writesOnlyTheChangesAndKeepsTheReceiversOwn()
{
    Fixture f;
    SetChannel(f.image, 3, 145.5, 0, 5, 0);
    SetChannel(f.image, 7, 146.52, 0, 5, 2);
    SetChannel(f.image, 700, 439.0, 0, 5, 0);

    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, f.rig.observer);
    QCOMPARE(statusOf(r), Status::Written);
    QVERIFY(f.rig.observer.errors.isEmpty());
    QVERIFY(f.rig.observer.buttonsBalanced());

    // The three records, and the flag block of a slot whose flag was off in the baseline.
    QStringList expected;
    // Builds the address as four upper-case hex digits, padded with zeros, to match the form
    // writes() returns.
    for (int slot : {3, 7, 700})
        expected << QStringLiteral("W%1").arg(channelAddress(slot), 4, 16, QLatin1Char('0')).toUpper();
    QStringList got = writes(f.rig.receiver);
    // Flag block writes begin with W01 or W02 (0x01C0 to 0x025F). They are taken out so that the
    // rest must be exactly the three records, in slot order and once each.
    got.removeIf([](const QString &w) { return w.startsWith(QLatin1String("W01")) || w.startsWith(QLatin1String("W02")); });
    QCOMPARE(got, expected);
    for (int slot : {3, 7, 700})
        QCOMPARE(f.rig.receiver.block(channelAddress(slot)), EncodeChannelRecord(f.image, slot));

    // Every other byte of the receiver's memory is as it was, except the flag bits of the
    // changed slots (enabled by SetChannel).
    const QByteArray after = f.rig.receiver.memory();
    // Walks the 64 KiB in 16-byte blocks. Flag blocks are skipped as a whole because one block
    // holds the flags of many slots; the checks after the loop look at single flags instead.
    for (int address = 0; address < 0x10000; address += 16) {
        const bool channel = address == channelAddress(3) || address == channelAddress(7) || address == channelAddress(700);
        const bool flags = address >= FlagBase && address < FlagBase + 160;
        if (!channel && !flags)
            QVERIFY2(after.mid(address, 16) == f.before.mid(address, 16), qPrintable(QString::number(address, 16)));
    }
    QCOMPARE(receiverFlag(f.rig.receiver, 20), !f.baseline.MemEnable[20]); // the receiver's own
    for (int slot : {3, 7, 700})
        QVERIFY(receiverFlag(f.rig.receiver, slot));
    // Each block written was also read back and compared.
    QCOMPARE(r.blocksVerified, r.blocksWritten);
}

void TestWriteChanges::sharedBlocksMergeBanksLinksAndFlags()
{
    Fixture f;
    // Taken before the write, as the receiver's own sizes for banks 5 and 6 can't be told from the
    // baseline.
    const auto theirBanks = receiverBanks(f.rig.receiver);
    // Ten channels move from bank 0 to bank 1, which leaves the total unchanged.
    f.image.BankSizes[0] = qint16(f.image.BankSizes[0] - 10);
    f.image.BankSizes[1] = qint16(f.image.BankSizes[1] + 10);
    // Keeps the text form of the sizes in step with the numbers; the loop includes index
    // BankCount.
    for (int b = 0; b <= BankCount; ++b)
        f.image.BankText[b] = QString::number(f.image.BankSizes[b]);
    f.image.LinkFlags[0] = !f.image.LinkFlags[0];
    f.image.MemEnable[900] = !f.image.MemEnable[900];

    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, f.rig.observer);
    QCOMPARE(statusOf(r), Status::Written);
    const auto banks = receiverBanks(f.rig.receiver);
    QCOMPARE(banks[0], f.image.BankSizes[0]);
    QCOMPARE(banks[1], f.image.BankSizes[1]);
    QCOMPARE(banks[5], theirBanks[5]); // the receiver's own sizes stay
    QCOMPARE(banks[6], theirBanks[6]);
    CloneImage links;
    links.LinkBlock = f.rig.receiver.block(0x0260);
    DecodeLinkBlock(links);
    // A link is expected to be set only if its bank has channels, so the flag is combined with the
    // size of bank 0.
    QCOMPARE(links.LinkFlags[0], f.image.LinkFlags[0] && f.image.BankSizes[0] > 0);
    QCOMPARE(links.LinkFlags[3], !f.baseline.LinkFlags[3]); // the receiver's own link
    QCOMPARE(receiverFlag(f.rig.receiver, 900), f.image.MemEnable[900]);
    QCOMPARE(receiverFlag(f.rig.receiver, 20), !f.baseline.MemEnable[20]);
    QVERIFY(writes(f.rig.receiver).filter(QRegularExpression("^W1")).isEmpty()); // no channel record
}

void TestWriteChanges::searchPassChangeRebuildsOrderFromTheReceiversChannels()
{
    Fixture f;
    // The receiver holds a search-pass channel the baseline does not know.
    CloneImage theirs = f.baseline;
    SetChannel(theirs, 1150, 30.0, 0, 5, 0);
    VirtualReceiver moved;
    moved.loadImage(theirs);
    f.rig.receiver.setBlock(channelAddress(1150), moved.block(channelAddress(1150)));
    // Flag blocks 8 and 9, at 0x0240 and 0x0250, go along with the record so that the receiver
    // holds slot 1150 as enabled too.
    f.rig.receiver.setBlock(FlagBase + 16 * 8, moved.block(FlagBase + 16 * 8));
    f.rig.receiver.setBlock(FlagBase + 16 * 9, moved.block(FlagBase + 16 * 9));
    SetChannel(f.image, 1101, 25.0, 0, 5, 0);

    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, f.rig.observer);
    QCOMPARE(statusOf(r), Status::Written);
    // What a full write of the merged search-pass channels would leave.
    SetChannel(theirs, 1101, 25.0, 0, 5, 0);
    // At this point theirs holds both slot 1150 from the receiver and slot 1101 from the user, so
    // the order built here is the merged one. An order built from the user's image alone would
    // lack 1150.
    BuildSearchOrder(theirs);
    for (int j = 0; j < 7; ++j)
        QCOMPARE(f.rig.receiver.block(0x0280 + 16 * j), theirs.OrderBlocks[j]);
    // Counts the enabled slots 1100 to 1199; the end iterator is exclusive.
    const int count = int(std::count(theirs.MemEnable.begin() + 1100, theirs.MemEnable.begin() + 1200, true));
    // A block is text with two hex digits per byte, so mid(4, 2) is the byte at 0x0052, which
    // holds the count. The four digits before it are the bytes at 0x0050 and 0x0051, which must
    // keep their old values.
    QCOMPARE(f.rig.receiver.block(0x0050).mid(4, 2).toInt(nullptr, 16), count);
    QCOMPARE(f.rig.receiver.block(0x0050).left(4), QString::fromLatin1(f.before.mid(0x50, 2).toHex().toUpper()));
    QCOMPARE(f.rig.receiver.block(channelAddress(1150)), moved.block(channelAddress(1150)));
}

void TestWriteChanges::nothingToWriteSendsNothing()
{
    Fixture f;
    f.image.MemText[2][FieldNote] = QStringLiteral("only a note");
    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, f.rig.observer);
    QCOMPARE(statusOf(r), Status::NothingToWrite);
    // Not even a read goes out when the only difference is a note.
    QVERIFY(f.rig.receiver.commands().isEmpty());
}

void TestWriteChanges::silentReceiverEndsWithCommunicationError()
{
    Fixture f;
    SetChannel(f.image, 3, 145.5, 0, 5, 0);
    f.rig.receiver.injectFault(Fault::Silent, VirtualReceiver::AnyAddress, 1000);
    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, f.rig.observer);
    QCOMPARE(statusOf(r), Status::TransferFailed);
    QCOMPARE(f.rig.observer.errors, QStringList{CommunicationErrorMessage});
    // The failed transfer must leave the receiver's memory untouched.
    QCOMPARE(f.rig.receiver.memory(), f.before);
    QVERIFY(f.rig.observer.buttonsBalanced());
}

void TestWriteChanges::readBackMismatchIsReported()
{
    // A receiver that loses a block right after acknowledging it.
    struct LosingObserver : RecordingObserver {
        VirtualReceiver *receiver = nullptr;
        int address = 0;
        QString written;
        bool lost = false;
        void progressChanged(int value) override
        {
            RecordingObserver::progressChanged(value);
            // Waits until the record has really arrived in memory, then overwrites it with 16
            // bytes of 0xFF. The lost flag limits this to one time, and the later read-back finds
            // the damage.
            if (!lost && receiver->block(address) == written) {
                receiver->setBlock(address, QString(32, QLatin1Char('F')));
                lost = true;
            }
        }
    };
    Fixture f;
    SetChannel(f.image, 3, 145.5, 0, 5, 0);
    LosingObserver observer;
    observer.receiver = &f.rig.receiver;
    observer.address = channelAddress(3);
    observer.written = EncodeChannelRecord(f.image, 3);
    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, observer);
    // Proves that the loss took place, so the mismatch below has the intended cause.
    QVERIFY(observer.lost);
    QCOMPARE(statusOf(r), Status::VerifyFailed);
    QCOMPARE(r.mismatches, QList<int>{channelAddress(3)});
    QVERIFY(WriteChangesMismatchText(r).contains(QLatin1String("1030")));
}

void TestWriteChanges::busyLinkSendsNothing()
{
    Fixture f;
    SetChannel(f.image, 3, 145.5, 0, 5, 0);
    // Holds the link for the rest of the test. Being declared after the fixture, the lock is
    // released before the link is destroyed.
    TransferLock held(f.rig.link);
    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, f.rig.observer);
    QCOMPARE(statusOf(r), Status::Busy);
    QVERIFY(f.rig.receiver.commands().isEmpty());
}

void TestWriteChanges::unexpectedErrorIsAnInternalError()
{
    // Throws out of a callback in the middle of the write. WriteChanges has to catch this and
    // return a failed result instead of letting the exception reach the caller.
    struct ThrowingObserver : RecordingObserver {
        void progressChanged(int value) override
        {
            RecordingObserver::progressChanged(value);
            if (value == 1)
                throw std::runtime_error("observer fault");
        }
    };
    Fixture f;
    SetChannel(f.image, 3, 145.5, 0, 5, 0);
    SetChannel(f.image, 4, 145.6, 0, 5, 0);
    ThrowingObserver observer;
    const WriteChangesResult r = WriteChanges(f.image, f.baseline, f.rig.link, observer);
    QCOMPARE(statusOf(r), Status::TransferFailed);
    QCOMPARE(observer.errors, QStringList{InternalErrorMessage});
    // The exception's own text goes to the details, while the error shown is the general internal
    // one.
    QCOMPARE(observer.details, QStringList{QStringLiteral("observer fault")});
    QVERIFY(observer.buttonsBalanced());
    // The link must be free again even though the write was left by an exception.
    QVERIFY(!f.rig.link.isBusy());
}

QTEST_GUILESS_MAIN(TestWriteChanges)
#include "tst_writechanges.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The edit history: every kind of edit, and a read from the receiver, is one step. Undo
// gives back the image before it exactly (every byte a save writes, and every text and
// value the views show), Redo the image after it; the views hear of it through the
// document's signals, and Modified is on exactly when the image differs from the file.
// A transfer works on a copy and hands it back as one step (a write too); a save changes
// nothing; one drag of a settings control is one step.
#include "document_fixture.h"
#include "document/document.h"
#include "document/imagechange.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "files_fixtures.h"
#include "link_support.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace tqm4;

namespace {

// Everything a grid, a page or a file shows of an image.
bool sameImage(const CloneImage &a, const CloneImage &b)
{
    // Modified is not compared: it tells how the image stands to the file and is checked on its
    // own. QString treats a null and an empty text as equal, so that difference is not seen here;
    // stepKeepsOnlyWhatChanged looks for it separately.
    return a.MemText == b.MemText && a.MemValue == b.MemValue && a.MemEnable == b.MemEnable
           && a.EnableBackup == b.EnableBackup && a.VfoText == b.VfoText && a.VfoValue == b.VfoValue
           && a.BankSizes == b.BankSizes && a.BankText == b.BankText && a.LinkFlags == b.LinkFlags
           && a.LinkFlags == b.LinkFlags && a.FlagBlocks == b.FlagBlocks && a.LinkBlock == b.LinkBlock
           && a.BankBlocks == b.BankBlocks && a.OrderBlocks == b.OrderBlocks && a.SettingsBlock1 == b.SettingsBlock1
           && a.SettingsBlock2 == b.SettingsBlock2 && a.Settings == b.Settings && a.ModelIndex == b.ModelIndex;
}

// The file content is built from a copy, so working it out cannot alter the image a test goes on
// to compare.
QByteArray savedBytes(const CloneImage &image)
{
    CloneImage copy = image;
    return CloneFileData(copy);
}

// Counts the document's signals from the moment it is created. Tests create it after the edit, so
// that it sees what Undo and Redo announce and not the edit itself.
struct Spies {
    explicit Spies(Document &d)
        : channels(&d, &Document::slotsChanged), vfo(&d, &Document::vfoChanged), banks(&d, &Document::banksChanged),
          settings(&d, &Document::settingsChanged), modified(&d, &Document::modifiedChanged),
          history(&d, &Document::historyChanged)
    {
    }
    void clear()
    {
        // Undo and Redo are judged apart, so the counts must go back to zero between them.
        for (QSignalSpy *s : {&channels, &vfo, &banks, &settings, &modified, &history})
            s->clear();
    }
    // Whether slotsChanged covered `slot`.
    bool slotAnnounced(int slot) const
    {
        // The signal carries a first slot and a count, so the end is not included: 12 with a count
        // of 5 covers 12 to 16. One announcement may span slots that did not change.
        for (const QList<QVariant> &args : channels)
            if (slot >= args.at(0).toInt() && slot < args.at(0).toInt() + args.at(1).toInt())
                return true;
        return false;
    }
    // The constructor lists the spies in this same order, which is the order in which members are
    // initialised.
    QSignalSpy channels, vfo, banks, settings, modified, history;
};

// leaveBankBox wants the texts of all the boxes as the page shows them. A test takes them from
// here, changes one and passes on the rest unaltered.
std::array<QString, BankCount> boxTexts(const CloneImage &image)
{
    std::array<QString, BankCount> texts;
    for (int i = 0; i < BankCount; ++i)
        texts[i] = image.BankText[i];
    return texts;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyEditIsOneStep_data();
    void everyEditIsOneStep();
    void everySettingIsOneStep_data();
    void everySettingIsOneStep();
    void readFromTheReceiverIsOneStep();
    void writeThenUndoGivesTheImageBack();
    void unnamedHandBackLeavesTheImage();
    void saveChangesNothing();
    void oneDragIsOneStep();
    void freshHistoryAfterNewAndOpen();
    void modifiedFollowsTheSavedFile();
    void refusedWhileTheImageIsTaken();
    void historyIsBounded();
    void stepKeepsOnlyWhatChanged();
    void replaceSlotsIsOneStep();
    void exportLeavesUnsavedEditsUnsaved();
    void guardOfSaveAndExportIsWhole();

private:
    void prepareEdit(const QString &edit);
    void runEdit(const QString &edit);
    std::unique_ptr<Document> m_doc;
    QTemporaryDir m_dir;
};

void TestUndo::init()
{
    m_doc = std::make_unique<Document>();
    // A full image gives every command something to change. Replacing the image must leave no
    // history and nothing unsaved; otherwise the counts of 1 in the tests would not hold.
    m_doc->replaceImage(testing::FullImage());
    QVERIFY(!m_doc->isModified());
    QVERIFY(!m_doc->canUndo());
}

void TestUndo::everyEditIsOneStep_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("step");   // the name Undo gives it
    QTest::addColumn<int>("slot");       // a slot announced (-1: none needed, -2: some)
    QTest::addColumn<bool>("vfo");
    QTest::addColumn<bool>("banks");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("saved");     // the image after the step counts as saved
    QTest::newRow("edit dialog, memory") << "commit slot" << "Edit Channel" << 5 << false << false << false << false;
    QTest::newRow("edit dialog, VFO") << "commit band" << "Edit VFO Band" << -1 << true << false << false << false;
    QTest::newRow("clear") << "clear" << "Clear" << 5 << false << false << false << false;
    QTest::newRow("clear all of All") << "clear all" << "Clear All" << 1209 << false << false << false << false;
    QTest::newRow("enable") << "enable" << "Enable" << -2 << false << false << false << false;
    QTest::newRow("disable") << "disable" << "Disable" << -2 << false << false << false << false;
    QTest::newRow("enable all") << "enable all" << "Enable All" << -2 << false << false << false << false;
    QTest::newRow("disable all") << "disable all" << "Disable All" << -2 << false << false << false << false;
    QTest::newRow("clear on several rows") << "clear rows" << "Clear" << 16 << false << false << false << false;
    QTest::newRow("disable on several rows") << "disable rows" << "Disable" << -2 << false << false << false << false;
    QTest::newRow("cut") << "cut" << "Cut" << 14 << false << false << false << false;
    QTest::newRow("paste") << "paste" << "Paste" << 1201 << false << false << false << false;
    QTest::newRow("bank size") << "size" << "Bank Size" << -1 << false << true << false << false;
    QTest::newRow("bank link") << "link" << "Bank Link" << -1 << false << true << false << false;
    QTest::newRow("model") << "model" << "Model" << -1 << true << false << true << false;
    QTest::newRow("CSV import") << "import" << "Import" << 3 << true << false << false << false;
    QTest::newRow("channel list import") << "channel list" << "Import Channel List" << 7 << false << false << false << false;
    // A write hands back the image as the receiver took it: the bank table cut to 1000
    // channels, the links of the banks cut empty cleared.
    QTest::newRow("memory write") << "write" << "Write Memory" << -1 << false << true << false << false;
    // One drag of the volume slider from 0 to 50.
    QTest::newRow("slider drag") << "drag" << "Settings" << -1 << true << false << true << false;
    // An edit, then a save: Undo leaves the saved file behind, Redo comes back to it.
    QTest::newRow("edit, then save") << "save" << "Clear" << 5 << false << false << false << true;
}

// What a row needs of the image before the step (and counts as saved).
void TestUndo::prepareEdit(const QString &edit)
{
    CloneImage &image = DocumentFixture::image(*m_doc);
    if (edit == "write") {
        image.BankSizes[10] = qint16(image.BankSizes[10] + 40);   // 1040 channels in banks
        image.BankText[10] = QString::number(image.BankSizes[10]);
    } else if (edit == "drag") {
        image.Settings.volume = 0;
    }
    DocumentFixture::settle(*m_doc);
}

void TestUndo::runEdit(const QString &edit)
{
    Document &d = *m_doc;
    if (edit == "commit slot" || edit == "commit band") {
        EditContext context;
        EditForm form;
        if (edit == "commit slot")
            QVERIFY(MemoryEditTarget(d.image(), ViewAll, 6, context, form));
        else
            QVERIFY(PrepareVfoForm(form, context, d.image(), 6, d.image().ModelIndex));
        form.note = QStringLiteral("EDITED");
        d.commitEdit(context, form);
    } else if (edit == "clear") {
        d.runChannelCommand(ChannelCommand::Clear, ViewAll, 6);
    } else if (edit == "clear all") {
        d.runChannelCommand(ChannelCommand::ClearAll, ViewAll, 1);
    } else if (edit == "enable" || edit == "disable") {
        // A filled slot that is off, and one that is on.
        int off = -1;
        int on = -1;
        for (int s = 0; s < RadioSlotCount && (off < 0 || on < 0); ++s) {
            if (!IsSlotFilled(d.image(), s))
                continue;
            (d.image().MemEnable[s] ? on : off) = s;
        }
        QVERIFY(off >= 0 && on >= 0);
        if (edit == "enable")
            d.runChannelCommandOnSlots(ChannelCommand::Enable, {off});
        else
            d.runChannelCommandOnSlots(ChannelCommand::Disable, {on});
    } else if (edit == "enable all") {
        d.runChannelCommand(ChannelCommand::EnableAll, ViewAll, 1);
    } else if (edit == "disable all") {
        d.runChannelCommand(ChannelCommand::DisableAll, ViewAll, 1);
    } else if (edit == "clear rows") {
        d.runChannelCommandOnSlots(ChannelCommand::Clear, {12, 14, 16});
    } else if (edit == "disable rows") {
        d.runChannelCommandOnSlots(ChannelCommand::Disable, {12, 14, 16});
    } else if (edit == "cut") {
        QVERIFY(!d.cutSlots({13, 14}).isEmpty());
    } else if (edit == "paste") {
        const QString text = CopySlotsText(d.image(), {20, 21});
        QCOMPARE(d.paste(ViewPriority, 1201, text).pastedCount(), 2);
    } else if (edit == "size") {
        auto texts = boxTexts(d.image());
        texts[0] = QString::number(d.image().BankSizes[0] - 3);
        d.leaveBankBox(0, texts[0], texts, true);
    } else if (edit == "link") {
        int bank = 0;
        while (d.image().BankSizes[bank] == 0)
            ++bank;
        d.clickBankLink(bank, !d.image().LinkFlags[bank], d.image().BankText[bank]);
    } else if (edit == "model") {
        QVERIFY(d.chooseModel(d.image().Settings.model == ModelT ? ModelJ : ModelT));
    } else if (edit == "import") {
        CloneImage other = testing::CsvReadyImage();
        other.MemText[3][FieldNote] = QStringLiteral("IMPORTED");
        const QString path = m_dir.filePath(QStringLiteral("list.csv"));
        QCOMPARE(ExportCsv(other, path), FileResult::Ok);
        CsvImportReport report;
        QCOMPARE(d.importCsv(path, &report), FileResult::Ok);
    } else if (edit == "write") {
        test::LinkRig rig;
        rig.receiver.loadImage(test::SampleImage());
        CloneImage copy;
        QVERIFY(d.takeForTransfer(&copy));
        QVERIFY(MemoryWrite(copy, ViewAll, rig.link, rig.observer));
        d.handBack(copy, QStringLiteral("Write Memory"));
        QCOMPARE(d.image().BankSizes, copy.BankSizes);
    } else if (edit == "drag") {
        for (int v = 1; v <= 50; ++v)
            d.setSetting(&RadioSettings::volume, v);
    } else if (edit == "save") {
        d.runChannelCommand(ChannelCommand::Clear, ViewAll, 6);
        QCOMPARE(d.save(m_dir.filePath(QStringLiteral("edited.QM4"))), FileResult::Ok);
    } else if (edit == "channel list") {
        const QString path = m_dir.filePath(QStringLiteral("channels.csv"));
        QFile list(path);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Location,Name,Frequency,Mode,TStep\r\n7,Club,145.500,FM,12.5\r\n");
        list.close();
        ChannelListReport report;
        QCOMPARE(d.importChannelList(path, NoFirstSlot, &report), FileResult::Ok);
        QCOMPARE(report.storedCount(), 1);
    }
}

void TestUndo::everyEditIsOneStep()
{
    QFETCH(QString, edit);
    QFETCH(QString, step);
    QFETCH(int, slot);
    QFETCH(bool, saved);
    prepareEdit(edit);
    const CloneImage before = m_doc->image();
    const QByteArray beforeBytes = savedBytes(before);
    runEdit(edit);
    if (QTest::currentTestFailed())
        return;
    const CloneImage after = m_doc->image();
    QVERIFY(!sameImage(before, after));
    QCOMPARE(m_doc->historyCount(), 1);
    QVERIFY(m_doc->canUndo());
    QVERIFY(!m_doc->canRedo());
    QCOMPARE(m_doc->undoText(), step);
    QCOMPARE(m_doc->isModified(), !saved);

    Spies spies(*m_doc);
    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), before));
    QCOMPARE(savedBytes(m_doc->image()), beforeBytes);
    QCOMPARE(m_doc->isModified(), saved);
    QCOMPARE(spies.modified.size(), 1);
    QCOMPARE(spies.modified.first().first().toBool(), saved);
    if (slot >= 0)
        QVERIFY(spies.slotAnnounced(slot));
    if (slot == -2)
        QVERIFY(!spies.channels.isEmpty());
    QTEST(spies.vfo.size() > 0, "vfo");
    QTEST(spies.banks.size() > 0, "banks");
    QTEST(spies.settings.size() > 0, "settings");
    QVERIFY(spies.history.size() > 0);
    QVERIFY(!m_doc->canUndo());
    QVERIFY(m_doc->canRedo());
    QCOMPARE(m_doc->redoText(), step);

    spies.clear();
    m_doc->redo();
    QVERIFY(sameImage(m_doc->image(), after));
    QCOMPARE(savedBytes(m_doc->image()), savedBytes(after));
    QCOMPARE(m_doc->isModified(), !saved);
    QCOMPARE(spies.modified.size(), 1);
    if (slot >= 0)
        QVERIFY(spies.slotAnnounced(slot));
    if (slot == -2)
        QVERIFY(!spies.channels.isEmpty());
    QTEST(spies.vfo.size() > 0, "vfo");
    QTEST(spies.banks.size() > 0, "banks");
    QCOMPARE(m_doc->undoText(), step);
}

// Every control of the settings pages stores through setSetting: each is one step.
void TestUndo::everySettingIsOneStep_data()
{
    QTest::addColumn<int>("which");
    // The position of a name is the number the switch in everySettingIsOneStep works with. A name
    // put in the middle shifts all the cases after it.
    const char *names[] = {"operatingMode", "volume", "squelch", "batterySave", "lamp", "autoPowerOff",
                           "bugLevel", "keylock", "writeProtect", "earphoneAntenna", "beep", "attenuator",
                           "bell", "scanMode", "autoStep", "swBarAntenna", "amBarAntenna", "moniKeyFunction",
                           "moniKey"};
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

void TestUndo::everySettingIsOneStep()
{
    QFETCH(int, which);
    using S = RadioSettings;
    // Pointers to members, indexed by the number of the setting. Place 3 is empty because
    // batterySave is a bool and has its own case.
    static int S::*const ints[] = {&S::operatingMode, &S::volume, &S::squelch, nullptr, &S::lamp, &S::autoPowerOff,
                                   &S::bugLevel};
    // batterySave stands at 0, and the settings 7 to 12 follow at their number less 6: keylock is
    // 7 - 6 = 1, bell is 12 - 6 = 6.
    static bool S::*const bools[] = {&S::batterySave, &S::keylock, &S::writeProtect, &S::earphoneAntenna,
                                     &S::beep, &S::attenuator, &S::bell};
    const CloneImage before = m_doc->image();
    const S &s = m_doc->image().Settings;
    // Each case stores a value that differs from the present one: 1 becomes 2 and anything else
    // becomes 1, a bool is turned over, and 1 - x swaps 0 and 1. Storing the same value would be
    // no step.
    switch (which) {
    case 0: m_doc->setSetting(&S::operatingMode, s.operatingMode == 1 ? 0 : 1); break;
    case 1: case 2: case 4: case 5: case 6:
        m_doc->setSetting(ints[which], s.*ints[which] == 1 ? 2 : 1);
        break;
    case 3: m_doc->setSetting(bools[0], !s.batterySave); break;
    case 7: case 8: case 9: case 10: case 11: case 12:
        m_doc->setSetting(bools[which - 6], !(s.*bools[which - 6]));
        break;
    case 13: m_doc->setSetting(&S::scanMode, 1 - s.scanMode); break;
    case 14: m_doc->setSetting(&S::autoStep, !s.autoStep); break;
    case 15: m_doc->setSetting(&S::swBarAntenna, !s.swBarAntenna); break;
    case 16: m_doc->setSetting(&S::amBarAntenna, !s.amBarAntenna); break;
    case 17: m_doc->setSetting(&S::moniKeyFunction, 1 - s.moniKeyFunction); break;
    case 18: m_doc->setSetting(&S::moniKey, 1 - s.moniKey); break;
    }
    const CloneImage after = m_doc->image();
    // Catches a setting whose number leads to no case, or to one that stores the old value.
    QVERIFY(!(after.Settings == before.Settings));
    QCOMPARE(m_doc->historyCount(), 1);
    QCOMPARE(m_doc->undoText(), QStringLiteral("Settings"));
    QVERIFY(m_doc->isModified());
    QSignalSpy settings(m_doc.get(), &Document::settingsChanged);
    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), before));
    QCOMPARE(savedBytes(m_doc->image()), savedBytes(before));
    // Undo of a single setting tells the settings page once.
    QCOMPARE(settings.size(), 1);
    QVERIFY(!m_doc->isModified());
    m_doc->redo();
    QVERIFY(sameImage(m_doc->image(), after));
    QVERIFY(m_doc->isModified());
}

// A read replaces part of the image: Undo brings back what was there.
void TestUndo::readFromTheReceiverIsOneStep()
{
    test::LinkRig rig;
    CloneImage radio = test::SampleImage();
    rig.receiver.loadImage(radio);
    const CloneImage before = m_doc->image();
    CloneImage copy;
    QVERIFY(m_doc->takeForTransfer(&copy));
    QVERIFY(m_doc->isLocked());
    QVERIFY(MemoryRead(copy, ViewAll, rig.link, rig.observer));
    QVERIFY(sameImage(m_doc->image(), before));   // the transfer works on its copy
    Spies during(*m_doc);
    m_doc->handBack(copy, QStringLiteral("Read Memory"));
    QVERIFY(!m_doc->isLocked());
    QVERIFY(sameImage(m_doc->image(), copy));
    // Every table that differs is announced as the image becomes the transfer's.
    QVERIFY(during.banks.size() > 0);
    QVERIFY(during.channels.size() > 0);
    QCOMPARE(during.modified.size(), 1);
    const CloneImage after = m_doc->image();
    QVERIFY(!sameImage(before, after));
    QCOMPARE(m_doc->undoText(), QStringLiteral("Read Memory"));
    QVERIFY(m_doc->isModified());

    Spies spies(*m_doc);
    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), before));
    QCOMPARE(savedBytes(m_doc->image()), savedBytes(before));
    QVERIFY(!m_doc->isModified());
    QVERIFY(spies.banks.size() > 0);
    QVERIFY(spies.channels.size() > 0);
    m_doc->redo();
    QVERIFY(sameImage(m_doc->image(), after));
}

// A write changes the image (the bank table cut, links of empty banks cleared, the enable
// flags merged): it is a step like any other, so Undo of an earlier edit still gives back
// the image before it, byte for byte.
void TestUndo::writeThenUndoGivesTheImageBack()
{
    CloneImage &image = DocumentFixture::image(*m_doc);
    image.BankSizes[10] = qint16(image.BankSizes[10] + 40);   // 1040 channels in banks
    image.BankText[10] = QString::number(image.BankSizes[10]);
    DocumentFixture::settle(*m_doc);
    const QByteArray original = savedBytes(m_doc->image());
    const CloneImage start = m_doc->image();
    m_doc->runChannelCommand(ChannelCommand::Clear, ViewAll, 3);   // the earlier edit
    const CloneImage edited = m_doc->image();

    test::LinkRig rig;
    rig.receiver.loadImage(test::SampleImage());
    CloneImage copy;
    QVERIFY(m_doc->takeForTransfer(&copy));
    QVERIFY(MemoryWrite(copy, 4, rig.link, rig.observer));   // bank 4: the flags of the rest merge
    m_doc->handBack(copy, QStringLiteral("Write Memory"));
    QVERIFY(!sameImage(m_doc->image(), edited));
    QCOMPARE(m_doc->historyCount(), 2);
    QCOMPARE(m_doc->undoText(), QStringLiteral("Write Memory"));

    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), edited));
    QCOMPARE(m_doc->undoText(), QStringLiteral("Clear"));
    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), start));
    QCOMPARE(savedBytes(m_doc->image()), original);
    QVERIFY(!m_doc->isModified());
}

// "" makes no step and leaves the image as it was, whatever the transfer's copy holds;
// so does the end of a transfer that hands nothing back.
void TestUndo::unnamedHandBackLeavesTheImage()
{
    CloneImage &image = DocumentFixture::image(*m_doc);
    image.BankSizes[10] = qint16(image.BankSizes[10] + 40);
    image.BankText[10] = QString::number(image.BankSizes[10]);
    DocumentFixture::settle(*m_doc);
    const CloneImage before = m_doc->image();
    test::LinkRig rig;
    rig.receiver.loadImage(test::SampleImage());
    for (int way = 0; way < 2; ++way) {
        CloneImage copy;
        QVERIFY(m_doc->takeForTransfer(&copy));
        QVERIFY(MemoryWrite(copy, ViewAll, rig.link, rig.observer));
        QVERIFY(!sameImage(copy, before));
        Spies spies(*m_doc);
        if (way == 0)
            m_doc->handBack(copy, QString());
        else
            m_doc->endTransfer();
        QVERIFY(!m_doc->isLocked());
        QVERIFY(sameImage(m_doc->image(), before));
        QCOMPARE(m_doc->historyCount(), 0);
        QVERIFY(!m_doc->isModified());
        QCOMPARE(spies.channels.size() + spies.banks.size() + spies.modified.size(), 0);
    }
}

// A save encodes a copy: the image (the bank table over 1000 channels included) and its
// history stay byte for byte as they were, and Modified clears.
void TestUndo::saveChangesNothing()
{
    CloneImage &image = DocumentFixture::image(*m_doc);
    image.BankSizes[10] = qint16(image.BankSizes[10] + 40);
    image.BankText[10] = QString::number(image.BankSizes[10]);
    image.LinkFlags[10] = !image.LinkFlags[10];
    DocumentFixture::settle(*m_doc);
    m_doc->runChannelCommand(ChannelCommand::Clear, ViewAll, 3);
    const CloneImage before = m_doc->image();
    const int steps = m_doc->historyCount();
    Spies spies(*m_doc);
    const QString path = m_dir.filePath(QStringLiteral("saved.QM4"));
    QCOMPARE(m_doc->save(path), FileResult::Ok);
    QVERIFY(sameImage(m_doc->image(), before));
    QCOMPARE(m_doc->image().BankSizes, before.BankSizes);
    QCOMPARE(m_doc->historyCount(), steps);
    QCOMPARE(m_doc->undoText(), QStringLiteral("Clear"));
    QVERIFY(!m_doc->isModified());
    QCOMPARE(spies.banks.size() + spies.channels.size(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), savedBytes(before));   // the file holds what the encoding makes
}

// Consecutive moves of one settings control are one step; another field, or anything
// else in between, starts a new one.
void TestUndo::oneDragIsOneStep()
{
    DocumentFixture::image(*m_doc).Settings.volume = 0;
    DocumentFixture::image(*m_doc).Settings.squelch = 0;
    DocumentFixture::settle(*m_doc);
    for (int v = 1; v <= 50; ++v)
        m_doc->setSetting(&RadioSettings::volume, v);
    QCOMPARE(m_doc->historyCount(), 1);
    for (int v = 1; v <= 9; ++v)
        m_doc->setSetting(&RadioSettings::squelch, v);
    QCOMPARE(m_doc->historyCount(), 2);
    m_doc->setSetting(&RadioSettings::volume, 20);   // the squelch came in between
    QCOMPARE(m_doc->historyCount(), 3);
    m_doc->undo();
    QCOMPARE(m_doc->image().Settings.volume, 50);
    m_doc->undo();
    QCOMPARE(m_doc->image().Settings.squelch, 0);
    QCOMPARE(m_doc->image().Settings.volume, 50);
    m_doc->undo();
    QCOMPARE(m_doc->image().Settings.volume, 0);   // the value before the drag
    QVERIFY(!m_doc->isModified());

    // An undo, a save or another step ends the run; a drag back where it began is no step.
    m_doc->redo();
    m_doc->setSetting(&RadioSettings::volume, 30);
    QCOMPARE(m_doc->historyCount(), 2);   // the redo step and this one
    QCOMPARE(m_doc->save(m_dir.filePath(QStringLiteral("drag.QM4"))), FileResult::Ok);
    m_doc->setSetting(&RadioSettings::volume, 31);
    QCOMPARE(m_doc->historyCount(), 3);
    m_doc->setSetting(&RadioSettings::volume, 30);
    QCOMPARE(m_doc->historyCount(), 2);
    QVERIFY(!m_doc->isModified());
    QCOMPARE(m_doc->image().Settings.volume, 30);
    // The step before the save is not taken into the next move either.
    m_doc->setSetting(&RadioSettings::volume, 32);
    QCOMPARE(m_doc->historyCount(), 3);
    m_doc->undo();
    QCOMPARE(m_doc->image().Settings.volume, 30);
    QVERIFY(!m_doc->isModified());
}

void TestUndo::freshHistoryAfterNewAndOpen()
{
    m_doc->runChannelCommand(ChannelCommand::ClearAll, ViewAll, 1);
    QVERIFY(m_doc->canUndo());
    // A new image drops the history: the steps describe changes to an image that is no longer
    // there.
    m_doc->newImage();
    QCOMPARE(m_doc->historyCount(), 0);
    QVERIFY(!m_doc->isModified());

    const QString path = m_dir.filePath(QStringLiteral("a.QM4"));
    CloneImage full = testing::FullImage();
    QCOMPARE(SaveCloneFile(full, path), FileResult::Ok);
    // An edit before opening, so that there is a history for open to discard.
    m_doc->setSetting(&RadioSettings::volume, 7);
    QVERIFY(m_doc->canUndo());
    QCOMPARE(m_doc->open(path), FileResult::Ok);
    QCOMPARE(m_doc->historyCount(), 0);
    QVERIFY(!m_doc->isModified());
}

// Modified: off exactly when the image is what the file holds, however it got there.
void TestUndo::modifiedFollowsTheSavedFile()
{
    const QString path = m_dir.filePath(QStringLiteral("b.QM4"));
    const int volume = m_doc->image().Settings.volume;
    m_doc->setSetting(&RadioSettings::volume, volume == 5 ? 6 : 5);
    QVERIFY(m_doc->isModified());
    // Set back by hand, with another step in between: the image is the file's again.
    m_doc->setSetting(&RadioSettings::bell, !m_doc->image().Settings.bell);
    m_doc->setSetting(&RadioSettings::bell, !m_doc->image().Settings.bell);
    m_doc->setSetting(&RadioSettings::volume, volume);
    QVERIFY(!m_doc->isModified());
    QCOMPARE(m_doc->historyCount(), 2);   // the two moves of the bell were one, back to no change

    // Saved after an edit: Undo leaves the saved file behind, Redo comes back to it.
    m_doc->runChannelCommand(ChannelCommand::Clear, ViewAll, 3);
    QVERIFY(m_doc->isModified());
    QCOMPARE(m_doc->save(path), FileResult::Ok);
    QVERIFY(!m_doc->isModified());
    m_doc->undo();
    QVERIFY(m_doc->isModified());
    m_doc->redo();
    QVERIFY(!m_doc->isModified());

    // An edit that changes nothing (Enable on an empty slot) is no step and no change.
    int empty = 0;
    while (IsSlotFilled(m_doc->image(), empty))
        ++empty;
    const int steps = m_doc->historyCount();
    m_doc->runChannelCommandOnSlots(ChannelCommand::Enable, {empty});
    QCOMPARE(m_doc->historyCount(), steps);
    QVERIFY(!m_doc->isModified());
}

void TestUndo::refusedWhileTheImageIsTaken()
{
    m_doc->runChannelCommand(ChannelCommand::Clear, ViewAll, 3);
    CloneImage copy;
    QVERIFY(m_doc->takeForTransfer(&copy));
    CloneImage second;
    second.ModelIndex = 3;
    QVERIFY(!m_doc->takeForTransfer(&second));   // one transfer at a time, and no copy
    QCOMPARE(second.ModelIndex, 3);
    QVERIFY(second.MemText[0][FieldFrequency].isNull());
    const CloneImage held = m_doc->image();
    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), held));
    m_doc->handBack(copy, QString());
    m_doc->undo();
    QVERIFY(!sameImage(m_doc->image(), held));
    m_doc->setLocked(true);
    m_doc->redo();
    QVERIFY(!m_doc->canUndo() || m_doc->canRedo());
    QVERIFY(m_doc->canRedo());
    m_doc->setLocked(false);
}

void TestUndo::historyIsBounded()
{
    // Volume and squelch in turn: no two moves of one control follow each other.
    for (int i = 0; i < Document::HistoryLimit + 20; ++i) {
        if (i % 2)
            m_doc->setSetting(&RadioSettings::volume, i % 4 == 1 ? 3 : 4);
        else
            m_doc->setSetting(&RadioSettings::squelch, i % 4 == 0 ? 3 : 4);
    }
    QCOMPARE(m_doc->historyCount(), Document::HistoryLimit);
}

// A step keeps the run of slots it changed, packed: a Clear All of a full image keeps far
// less than the image, and a one-slot edit less still.
void TestUndo::stepKeepsOnlyWhatChanged()
{
    const CloneImage full = m_doc->image();
    CloneImage cleared = full;
    // Clears slots 0 to 1209 and leaves the ones above as they are, so the run of changed slots
    // cannot be longer than RadioSlotCount.
    for (int s = 0; s < RadioSlotCount; ++s)
        ClearSlot(cleared, s);
    const ImageChange all = ImageChange::between(full, cleared);
    QCOMPARE(all.firstSlot(), 0);
    QVERIFY(all.slotCount() <= RadioSlotCount);
    QVERIFY(!all.touchesBanks() && !all.touchesSettings() && !all.touchesVfo() && !all.touchesFlags());
    // sizeof counts the image object itself and not the characters its texts keep on the heap, so
    // the real image is larger still than the figure used here.
    QVERIFY2(all.byteSize() < qsizetype(sizeof(CloneImage)) / 4, qPrintable(QString::number(all.byteSize())));

    CloneImage one = full;
    // One note in one slot: the step must hold exactly the run from 500 with length 1.
    one.MemText[500][FieldNote] = QStringLiteral("x");
    const ImageChange single = ImageChange::between(full, one);
    QCOMPARE(single.firstSlot(), 500);
    QCOMPARE(single.slotCount(), 1);
    QVERIFY(single.byteSize() < 2048);

    // Put back exactly, a null text as null.
    CloneImage back = cleared;
    // The flag true applies the change backwards, from the cleared image to the full one.
    all.apply(back, true);
    QVERIFY(sameImage(back, full));
    // sameImage cannot tell a null text from an empty one, so this goes through every field of
    // every slot.
    for (int s = 0; s < SlotCount; ++s)
        for (int f = 0; f < FieldCount; ++f)
            QCOMPARE(back.MemText[s][f].isNull(), full.MemText[s][f].isNull());
}

// The entry point for importers of other formats: slots replaced as one named step.
void TestUndo::replaceSlotsIsOneStep()
{
    const CloneImage before = m_doc->image();
    SlotContent c;
    // Value and text of the frequency are set together, as in any filled slot.
    c.values[FieldFrequency] = 145.5;
    c.texts[FieldFrequency] = FormatMHz(145.5);
    c.texts[FieldNote] = QStringLiteral("LIST");
    c.enabled = true;
    QSignalSpy changedSlots(m_doc.get(), &Document::slotsChanged);
    // Three contents from slot 1238 on, but the image ends at 1239: two are stored and the third
    // is dropped without making the call fail.
    QVERIFY(m_doc->replaceSlots(1238, {c, c, c}, QStringLiteral("Import Channel List")));
    QCOMPARE(changedSlots.size(), 1);
    QCOMPARE(changedSlots.first().at(0).toInt(), 1238);
    QCOMPARE(changedSlots.first().at(1).toInt(), 2);   // the last slot is 1239
    QCOMPARE(m_doc->image().MemText[1239][FieldNote], QStringLiteral("LIST"));
    QCOMPARE(m_doc->undoText(), QStringLiteral("Import Channel List"));
    // Both slots already hold this content. The call reports that nothing changed, and the history
    // stays at one step.
    QVERIFY(!m_doc->replaceSlots(1238, {c, c}, QStringLiteral("again")));   // nothing changed: no step
    QCOMPARE(m_doc->historyCount(), 1);
    m_doc->undo();
    QVERIFY(sameImage(m_doc->image(), before));
    QVERIFY(!m_doc->isModified());
}

// After an export, what the CSV file cannot hold is still unsaved; after an import the
// merged image is in no clone file.
void TestUndo::exportLeavesUnsavedEditsUnsaved()
{
    const QString path = m_dir.filePath(QStringLiteral("c.csv"));
    auto texts = boxTexts(m_doc->image());
    // A bank size is something the CSV file does not carry, so exporting cannot count as saving
    // this edit.
    texts[0] = QString::number(m_doc->image().BankSizes[0] - 1);
    m_doc->leaveBankBox(0, texts[0], texts, true);
    QVERIFY(m_doc->isModified());
    QCOMPARE(m_doc->exportCsv(path), FileResult::Ok);
    QVERIFY(m_doc->isModified());

    // Starts from an empty, unmodified document, so that Modified after the import comes from the
    // import alone.
    m_doc->newImage();
    QVERIFY(!m_doc->isModified());
    CsvImportReport report;
    QCOMPARE(m_doc->importCsv(path, &report), FileResult::Ok);
    QVERIFY(m_doc->isModified());
    // The path of the CSV file must not become the document's file, or the next save would go to
    // the list.
    QVERIFY(m_doc->filePath().isEmpty());
}

// Save and export check the lock themselves; a refused save changes nothing (it would
// cut the bank sizes and copy the link checks).
void TestUndo::guardOfSaveAndExportIsWhole()
{
    CloneImage &image = DocumentFixture::image(*m_doc);
    image.BankSizes[10] = qint16(image.BankSizes[10] + 40);   // more than 1000 in all
    image.BankText[10] = QString::number(image.BankSizes[10]);
    DocumentFixture::settle(*m_doc);
    const CloneImage before = m_doc->image();
    const QString path = m_dir.filePath(QStringLiteral("locked.QM4"));
    QSignalSpy banks(m_doc.get(), &Document::banksChanged);
    for (int way = 0; way < 2; ++way) {
        CloneImage copy;
        if (way == 0)
            m_doc->setLocked(true);
        else
            QVERIFY(m_doc->takeForTransfer(&copy));
        QCOMPARE(m_doc->save(path), FileResult::FileOpenError);
        QCOMPARE(m_doc->exportCsv(m_dir.filePath(QStringLiteral("locked.csv"))), FileResult::FileOpenError);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("locked.csv"))));
        QVERIFY(sameImage(m_doc->image(), before));
        QCOMPARE(banks.size(), 0);
        QVERIFY(m_doc->filePath().isEmpty());
        if (way == 0)
            m_doc->setLocked(false);
        else
            m_doc->endTransfer();
    }
}

// The document and its undo history need no window, so a QCoreApplication is enough here too.
QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"

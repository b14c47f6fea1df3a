// SPDX-License-Identifier: GPL-3.0-or-later
// The document: every edit goes through it and it says what changed; Modified is the
// document's own (the image against the file last saved or opened); while a transfer runs
// or the window closes, every mutator is refused and changes nothing.
#include "document_fixture.h"
#include "document/document.h"
#include "files/backups.h"
#include "files/clonefile.h"
#include "files/csv.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "settings/defaults.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tqm4;

// Each slot here runs against a fresh Document that init() builds. The usual course is to prepare
// the image, attach the spies, make one call, then compare the signals and the state. Spies go on
// after the preparation, since signals from the setup would otherwise be counted with those of the
// call under test. Files are written into a temporary folder of the test's own.
class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void init();
    void editsSayWhatChanged_data();
    void editsSayWhatChanged();
    void leavingSizeBoxWithoutTyping();
    void lockedRefusesEdits();
    void everyMutatorRefusedWhileLocked_data();
    void everyMutatorRefusedWhileLocked();
    void csvImportThatChangesTheImageIsUnsaved();
    void baselineAskedDuringATransferTakesItsImage();
    void fileStateSignals();
    void openReplacesEverything();
    void pendingEditsRequestedOnce();
    void baselineTakesOnlyWhatMoved_data();
    void baselineTakesOnlyWhatMoved();
    void partWithoutBaselineMakesNone();
    void baselineFromNewestBackupThatOpens();
    void startupBaselineHoldsTheWholeMemory_data();
    void startupBaselineHoldsTheWholeMemory();

private:
    // What a mutator returned that tells a refusal: Refused, Done, or Void (it returns none).
    enum class Outcome { Refused, Done, Void };
    // Takes a name from everyMutator() and returns what the call itself said. The caller judges
    // the effect by comparing DocumentState snapshots, because many of these calls return nothing.
    Outcome runMutator(const QString &mutator, const QString &dir);
    // One spy for each signal about content or file state, all attached at construction.
    // historyChanged, baselineChanged and pendingEditsRequested are not among them, so the tests
    // that need those make their own spies.
    struct Spies {
        explicit Spies(Document &d)
            : channels(&d, &Document::slotsChanged), vfo(&d, &Document::vfoChanged),
              banks(&d, &Document::banksChanged), settings(&d, &Document::settingsChanged),
              model(&d, &Document::modelChanged), modified(&d, &Document::modifiedChanged),
              path(&d, &Document::filePathChanged)
        {
        }
        QSignalSpy channels, vfo, banks, settings, model, modified, path;
        // The sum over the seven spies, so a total of 0 proves that none of these signals was
        // sent, without naming each one in the test.
        int total() const
        {
            return int(channels.size() + vfo.size() + banks.size() + settings.size() + model.size()
                       + modified.size() + path.size());
        }
    };
    // A copy of what the bank boxes show. leaveBankBox takes the texts of all the boxes beside the
    // one being left, so a test types by changing an entry of this copy and passing the whole
    // array.
    std::array<QString, BankCount> boxTexts() const
    {
        std::array<QString, BankCount> texts;
        for (int i = 0; i < BankCount; ++i)
            texts[i] = m_doc->image().BankText[i];
        return texts;
    }

    // Replaced by init() before every test function and every data row, so no test sees an edit, a
    // path or a baseline that another one left.
    std::unique_ptr<Document> m_doc;
};

void TestDocument::init()
{
    m_doc = std::make_unique<Document>();
    // The fixture writes straight into the image and goes round the document's own edit calls.
    // Slots 205 and 206 lie in bank 1, which starts at slot 200 in the start-up layout, so they
    // are its rows 6 and 7.
    DocumentFixture::image(*m_doc) = StartupImage();
    testing::SetChannel(DocumentFixture::image(*m_doc), 205, 145.5);
    testing::SetChannel(DocumentFixture::image(*m_doc), 206, 433.0);
    // Slot 205 is filled and enabled, so both a clear and a disable have something to change
    // there.
    DocumentFixture::image(*m_doc).MemEnable[205] = true;
    // Has to follow the direct writes: the tests count on starting from a document that reports
    // itself unmodified, and the first real edit must then flip Modified exactly once.
    DocumentFixture::settle(*m_doc);
}

void TestDocument::editsSayWhatChanged_data()
{
    QTest::addColumn<QString>("edit");
    // For a memory edit these two columns give the first slot and the number of slots in
    // slotsChanged; when the vfo column is true they give the first band and the number of bands
    // in vfoChanged.
    QTest::addColumn<int>("first");    // slotsChanged / vfoChanged range, -1: none
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("vfo");
    QTest::addColumn<bool>("banks");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("model");
    // Row 6 of bank 1 is slot 200 + 6 - 1 = 205, and the range is as narrow as the edit: one slot.
    QTest::newRow("edit dialog, slot") << "commit slot" << 205 << 1 << false << false << false << false;
    QTest::newRow("edit dialog, band") << "commit band" << 6 << 1 << true << false << false << false;
    QTest::newRow("clear on row 6 of bank 1") << "clear" << 205 << 1 << false << false << false << false;
    // The whole view is announced as a single range, 200 to 349, because bank 1 holds 150 slots.
    // It isn't one signal for each slot.
    QTest::newRow("disable all of bank 1") << "disable all" << 200 << 150 << false << false << false << false;
    // A new bank size moves boundaries between banks but no channel, so the bank table is
    // announced and no slot range is.
    QTest::newRow("size of bank 0") << "size" << -1 << 0 << false << true << false << false;
    QTest::newRow("link of bank 3") << "link" << -1 << 0 << false << true << false << false;
    // The model reaches furthest: all the bands, the settings and the model itself are announced,
    // while the memory channels stay silent.
    QTest::newRow("model") << "model" << 0 << BandCount << true << false << true << true;
    QTest::newRow("volume") << "volume" << -1 << 0 << false << false << true << false;
    // The slots are handed over as 206, 205, yet the range must come out as 205 with a count of 2,
    // so the order of a selection may not leak into the signal.
    QTest::newRow("cut") << "cut" << 205 << 2 << false << false << false << false;
    QTest::newRow("paste") << "paste" << 1201 << 2 << false << false << false << false;
}

void TestDocument::editsSayWhatChanged()
{
    QFETCH(QString, edit);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, vfo);
    // Attached after init(), so what is counted from here on comes from the one edit below.
    Spies spies(*m_doc);
    if (edit == "commit slot" || edit == "commit band") {
        // Both branches fill the same context and form: view 1 and row 6 lead to slot 205, while
        // the other takes band 6 for model index 0. commitEdit then learns from the context which
        // table to write.
        EditContext context;
        EditForm form;
        if (edit == "commit slot")
            QVERIFY(MemoryEditTarget(m_doc->image(), 1, 6, context, form));
        else
            QVERIFY(PrepareVfoForm(form, context, m_doc->image(), 6, 0));
        // The note is changed so that the commit differs from what is stored; otherwise there
        // would be no change to announce.
        form.note = QStringLiteral("EDITED");
        m_doc->commitEdit(context, form);
    } else if (edit == "clear") {
        m_doc->runChannelCommand(ChannelCommand::Clear, 1, 6);
        QVERIFY(m_doc->image().MemText[205][FieldFrequency].isEmpty());
    } else if (edit == "disable all") {
        m_doc->runChannelCommand(ChannelCommand::DisableAll, 1, 1);
    } else if (edit == "size") {
        auto texts = boxTexts();
        // Bank 0 shrinks from 200 to 198, which keeps the total under 1000. Bank 1 starts where
        // bank 0 ends, hence the 198 checked after the call.
        texts[0] = QStringLiteral("198");
        m_doc->leaveBankBox(0, texts[0], texts, true);
        QCOMPARE(BankStart(m_doc->image(), 1), 198);
    } else if (edit == "link") {
        QVERIFY(m_doc->clickBankLink(3, true, QStringLiteral("100")));
    } else if (edit == "model") {
        QVERIFY(m_doc->chooseModel(ModelT));
        QCOMPARE(m_doc->image().ModelIndex, int(ModelT));
    } else if (edit == "volume") {
        m_doc->setSetting(&RadioSettings::volume, 33);
        QCOMPARE(m_doc->image().Settings.volume, 33);
    } else if (edit == "cut") {
        // The return value is the cut text, so an empty string would mean that nothing was cut.
        QVERIFY(!m_doc->cutSlots({206, 205}).isEmpty());
    } else if (edit == "paste") {
        // The text is taken from slots 205 and 206 and goes to 1201 and 1202, so the announced
        // range must name the target and not the source.
        const QString text = CopySlotsText(m_doc->image(), {205, 206});
        QCOMPARE(m_doc->paste(ViewPriority, 1201, text).pastedCount(), 2);
    }
    // init() leaves the document unmodified, so each of these edits must raise Modified once, with
    // true as the argument. A second signal would mean that it wavered on the way.
    QVERIFY(m_doc->isModified());
    QCOMPARE(spies.modified.size(), 1);
    QCOMPARE(spies.modified.first().first().toBool(), true);
    // Chooses the spy that is expected to carry the range. The other one must stay empty, so an
    // edit of a band can't pass by also announcing memory slots.
    QSignalSpy &range = vfo ? spies.vfo : spies.channels;
    if (first < 0) {
        QCOMPARE(spies.channels.size() + spies.vfo.size(), 0);
    } else {
        QCOMPARE(range.size(), 1);
        QCOMPARE(range.first().at(0).toInt(), first);
        QCOMPARE(range.first().at(1).toInt(), count);
        QCOMPARE((vfo ? spies.channels : spies.vfo).size(), 0);
    }
    // QTEST compares its first argument with the data column of that name, so these three lines
    // check the banks, settings and model columns of the row.
    QTEST(spies.banks.size() == 1, "banks");
    QTEST(spies.settings.size() == 1, "settings");
    QTEST(spies.model.size() == 1, "model");
    QCOMPARE(spies.path.size(), 0);
}

// Passing through a size box is no edit; the size rule still runs and typing is one.
void TestDocument::leavingSizeBoxWithoutTyping()
{
    Spies spies(*m_doc);
    auto texts = boxTexts();
    // The last argument says whether the user typed. With false and an unchanged text, the call
    // must neither signal nor touch Modified.
    m_doc->leaveBankBox(0, texts[0], texts, false);
    QCOMPARE(spies.total(), 0);
    QVERIFY(!m_doc->isModified());

    // A linked empty bank passed through: the link clears itself, which the bank page
    // shows; a clone file never held that link, so there is nothing to save.
    DocumentFixture::image(*m_doc).BankSizes[20] = 0;
    // Bank 20 is empty in the start-up layout, and a link on it is a state the size rule undoes.
    // It is written directly, because clicking a link on an empty bank is refused.
    DocumentFixture::image(*m_doc).LinkFlags[20] = true;
    DocumentFixture::settle(*m_doc);
    m_doc->leaveBankBox(20, texts[20], texts, false);
    QVERIFY(!m_doc->image().LinkFlags[20]);
    QCOMPARE(spies.banks.size(), 1);
    QVERIFY(!m_doc->isModified());

    // Typed, refused for the total: nothing changed, so nothing to save.
    m_doc->markClean();
    // The step before left one banksChanged in the spy; without clearing it the check for 0 below
    // would fail.
    spies.banks.clear();
    // The start-up sizes already add up to 1000 and bank 30 is empty, so a typed 1 would make
    // 1001. The outcome reports overLimit and the old size stays.
    texts[30] = QStringLiteral("1");
    const BankBoxOutcome out = m_doc->leaveBankBox(30, texts[30], texts, true);
    QVERIFY(out.overLimit);
    QCOMPARE(spies.banks.size(), 0);
    QVERIFY(!m_doc->isModified());
}

void TestDocument::lockedRefusesEdits()
{
    // A full copy, not a reference: it has to keep the old tables while the calls below try to
    // change the document's own.
    const CloneImage before = m_doc->image();
    m_doc->setLocked(true);
    // Attached after setLocked, so the total of 0 below speaks about the refused calls alone.
    Spies spies(*m_doc);
    auto texts = boxTexts();
    texts[0] = QStringLiteral("100");
    m_doc->leaveBankBox(0, texts[0], texts, true);
    m_doc->runChannelCommand(ChannelCommand::ClearAll, ViewAll, 1);
    // Calls with a result must also tell the caller about the refusal: false here, an empty text
    // from cutSlots and a paste result that is not ok.
    QVERIFY(!m_doc->chooseModel(ModelK));
    m_doc->setSetting(&RadioSettings::bell, true);
    m_doc->clickBankLink(1, true, QStringLiteral("150"));
    QVERIFY(m_doc->cutSlots({205}).isEmpty());
    QVERIFY(!m_doc->paste(ViewAll, 0, CopySlotsText(before, {205})).ok);
    // The selected view is guarded by the lock too, although it is no part of the image. It stays
    // at 0, the view a fresh document starts with.
    m_doc->setSelectedView(ViewAll);
    m_doc->newImage();
    QCOMPARE(spies.total(), 0);
    QCOMPARE(m_doc->image().MemText, before.MemText);
    QCOMPARE(m_doc->image().BankSizes, before.BankSizes);
    QCOMPARE(m_doc->image().Settings, before.Settings);
    QCOMPARE(m_doc->selectedView(), 0);
    QVERIFY(!m_doc->isModified());
    // Shows that the lock was the reason for the refusal: the same view change goes through once
    // it is released.
    m_doc->setLocked(false);
    m_doc->setSelectedView(ViewAll);
    QCOMPARE(m_doc->selectedView(), int(ViewAll));
}

namespace {
// The encoding takes its image by a reference it may write through, so it gets a copy. Taking a
// snapshot therefore can't alter the document being watched.
QByteArray savedBytes(const CloneImage &image)
{
    CloneImage copy = image;
    return CloneFileData(copy);
}

// All a mutator could change: the image (every table and what a save would write), the
// history, the file state, the lock.
struct DocumentState {
    // Copies everything by value, so a snapshot stays as it was while the document moves on. The
    // baseline is not part of it; the test of the locks watches that through a spy on
    // baselineChanged.
    explicit DocumentState(const Document &d)
        : bytes(savedBytes(d.image())), image(d.image()), steps(d.historyCount()), undo(d.undoText()),
          redo(d.redoText()), canUndo(d.canUndo()), canRedo(d.canRedo()), modified(d.isModified()),
          path(d.filePath()), view(d.selectedView()), locked(d.isLocked())
    {
    }
    // The saved bytes alone would miss changes that a clone file does not hold, such as a link on
    // an empty bank or sizes beyond 1000 in all, so the tables are compared as well. The lock
    // counts too, hence two snapshots of the same content, one locked and one not, are unequal. A
    // table added to CloneImage has to be added here, or a change to it could go unnoticed.
    bool operator==(const DocumentState &o) const
    {
        const CloneImage &a = image;
        const CloneImage &b = o.image;
        return bytes == o.bytes && a.MemText == b.MemText && a.MemValue == b.MemValue && a.MemEnable == b.MemEnable
               && a.EnableBackup == b.EnableBackup && a.VfoText == b.VfoText && a.VfoValue == b.VfoValue
               && a.BankSizes == b.BankSizes && a.BankText == b.BankText && a.LinkFlags == b.LinkFlags
               && a.FlagBlocks == b.FlagBlocks && a.LinkBlock == b.LinkBlock && a.BankBlocks == b.BankBlocks
               && a.OrderBlocks == b.OrderBlocks && a.SettingsBlock1 == b.SettingsBlock1
               && a.SettingsBlock2 == b.SettingsBlock2 && a.Settings == b.Settings && a.ModelIndex == b.ModelIndex
               && steps == o.steps && undo == o.undo && redo == o.redo && canUndo == o.canUndo
               && canRedo == o.canRedo && modified == o.modified && path == o.path && view == o.view
               && locked == o.locked;
    }
    QByteArray bytes;
    CloneImage image;
    int steps;
    QString undo, redo;
    bool canUndo, canRedo, modified;
    QString path;
    int view;
    bool locked;
};

// These names are matched as strings in runMutator, so a new mutator needs an entry here and a
// branch there. A name without a branch ends in qFatal. The 25 names under two kinds of lock make
// 50 rows.
const QStringList &everyMutator()
{
    static const QStringList names = {
        "commitEdit",      "runChannelCommand", "runChannelCommandOnSlots", "leaveBankBox",
        "clickBankLink",   "chooseModel",       "setSetting int",           "setSetting bool",
        "cutSlots",        "paste",             "replaceSlots",             "importCsv",
        "importChannelList", "applyChannelList", "applyFrequencyList",      "undo",
        "redo",            "open",              "newImage",                 "replaceImage",
        "resetToStartup",  "markClean",         "save",                     "exportCsv",
        "takeForTransfer"};
    return names;
}
} // namespace

// Runs one public mutator of the document with arguments that change something when it
// is not refused; the files it reads are made in `dir`.
TestDocument::Outcome TestDocument::runMutator(const QString &m, const QString &dir)
{
    // Turns a call's own success flag into an Outcome. Branches for calls that return nothing skip
    // it and fall through to Void at the end.
    const auto said = [](bool done) { return done ? Outcome::Done : Outcome::Refused; };
    Document &d = *m_doc;
    const QString channelList = dir + QStringLiteral("/channels.csv");
    if (m == "commitEdit") {
        EditContext context;
        EditForm form;
        // qFatal ends the program. QVERIFY can't serve here, because on failure it leaves with a
        // plain return, and this function has to return a value.
        if (!MemoryEditTarget(d.image(), 1, 6, context, form))
            qFatal("no edit target");
        form.note = QStringLiteral("EDITED");
        d.commitEdit(context, form);
    } else if (m == "runChannelCommand") {
        d.runChannelCommand(ChannelCommand::ClearAll, ViewAll, 1);
    } else if (m == "runChannelCommandOnSlots") {
        d.runChannelCommandOnSlots(ChannelCommand::Clear, {205});
    } else if (m == "leaveBankBox") {
        auto texts = boxTexts();
        // One less than the present size, 199 for the start-up 200. It differs from what is stored
        // and can't break the limit of 1000, so the unlocked call surely acts.
        texts[0] = QString::number(d.image().BankSizes[0] - 1);
        d.leaveBankBox(0, texts[0], texts, true);
    } else if (m == "clickBankLink") {
        // Asks for the opposite of the present link, so the call means a change whatever the flag
        // holds. The settings branches below use the present value in the same way.
        d.clickBankLink(3, !d.image().LinkFlags[3], d.image().BankText[3]);
    } else if (m == "chooseModel") {
        return said(d.chooseModel(ModelT));
    } else if (m == "setSetting int") {
        d.setSetting(&RadioSettings::volume, d.image().Settings.volume + 1);
    } else if (m == "setSetting bool") {
        d.setSetting(&RadioSettings::bell, !d.image().Settings.bell);
    } else if (m == "cutSlots") {
        return said(!d.cutSlots({205}).isEmpty());
    } else if (m == "paste") {
        return said(d.paste(ViewPriority, 1201, CopySlotsText(d.image(), {205})).ok);
    } else if (m == "replaceSlots") {
        // A slot keeps each field as a number and as text. Both are filled from the same 145.5, so
        // the content is consistent when it lands in slot 300.
        SlotContent c;
        c.values[FieldFrequency] = 145.5;
        c.texts[FieldFrequency] = FormatMHz(145.5);
        c.enabled = true;
        return said(d.replaceSlots(300, {c}, QStringLiteral("Replace")));
    } else if (m == "importCsv") {
        return said(d.importCsv(dir + QStringLiteral("/import.csv"), nullptr) == FileResult::Ok);
    } else if (m == "importChannelList") {
        return said(d.importChannelList(channelList, NoFirstSlot, nullptr) == FileResult::Ok);
    } else if (m == "applyChannelList" || m == "applyFrequencyList") {
        // Reading the list does not go through the document, so it works under a lock as well.
        // What the lock has to stop is the apply call that follows.
        const ChannelListImport import = ReadChannelList(channelList, d.image().ModelIndex);
        if (!import.ok())
            qFatal("the channel list does not read");
        if (m == "applyChannelList")
            d.applyChannelList(import);
        else
            d.applyFrequencyList(import);
    } else if (m == "undo") {
        // Undo and redo act here because the calling test has prepared a step for each. On a fresh
        // document these two rows would change nothing.
        d.undo();
    } else if (m == "redo") {
        d.redo();
    } else if (m == "open") {
        return said(d.open(dir + QStringLiteral("/full.QM4")) == FileResult::Ok);
    } else if (m == "newImage") {
        d.newImage();
    } else if (m == "replaceImage") {
        d.replaceImage(testing::FullImage());
    } else if (m == "resetToStartup") {
        d.resetToStartup();
    } else if (m == "markClean") {
        // Counts as a mutator because it clears Modified; the caller leaves an unsaved change so
        // that there is something to clear.
        d.markClean();
    } else if (m == "save") {
        return said(d.save(dir + QStringLiteral("/saved.QM4")) == FileResult::Ok);
    } else if (m == "exportCsv") {
        return said(d.exportCsv(dir + QStringLiteral("/exported.csv")) == FileResult::Ok);
    } else if (m == "takeForTransfer") {
        // The 3 is a mark in the caller's copy. If the call answers false and the mark is gone,
        // the image was copied out in spite of the refusal, and that is reported as Done so that
        // the test fails.
        CloneImage copy;
        copy.ModelIndex = 3;
        const bool taken = d.takeForTransfer(&copy);
        if (!taken && copy.ModelIndex != 3)
            return Outcome::Done;   // a refusal that still copied counts as none
        return said(taken);
    } else {
        qFatal("no such mutator");
    }
    return Outcome::Void;
}

void TestDocument::everyMutatorRefusedWhileLocked_data()
{
    // The rows are every lock paired with every name, such as "transfer: open" and "closing:
    // open", so a failure tells both which lock and which mutator.
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("mutator");
    for (const char *lock : {"transfer", "closing"})
        for (const QString &m : everyMutator())
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(lock), m))) << QString::fromLatin1(lock) << m;
}

// Whichever lock holds (a transfer running, the window closing), every mutator is refused:
// the image, the history and the file state stay byte for byte, nothing is announced and
// no file is written. Unlocked, the same call does change something (so the row tests a
// mutator that would act).
void TestDocument::everyMutatorRefusedWhileLocked()
{
    QFETCH(QString, lock);
    QFETCH(QString, mutator);
    // Each row has its own folder, removed at the end of the scope. A file saved by one row
    // therefore can't be taken for the work of another when the checks look for saved.QM4 and
    // exported.csv.
    QTemporaryDir dir;
    CloneImage full = testing::FullImage();
    QCOMPARE(SaveCloneFile(full, dir.filePath(QStringLiteral("full.QM4"))), FileResult::Ok);
    CloneImage other = m_doc->image();
    // The document holds 145.5 in slot 205, so importing a table with 146.0 there is a real
    // change. An equal table would make the unlocked import do nothing.
    testing::SetChannel(other, 205, 146.0);
    QCOMPARE(ExportCsv(other, dir.filePath(QStringLiteral("import.csv"))), FileResult::Ok);
    QFile list(dir.filePath(QStringLiteral("channels.csv")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Location,Name,Frequency,Mode,TStep\r\n7,Club,145.500,FM,12.5\r\n");
    list.close();
    // A history to undo and to redo, and an unsaved change.
    m_doc->setSetting(&RadioSettings::volume, 33);
    // The undo comes last and takes back this clear. That leaves the volume step to undo and the
    // clear to redo, while the changed volume keeps the document modified.
    m_doc->runChannelCommandOnSlots(ChannelCommand::Clear, {206});
    m_doc->undo();
    QVERIFY(m_doc->canUndo() && m_doc->canRedo() && m_doc->isModified());

    // Two snapshots are needed: this one for the state after the lock is released, and the later
    // one, taken with the lock on, for the refused call. They differ at least in the lock flag.
    const DocumentState before(*m_doc);
    CloneImage transferCopy;
    // takeForTransfer locks the document by itself, so the two branches reach the locked state by
    // the two ways the program has.
    if (lock == "transfer")
        QVERIFY(m_doc->takeForTransfer(&transferCopy));
    else
        m_doc->setLocked(true);
    const DocumentState locked(*m_doc);
    Spies spies(*m_doc);
    // These two signals are outside Spies, and a refused call must not send them either: the
    // history and the baseline stay as they are.
    QSignalSpy history(m_doc.get(), &Document::historyChanged);
    QSignalSpy baseline(m_doc.get(), &Document::baselineChanged);
    // Void passes here, because a call without a result can't report its refusal. The comparison
    // on the next line decides for those.
    QVERIFY(runMutator(mutator, dir.path()) != Outcome::Done);
    QVERIFY(DocumentState(*m_doc) == locked);
    QCOMPARE(spies.total(), 0);
    QCOMPARE(history.size(), 0);
    QCOMPARE(baseline.size(), 0);
    for (const char *written : {"saved.QM4", "exported.csv"})
        QVERIFY(!QFile::exists(dir.filePath(QLatin1String(written))));

    // Each lock is released by its own counterpart. endTransfer without handBack drops the copy,
    // so the document must equal the state from before the lock.
    if (lock == "transfer")
        m_doc->endTransfer();
    else
        m_doc->setLocked(false);
    QVERIFY(DocumentState(*m_doc) == before);
    // The result is ignored on purpose; the effect is judged below by state or by file.
    runMutator(mutator, dir.path());
    // An export changes neither the image nor Modified nor the path, so the new file is the one
    // trace that it ran.
    const bool wrote = QFile::exists(dir.filePath(QStringLiteral("saved.QM4")))
                       || QFile::exists(dir.filePath(QStringLiteral("exported.csv")));
    QVERIFY2(!(DocumentState(*m_doc) == before) || wrote, "unlocked, the mutator changes nothing: the row tests nothing");
    // In the takeForTransfer row the unlocked call has started another transfer, which is ended
    // here before the document goes away.
    m_doc->endTransfer();
}

// Modified is the document's: a CSV import that changes the image leaves it unsaved, even
// right after an open (the import's own rule cleared it once).
void TestDocument::csvImportThatChangesTheImageIsUnsaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.QM4"));
    // Saving and then opening the same file gives a document that has a path and no unsaved
    // change, the starting point this test needs.
    QCOMPARE(m_doc->save(path), FileResult::Ok);
    QCOMPARE(m_doc->open(path), FileResult::Ok);
    QVERIFY(!m_doc->isModified());
    CloneImage other = m_doc->image();
    testing::SetChannel(other, 205, 146.0);
    const QString csv = dir.filePath(QStringLiteral("b.csv"));
    QCOMPARE(ExportCsv(other, csv), FileResult::Ok);
    // Attached after the open, whose own signals must not be counted with those of the import.
    Spies spies(*m_doc);
    CsvImportReport report;
    QCOMPARE(m_doc->importCsv(csv, &report), FileResult::Ok);
    QCOMPARE(m_doc->image().MemValue[205][FieldFrequency], 146.0);
    QVERIFY(m_doc->isModified());
    QCOMPARE(spies.modified.size(), 1);
    QCOMPARE(spies.modified.first().first().toBool(), true);
    // An import of the file the image already matches changes nothing and leaves it saved.
    m_doc->markClean();
    // The same file again: slot 205 already holds 146.0, so the import succeeds and yet there is
    // nothing to save. Success of an import and a change of the image are separate things.
    QCOMPARE(m_doc->importCsv(csv, &report), FileResult::Ok);
    QVERIFY(!m_doc->isModified());
}

// A transfer works on its copy: the baseline it asks for while it runs is taken from the
// image it hands back (or the document's, when it ends without one).
void TestDocument::baselineAskedDuringATransferTakesItsImage()
{
    CloneImage copy;
    QVERIFY(m_doc->takeForTransfer(&copy));
    // The change goes into the transfer's copy. The document does not hold it until handBack, so
    // it tells later which of the two images the baseline came from.
    testing::SetChannel(copy, 300, 150.0);
    m_doc->takeBaseline(QStringLiteral("Read ALL"));
    // Two requests wait at the same time, a whole baseline and then a part. They take effect in
    // that order: the part finds the whole one to go into, and its label is the one that remains
    // as the source.
    m_doc->takeIntoBaseline(Document::BaselineBanks, 300, 1, QStringLiteral("Read Memory"));
    QVERIFY(!m_doc->hasBaseline());   // not before the transfer ends
    // Ends the transfer as well as bringing the image in; the takeForTransfer further down
    // succeeds without an endTransfer in between.
    m_doc->handBack(copy, QStringLiteral("Read ALL"));
    QVERIFY(m_doc->hasBaseline());
    QCOMPARE(m_doc->baseline().MemValue[300][FieldFrequency], 150.0);
    QCOMPARE(m_doc->baselineSource(), QStringLiteral("Read Memory"));
    QCOMPARE(m_doc->image().MemValue[300][FieldFrequency], 150.0);

    QVERIFY(m_doc->takeForTransfer(&copy));
    testing::SetChannel(copy, 301, 151.0);
    m_doc->takeBaseline(QStringLiteral("Write ALL"));
    // Ended without an image: the waiting baseline is then taken from the document, so the 151.0
    // written to slot 301 of the copy must not show up in it.
    m_doc->endTransfer();
    QCOMPARE(m_doc->baselineSource(), QStringLiteral("Write ALL"));
    QCOMPARE(m_doc->baseline().MemValue[301][FieldFrequency], m_doc->image().MemValue[301][FieldFrequency]);
    QVERIFY(m_doc->baseline().MemValue[301][FieldFrequency] != 151.0);
}

// Save: the path and a cleared Modified; the image is not changed by the encoding (a bank
// table over 1000 channels stays as the user left it; the file holds it cut).
void TestDocument::fileStateSignals()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.QM4"));
    m_doc->setSelectedView(3);
    // Bank 10 is empty in the start-up layout of 1000 channels, so 40 more go over the limit. The
    // text is set with the size, as the two belong together.
    DocumentFixture::image(*m_doc).BankSizes[10] = 40;   // 1040 in all: saving cuts the last banks
    DocumentFixture::image(*m_doc).BankText[10] = QStringLiteral("40");
    // An edit through the document makes it modified, so that the save has something to clear and
    // must send modifiedChanged with false.
    m_doc->setSetting(&RadioSettings::volume, 21);
    Spies spies(*m_doc);
    const auto sizes = m_doc->image().BankSizes;
    QCOMPARE(m_doc->save(path), FileResult::Ok);
    QCOMPARE(spies.path.size(), 1);
    QCOMPARE(spies.path.first().first().toString(), path);
    QCOMPARE(spies.modified.size(), 1);
    QCOMPARE(spies.modified.first().first().toBool(), false);
    // The cut belongs to the encoded file. If the save wrote it back into the image, banksChanged
    // would be sent and the sizes would differ from the copy taken above.
    QCOMPARE(spies.banks.size(), 0);
    QCOMPARE(m_doc->image().BankSizes, sizes);
    QCOMPARE(m_doc->filePath(), path);

    // Export leaves Modified as it is (a CSV file is no clone file) and keeps the clone
    // file's path.
    m_doc->setSetting(&RadioSettings::volume, 22);
    QVERIFY(m_doc->isModified());
    // Drops the path signal of the save, so the 0 after the export and the 1 after newImage each
    // count from here.
    spies.path.clear();
    QCOMPARE(m_doc->exportCsv(dir.filePath(QStringLiteral("a.csv"))), FileResult::Ok);
    QVERIFY(m_doc->isModified());
    QCOMPARE(spies.path.size(), 0);
    QCOMPARE(m_doc->filePath(), path);

    // New: everything, the path gone, the view "All".
    spies.channels.clear();
    m_doc->newImage();
    QCOMPARE(spies.path.size(), 1);
    // One signal covers the whole memory; replacing the image must not announce slot after slot.
    QCOMPARE(spies.channels.size(), 1);
    QCOMPARE(m_doc->selectedView(), int(ViewAll));
}

void TestDocument::openReplacesEverything()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.QM4"));
    CloneImage full = testing::FullImage();
    QCOMPARE(SaveCloneFile(full, path), FileResult::Ok);
    m_doc->setSelectedView(5);
    // Leaves an unsaved change, so that opening the file turns Modified from true to false and
    // sends exactly one signal.
    m_doc->setSetting(&RadioSettings::volume, 23);
    Spies spies(*m_doc);
    QCOMPARE(m_doc->open(path), FileResult::Ok);
    QCOMPARE(spies.channels.size(), 1);
    QCOMPARE(spies.vfo.size(), 1);
    QCOMPARE(spies.banks.size(), 1);
    QCOMPARE(spies.settings.size(), 1);
    QCOMPARE(spies.path.size(), 1);
    QCOMPARE(spies.modified.size(), 1);
    QCOMPARE(m_doc->selectedView(), 5);   // the selector keeps its entry
    // Slot 7 stands for the rest of the image: its note must be the one from the file.
    QCOMPARE(m_doc->image().MemText[7][FieldNote], full.MemText[7][FieldNote]);

    // A damaged file changes nothing.
    const QString damaged = dir.filePath(QStringLiteral("damaged.QM4"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line looks like the start of a clone file and the second is no valid block, so the
    // reading gets past the opening line before it fails.
    file.write("Quorix  TQ-M4  Clone  File Start\r\nnot a block\r\n");
    file.close();
    // Taken before the failing open. The image and the path must both remain those of the file
    // opened before, since a half-read file may not replace part of the document.
    const CloneImage kept = m_doc->image();
    QVERIFY(m_doc->open(damaged) != FileResult::Ok);
    QCOMPARE(m_doc->image().MemText, kept.MemText);
    QCOMPARE(m_doc->image().BankSizes, kept.BankSizes);
    QCOMPARE(m_doc->filePath(), path);
}

void TestDocument::pendingEditsRequestedOnce()
{
    QSignalSpy pending(m_doc.get(), &Document::pendingEditsRequested);
    int nested = 0;
    connect(m_doc.get(), &Document::pendingEditsRequested, this, [&] {
        ++nested;
        // Calls the document again from inside its own signal. If that sent the signal once more,
        // the two would call each other without end; the counts of 1 show that the inner call is
        // swallowed.
        m_doc->commitPendingEdits();   // a view committing may save or run a rule: no loop
    });
    m_doc->commitPendingEdits();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(nested, 1);
}

// The baseline: a read or write of a part takes that part and nothing else, so that
// what the user changed elsewhere still counts as a change to write.
void TestDocument::baselineTakesOnlyWhatMoved_data()
{
    // The parts travel as an int and are turned back into BaselineParts in the test. The five bool
    // columns say whether the baseline must equal the changed image at that place afterwards.
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("slot205");   // the record inside the range
    QTest::addColumn<bool>("slot206");   // a record outside it
    QTest::addColumn<bool>("flag300");
    QTest::addColumn<bool>("bank0");
    QTest::addColumn<bool>("volume");
    using D = Document;
    // The record range covers slot 205 alone, but the enable flags and the bank table are taken
    // whole. That is why flag 300 follows although it lies far outside the range.
    QTest::newRow("memory read of a view") << int(D::BaselineFlags | D::BaselineBanks) << 205 << 1 << true << false
                                           << true << true << false;
    QTest::newRow("memory write of All") << int(D::BaselineMemory) << 0 << SlotCount << true << true << true << true
                                         << false;
    QTest::newRow("bank table") << int(D::BaselineBanks) << 0 << 0 << false << false << false << true << false;
    QTest::newRow("settings") << int(D::BaselineSettings) << 0 << 0 << false << false << false << false << true;
    // Slots 1239 to 1288 are asked for with no other part, so the range has to be cut at the end
    // of the table. None of the watched places may change.
    QTest::newRow("range past the end") << 0 << 1239 << 50 << false << false << false << false << false;
}

void TestDocument::baselineTakesOnlyWhatMoved()
{
    QFETCH(int, parts);
    QFETCH(int, first);
    QFETCH(int, count);
    DocumentFixture::setModified(*m_doc, true);
    DocumentFixture::setFilePath(*m_doc, QStringLiteral("/tmp/x.QM4"));
    // The time is passed in so that the origin text can be compared in full. The later partial
    // take uses the present time, so its origin is compared by its beginning.
    m_doc->takeBaseline(QStringLiteral("Read ALL"), QDateTime(QDate(2026, 12, 18), QTime(18, 20, 5)));
    QVERIFY(m_doc->hasBaseline());
    QCOMPARE(m_doc->baselineOrigin(), QStringLiteral("Read ALL, 2026-12-18 18:20:05"));
    // A copy, because the partial take below changes the document's baseline in place.
    const CloneImage before = m_doc->baseline();

    CloneImage &image = DocumentFixture::image(*m_doc);
    // From here each watched place gets a value that differs from the baseline. Equality
    // afterwards can then mean just one thing: that the place was taken over.
    testing::SetChannel(image, 205, 150.0);
    testing::SetChannel(image, 206, 151.0);
    image.MemEnable[300] = !image.MemEnable[300];
    image.BankSizes[0] = qint16(image.BankSizes[0] + 5);
    image.Settings.volume = before.Settings.volume + 3;
    QSignalSpy changed(m_doc.get(), &Document::baselineChanged);
    m_doc->takeIntoBaseline(Document::BaselineParts(parts), first, count, QStringLiteral("Memory read of Bank 1"));
    // One signal for the call, whatever was asked for, even in the row whose range runs past the
    // end.
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_doc->baselineOrigin().startsWith(QStringLiteral("Memory read of Bank 1, ")));

    const CloneImage &b = m_doc->baseline();
    // Where the column is false, the comparison must fail: the baseline still holds the old value,
    // so the user's edit there still counts as something to write.
    QTEST(b.MemValue[205] == image.MemValue[205], "slot205");
    QTEST(b.MemValue[206] == image.MemValue[206], "slot206");
    QTEST(b.MemEnable[300] == image.MemEnable[300], "flag300");
    QTEST(b.BankSizes[0] == image.BankSizes[0], "bank0");
    QTEST(b.Settings.volume == image.Settings.volume, "volume");
    // What was not taken is as it was.
    if (!(parts & Document::BaselineSettings))
        QCOMPARE(b.Settings.volume, before.Settings.volume);
}

void TestDocument::partWithoutBaselineMakesNone()
{
    QSignalSpy changed(m_doc.get(), &Document::baselineChanged);
    // A part needs a whole baseline to go into. Without one, the rest of the memory would be
    // unknown, so the call makes none and sends no signal.
    m_doc->takeIntoBaseline(Document::BaselineMemory, 0, SlotCount, QStringLiteral("Memory read of Bank 3"));
    QVERIFY(!m_doc->hasBaseline());
    QVERIFY(m_doc->baselineOrigin().isEmpty());
    QCOMPARE(changed.size(), 0);
}

void TestDocument::baselineFromNewestBackupThatOpens()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!m_doc->loadBaselineFromBackups(dir.path()));   // an empty folder
    QVERIFY(!m_doc->hasBaseline());

    CloneImage older = StartupImage();
    testing::SetChannel(older, 12, 121.5);
    // An hour back, so that the good backup is clearly the older of the two and the newer, damaged
    // one is the first candidate.
    const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
    const BackupResult kept = KeepBackup(older, dir.path(), BackupLabel(BackupKind::ReadAll), then);
    QVERIFY(kept.ok);
    QFile good(kept.path);
    QVERIFY(good.open(QIODevice::ReadWrite));
    // The file was written just now, so its modification time is set back to agree with the time
    // given to KeepBackup. Otherwise name and file time would disagree about its age.
    QVERIFY(good.setFileTime(then, QFileDevice::FileModificationTime));
    good.close();
    // A newer backup that is damaged is passed over.
    QFile damaged(dir.filePath(BackupFileName(QDateTime::currentDateTime(), BackupLabel(BackupKind::ReadMemory))));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a clone file\r\n");
    damaged.close();

    QSignalSpy changed(m_doc.get(), &Document::baselineChanged);
    QVERIFY(m_doc->loadBaselineFromBackups(dir.path()));
    // The damaged candidate leaves no trace: one signal is sent, for the backup that was finally
    // taken.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_doc->baseline().MemValue[12][FieldFrequency], 121.5);
    QCOMPARE(m_doc->baselineSource(), QStringLiteral("backup ") + QFileInfo(kept.path).fileName());
    // Compared in whole seconds, since the baseline's time comes from the backup and need not
    // carry the milliseconds of currentDateTime.
    QCOMPARE(m_doc->baselineTime().toSecsSinceEpoch(), then.toSecsSinceEpoch());
    // The image itself is not touched.
    QCOMPARE(m_doc->image().MemValue[12][FieldFrequency], 0.0);

    // A folder whose backups all fail to open leaves no baseline, not an old one.
    QVERIFY(QFile::remove(kept.path));
    QVERIFY(!m_doc->loadBaselineFromBackups(dir.path()));
    QVERIFY(!m_doc->hasBaseline());
}

// A backup of a part holds the user's edits everywhere else: taken as what the receiver
// holds, those edits would never be written. Only a whole read, or the image of a whole
// write that succeeded, serves after a restart.
void TestDocument::startupBaselineHoldsTheWholeMemory_data()
{
    // The kind and the view go into the backup's label. The taken column says whether this newer
    // backup is used or passed over for the older whole read.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("noted");   // its write was noted as done
    QTest::addColumn<bool>("taken");
    // A memory read of the view All is as good as a whole read, whereas the same kind with view 3
    // covers one bank and is passed over.
    QTest::newRow("memory read of All") << int(BackupKind::ReadMemory) << int(ViewAll) << false << true;
    QTest::newRow("memory read of a bank") << int(BackupKind::ReadMemory) << 3 << false << false;
    QTest::newRow("settings read") << int(BackupKind::ReadSettings) << int(ViewAll) << false << false;
    QTest::newRow("Read Bank") << int(BackupKind::ReadBank) << int(ViewAll) << false << false;
    // A backup made for a write does not tell whether the write succeeded. It counts once it has
    // been noted as written, which is the difference between this row and the next.
    QTest::newRow("write of All, not known to succeed") << int(BackupKind::WriteMemory) << int(ViewAll) << false
                                                        << false;
    QTest::newRow("write of All that succeeded") << int(BackupKind::WriteMemory) << int(ViewAll) << true << true;
    QTest::newRow("Write ALL that succeeded") << int(BackupKind::WriteAll) << int(ViewAll) << true << true;
    // The note outweighs the view: with it the backup is used, although the label names a single
    // bank.
    QTest::newRow("write of a bank, noted") << int(BackupKind::WriteMemory) << 3 << true << true;
}

void TestDocument::startupBaselineHoldsTheWholeMemory()
{
    QFETCH(int, kind);
    QFETCH(int, view);
    QFETCH(bool, noted);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CloneImage read = StartupImage();
    testing::SetChannel(read, 12, 121.5);
    const QDateTime then = QDateTime::currentDateTime().addSecs(-3600);
    // The fallback in every row: a whole read, one hour old, with 121.5 in slot 12.
    const BackupResult whole = KeepBackup(read, dir.path(), BackupLabel(BackupKind::ReadAll), then);
    QVERIFY(whole.ok);
    QFile old(whole.path);
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(then, QFileDevice::FileModificationTime));
    old.close();

    CloneImage newer = read;
    // The newer backup differs from the older one in slot 12 alone, so the frequency in the
    // baseline, 145.5 or 121.5, tells which file was used.
    testing::SetChannel(newer, 12, 145.5);   // the user's edit, elsewhere than what moved
    const BackupResult part = KeepBackup(newer, dir.path(), BackupLabel(BackupKind(kind), view));
    QVERIFY(part.ok);
    // The note is made by file name within the folder, and it has to exist before the backups are
    // searched.
    if (noted)
        QVERIFY(NoteWrittenBackup(dir.path(), QFileInfo(part.path).fileName()));

    QVERIFY(m_doc->loadBaselineFromBackups(dir.path()));
    QCOMPARE(m_doc->baselineSource(),
             QStringLiteral("backup ") + QFileInfo(taken ? part.path : whole.path).fileName());
    QCOMPARE(m_doc->baseline().MemValue[12][FieldFrequency], taken ? 145.5 : 121.5);
}

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"

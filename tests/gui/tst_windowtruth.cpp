// SPDX-License-Identifier: GPL-3.0-or-later
// The window says what is true: a result in the status bar belongs to the command that
// put it there, closing the window during a transfer asks first and lets it run on while
// it asks, a transfer stopped that way says so before the save question, the status bar shows unsaved changes, and a disabled toolbar button looks
// disabled.
#include "app/artwork.h"
#include "app/mainwindow.h"
#include "demo_window.h"
#include "document_fixture.h"
#include "document/document.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/codecs.h"
#include "model/memoryview.h"
#include "model_fixtures.h"
#include "scriptedmessageboxes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace tqm4;
using Kind = ScriptedMessageBoxes::Kind;
using Answer = MessageBoxes::Answer;

class TestWindowTruth : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statusResultBelongsToItsCommand_data();
    void statusResultBelongsToItsCommand();
    void closingDuringATransferSaysItWasCutShort_data();
    void closingDuringATransferSaysItWasCutShort();
    void closingDuringATransferAsksFirst_data();
    void closingDuringATransferAsksFirst();
    void questionGoesWhenTheTransferEnds();
    void statusBarShowsUnsavedChanges();
    void disabledSaveButtonLooksDisabled();
    void japaneseWindowSpeaksJapaneseInItsNewTexts();
    void statusMessageHasRoom_data();
    void statusMessageHasRoom();

private:
    // Read ALL, three channels edited, then Tool > Write > Changes: its result in the
    // status bar.
    void writeChanges();
    // Closes the window as soon as the transfer `start` starts is running.
    bool closeWhileRunning(const std::function<void()> &start);
    // Looked up on each call instead of being kept, because the Japanese test replaces the window
    // and a stored pointer would dangle.
    QLabel *modifiedField() const { return m_window->findChild<QLabel *>(QStringLiteral("sbModified")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_parts, so it is destroyed after the window that reports to it.
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    // These two refer to the smart pointers inside m_parts, not to the objects they own, so they
    // stay valid when a test ends the demo window and starts another. They must be declared after
    // m_parts.
    std::unique_ptr<VirtualReceiver> &m_receiver = m_parts.receiver;
    std::unique_ptr<MainWindow> &m_window = m_parts.window;
};

void TestWindowTruth::init()
{
    // Replacing the pointer also deletes the previous test's folder with its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    // Cleared before the window starts, so a message shown during startup would still be counted.
    m_messages.clear();
    testing::StartDemoWindow(m_parts, m_messages, testing::DemoWindowOptions(*m_dir));
}

void TestWindowTruth::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

void TestWindowTruth::writeChanges()
{
    m_window->toolReadAll();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    CloneImage &image = DocumentFixture::image(m_window->document());
    testing::SetChannel(image, 5, 145.5);
    testing::SetChannel(image, 17, 433.125, 0, 2);
    testing::SetChannel(image, 230, 121.5, 1, 3);
    m_window->document().announce(Document::Slots);
    DocumentFixture::setModified(m_window->document(), true);
    m_messages.answers = {Answer::Ok};
    m_window->action(QStringLiteral("mnuWrChanges"))->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    const QString result = m_window->statusBar()->currentMessage();
    QVERIFY2(result.startsWith(QStringLiteral("Changes written: ")), qPrintable(result));
    // Number words agree with the count.
    QVERIFY2(!result.contains(QLatin1String("(s)")) && !result.contains(QLatin1String(" 1 blocks")), qPrintable(result));
    m_messages.clear();
}

bool TestWindowTruth::closeWhileRunning(const std::function<void()> &start)
{
    // The transfer runs beside the window: the window is closed while it runs, then the
    // test waits for the transfer's end.
    start();
    // A few exchanges first, as a user closes a little after the start.
    QTest::qWaitFor([&] { return m_receiver->commandCount() >= 3 || !m_window->isTransferRunning(); }, 10000);
    const bool closed = m_window->isTransferRunning();
    if (closed)
        m_window->close();
    return testing::WaitForJob(*m_window) && closed;
}

void TestWindowTruth::statusResultBelongsToItsCommand_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("a Write ALL that failed") << "write all fails";
    QTest::newRow("a Read ALL stopped by closing") << "read all closed";
    QTest::newRow("a CSV import") << "import";
    QTest::newRow("the Read button") << "read button";
}

void TestWindowTruth::statusResultBelongsToItsCommand()
{
    QFETCH(QString, next);
    const QString csv = m_dir->filePath(QStringLiteral("channels.csv"));
    m_window->setCsvPathChooser([csv](bool) { return csv; });
    m_window->fileExport();
    QVERIFY(QFile::exists(csv));

    writeChanges();
    if (QTest::currentTestFailed())
        return;
    if (next == QLatin1String("write all fails")) {
        m_receiver->injectFault(VirtualReceiver::Fault::NoReply, VirtualReceiver::AnyAddress, 1000);
        m_window->action(QStringLiteral("mnuWrAll"))->trigger();
        QVERIFY(testing::WaitForJob(*m_window));
        QVERIFY(m_messages.count(Kind::Error) >= 1);
    } else if (next == QLatin1String("read all closed")) {
        m_messages.answers = {Answer::Yes, Answer::Cancel};   // stop; the save question: the window stays
        QVERIFY(closeWhileRunning([this] { m_window->action(QStringLiteral("mnuReAll"))->trigger(); }));
        QTRY_COMPARE(m_messages.count(Kind::SaveQuestion), 1);
        QVERIFY(m_window->isVisible());
    } else if (next == QLatin1String("import")) {
        m_window->action(QStringLiteral("mnuImport"))->trigger();
        QCOMPARE(m_messages.count(Kind::Information), 1);
    } else {
        m_window->tabs();
        m_window->findChild<QPushButton *>(QStringLiteral("cmbRxData"))->click();
        QVERIFY(testing::WaitForJob(*m_window));
    }
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
}

void TestWindowTruth::closingDuringATransferSaysItWasCutShort_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("says");
    QTest::newRow("read") << "cmbRxData" << "Read Stopped" << "the image holds only part of what the receiver holds";
    QTest::newRow("write") << "cmbTxData" << "Write Stopped" << "the receiver now holds part of the new data and part of the old";
}

void TestWindowTruth::closingDuringATransferSaysItWasCutShort()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, says);
    m_window->pageSwitch(3);
    // Edits saved in no file.
    QVERIFY(m_window->document().chooseModel(m_window->image().Settings.model == ModelT ? ModelJ : ModelT));
    QVERIFY(m_window->document().isModified());
    m_messages.answers = {Answer::Yes, Answer::No};   // Stop and Close; do not save
    QVERIFY(closeWhileRunning([&] { m_window->findChild<QPushButton *>(button)->click(); }));
    QTRY_VERIFY(!m_window->isVisible());
    // The question, what was stopped, then the save question.
    QCOMPARE(m_messages.shown.size(), 3);
    QCOMPARE(m_messages.shown.at(0).kind, Kind::Question);
    QCOMPARE(m_messages.shown.at(1).kind, Kind::Notice);
    QCOMPARE(m_messages.shown.at(1).title, title);
    QVERIFY2(m_messages.shown.at(1).text.contains(says), qPrintable(m_messages.shown.at(1).text));
    QCOMPARE(m_messages.shown.at(2).kind, Kind::SaveQuestion);
}

void TestWindowTruth::closingDuringATransferAsksFirst_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("stop");
    QTest::newRow("Write ALL, cancelled") << "mnuWrAll" << "A write is running. Stop it and close?" << false;
    QTest::newRow("Write ALL, stopped") << "mnuWrAll" << "A write is running. Stop it and close?" << true;
    QTest::newRow("Read ALL, cancelled") << "mnuReAll" << "A read is running. Stop it and close?" << false;
    QTest::newRow("Read ALL, stopped") << "mnuReAll" << "A read is running. Stop it and close?" << true;
}

void TestWindowTruth::closingDuringATransferAsksFirst()
{
    QFETCH(QString, entry);
    QFETCH(QString, question);
    QFETCH(bool, stop);
    // A full image different from the receiver's, so that a whole write shows.
    CloneImage &image = DocumentFixture::image(m_window->document());
    testing::SetChannel(image, 5, 145.5);
    m_window->document().announce(Document::Slots);
    DocumentFixture::setModified(m_window->document(), true);   // as the user's edit leaves it
    const bool writes = entry == QLatin1String("mnuWrAll");
    const QByteArray before = m_receiver->memory();

    // Closed as soon as the transfer runs; the question is answered only after the
    // receiver has answered more commands while it was open.
    bool closed = false;
    qint64 commandsWhenAsked = 0;
    qint64 commandsWhenAnswered = 0;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (!closed && m_window->isTransferRunning()
            && m_receiver->commandCount() > 0) {
            closed = true;
            m_window->close();
            commandsWhenAsked = m_receiver->commandCount();
        } else if (closed && m_messages.questionOpen() && m_receiver->commandCount() >= commandsWhenAsked + 5) {
            commandsWhenAnswered = m_receiver->commandCount();
            m_messages.answers = {Answer::No};   // the save question
            m_messages.answerQuestion(stop);
        }
    });
    probe.start(2);
    m_window->action(entry)->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    probe.stop();
    QVERIFY(closed);
    QVERIFY2(commandsWhenAnswered >= commandsWhenAsked + 5, "the transfer waited for the question");
    QCOMPARE(m_messages.shown.first().kind, Kind::Question);
    QCOMPARE(m_messages.shown.first().text, question);
    QCOMPARE(m_messages.shown.first().detail, QStringLiteral("&Stop and Close"));
    QCOMPARE(m_messages.count(Kind::Error), 0);
    if (!stop) {
        // Cancel: the transfer ran to its end and the window stays.
        QTest::qWait(50);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_messages.shown.size(), 1);
        if (writes)
            QVERIFY(m_receiver->memory() != before);
        QVERIFY(m_window->action(QStringLiteral("mnuWrAll"))->isEnabled());
        return;
    }
    // Stop: at the end of the exchange in progress (a few more at most), what was left
    // is said, then the save question.
    QVERIFY2(m_receiver->commandCount() <= commandsWhenAnswered + 2,
             qPrintable(QStringLiteral("%1 commands after the stop").arg(m_receiver->commandCount() - commandsWhenAnswered)));
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_messages.shown.size(), 3);
    QCOMPARE(m_messages.shown.at(1).kind, Kind::Notice);
    QCOMPARE(m_messages.shown.at(1).title, writes ? QStringLiteral("Write Stopped") : QStringLiteral("Read Stopped"));
    const QString said = m_messages.shown.at(1).text;
    if (writes)
        QVERIFY2(said.contains(QLatin1String("the blocks after it were not written")), qPrintable(said));
    else
        QVERIFY2(said.contains(QLatin1String("what was not read yet is as it was before")), qPrintable(said));
    QCOMPARE(m_messages.shown.at(2).kind, Kind::SaveQuestion);
}

void TestWindowTruth::questionGoesWhenTheTransferEnds()
{
    // Unanswered while the read ends by itself: nothing is left to stop, the question goes
    // and the closing goes on with the save question.
    m_window->pageSwitch(3);
    QVERIFY(m_window->document().chooseModel(m_window->image().Settings.model == ModelT ? ModelJ : ModelT));
    m_messages.answers.clear();
    QVERIFY(closeWhileRunning([this] { m_window->findChild<QPushButton *>(QStringLiteral("cmbRxData"))->click(); }));
    QCOMPARE(m_messages.shown.first().kind, Kind::Question);
    QVERIFY(!m_messages.questionOpen());
    QTRY_COMPARE(m_messages.count(Kind::SaveQuestion), 1);
    QCOMPARE(m_messages.count(Kind::Notice), 0);   // nothing was stopped
    QVERIFY(m_window->isVisible());                // Cancel (no answer) on the save question
}

void TestWindowTruth::statusBarShowsUnsavedChanges()
{
    QLabel *field = modifiedField();
    QVERIFY(field);
    QVERIFY(field->isVisible());
    QCOMPARE(field->text(), QString());
    // An edit through the document.
    QVERIFY(m_window->document().chooseModel(m_window->image().Settings.model == ModelT ? ModelJ : ModelT));
    QVERIFY(m_window->document().isModified());
    QCOMPARE(field->text(), QStringLiteral("Unsaved changes"));
    // Saved: nothing unsaved any more.
    const QString path = m_dir->filePath(QStringLiteral("saved.QM4"));
    m_window->setPathChooser([path](bool) { return path; });
    QVERIFY(m_window->fileSaveAs());
    QCOMPARE(field->text(), QString());
    // Undone: the image differs from the saved file again.
    m_window->document().undo();
    // Undo steps back past the save, so the earlier model returns and the image counts as modified
    // although the last action was not a new edit.
    QCOMPARE(field->text(), QStringLiteral("Unsaved changes"));
}

void TestWindowTruth::disabledSaveButtonLooksDisabled()
{
    QAction *save = m_window->findChild<QAction *>(QStringLiteral("tbSave"));
    QVERIFY(save);
    const QSize size(20, 20);
    // The icon is asked for each mode directly, so the action itself need not be disabled. Both
    // images get the same format to make their pixels comparable.
    const QImage normal = save->icon().pixmap(size, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = save->icon().pixmap(size, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    // The loop below uses one set of coordinates for both images.
    QCOMPARE(disabled.size(), normal.size());
    qint64 alphaNormal = 0, alphaDisabled = 0;
    int coloured = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            alphaNormal += qAlpha(normal.pixel(x, y));
            const QRgb d = disabled.pixel(x, y);
            alphaDisabled += qAlpha(d);
            // Fully transparent pixels are skipped, as their colour is never seen. Grey means
            // equal red, green and blue: 120,120,120 passes, 120,121,120 counts as coloured.
            if (qAlpha(d) > 0 && (qRed(d) != qGreen(d) || qGreen(d) != qBlue(d)))
                ++coloured;
        }
    }
    // Without this an empty icon would pass the strength check, since 0 * 2 <= 0.
    QVERIFY(alphaNormal > 0);
    // Grey, and at most half as strong as the enabled form.
    QCOMPARE(coloured, 0);
    // Compares summed opacity: a normal total of 40000 allows a disabled total of up to 20000.
    QVERIFY2(alphaDisabled * 2 <= alphaNormal, qPrintable(QStringLiteral("%1 of %2").arg(alphaDisabled).arg(alphaNormal)));
    QCOMPARE(DisabledForm(ToolbarIcon(ToolbarImage::Save).pixmap(size)).size(), size);
}

void TestWindowTruth::japaneseWindowSpeaksJapaneseInItsNewTexts()
{
    // The summary of Write changes, its lines and its title; the status bar's field.
    testing::EndDemoWindow(m_parts);
    MainWindowOptions options;
    options.language = Language::Japanese;
    options.configFolder = m_dir->path();
    options.backupFolder = m_dir->filePath(QStringLiteral("backups"));
    testing::StartDemoWindow(m_parts, m_messages, options);
    m_window->toolReadAll();
    QVERIFY(testing::WaitForJob(*m_window));
    QVERIFY(m_messages.shown.isEmpty());
    CloneImage &image = DocumentFixture::image(m_window->document());
    testing::SetChannel(image, 5, 145.5);
    testing::SetChannel(image, 17, 433.125, 0, 2);
    m_window->document().announce(Document::Slots);
    DocumentFixture::setModified(m_window->document(), true);
    QCOMPARE(modifiedField()->text(), QStringLiteral("未保存の変更あり"));
    m_messages.answers = {Answer::Cancel};
    m_window->action(QStringLiteral("mnuWrChanges"))->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Confirm), 1);
    QCOMPARE(m_messages.shown.last().title, QStringLiteral("変更分の書き込み"));
    const QString summary = m_messages.lastText();
    QVERIFY2(summary.startsWith(QStringLiteral("これらの変更を受信機に書き込みますか?")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("2 ﾁｬﾝﾈﾙ: ")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("すべて読み出し")), qPrintable(summary));
}

void TestWindowTruth::statusMessageHasRoom_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Japanese") << int(Language::Japanese);
}

void TestWindowTruth::statusMessageHasRoom()
{
    QFETCH(int, language);
    testing::EndDemoWindow(m_parts);
    MainWindowOptions options = testing::DemoWindowOptions(*m_dir);
    options.language = Language(language);
    testing::StartDemoWindow(m_parts, m_messages, options);
    m_window->toolReadAll();
    QVERIFY(testing::WaitForJob(*m_window));
    CloneImage &image = DocumentFixture::image(m_window->document());
    testing::SetChannel(image, 5, 145.5);
    m_window->document().announce(Document::Slots);
    DocumentFixture::setModified(m_window->document(), true);
    m_messages.answers = {Answer::Ok};
    m_window->action(QStringLiteral("mnuWrChanges"))->trigger();
    QVERIFY(testing::WaitForJob(*m_window));
    QStatusBar *bar = m_window->statusBar();
    const QString message = bar->currentMessage();
    QVERIFY(!message.isEmpty());
    // The room left of the fields shown holds the whole message, the unsaved-changes
    // field stays.
    int fields = 0;
    for (const char *name : {"sbModified", "sbPanel2", "sbPanel3"}) {
        auto *field = bar->findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY(field);
        if (field->isVisible())
            fields += field->width();
    }
    QVERIFY(modifiedField()->isVisible());
    QVERIFY2(bar->fontMetrics().horizontalAdvance(message) <= bar->width() - fields,
             qPrintable(QStringLiteral("%1 px of %2 px: %3").arg(bar->fontMetrics().horizontalAdvance(message))
                            .arg(bar->width() - fields).arg(message)));
    // The message gone, the date and time are back.
    bar->clearMessage();
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("sbPanel2"))->isVisible());
}

QTEST_MAIN(TestWindowTruth)
#include "tst_windowtruth.moc"

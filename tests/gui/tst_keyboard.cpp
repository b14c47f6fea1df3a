// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard alone: every menu entry and button has an access key of its
// own in its menu, page or dialog, Tab and Shift+Tab leave the grids, Ctrl+Tab and
// Ctrl+PgDn switch pages from anywhere, Enter and F2 open the current row, and a walk
// through read, edit, save, import and write needs no mouse.
#include "app/mainwindow.h"
#include "demo_window.h"
#include "document_fixture.h"
#include "files_fixtures.h"
#include "model/codecs.h"
#include "model/memorymap.h"
#include "editor/channeledit.h"
#include "editor/ui/memorypage.h"
#include "editor/ui/modifydialog.h"
#include "scriptedmessageboxes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tqm4;
using Kind = ScriptedMessageBoxes::Kind;
using Answer = MessageBoxes::Answer;

namespace {
// The access key of a caption: the character after a single "&" (upper case), or none.
QChar AccessKey(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

// The captions without an access key, and the keys taken twice, among `captions`.
QStringList KeyProblems(const QString &where, const QStringList &captions)
{
    QStringList problems;
    QHash<QChar, QString> taken;
    for (const QString &caption : captions) {
        const QChar key = AccessKey(caption);
        if (key.isNull())
            problems << QStringLiteral("%1: \"%2\" has no access key").arg(where, caption);
        else if (taken.contains(key))
            problems << QStringLiteral("%1: \"%2\" and \"%3\" share %4").arg(where, taken.value(key), caption, key);
        else
            taken.insert(key, caption);
    }
    return problems;
}

QStringList MenuProblems(const QString &where, QMenu *menu)
{
    QStringList captions;
    QStringList problems;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        captions << a->text();
        if (a->menu())
            problems += MenuProblems(where + QStringLiteral(" > ") + a->text(), a->menu());
    }
    return KeyProblems(where, captions) + problems;
}

// The push buttons of `widget` (OK and Cancel of a button box are reached with Enter and
// Escape and need none; check boxes and option buttons are reached with Tab and the arrow
// keys within their group).
QStringList ButtonCaptions(QWidget *widget)
{
    QStringList captions;
    for (QPushButton *b : widget->findChildren<QPushButton *>()) {
        if (b->text().isEmpty())
            continue;
        const QString plain = QString(b->text()).remove(QLatin1Char('&'));
        if (plain == QLatin1String("OK") || plain == QLatin1String("Cancel"))
            continue;
        captions << b->text();
    }
    return captions;
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void accessKeysAreUnique_data();
    void accessKeysAreUnique();
    void tabLeavesTheGrids_data();
    void tabLeavesTheGrids();
    void pageKeysWorkFromAnywhere_data();
    void pageKeysWorkFromAnywhere();
    void enterAndF2OpenTheCurrentRow_data();
    void enterAndF2OpenTheCurrentRow();
    void walkWithoutAMouse();

private:
    void start(Language language);
    // Alt and `menu` on the window, then each key in the menu that is open.
    void menuKeys(char menu, const QByteArray &keys);
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedMessageBoxes m_messages;
    testing::DemoWindowParts m_parts;
    std::unique_ptr<MainWindow> &m_window = m_parts.window;
};

void TestKeyboard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages.clear();
}

void TestKeyboard::cleanup()
{
    testing::EndDemoWindow(m_parts);
}

void TestKeyboard::start(Language language)
{
    MainWindowOptions options = testing::DemoWindowOptions(*m_dir);
    options.language = language;
    testing::StartDemoWindow(m_parts, m_messages, options);
}

void TestKeyboard::accessKeysAreUnique_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Japanese") << int(Language::Japanese);
}

void TestKeyboard::accessKeysAreUnique()
{
    QFETCH(int, language);
    start(Language(language));
    QStringList problems;
    // The menu bar, and every menu in it.
    QStringList bar;
    for (QAction *a : m_window->menuBar()->actions()) {
        if (!a->isVisible())
            continue;
        bar << a->text();
        if (a->menu())
            problems += MenuProblems(a->text(), a->menu());
    }
    problems += KeyProblems(QStringLiteral("menu bar"), bar);
    // Each page with the menu bar: Alt and a key reach one control.
    auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("TabStrip1"));
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count(); ++i)
        problems += KeyProblems(QStringLiteral("page %1").arg(tabs->tabText(i)),
                                bar + ButtonCaptions(tabs->widget(i)));
    // Every dialog of the window.
    m_window->printDialog();
    for (QDialog *dialog : m_window->findChildren<QDialog *>())
        problems += KeyProblems(dialog->objectName(), ButtonCaptions(dialog));
    if (!problems.isEmpty())
        qWarning().noquote() << problems.join(QLatin1Char('\n'));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestKeyboard::tabLeavesTheGrids_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("nextName");     // Tab from the grid
    QTest::addColumn<QString>("beforeName");   // Shift+Tab from it
    // The VFO grid is the page's last control: Tab goes round to its first button.
    QTest::newRow("VFO grid") << 1 << "MSFlexGrid2" << "cmbTxData1" << "Slider2";
    // The channel buttons under the memory grid come next.
    QTest::newRow("memory grid") << 3 << "MSFlexGrid1" << "cmbClear" << "cmbTxData";
}

void TestKeyboard::tabLeavesTheGrids()
{
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(QString, nextName);
    QFETCH(QString, beforeName);
    start(Language::English);
    m_window->pageSwitch(page);
    auto *view = m_window->findChild<QTableView *>(grid);
    QVERIFY(view);
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(view->model()->index(2, 1));
    QVERIFY(view->hasFocus());
    // The arrow keys move between cells.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex(), view->model()->index(2, 2));
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex(), view->model()->index(3, 2));
    // Tab goes on to the next control, the cell cursor stays.
    QTest::keyClick(view, Qt::Key_Tab);
    QWidget *next = QApplication::focusWidget();
    QVERIFY2(next && next != view, next ? next->metaObject()->className() : "no focus");
    QCOMPARE(next->objectName(), nextName);
    QCOMPARE(view->currentIndex(), view->model()->index(3, 2));
    // Shift+Tab from there comes back to the grid, and Shift+Tab again leaves it the other way.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget *before = QApplication::focusWidget();
    QVERIFY(before && before != view && before != next);
    QCOMPARE(before->objectName(), beforeName);
    QCOMPARE(view->currentIndex(), view->model()->index(3, 2));
}

void TestKeyboard::pageKeysWorkFromAnywhere_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");   // a control of that page, by name
    QTest::newRow("memory grid") << 3 << "MSFlexGrid1";
    QTest::newRow("bank selector") << 3 << "cbbBank";
    QTest::newRow("VFO grid") << 1 << "MSFlexGrid2";
    QTest::newRow("bank size box") << 4 << "txtBank_1";
}

void TestKeyboard::pageKeysWorkFromAnywhere()
{
    QFETCH(int, page);
    QFETCH(QString, focus);
    start(Language::English);
    struct Step { int key; Qt::KeyboardModifiers modifiers; int step; };
    const Step steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                          {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                          {Qt::Key_PageDown, Qt::ControlModifier, 1},
                          {Qt::Key_PageUp, Qt::ControlModifier, -1}};
    for (const Step &step : steps) {
        m_window->pageSwitch(page);
        auto *widget = m_window->findChild<QWidget *>(focus);
        QVERIFY(widget);
        widget->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), widget);
        auto *grid = qobject_cast<QTableView *>(widget);
        if (grid)
            grid->setCurrentIndex(grid->model()->index(4, 0));
        const int before = grid ? grid->selectionModel()->selectedRows().size() : 0;
        QTest::keyClick(widget, Qt::Key(step.key), step.modifiers);
        QCOMPARE(m_window->currentTab(), (page - 1 + step.step + 4) % 4 + 1);
        // What the grid had selected stays.
        if (grid) {
            QCOMPARE(grid->currentIndex().row(), 4);
            QCOMPARE(grid->selectionModel()->selectedRows().size(), before);
        }
    }
}

void TestKeyboard::enterAndF2OpenTheCurrentRow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("kind");
    QTest::newRow("memory grid, Enter") << 3 << "MSFlexGrid1" << int(Qt::Key_Return) << int(EditMemory);
    QTest::newRow("memory grid, keypad Enter") << 3 << "MSFlexGrid1" << int(Qt::Key_Enter) << int(EditMemory);
    QTest::newRow("memory grid, F2") << 3 << "MSFlexGrid1" << int(Qt::Key_F2) << int(EditMemory);
    QTest::newRow("VFO grid, Enter") << 1 << "MSFlexGrid2" << int(Qt::Key_Return) << int(EditVfo);
    QTest::newRow("VFO grid, F2") << 1 << "MSFlexGrid2" << int(Qt::Key_F2) << int(EditVfo);
}

void TestKeyboard::enterAndF2OpenTheCurrentRow()
{
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(int, key);
    QFETCH(int, kind);
    start(Language::English);
    m_window->pageSwitch(page);
    if (kind == EditMemory)
        m_window->memoryPage()->showSlot(7);
    auto *view = m_window->findChild<QTableView *>(grid);
    view->setFocus(Qt::OtherFocusReason);
    if (kind == EditVfo)
        view->setCurrentIndex(view->model()->index(3, 0));
    QVERIFY(!m_window->modifyDialog()->isVisible());
    QTest::keyClick(view, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(m_window->modifyDialog()->isVisible());
    QCOMPARE(m_window->modifyDialog()->context().kind, kind);
    QCOMPARE(m_window->modifyDialog()->context().number, kind == EditMemory ? 7 + 1 : 3 + 1);
}

void TestKeyboard::menuKeys(char menu, const QByteArray &keys)
{
    QTest::keyClick(m_window.get(), menu, Qt::AltModifier);
    for (const char key : keys) {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY2(popup, qPrintable(QStringLiteral("no menu open for %1").arg(QLatin1Char(key))));
        QTest::keyClick(popup, key);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The offscreen platform leaves the closed menu the active window; a desktop gives
    // the activation back to the window the menu belonged to.
    if (!QApplication::activeModalWidget())
        QApplication::setActiveWindow(m_window.get());
}

void TestKeyboard::walkWithoutAMouse()
{
    start(Language::English);
    QStringList cloneAnswers = {m_dir->filePath(QStringLiteral("walk.QM4"))};
    QStringList csvAnswers = {m_dir->filePath(QStringLiteral("list.csv"))};
    QList<bool> asked;
    m_window->setPathChooser(testing::ScriptedPathChooser(cloneAnswers, asked));
    m_window->setCsvPathChooser(testing::ScriptedPathChooser(csvAnswers, asked));
    QVERIFY(testing::WriteFileBytes(csvAnswers.first(), "Location,Name,Frequency\r\n20,Walk,145.5\r\n"));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // Tool > Read > ALL.
    menuKeys('T', "RA");
    QVERIFY(testing::WaitForJob(*m_window));
    // The offscreen platform hands the activation to the closed submenu while the read runs
    // on; a desktop gives it back to the window.
    if (!m_window->isActiveWindow())
        m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(m_messages.count(Kind::Error), 0);
    QCOMPARE(EncodeChannelRecord(m_window->image(), 3), m_parts.receiver->block(ChannelAddress(3)));
    QVERIFY(m_window->image().MemValue[3][FieldFrequency] != 433.5);

    // To the Memory page, into the grid, down to channel 3, Enter: a new frequency, Enter.
    for (int n = 0; n < 4 && m_window->currentTab() != 3; ++n)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_PageDown,
                        Qt::ControlModifier);
    QCOMPARE(m_window->currentTab(), 3);
    auto *grid = m_window->findChild<QTableView *>(QStringLiteral("MSFlexGrid1"));
    for (int n = 0; n < 12 && QApplication::focusWidget() != grid; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    for (int n = 0; n < 3; ++n)
        QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(m_window->memoryPage()->currentSlot(), 3);
    QTest::keyClick(grid, Qt::Key_Return);
    ModifyDialog *modify = m_window->modifyDialog();
    QVERIFY(modify->isVisible());
    QTRY_VERIFY(modify->isActiveWindow());
    auto *freq = modify->findChild<QLineEdit *>(QStringLiteral("txtFreq"));
    QCOMPARE(QApplication::focusWidget(), freq);
    QTest::keyClick(freq, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(freq, QStringLiteral("433.5"));
    QTest::keyClick(freq, Qt::Key_Return);
    QTRY_VERIFY(!modify->isVisible());
    QCOMPARE(m_window->image().MemValue[3][FieldFrequency], 433.5);

    // File > Save: no file yet, so it asks where (Save As). (The offscreen platform gives
    // the activation back to no window when a dialog closes.)
    QApplication::setActiveWindow(m_window.get());
    menuKeys('F', "S");
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("walk.QM4"))));
    QVERIFY(!m_window->document().isModified());

    // File > Import Channel List, each row to its Location (No).
    m_messages.answers = {Answer::No};
    menuKeys('F', "L");
    QCOMPARE(m_messages.count(Kind::Error), 0);
    QCOMPARE(m_window->image().MemText[20][FieldNote], QStringLiteral("Walk"));

    // Tool > Write > ALL: the receiver holds both changes.
    m_messages.answers = {Answer::Ok, Answer::Ok};
    menuKeys('T', "WA");
    QVERIFY(testing::WaitForJob(*m_window));
    QCOMPARE(m_messages.count(Kind::Error), 0);
    for (int slot : {3, 20})
        QCOMPARE(m_parts.receiver->block(ChannelAddress(slot)), EncodeChannelRecord(m_window->image(), slot));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

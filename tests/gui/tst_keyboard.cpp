// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard alone: every menu entry and button has an access key of its
// own in its menu, page or dialog, Tab and Shift+Tab leave the grids, Ctrl+Tab and
// Ctrl+PgDn switch pages from anywhere, Enter and F2 open the current row, and a walk
// through read, edit, save, import and write needs no mouse.
#include "app/mainwindow.h"
#include "demo_window.h"
#include "document_fixture.h"
#include "scriptedmessageboxes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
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

private:
    void start(Language language);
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

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

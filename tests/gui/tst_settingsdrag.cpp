// SPDX-License-Identifier: GPL-3.0-or-later
// A drag of a settings slider is one step of the edit history, however many values it
// passes: Undo gives back the value before the drag, and the slider shows it.
#include "document_fixture.h"
#include "document/document.h"
#include "settings/defaults.h"
#include "settings/ui/settingspages.h"

#include <QSlider>
#include <QtTest>

using namespace tqm4;

class TestSettingsDrag : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dragIsOneStep();

private:
    Document m_doc;
    Settings1Page *m_page = nullptr;
};

void TestSettingsDrag::init()
{
    DocumentFixture::image(m_doc) = StartupImage();
    DocumentFixture::image(m_doc).Settings.volume = 0;
    DocumentFixture::settle(m_doc);
    m_page = new Settings1Page(m_doc);
    m_page->resize(620, 440);
    m_page->showSettings();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void TestSettingsDrag::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

void TestSettingsDrag::dragIsOneStep()
{
    auto *volume = m_page->findChild<QSlider *>(QStringLiteral("Slider1"));
    auto *squelch = m_page->findChild<QSlider *>(QStringLiteral("Slider2"));
    QVERIFY(volume && squelch);
    QCOMPARE(volume->value(), 0);

    // The handle held and moved through every value to the end, then let go.
    volume->setSliderDown(true);
    for (int v = 1; v <= 50; ++v)
        volume->setSliderPosition(v);
    volume->setSliderDown(false);
    QCOMPARE(m_doc.image().Settings.volume, 50);
    QCOMPARE(m_doc.historyCount(), 1);
    QCOMPARE(m_doc.undoText(), QStringLiteral("Settings"));

    // Another control after it is a step of its own.
    squelch->setFocus();
    QTest::keyClick(squelch, Qt::Key_Right);
    QTest::keyClick(squelch, Qt::Key_Right);
    QCOMPARE(m_doc.historyCount(), 2);

    m_doc.undo();
    QCOMPARE(m_doc.image().Settings.squelch, StartupImage().Settings.squelch);
    m_doc.undo();
    QCOMPARE(m_doc.image().Settings.volume, 0);
    QCOMPARE(volume->value(), 0);   // the page follows the document
    QVERIFY(!m_doc.isModified());
    QVERIFY(!m_doc.canUndo());
}

QTEST_MAIN(TestSettingsDrag)
#include "tst_settingsdrag.moc"

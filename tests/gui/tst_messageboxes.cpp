// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message boxes: wide enough for their whole title, and the question
// that does not wait (what runs behind it runs on; its buttons answer it; deleting it
// withdraws it unanswered).
#include "editor/ui/messageboxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tqm4;

class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void titleIsWhole_data();
    void titleIsWhole();
    void questionDoesNotWait();
};

void TestMessageBoxes::titleIsWhole_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << "Import Channel List";
    QTest::newRow("Japanese") << QString::fromUtf16(u"ﾁｬﾝﾈﾙﾘｽﾄのｲﾝﾎﾟｰﾄ");
}

void TestMessageBoxes::titleIsWhole()
{
    QFETCH(QString, title);
    QWidget window;
    window.show();
    StandardMessageBoxes boxes;
    const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
    // Each kind of box, with a short text: it is still as wide as its title needs.
    const std::function<void()> kinds[] = {
        [&] { boxes.information(&window, title, QStringLiteral("OK"), QStringLiteral("Show &Report")); },
        [&] { boxes.notice(&window, title, QStringLiteral("OK")); },
        [&] { boxes.error(&window, title, QStringLiteral("OK")); },
        [&] { boxes.confirm(&window, title, QStringLiteral("OK")); },
        [&] { boxes.saveQuestion(&window, title, QStringLiteral("OK")); },
    };
    for (const auto &show : kinds) {
        int width = -1;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            width = box->width();
            box->done(QMessageBox::Cancel);
        });
        show();
        QVERIFY2(width >= titleWidth + 100, qPrintable(QStringLiteral("%1 px for a title of %2 px").arg(width).arg(titleWidth)));
    }
}

void TestMessageBoxes::questionDoesNotWait()
{
    QWidget window;
    window.show();
    StandardMessageBoxes boxes;
    int answers = 0;
    bool accepted = false;
    QObject *box = boxes.askWithoutWaiting(&window, QStringLiteral("Write Running"),
                                           QStringLiteral("A write is running. Stop it and close?"),
                                           QStringLiteral("&Stop and Close"), [&](bool a) {
                                               ++answers;
                                               accepted = a;
                                           });
    // It returned at once: nothing was answered yet, the box is open.
    auto *message = qobject_cast<QMessageBox *>(box);
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    QCOMPARE(answers, 0);
    // Cancel is the default: Escape and Enter both answer no.
    QPushButton *stop = nullptr;
    for (QAbstractButton *b : message->buttons())
        if (b->text() == QLatin1String("&Stop and Close"))
            stop = qobject_cast<QPushButton *>(b);
    QVERIFY(stop);
    QVERIFY(message->defaultButton() != stop);
    stop->click();
    QCOMPARE(answers, 1);
    QVERIFY(accepted);
    // Withdrawn: no answer at all.
    QPointer<QObject> second = boxes.askWithoutWaiting(&window, QStringLiteral("Read Running"),
                                                       QStringLiteral("A read is running. Stop it and close?"),
                                                       QStringLiteral("&Stop and Close"), [&](bool) { ++answers; });
    delete second.data();
    QCoreApplication::processEvents();
    QCOMPARE(answers, 1);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"

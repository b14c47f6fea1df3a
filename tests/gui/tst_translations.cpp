// SPDX-License-Identifier: GPL-3.0-or-later
// The window's texts beyond the string table speak the user's language: every text of the
// sources has its Japanese in translations/tqm4clone_ja.ts (lupdate run on the sources
// now finds none without), each translation keeps its placeholders, the Japanese is
// loaded by language, and English words a number as it should ("1 block", "2 blocks").
#include "app/mainwindow.h"
#include "app/translations.h"
#include "editor/ui/memorypage.h"
#include "files/freqlist.h"
#include "files/importreport.h"
#include "link/writechanges.h"
#include "scriptedmessageboxes.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace tqm4;

namespace {
// One message element of a .ts file, reduced to what the tests compare.
struct TsMessage {
    QString context;
    QString source;
    // A text without plural forms has one entry, an empty string if nothing was translated yet.
    QStringList translations;   // one per plural form
    bool unfinished = false;
    bool vanished = false;      // no longer in the sources (lupdate's "vanished"/"obsolete")
};

// Reads the messages in file order. `error` is written only on failure, so the caller passes an
// empty string and tests it afterwards; after a parse error the messages read up to that point are
// still returned.
QList<TsMessage> readTs(const QString &path, QString *error)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // Stored at the end tag, because source and translation arrive as child elements after
            // the start tag.
            if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                messages << message;
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            // The name comes once per context, before its messages, and holds for all that follow
            // until the next one.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from an empty record; otherwise the translations of the previous message
            // would pile up in this one.
            message = TsMessage();
            message.context = context;
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // A finished translation has no type attribute, which reads as an empty string and
            // leaves both flags false.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            message.unfinished = type == QLatin1String("unfinished");
            message.vanished = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
            // Either text, or numerusform children.
            QString text;
            // readElementText() would raise an error at a numerusform child, so the element is
            // walked by hand up to its own end tag. The white space between the children also
            // lands in `text`, which is harmless because `text` is used only when no child was
            // found.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    message.translations << xml.readElementText();
                else if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                    break;
            }
            if (message.translations.isEmpty())
                message.translations << text;
        }
    }
    // A parse error also makes atEnd() true, so both loops end and the cause is picked up here.
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// A set, so order and repetition do not count: a translation may turn a sentence round. "%1
// records imported, %2 dropped." gives %1 and %2, and "%n" counts as a marker as well.
QSet<QString> placeholders(const QString &text)
{
    QSet<QString> found;
    static const QRegularExpression marker(QStringLiteral("%(\\d+|n)"));
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found << m.captured(0);
    return found;
}
} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void everyTextOfTheSourcesHasItsJapanese();
    void translationsKeepTheirPlaceholders();
    void englishNumberWordsAgree_data();
    void englishNumberWordsAgree();
    void japaneseLoadedByLanguage();
};

// Runs after every test function and data row. The installed language belongs to the whole
// process, so Japanese left behind by one test would change the texts seen by the next.
void TestTranslations::cleanup()
{
    InstallTranslations(Language::English);
}

void TestTranslations::everyTextOfTheSourcesHasItsJapanese()
{
    // lupdate on the sources as they are now, into a copy of the translation file: a text
    // added to the window without its Japanese comes out unfinished.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("check_ja.ts"));
    // lupdate rewrites the file it is given, so it works on a copy and the one in the source tree
    // stays as it is.
    QVERIFY(QFile::copy(QStringLiteral(TQM4_JA_TS), copy));
    // The copy takes over the permissions of the original, which may be read-only; lupdate needs
    // to write.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // Error output joins the normal output, so the failure message below carries both.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TQM4_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-I"), QStringLiteral(TQM4_SOURCE_DIR),
                   QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-no-obsolete"), QStringLiteral("-target-language"), QStringLiteral("ja_JP"),
                   QStringLiteral("@") + QStringLiteral(TQM4_TRANSLATED_SOURCES), QStringLiteral("-ts"), copy});
    // Also false when the program could not be started at all.
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    const QString output = QString::fromLocal8Bit(lupdate.readAll());
    // The exit code means something only after a normal exit, so the status is tested first.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(output));

    QString error;
    const QList<TsMessage> messages = readTs(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An empty or nearly empty list would have nothing missing and pass for the wrong reason.
    QVERIFY(messages.size() > 50);
    QStringList missing;
    for (const TsMessage &m : messages) {
        // True for an empty list too, so a message with no translation element is reported as
        // missing.
        const bool empty = std::all_of(m.translations.begin(), m.translations.end(),
                                       [](const QString &t) { return t.isEmpty(); });
        // Context and source are joined by a tab and line breaks are written as \n, so each
        // missing text takes one line of the report.
        if (!m.vanished && (m.unfinished || empty))
            missing << m.context + QLatin1Char('\t') + QString(m.source).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("texts without Japanese (add them to translations/ja-*.tsv, "
                                       "then tools/ts-merge.py):\n")
                        + missing.join(QLatin1Char('\n'))));
    // A few of the texts the window added, found there (the sources were read).
    const auto has = [&](const char *context, const char *source) {
        // Context and source must match exactly, the "%n" and "(s)" included, since the two
        // together identify a message.
        return std::any_of(messages.begin(), messages.end(), [&](const TsMessage &m) {
            return m.context == QLatin1String(context) && m.source == QLatin1String(source);
        });
    };
    QVERIFY(has("tqm4::FindBar", "Find:"));
    QVERIFY(has("tqm4::MainWindow", "Changes written: %n block(s), all read back alike."));
    QVERIFY(has("tqm4::MemoryPage", "Clear the %n selected channel(s)?"));
    QVERIFY(has("ImportReport", "%1 records imported, %2 dropped."));
}

void TestTranslations::translationsKeepTheirPlaceholders()
{
    QString error;
    // The file in the source tree itself, read only; the copy made by lupdate is not needed here.
    const QList<TsMessage> messages = readTs(QStringLiteral(TQM4_JA_TS), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList wrong;
    for (const TsMessage &m : messages) {
        // Each plural form is compared with the source by itself, so one form that lost its %n is
        // enough to fail. Empty translations are left to the test before this one.
        for (const QString &t : m.translations)
            if (!m.vanished && !t.isEmpty() && placeholders(t) != placeholders(m.source))
                wrong << m.source + QStringLiteral(" -> ") + t;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestTranslations::englishNumberWordsAgree_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("question");
    QTest::newRow("one") << 1 << "Changes written: 1 block, all read back alike." << "Clear the 1 selected channel?";
    QTest::newRow("two") << 2 << "Changes written: 2 blocks, all read back alike." << "Clear the 2 selected channels?";
    // English takes the plural for zero: "0 blocks", not "0 block".
    QTest::newRow("none") << 0 << "Changes written: 0 blocks, all read back alike." << "Clear the 0 selected channels?";
}

void TestTranslations::englishNumberWordsAgree()
{
    QFETCH(int, count);
    QFETCH(QString, written);
    QFETCH(QString, question);
    // Installed as the application started, before any window chose its language.
    QCOMPARE(MainWindow::tr("Changes written: %n block(s), all read back alike.", nullptr, count), written);
    // Only the end is compared, because the question is the last line of a longer text.
    QVERIFY(MemoryPage::selectionQuestion(MemoryPage::SelectionCommand::Clear, count).endsWith(question));
    // Installing English again over itself must leave the plural forms working, as the next check
    // shows.
    QVERIFY(InstallTranslations(Language::English));
    QCOMPARE(MainWindow::tr("Changes written: %n block(s), all read back alike.", nullptr, count), written);

    // The import summary, which tqm4 shows too without a translation.
    CsvImportReport report;
    // One record aimed at a slot, added `count` times, so the summary should count that many
    // imported and none dropped.
    CsvRecordReport record;
    record.target = CsvTarget::Slot;
    record.index = 0;
    for (int i = 0; i < count; ++i)
        report.records << record;
    // Zero is left out here. One record has a sentence of its own, "1 record imported", and from
    // two on the number is filled in.
    if (count > 0)
        QCOMPARE(ImportSummaryText(report), count == 1 ? QStringLiteral("1 record imported, 0 dropped.")
                                                       : QStringLiteral("%1 records imported, 0 dropped.").arg(count));
}

void TestTranslations::japaneseLoadedByLanguage()
{
    QVERIFY(InstallTranslations(Language::Japanese));
    QCOMPARE(InstalledLanguage(), Language::Japanese);
    // One Japanese wording serves every count; only the 4 takes the place of %n.
    QCOMPARE(MainWindow::tr("Changes written: %n block(s), all read back alike.", nullptr, 4),
             QStringLiteral("変更を書き込みました: 4 ﾌﾞﾛｯｸ、読み返しもすべて一致しました。"));
    // The sentence for a single record is a source text of its own and not a plural form, so it
    // needs its own translation; the dropped count is filled in afterwards.
    QCOMPARE(QCoreApplication::translate("ImportReport", "1 record imported, %1 dropped.").arg(0),
             QStringLiteral("1 件をｲﾝﾎﾟｰﾄし、0 件を除外しました。"));
    // Texts made outside the window's classes too (the summary of Write changes).
    ChangePlan plan;
    plan.channels = {3, 5, 7};
    // The count comes first and then the channel numbers. value(0) gives an empty string for an
    // empty list, so a missing line fails the comparison instead of reading out of range.
    QCOMPARE(ChangePlanLines(plan).value(0), QStringLiteral("3 ﾁｬﾝﾈﾙ: 3, 5, 7"));
    // The one mapping of every list format, and the readers' own reasons, speak it too.
    const ChannelListImport list = ImportFreqListData(
        "# Frequency ; Name ; Modulation ; Bandwidth ; Tags\n"
        "145500000 ; Calling ; Narrow FM ; 10000 ; Untagged\n"
        "145600000 ; Net ; USB ; 2800 ; Untagged\n"
        "145700000 ; A; B ; Narrow FM ; 10000 ; Untagged\n",
        FreqListFormat::Gqrx, FreqListOptions{});
    // Of the three entries the first is good, the second has a mode the receiver lacks, and in the
    // third the extra semicolon in "A; B" splits the line into 6 fields where 5 are expected.
    const QStringList lines = ChannelListReportLines(list.report);
    QCOMPARE(lines.value(0), QStringLiteral("gqrx bookmarks として読み込みました。"));
    QVERIFY2(lines.value(2).contains(QStringLiteral("ﾓｰﾄﾞ USB は受信機にありません")), qPrintable(lines.join('\n')));
    QVERIFY2(lines.value(3).contains(QStringLiteral("読めません: ﾌｨｰﾙﾄﾞが 5 でなく 6")), qPrintable(lines.join('\n')));
    // Fragments of the English wording: one of them in the joined report means that some part of a
    // line was put together without its translation.
    for (const char *english : {"Line ", "stored in", "dropped", "not readable", "fields"})
        QVERIFY2(!lines.join('\n').contains(QLatin1String(english)), qPrintable(lines.join('\n')));
    // A window made for Japanese speaks it in its new texts; the fixed texts stay.
    ScriptedMessageBoxes messages;
    QTemporaryDir dir;
    MainWindowOptions options;
    options.language = Language::Japanese;
    // Settings and backups go to a temporary folder, so the test neither reads nor changes those
    // of the user running it.
    options.configFolder = dir.path();
    options.backupFolder = dir.filePath(QStringLiteral("backups"));
    {
        // The inner block destroys the window before the language is switched back, while the
        // message boxes and options it was given still exist.
        MainWindow window(messages, options);
        window.load();
        // The caption of this button belongs to the fixed texts, so it stays English under
        // Japanese.
        QCOMPARE(window.memoryPage()->findChild<QPushButton *>(QStringLiteral("cmbClear"))->text(), QStringLiteral("&Clear"));
        // Section -1 is the part after the last line break, which is the question itself.
        QCOMPARE(MemoryPage::selectionQuestion(MemoryPage::SelectionCommand::Clear, 5).section(QStringLiteral("\r\n"), -1),
                 QStringLiteral("選択した 5 ﾁｬﾝﾈﾙをｸﾘｱしますか?"));
    }
    // Back to English: the Japanese is gone, the plural forms stay.
    QVERIFY(InstallTranslations(Language::English));
    QCOMPARE(MainWindow::tr("Changes written: %n block(s), all read back alike.", nullptr, 1),
             QStringLiteral("Changes written: 1 block, all read back alike."));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"

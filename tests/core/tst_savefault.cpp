// SPDX-License-Identifier: GPL-3.0-or-later
// A save that fails mid-way (a full disk, simulated by a file-size limit: RLIMIT_FSIZE,
// which stops root too) must leave the previous clone file whole, leave no stray file
// beside it and report "File Open Error".

#include "files/clonefile.h"
#include "settings/defaults.h"
#include "files/csv.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"
#include "model_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace tqm4;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowers this process's file-size limit for the lifetime of the guard (SIGXFSZ ignored,
// so a write past the limit fails with EFBIG instead of ending the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestSaveFault : public QObject {
    Q_OBJECT
private slots:
    void init();
    void saveStopsMidway_data();
    void saveStopsMidway();
    void convertOntoGoodFileStopsMidway_data();
    void convertOntoGoodFileStopsMidway();
    void csvExportStopsMidway();
    void pdfStopsMidway_data();
    void pdfStopsMidway();

private:
    void limits();
    QTemporaryDir m_dir;
    QTemporaryDir m_temp; // this test's own temporary folder: other tests print at the same time
    QString m_previous;   // the good file a save must not spoil
    QByteArray m_previousBytes;
    QString m_source;     // a larger file to save over it
};

void TestSaveFault::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    m_previous = m_dir.filePath(QStringLiteral("previous.QM4"));
    m_source = m_dir.filePath(QStringLiteral("source.QM4"));
    CloneImage small = StartupImage();
    QCOMPARE(SaveCloneFile(small, m_previous), FileResult::Ok);
    CloneImage full = testing::FullImage();
    QCOMPARE(SaveCloneFile(full, m_source), FileResult::Ok);
    m_previousBytes = readAll(m_previous);
    QVERIFY(m_previousBytes.size() > 40000);
    QVERIFY(QFileInfo(m_source).size() > m_previousBytes.size());
}

void TestSaveFault::limits()
{
    QTest::addColumn<qint64>("limit");
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("first lines") << qint64(4096);
    QTest::newRow("all but the tail") << qint64(QFileInfo(m_source).size() - 100);
}

void TestSaveFault::saveStopsMidway_data()
{
    init();
    limits();
}

void TestSaveFault::saveStopsMidway()
{
    QFETCH(qint64, limit);
    CloneImage image = testing::FullImage();
    FileResult result;
    {
        FileSizeLimit guard{rlim_t(limit)};
        QVERIFY(guard.ok());
        result = SaveCloneFile(image, m_previous);
    }
    QCOMPARE(result, FileResult::FileOpenError);
    QCOMPARE(FileResultMessage(result), QStringLiteral("File Open Error"));
    QCOMPARE(readAll(m_previous), m_previousBytes);
    // A failed save leaves the previous file as it was.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("previous.QM4"), QStringLiteral("source.QM4")}));
    // The previous file still opens whole.
    CloneImage reopened = testing::FullImage();
    QCOMPARE(OpenCloneFile(reopened, m_previous), FileResult::Ok);
}

void TestSaveFault::convertOntoGoodFileStopsMidway_data()
{
    init();
    limits();
}

// The whole program: `tqm4 convert` saving onto an existing good file in a process whose
// file-size limit runs out mid-way.
void TestSaveFault::convertOntoGoodFileStopsMidway()
{
    QFETCH(qint64, limit);
    const QString bin = qEnvironmentVariable("TQM4_BIN_DIR") + QStringLiteral("/tqm4");
    if (!QFileInfo::exists(bin))
        QSKIP("tqm4 not built (TQM4_BIN_DIR)");
    QProcess process;
    process.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit l{};
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &l);
    });
    process.start(bin, {QStringLiteral("convert"), QStringLiteral("-i"), m_source, QStringLiteral("-o"), m_previous});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 3);
    QVERIFY2(process.readAllStandardError().contains("File Open Error"), "the message");
    QCOMPARE(readAll(m_previous), m_previousBytes);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("previous.QM4"), QStringLiteral("source.QM4")}));

    // Without the limit the same command succeeds (the fault was the limit).
    QProcess plain;
    plain.start(bin, {QStringLiteral("convert"), QStringLiteral("-i"), m_source, QStringLiteral("-o"), m_previous});
    QVERIFY(plain.waitForFinished(60000));
    QCOMPARE(plain.exitCode(), 0);
    QCOMPARE(readAll(m_previous), readAll(m_source));
}

// The CSV export goes through the same whole-file writer: an earlier export stays whole.
void TestSaveFault::csvExportStopsMidway()
{
    const QString path = m_dir.filePath(QStringLiteral("list.csv"));
    CloneImage small = StartupImage();
    QCOMPARE(ExportCsv(small, path), FileResult::Ok);
    const QByteArray previous = readAll(path);
    CloneImage full = testing::FullImage();
    FileResult result;
    {
        FileSizeLimit guard{rlim_t(4096)};
        QVERIFY(guard.ok());
        result = ExportCsv(full, path);
    }
    QCOMPARE(FileResultMessage(result), QStringLiteral("File Open Error"));
    QCOMPARE(readAll(path), previous);
    QVERIFY(!QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).contains(QLatin1String("list.csv.")));
}

void TestSaveFault::pdfStopsMidway_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("first objects") << qint64(4096);
    const CloneImage image = testing::FullImage();
    QByteArray pdf;
    QVERIFY(PdfListingData(ListingLines(image, ListingSelection{}), pdf));
    QVERIFY(pdf.size() > 20000);
    QTest::newRow("all but the trailer") << qint64(pdf.size() - 40);
}

// A PDF listing on a full disk: the printer's file is cut short, so it is not whole; the
// earlier PDF stays as it was and the writer reports "File Open Error".
void TestSaveFault::pdfStopsMidway()
{
    QFETCH(qint64, limit);
    const QString path = m_dir.filePath(QStringLiteral("list.pdf"));
    CloneImage small = StartupImage();
    QCOMPARE(WritePdfListing(path, ListingLines(small, ListingSelection{true, false, false})), FileResult::Ok);
    const QByteArray previous = readAll(path);
    QVERIFY(IsCompletePdf(previous));
    const QStringList temporaries = QDir::temp().entryList({QStringLiteral("tqm4-listing-*")}, QDir::Files);

    const CloneImage full = testing::FullImage();
    FileResult result;
    {
        FileSizeLimit guard{rlim_t(limit)};
        QVERIFY(guard.ok());
        result = WritePdfListing(path, ListingLines(full, ListingSelection{}));
    }
    QCOMPARE(FileResultMessage(result), QStringLiteral("File Open Error"));
    QCOMPARE(readAll(path), previous);
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("list.pdf*"), QStringLiteral(".list.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{"list.pdf"});
    QCOMPARE(QDir::temp().entryList({QStringLiteral("tqm4-listing-*")}, QDir::Files), temporaries);
    // A cut-off PDF is never taken for a whole one.
    for (const qsizetype cut : {qsizetype(10), qsizetype(100), previous.size() / 2, previous.size() - 7})
        QVERIFY(!IsCompletePdf(previous.left(cut)));
    // Without the limit the same listing is written whole.
    QCOMPARE(WritePdfListing(path, ListingLines(full, ListingSelection{})), FileResult::Ok);
    QVERIFY(IsCompletePdf(readAll(path)));
}

QTEST_MAIN(TestSaveFault)
#include "tst_savefault.moc"

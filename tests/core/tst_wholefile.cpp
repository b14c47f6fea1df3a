// SPDX-License-Identifier: GPL-3.0-or-later
// Where the whole-file writer puts its bytes: a regular file is replaced whole, a
// symbolic link keeps pointing at its (replaced) target, a FIFO or a device node is
// written in place and stays what it is, a folder that allows no temporary file still
// lets a writable file be overwritten, and standard output reports a failed write.

#include "files/clonefile.h"
#include "files/csv.h"
#include "files/listing.h"
#include "files/print/listingprinter.h"
#include "settings/defaults.h"
#include "model_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tqm4;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// What each writer puts at a path; the name tells which writer.
enum class Writer { Bytes, CloneFile, Csv, Pdf };

FileResult writeWith(Writer writer, const QString &path)
{
    CloneImage image = testing::FullImage();
    switch (writer) {
    case Writer::Bytes: return WriteWholeFile(path, QByteArrayLiteral("new bytes\n"));
    case Writer::CloneFile: return SaveCloneFile(image, path);
    case Writer::Csv: return ExportCsv(image, path);
    case Writer::Pdf: return WritePdfListing(path, ListingLines(image, ListingSelection{true, true, false}));
    }
    return FileResult::DataError;
}

bool looksWritten(Writer writer, const QByteArray &data)
{
    switch (writer) {
    case Writer::Bytes: return data == "new bytes\n";
    case Writer::CloneFile: return data.startsWith(FileHeaderLine.toLatin1()) && data.size() > 40000;
    case Writer::Csv: return data.startsWith("\"MODEL\"") && data.count("\r\n") == CsvRecordCount;
    case Writer::Pdf: return IsCompletePdf(data);
    }
    return false;
}

// Reads a FIFO on its own thread until `expected` bytes came or ten seconds passed, so a
// writer that never opens it cannot hang the test.
class FifoReader {
public:
    FifoReader(const QString &path, qsizetype expected) : m_expected(expected)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        if (m_fd >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~FifoReader()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool opened() const { return m_fd >= 0; }
    QByteArray take()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_data;
    }

private:
    void run()
    {
        for (int waited = 0; waited < 10000 && m_data.size() < m_expected;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                waited += 50;
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_data.append(buffer, qsizetype(n));
            else
                ::usleep(10000), waited += 10;   // no writer yet (or it closed)
        }
    }

    int m_fd = -1;
    qsizetype m_expected = 0;
    QByteArray m_data;
    std::thread m_thread;
};

// A device that takes only a few bytes, then fails.
class ShortDevice : public QIODevice {
public:
    ShortDevice() { open(WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 max) override
    {
        if (m_taken >= 10)
            return -1;
        const qint64 n = std::min<qint64>(max, 3);
        m_taken += n;
        return n;
    }

private:
    qint64 m_taken = 0;
};

} // namespace

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void writers_data();
    void symlinkKeepsPointingAtItsTarget_data() { writers_data(); }
    void symlinkKeepsPointingAtItsTarget();
    void fifoIsWrittenInPlace_data() { writers_data(); }
    void fifoIsWrittenInPlace();
    void deviceNodeStays();
    void folderWithoutRoomForATemporaryFile();
    void foldersAndEmptyPathsAreRefused();
    void devicesAndStandardOutput();
};

void TestWholeFile::writers_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("bytes") << Writer::Bytes;
    QTest::newRow("clone file") << Writer::CloneFile;
    QTest::newRow("csv") << Writer::Csv;
    QTest::newRow("pdf") << Writer::Pdf;
}

void TestWholeFile::symlinkKeepsPointingAtItsTarget()
{
    QFETCH(Writer, writer);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real/list.out"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    writeFile(target, "old\n");
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    const QString link = dir.filePath(QStringLiteral("link.out"));
    QVERIFY(QFile::link(QStringLiteral("real/list.out"), link));   // relative, as ln -s makes it

    QCOMPARE(writeWith(writer, link), FileResult::Ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QVERIFY(looksWritten(writer, readAll(target)));
    QCOMPARE(QFile::permissions(target), permissions);
    // Nothing left beside either.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden), QStringList{"list.out"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"link.out"});

    // A link whose target does not exist yet gets its target made.
    const QString dangling = dir.filePath(QStringLiteral("dangling.out"));
    QVERIFY(QFile::link(QStringLiteral("real/new.out"), dangling));
    QCOMPARE(writeWith(writer, dangling), FileResult::Ok);
    QVERIFY(QFileInfo(dangling).isSymLink());
    QVERIFY(looksWritten(writer, readAll(dir.filePath(QStringLiteral("real/new.out")))));
}

void TestWholeFile::fifoIsWrittenInPlace()
{
    QFETCH(Writer, writer);
    QTemporaryDir dir;
    // What the writer writes, from a regular file first.
    const QString plain = dir.filePath(QStringLiteral("plain.out"));
    QCOMPARE(writeWith(writer, plain), FileResult::Ok);
    const QByteArray expected = readAll(plain);

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FifoReader reader(fifo, expected.size());
    QVERIFY(reader.opened());
    QCOMPARE(writeWith(writer, fifo), FileResult::Ok);
    const QByteArray got = reader.take();
    QVERIFY(looksWritten(writer, got));
    if (writer != Writer::Pdf)   // a PDF carries its creation time
        QCOMPARE(got, expected);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    QVERIFY2(S_ISFIFO(st.st_mode), "the FIFO is still a FIFO");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({QStringLiteral("pipe"), QStringLiteral("plain.out")}));
}

// As root, a device node named as the output (a copy of /dev/null made with mknod) is
// written to and stays a device: it is never replaced by a regular file.
void TestWholeFile::deviceNodeStays()
{
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("null"));
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("mknod needs root");
    for (const Writer writer : {Writer::Bytes, Writer::CloneFile, Writer::Csv, Writer::Pdf}) {
        QCOMPARE(writeWith(writer, node), FileResult::Ok);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(node).constData(), &st), 0);
        QVERIFY2(S_ISCHR(st.st_mode), "the node is still a character device");
        QCOMPARE(st.st_rdev, makedev(1, 3));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"null"});
}

// A folder that allows no new file (no write permission) but holds a writable file: Save
// and Export overwrite the file in place; a new file there still fails. As root the
// permissions do not bind, so the writing runs in a child process as user nobody.
void TestWholeFile::folderWithoutRoomForATemporaryFile()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString csv = QDir(folder).filePath(QStringLiteral("list.csv"));
    const QString clone = QDir(folder).filePath(QStringLiteral("radio.QM4"));
    const QString fresh = QDir(folder).filePath(QStringLiteral("new.csv"));
    writeFile(csv, "old\n");
    writeFile(clone, "old\n");
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(csv, everyone));
    QVERIFY(QFile::setPermissions(clone, everyone));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther));

    // 1 export, 2 save, 4 the new file refused.
    auto attempt = [&] {
        int outcome = 0;
        CloneImage image = testing::FullImage();
        if (ExportCsv(image, csv) == FileResult::Ok)
            outcome |= 1;
        if (SaveCloneFile(image, clone) == FileResult::Ok)
            outcome |= 2;
        if (ExportCsv(image, fresh) == FileResult::FileOpenError)
            outcome |= 4;
        return outcome;
    };
    int outcome = 0;
    if (::geteuid() != 0) {
        outcome = attempt();
    } else {
        std::fflush(stdout);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
            ::_exit(attempt());
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
        QVERIFY2(outcome != 100, "could not become user nobody");
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(outcome, 7);
    CloneImage image = testing::FullImage();
    QCOMPARE(readAll(csv), CsvExportData(image));
    CloneImage opened = StartupImage();
    QCOMPARE(OpenCloneFile(opened, clone), FileResult::Ok);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("list.csv"), QStringLiteral("radio.QM4")}));
}

void TestWholeFile::foldersAndEmptyPathsAreRefused()
{
    QTemporaryDir dir;
    QCOMPARE(WriteWholeFile(QString(), "x"), FileResult::FileOpenError);
    QCOMPARE(WriteWholeFile(dir.path(), "x"), FileResult::FileOpenError);
    const QString link = dir.filePath(QStringLiteral("to-folder"));
    QVERIFY(QFile::link(dir.path(), link));
    QCOMPARE(WriteWholeFile(link, "x"), FileResult::FileOpenError);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(WritePdfListing(dir.path(), {QStringLiteral("x")}), FileResult::FileOpenError);
    QVERIFY(QFileInfo(dir.path()).isDir());
}

// WriteAllBytes reports a device that stops taking bytes; standard output on a full device
// (/dev/full) reports the failed write instead of losing it quietly.
void TestWholeFile::devicesAndStandardOutput()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(WriteAllBytes(buffer, QByteArray(100000, 'x')));
    QCOMPARE(buffer.data().size(), 100000);
    ShortDevice shortDevice;
    QVERIFY(!WriteAllBytes(shortDevice, QByteArray(100, 'x')));

    if (::access("/dev/full", W_OK) != 0)
        QSKIP("no /dev/full");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int full = ::open("/dev/full", O_WRONLY);
    QVERIFY(saved >= 0 && full >= 0);
    ::dup2(full, STDOUT_FILENO);
    const FileResult onFull = WriteStandardOutput(QByteArray(200000, 'x'));
    std::clearerr(stdout);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(full);
    std::clearerr(stdout);
    QCOMPARE(onFull, FileResult::FileOpenError);

    // And to a pipe it arrives whole.
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    const int again = ::dup(STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const FileResult onPipe = WriteStandardOutput("through the pipe\n");
    ::dup2(again, STDOUT_FILENO);
    ::close(again);
    ::close(pipeEnds[1]);
    char got[64] = {};
    const ssize_t n = ::read(pipeEnds[0], got, sizeof got - 1);
    ::close(pipeEnds[0]);
    QCOMPARE(onPipe, FileResult::Ok);
    QCOMPARE(QByteArray(got, int(n)), QByteArray("through the pipe\n"));
}

QTEST_MAIN(TestWholeFile)
#include "tst_wholefile.moc"

#include "files/clonefile.h"

#include "model/bankstate.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tqm4 {

namespace {
constexpr int LineCount = 2530;
constexpr int FirstVfoLine = 3;
constexpr int FirstChannelLine = 17;
constexpr int FirstFlagLine = 1257;
constexpr int FirstVfoNoteLine = 1267;
constexpr int FirstSlotNoteLine = 1281;
constexpr int FirstBankLine = 2521;
constexpr int LinkLine = 2528;
constexpr int FooterLine = 2529;
// Far beyond any clone file (2530 lines with notes); larger files are not read at all.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// A note may never hold a line break: it would shift every following line.
QString noteForFile(const QString &note)
{
    QString n = note;
    n.replace(QLatin1Char('\r'), QLatin1Char(' '));
    n.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return n;
}

QString noteFromBytes(const QByteArray &bytes)
{
    // Notes are written as UTF-8; a note from elsewhere that is not valid UTF-8 is
    // read byte for byte rather than lost.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}
} // namespace

QString FileResultMessage(FileResult result)
{
    switch (result) {
    case FileResult::DataError: return QStringLiteral("Data Error");
    case FileResult::FileOpenError: return QStringLiteral("File Open Error");
    case FileResult::Ok: break;
    }
    return {};
}

FileResult WriteWholeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::FileOpenError;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return FileResult::FileOpenError;
    }
    return file.commit() ? FileResult::Ok : FileResult::FileOpenError;
}

QStringList CloneFileLines(CloneImage &image)
{
    EncodeSettings(image);
    EncodeFlagBlocks(image);
    EncodeBankTable(image);
    ChecksToLinks(image);
    EncodeLinkBlock(image);

    QStringList lines;
    lines.reserve(LineCount);
    lines << FileHeaderLine << image.SettingsBlock1 << image.SettingsBlock2;
    for (int b = 0; b < BandCount; ++b)
        lines << EncodeVfoRecord(image, b);
    for (int s = 0; s < SlotCount; ++s)
        lines << EncodeChannelRecord(image, s);
    for (const QString &block : image.FlagBlocks)
        lines << block;
    for (int b = 0; b < BandCount; ++b)
        lines << noteForFile(image.VfoText[b][FieldNote]);
    for (int s = 0; s < SlotCount; ++s)
        lines << noteForFile(image.MemText[s][FieldNote]);
    for (const QString &block : image.BankBlocks)
        lines << block;
    lines << image.LinkBlock << FileFooterLine;
    return lines;
}

FileResult SaveCloneFile(CloneImage &image, const QString &path)
{
    const QStringList lines = CloneFileLines(image);
    QByteArray data;
    data.reserve(LineCount * 34);
    for (const QString &line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    const FileResult written = WriteWholeFile(path, data);
    if (written != FileResult::Ok)
        return written;
    image.CurrentFilePath = path;
    image.Modified = false;
    return FileResult::Ok;
}

FileResult OpenCloneFile(CloneImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::FileOpenError;
    if (file.size() > MaxFileSize)
        return FileResult::FileOpenError;
    // Read in pieces up to the cap, so a device without a size (a pipe, /dev/zero) cannot
    // make the read endless and an ordinary file costs no more than its own size.
    QByteArray data;
    data.reserve(qsizetype(file.size()));
    char piece[64 * 1024];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0)
            return FileResult::FileOpenError;
        if (n == 0)
            break;
        data.append(piece, qsizetype(n));
        if (data.size() > MaxFileSize)
            return FileResult::FileOpenError;
    }
    file.close();

    // Split into lines; CR LF and LF both end a line.
    QList<QByteArray> raw;
    raw.reserve(LineCount);
    qsizetype start = 0;
    while (raw.size() < LineCount && start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = data.size();
        QByteArray line = data.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // Lines 0 to 1266 must be exactly 32 characters: stop at the first that is not.
        if (raw.size() < FirstVfoNoteLine && line.size() != 32)
            return FileResult::DataError;
        raw << line;
        start = end + 1;
    }
    if (raw.size() < LineCount)
        return FileResult::FileOpenError;
    if (raw[0] != FileHeaderLine.toLatin1() || raw[FooterLine] != FileFooterLine.toLatin1())
        return FileResult::DataError;

    auto block = [&](int line) { return QString::fromLatin1(raw[line]); };
    const QString crlf = QStringLiteral("\r\n");

    image.SettingsBlock1 = block(1);
    image.SettingsBlock2 = block(2);
    DecodeSettings(image);
    for (int b = 0; b < BandCount; ++b) {
        DecodeVfoRecord(image, crlf + block(FirstVfoLine + b), b);
        image.VfoText[b][FieldNote] = noteFromBytes(raw[FirstVfoNoteLine + b]);
    }
    for (int s = 0; s < SlotCount; ++s) {
        DecodeChannelRecord(image, crlf + block(FirstChannelLine + s), s);
        image.MemText[s][FieldNote] = noteFromBytes(raw[FirstSlotNoteLine + s]);
    }
    for (int j = 0; j < 10; ++j)
        image.FlagBlocks[j] = block(FirstFlagLine + j);
    DecodeFlagBlocks(image);
    for (int j = 0; j < 7; ++j)
        image.BankBlocks[j] = block(FirstBankLine + j);
    DecodeBankTable(image);
    image.LinkBlock = block(LinkLine);
    DecodeLinkBlock(image);
    LinksToChecks(image);
    image.CurrentFilePath = path;
    image.Modified = false;
    return FileResult::Ok;
}

void NewCloneImage(CloneImage &image)
{
    image.SettingsBlock1 = DefaultSettingsBlock1(image.Settings.model);
    DecodeSettings(image);
    SetVFODefaults(image);
    for (int s = 0; s < SlotCount; ++s) {
        image.MemText[s].fill(QString());
        image.MemValue[s].fill(0.0);
        image.MemEnable[s] = false;
    }
    for (int b = 0; b < BankCount; ++b) {
        image.BankSizes[b] = 0;
        image.BankText[b] = QStringLiteral("0");
        image.LinkChecks[b] = false;
    }
    image.BankSizes[BankCount] = MemoryChannelCount;
    image.BankText[BankCount] = QString::number(MemoryChannelCount);
    image.BankSelection = ViewAll;
    image.CurrentFilePath.clear();
    image.Modified = false;
}

} // namespace tqm4

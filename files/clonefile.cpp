// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/clonefile.h"

#include "model/bankstate.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
    QString n = BoundedNote(note);
    n.replace(QLatin1Char('\r'), QLatin1Char(' '));
    n.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return n;
}

QString noteFromBytes(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return BoundedNote(QString::fromLatin1(bytes));
    // Notes are written as UTF-8; a note from elsewhere that is not valid UTF-8 is
    // read byte for byte rather than lost.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return BoundedNote(text);
}
} // namespace

namespace {
// The failure with the system's reason for it; FileOpenError.
FileResult failedWith(const QString &reason)
{
    return FileResult(FileResult::FileOpenError, reason);
}
FileResult failedWith(int error)
{
    return failedWith(QString::fromLocal8Bit(std::strerror(error)));
}
// The device's own reason when it has one.
FileResult failedOn(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->error() == QFileDevice::NoError)
        return failedWith(QString());
    return failedWith(device.errorString());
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

QString BoundedNote(const QString &note)
{
    // A UTF-16 unit never takes more than three bytes of UTF-8.
    if (note.size() * 3 <= NoteMaxBytes)
        return note;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < note.size(); ++i) {
        const char16_t c = note.at(i).unicode();
        qsizetype width = 3;
        qsizetype units = 1;
        if (c < 0x80)
            width = 1;
        else if (c < 0x800)
            width = 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < note.size() && QChar::isLowSurrogate(note.at(i + 1).unicode())) {
            width = 4;
            units = 2;
        }
        if (bytes + width > NoteMaxBytes)
            return note.left(i);
        bytes += width;
        i += units - 1;
    }
    return note;
}

bool WriteAllBytes(QIODevice &device, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    if (auto *file = qobject_cast<QFileDevice *>(&device))
        return file->flush() && file->error() == QFileDevice::NoError;
    return true;
}

FileResult WriteStandardOutput(const QByteArray &data)
{
    if (std::fflush(stdout) != 0)
        return FileResult::FileOpenError;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return FileResult::FileOpenError;
    const bool written = WriteAllBytes(out, data);
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    return written && flushed ? FileResult::Ok : FileResult::FileOpenError;
}

FileResult WriteWholeFile(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return FileResult::FileOpenError;
    // QFileInfo follows symbolic links: this is what the bytes would go to.
    const QFileInfo target(path);
    if (target.isDir())
        return failedWith(EISDIR);
    if (target.exists() && !target.isFile()) {
        // A device, FIFO or socket: written in place, never replaced by a regular file.
        QFile node(path);
        if (!node.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failedOn(node);
        const bool written = WriteAllBytes(node, data);
        const QString reason = node.errorString();
        const bool writeFailed = !written || node.error() != QFileDevice::NoError;
        node.close();
        if (writeFailed)
            return failedWith(reason);
        return node.error() == QFileDevice::NoError ? FileResult(FileResult::Ok) : failedOn(node);
    }
    // QSaveFile writes a temporary file beside the target (the link's target for a
    // link) and renames it over the target only when everything was written.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return failedOn(file);
    if (!WriteAllBytes(file, data)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failedWith(reason);
    }
    return file.commit() ? FileResult(FileResult::Ok) : failedOn(file);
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

namespace {
// Appends a line in UTF-8 and CR LF; the blocks (ASCII) are copied character by character.
void appendLine(QByteArray &out, QStringView line)
{
    const char16_t *begin = line.utf16();
    const char16_t *end = begin + line.size();
    if (std::all_of(begin, end, [](char16_t c) { return c < 0x80; })) {
        const qsizetype at = out.size();
        out.resize(at + line.size());
        char *to = out.data() + at;
        for (const char16_t *c = begin; c != end; ++c)
            *to++ = char(*c);
    } else {
        out += line.toUtf8();
    }
    out += "\r\n";
}
} // namespace

QByteArray CloneFileData(CloneImage &image)
{
    // The bytes of CloneFileLines, each line in UTF-8 and ended by CR LF, written straight
    // into one buffer.
    EncodeSettings(image);
    EncodeFlagBlocks(image);
    EncodeBankTable(image);
    ChecksToLinks(image);
    EncodeLinkBlock(image);

    QByteArray data;
    data.reserve(FirstVfoNoteLine * 34 + 64 * 1024);
    appendLine(data, FileHeaderLine);
    appendLine(data, image.SettingsBlock1);
    appendLine(data, image.SettingsBlock2);
    for (int b = 0; b < BandCount; ++b)
        appendLine(data, EncodeVfoRecord(image, b));
    for (int s = 0; s < SlotCount; ++s)
        appendLine(data, EncodeChannelRecord(image, s));
    for (const QString &block : image.FlagBlocks)
        appendLine(data, block);
    for (int b = 0; b < BandCount; ++b)
        appendLine(data, noteForFile(image.VfoText[b][FieldNote]));
    for (int s = 0; s < SlotCount; ++s)
        appendLine(data, noteForFile(image.MemText[s][FieldNote]));
    for (const QString &block : image.BankBlocks)
        appendLine(data, block);
    appendLine(data, image.LinkBlock);
    appendLine(data, FileFooterLine);
    return data;
}

FileResult SaveCloneFile(CloneImage &image, const QString &path)
{
    const FileResult written = WriteWholeFile(path, CloneFileData(image));
    if (written != FileResult::Ok)
        return written;
    return FileResult::Ok;
}

FileResult OpenCloneFile(CloneImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failedOn(file);
    return OpenCloneFile(image, file);
}

FileResult OpenCloneFile(CloneImage &image, QIODevice &file)
{
    if (!file.isSequential() && file.size() > MaxFileSize)
        return failedWith(EFBIG);
    // Read in pieces up to the cap, so a device without a size (a pipe, /dev/zero) cannot
    // make the read endless and an ordinary file costs no more than its own size.
    QByteArray data;
    data.reserve(qsizetype(std::min(file.size(), MaxFileSize)));
    char piece[64 * 1024];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0)
            return failedOn(file);
        if (n == 0)
            break;
        data.append(piece, qsizetype(n));
        if (data.size() > MaxFileSize)
            return failedWith(EFBIG);
    }

    // Split into lines (views into the data); CR LF and LF both end a line.
    QList<QByteArrayView> raw;
    raw.reserve(LineCount);
    qsizetype start = 0;
    while (raw.size() < LineCount && start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = data.size();
        QByteArrayView line(data.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // Lines 0 to 1266 must be exactly 32 characters: stop at the first that is not.
        if (raw.size() < FirstVfoNoteLine && line.size() != 32)
            return FileResult::DataError;
        raw << line;
        start = end + 1;
    }
    if (raw.size() < LineCount)
        return failedWith(data.isEmpty() ? QStringLiteral("the file is empty")
                                         : QStringLiteral("the file ends after line %1 of %2").arg(raw.size()).arg(LineCount));
    if (raw[0] != FileHeaderLine.toLatin1() || raw[FooterLine] != FileFooterLine.toLatin1())
        return FileResult::DataError;

    auto block = [&](int line) { return QString::fromLatin1(raw[line]); };
    // A record as the decoders take it, CR LF in front: one text, refilled for each line.
    QString record(34, QLatin1Char(' '));
    record[0] = QLatin1Char('\r');
    record[1] = QLatin1Char('\n');
    auto recordOf = [&](int line) -> const QString & {
        QChar *to = record.data() + 2;
        for (char c : raw[line])
            *to++ = QLatin1Char(c);
        return record;
    };

    image.SettingsBlock1 = block(1);
    image.SettingsBlock2 = block(2);
    DecodeSettings(image);
    for (int b = 0; b < BandCount; ++b) {
        DecodeVfoRecord(image, recordOf(FirstVfoLine + b), b);
        image.VfoText[b][FieldNote] = noteFromBytes(raw[FirstVfoNoteLine + b]);
    }
    for (int s = 0; s < SlotCount; ++s) {
        DecodeChannelRecord(image, recordOf(FirstChannelLine + s), s);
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
        image.LinkFlags[b] = false;
    }
    image.BankSizes[BankCount] = MemoryChannelCount;
    image.BankText[BankCount] = QString::number(MemoryChannelCount);
}

} // namespace tqm4

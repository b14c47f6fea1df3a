// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clone files (".QM4"): 2530 CR LF lines holding the raw blocks, the notes, the bank
// table and the link block.

#include "model/cloneimage.h"

class QIODevice;

namespace tqm4 {

// How reading or writing a file ended: Ok, "Data Error" or "File Open Error", with the
// system's reason for a FileOpenError where there is one ("No space left on device",
// "Permission denied"; for a clone file that ends early, where it ends: "the file is
// empty"). It compares and switches as its code does; the reason goes with it.
class FileResult {
public:
    enum Code { Ok, DataError, FileOpenError };
    constexpr FileResult(Code code = Ok) : m_code(code) {}
    FileResult(Code code, const QString &reason) : m_code(code), m_reason(reason) {}
    constexpr operator Code() const { return m_code; }
    Code code() const { return m_code; }
    QString reason() const { return m_reason; }
    friend bool operator==(const FileResult &a, const FileResult &b) { return a.m_code == b.m_code; }
    friend bool operator==(const FileResult &a, Code b) { return a.m_code == b; }

private:
    Code m_code;
    QString m_reason;
};
// "Data Error", "File Open Error", or "" for Ok.
QString FileResultMessage(FileResult result);

// Writes a whole file so that it arrives whole or is reported failed:
// - a regular file (or a new one) is replaced atomically through QSaveFile, and the
//   previous file stays whole when anything fails; through a symbolic link the link's
//   target is replaced and the link stays;
// - when the folder does not allow a temporary file but the file itself can be written,
//   the file is overwritten in place (no atomic replace is possible there);
// - a character device, a FIFO or a socket is written in place: the node stays.
// FileOpenError for an empty path, a folder, or any failed open, write or flush.
FileResult WriteWholeFile(const QString &path, const QByteArray &data);
// Writes all of data to an open device (and flushes a file device); false on any short
// or failed write or flush.
bool WriteAllBytes(QIODevice &device, const QByteArray &data);
// Writes all of data to the standard output (after what stdio holds for it) and flushes
// it; FileOpenError when any of it cannot be written (a full disk, a closed pipe).
FileResult WriteStandardOutput(const QByteArray &data);

// The most UTF-8 bytes a note holds. Import, paste and save cut a longer note at a
// character boundary, and open does the same, so whatever is saved opens again: 1254
// notes of this size stay far below what open reads of a file.
constexpr qsizetype NoteMaxBytes = 32 * 1024;
// The note cut to NoteMaxBytes of UTF-8 (whole characters only).
QString BoundedNote(const QString &note);

// The 2530 lines of a clone file for the image, encoding first as saving does
// (settings, flags, the bank table with its 1000-channel cut, the link checks).
QStringList CloneFileLines(CloneImage &image);
// The whole file as saving writes it: the lines in UTF-8, each ended by CR LF.
QByteArray CloneFileData(CloneImage &image);
// Encodes (in the image: the bank table cut, the blocks filled) and writes the file
// through QSaveFile (a failed save leaves the previous file whole).
FileResult SaveCloneFile(CloneImage &image, const QString &path);
// Reads a clone file into the image. DataError changes nothing; FileOpenError for a file
// that cannot be read or ends early.
FileResult OpenCloneFile(CloneImage &image, const QString &path);
// The same from a device open for reading (standard input); on success no file path.
FileResult OpenCloneFile(CloneImage &image, QIODevice &device);
// The core of File > New: default settings block 1 of the current model, VFO factory
// defaults, every slot cleared, all banks 0 (1000 channels in no bank), links off (the
// window shows the view "All", with no file).
void NewCloneImage(CloneImage &image);

} // namespace tqm4

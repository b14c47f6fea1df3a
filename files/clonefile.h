#pragma once
// Clone files (".QM4"): 2530 CR LF lines holding the raw blocks, the notes, the bank
// table and the link block.

#include "model/cloneimage.h"

namespace tqm4 {

enum class FileResult { Ok, DataError, FileOpenError };
// "Data Error", "File Open Error", or "" for Ok.
QString FileResultMessage(FileResult result);

// Writes a whole file through QSaveFile: the previous file stays whole when anything fails.
FileResult WriteWholeFile(const QString &path, const QByteArray &data);

// The 2530 lines of a clone file for the image, encoding first as saving does
// (settings, flags, the bank table with its 1000-channel cut, the link checks).
QStringList CloneFileLines(CloneImage &image);
// Encodes and writes the file through QSaveFile (a failed save leaves the previous file
// whole); on success CurrentFilePath = path and Modified off.
FileResult SaveCloneFile(CloneImage &image, const QString &path);
// Reads a clone file into the image. DataError changes nothing; FileOpenError for a file
// that cannot be read or ends early. On success CurrentFilePath = path, Modified off.
FileResult OpenCloneFile(CloneImage &image, const QString &path);
// The core of File > New: default settings block 1 of the current model, VFO factory
// defaults, every slot cleared, all banks 0 (1000 channels in no bank), links off,
// view "All", no file, Modified off.
void NewCloneImage(CloneImage &image);

} // namespace tqm4

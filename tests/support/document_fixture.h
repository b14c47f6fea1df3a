// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests build the image of a document in place, then announce what they changed; the
// programs never can (only the document writes its image).
#include "document/document.h"

namespace tqm4 {

struct DocumentFixture {
    static CloneImage &image(Document &document) { return document.m_image; }
    // The image as it is now counts as saved, with a fresh history.
    static void settle(Document &document) { document.startFresh(); }
    // Modified as a test sets it, with the signal the views follow: the image counts as
    // saved, or as differing from the file (no file holds an empty one).
    static void setModified(Document &document, bool modified)
    {
        const bool was = document.m_modified;
        document.m_savedData = modified ? QByteArray() : document.savedDataOf(document.m_image);
        document.m_modified = modified;
        if (was != modified)
            emit document.modifiedChanged(modified);
    }
    // The clone file the image came from.
    static void setFilePath(Document &document, const QString &path) { document.m_filePath = path; }
};

} // namespace tqm4

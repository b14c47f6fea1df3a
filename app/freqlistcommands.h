// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Import Frequency List... and File > Export Frequency List... of the window, and a
// list file dropped on the window: one way in for every list format (the channel list
// included), told from the content; a preview before anything changes; the import one step
// of the history. The export's format is the file type chosen in the save dialog.

#include "files/freqlist.h"

#include <QObject>
#include <functional>

class QWidget;

namespace tqm4 {

class DlgFreqListPreview;
class Document;
class MessageBoxes;

class FreqListCommands : public QObject {
    Q_OBJECT
public:
    FreqListCommands(Document &document, MessageBoxes &messages, QWidget *window);

    // How a list file is asked for: save = true for the export, which also sets the format
    // of the file type chosen. "" means cancelled.
    using PathChooser = std::function<QString(bool save, FreqListFormat &format)>;
    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    // Runs the preview; true when the user chose Import.
    void setPreviewRunner(std::function<bool(DlgFreqListPreview &)> run) { m_runPreview = std::move(run); }
    void setCurrentSlotSource(std::function<int()> source) { m_currentSlot = std::move(source); }

    void importList();
    // The preview of one file, then the import (also for a file dropped on the window).
    void importPath(const QString &path);
    void exportList();
    DlgFreqListPreview *preview();   // made on first use, then kept

    // The filters of the dialogs, and the format of an export filter.
    static QString openFilter();
    static QString saveFilter();
    static FreqListFormat formatOfFilter(const QString &filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Document &m_document;
    MessageBoxes &m_messages;
    QWidget *m_window;
    PathChooser m_choosePath;
    std::function<bool(DlgFreqListPreview &)> m_runPreview;
    std::function<int()> m_currentSlot;
    DlgFreqListPreview *m_preview = nullptr;
};

} // namespace tqm4

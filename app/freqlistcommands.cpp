// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/freqlistcommands.h"

#include "document/document.h"
#include "files/clonefile.h"
#include "files/importreport.h"
#include "files/ui/freqlistpreview.h"
#include "editor/ui/messageboxes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tqm4 {

namespace {

// The save filter list, the preselected filter and the comparison in formatOfFilter() all use this
// one string. A filter spelled in any other way would not map back to its format.
QString filterOf(FreqListFormat format)
{
    return QStringLiteral("%1 (%2)").arg(FreqListFormatTitle(format), FreqListFormatPattern(format));
}

} // namespace

FreqListCommands::FreqListCommands(Document &document, MessageBoxes &messages, QWidget *window)
    : QObject(window), m_document(document), m_messages(messages), m_window(window)
{
    // This default chooser leaves `format` alone when opening, because importPath() has the format
    // told from the content.
    m_choosePath = [window](bool save, FreqListFormat &format) {
        if (!save)
            return QFileDialog::getOpenFileName(window, QString(), QString(), openFilter());
        // The dialog starts on this filter and writes the user's choice back into the string.
        // After a cancel the format is still set, but exportList() stops at the empty path.
        QString selected = filterOf(FreqListFormat::ChannelList);
        const QString path = QFileDialog::getSaveFileName(window, QString(), QString(), saveFilter(), &selected);
        format = formatOfFilter(selected);
        return path;
    };
    m_runPreview = [](DlgFreqListPreview &dialog) { return dialog.exec() == QDialog::Accepted; };
    // Without a window there is nothing to drop on, so neither the drops nor the filter are set
    // up. With one, eventFilter() sees its drag events before the window does.
    if (window) {
        window->setAcceptDrops(true);
        window->installEventFilter(this);
    }
}

QString FreqListCommands::openFilter()
{
    return tr("Frequency lists (*.csv *.xml *.json *.txt *.TXT);;All Files (*)");
}

QString FreqListCommands::saveFilter()
{
    QStringList filters;
    for (FreqListFormat f : FreqListFormats())
        filters << filterOf(f);
    return filters.join(QStringLiteral(";;"));
}

// The comparison is exact. Text that matches no format, an empty string included, counts as a
// channel list.
FreqListFormat FreqListCommands::formatOfFilter(const QString &filter)
{
    for (FreqListFormat f : FreqListFormats()) {
        if (filter == filterOf(f))
            return f;
    }
    return FreqListFormat::ChannelList;
}

DlgFreqListPreview *FreqListCommands::preview()
{
    // The dialog is reused from one import to the next, so importPath() must give it a fresh list
    // before each run.
    if (!m_preview)
        m_preview = new DlgFreqListPreview(m_window);
    return m_preview;
}

void FreqListCommands::importList()
{
    if (m_document.isLocked())
        return;
    m_document.commitPendingEdits();
    FreqListFormat format = FreqListFormat::Auto;
    const QString path = m_choosePath(false, format);
    if (!path.isEmpty())
        importPath(path);
}

void FreqListCommands::importPath(const QString &path)
{
    // Tested here as well as in importList(), because a drop calls this method later through the
    // event queue and the document may have been locked in between.
    if (m_document.isLocked())
        return;
    m_document.commitPendingEdits();
    const QString title = tr("Import Frequency List");
    QByteArray data;
    ChannelListError error = ChannelListError::None;
    FreqListRead read;
    QString reason;
    // A file that cannot be read puts its error where a parsing error would be, so the one test
    // below handles both and the rows are parsed only from bytes that were read.
    if (ReadFreqListBytes(path, data, error, &reason))
        read = ReadFreqListRows(data, FreqListFormat::Auto);
    else
        read.error = error;
    if (read.error != ChannelListError::None) {
        ChannelListReport report;
        report.error = read.error;
        report.errorLine = read.errorLine;
        report.errorDetail = read.errorDetail.isEmpty() ? reason : read.errorDetail;
        m_messages.error(m_window, title, tr("The list could not be read: nothing was imported."),
                         ChannelListSummaryText(report));
        return;
    }
    DlgFreqListPreview *dialog = preview();
    const int current = m_currentSlot ? m_currentSlot() : -1;
    // Channels count from 0. No source, no current row (-1) or a number past the last channel all
    // become 0, while a current row on channel 12 passes 12.
    dialog->setList(path, read, m_document.image(), current >= 0 && current < MemoryChannelCount ? current : 0);
    if (!m_runPreview(*dialog))
        return;
    // The dialog's import is the one shown; the document takes it as one step.
    m_document.applyFrequencyList(dialog->import());
}

void FreqListCommands::exportList()
{
    if (m_document.isLocked())
        return;
    m_document.commitPendingEdits();
    FreqListFormat format = FreqListFormat::ChannelList;
    const QString path = m_choosePath(true, format);
    if (path.isEmpty())
        return;
    const FreqListExport exported = ExportFreqListData(m_document.image(), format);
    const FileResult result = WriteWholeFile(path, exported.data);
    const QString title = tr("Export Frequency List");
    if (result != FileResult::Ok) {
        m_messages.error(m_window, title, FileResultMessage(result), result.reason());
        return;
    }
    // A successful export without notes shows no message at all.
    if (!exported.notes.isEmpty())
        m_messages.information(m_window, title,
                               tr("%n channel(s) written as %1.", nullptr, exported.channels).arg(FreqListFormatTitle(format))
                                   + QStringLiteral("\n\n") + exported.notes.join(QLatin1Char('\n')));
}

bool FreqListCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        // QDragEnterEvent derives from QDropEvent, so this one cast serves both event types.
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        // Exactly one local file is taken. Returning false passes the event on to the window, as
        // if there were no filter.
        if (urls.size() != 1 || !urls.first().isLocalFile() || m_document.isLocked())
            return false;
        const QString file = urls.first().toLocalFile();
        // Clone files keep their own way in; every other file is offered as a list.
        if (file.endsWith(QLatin1String(".QM4"), Qt::CaseInsensitive))
            return false;
        drop->acceptProposedAction();
        // The preview opens once the drop is over, outside the drag's own event loop.
        if (event->type() == QEvent::Drop)
            QMetaObject::invokeMethod(this, [this, file] { importPath(file); }, Qt::QueuedConnection);
        // True ends the handling here, so the window itself does not see an accepted drag or drop.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tqm4

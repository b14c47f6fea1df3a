// The main window's additions beyond the original: automatic backups around the
// transfers, Tool > Verify, Tool > Check, File > Compare, copy and paste in the memory grid.
#include "app/extras.h"
#include "settings/defaults.h"
#include "app/mainwindow.h"
#include "editor/consistency.h"
#include "ui/messageboxes.h"
#include "editor/channelcommands.h"
#include "model/memoryview.h"
#include "editor/ui/memorygrid.h"
#include "editor/ui/memorypage.h"
#include "editor/clipboard.h"
#include "files/clonefile.h"
#include "model/compare.h"
#include "link/verify.h"
#include "settings/ui/settingspages.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <algorithm>

namespace tqm4 {

namespace {
constexpr int MemoryTabIndex = 2;

QAction *insertEntry(QMenu *menu, QAction *before, const QString &name, const QString &text)
{
    auto *a = new QAction(text, menu);
    a->setObjectName(name);
    menu->insertAction(before, a);   // appended when before is null
    return a;
}

// The entry that follows `after` in the menu (null: the end).
QAction *entryAfter(QMenu *menu, const QString &after)
{
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i)->objectName() == after)
            return i + 1 < entries.size() ? entries.at(i + 1) : nullptr;
    return nullptr;
}

QAction *entryNamed(QMenu *menu, const QString &name)
{
    const QList<QAction *> entries = menu->actions();
    for (QAction *a : entries)
        if (a->objectName() == name)
            return a;
    return nullptr;
}
} // namespace

void MainWindow::setUpExtras()
{
    if (QMenu *file = findChild<QMenu *>(QStringLiteral("mnuFile"))) {
        QAction *compare = insertEntry(file, entryAfter(file, QStringLiteral("mnuFileSaveAs")),
                                       QStringLiteral("mnuFileCompare"), QString());
        m_captionIds.append({compare, 1300});
        connect(compare, &QAction::triggered, this, &MainWindow::fileCompare);
    }
    if (QMenu *edit = findChild<QMenu *>(QStringLiteral("mnuEdit"))) {
        edit->addSeparator();
        struct Entry { const char *name; int text; QKeySequence::StandardKey key; void (MainWindow::*run)(); };
        static const Entry entries[] = {
            {"mnuEditCut", 1301, QKeySequence::Cut, &MainWindow::cutRows},
            {"mnuEditCopy", 1302, QKeySequence::Copy, &MainWindow::copyRows},
            {"mnuEditPaste", 1303, QKeySequence::Paste, &MainWindow::pasteRows},
        };
        QList<QAction *> gridEntries;
        for (const Entry &e : entries) {
            QAction *a = insertEntry(edit, nullptr, QString::fromLatin1(e.name), QString());
            m_captionIds.append({a, e.text});
            a->setShortcut(QKeySequence(e.key));
            a->setShortcutContext(Qt::WindowShortcut);
            a->setEnabled(currentTab() == MemoryTabIndex + 1);
            connect(a, &QAction::triggered, this, e.run);
            gridEntries << a;
        }
        // They act on the memory grid: only while the Memory page shows.
        connect(m_tabs, &QTabWidget::currentChanged, this, [gridEntries](int index) {
            for (QAction *a : gridEntries)
                a->setEnabled(index == MemoryTabIndex);
        });
    }
    if (QMenu *tools = findChild<QMenu *>(QStringLiteral("mnuTools"))) {
        QAction *verify = insertEntry(tools, entryNamed(tools, QStringLiteral("mnuToolsOptions")),
                                      QStringLiteral("mnuToolsVerify"), QString());
        m_captionIds.append({verify, 1304});
        connect(verify, &QAction::triggered, this, &MainWindow::toolVerify);
        QAction *check = insertEntry(tools, entryNamed(tools, QStringLiteral("mnuToolsOptions")),
                                     QStringLiteral("mnuToolsCheck"), QString());
        m_captionIds.append({check, 1305});
        connect(check, &QAction::triggered, this, &MainWindow::toolCheck);
    }
    if (QMenu *help = findChild<QMenu *>(QStringLiteral("mnuHelp"))) {
        QAction *about = entryNamed(help, QStringLiteral("mnuHelpAbout"));
        QAction *backups = insertEntry(help, about, QStringLiteral("mnuHelpBackups"),
                                       QString());
        if (about)
            help->insertSeparator(about);
        m_captionIds.append({backups, 1306});
        connect(backups, &QAction::triggered, this, &MainWindow::openBackupsFolder);
    }
}

// ---- Backups --------------------------------------------------------------------------

QString MainWindow::backupFolder() const
{
    return m_options.backupFolder.isEmpty() ? DefaultBackupFolder() : m_options.backupFolder;
}

void MainWindow::keepBackup(BackupKind kind, int view)
{
    const QString warning = BackupForTransfer(m_image, kind, view, false, backupFolder());
    if (!warning.isEmpty())
        statusBar()->showMessage(warning);   // never stops the transfer
}

void MainWindow::backupAfterRead(BackupKind kind, int view, bool ok)
{
    if (m_allBackup == AllBackup::Reading) {
        // Read > ALL keeps one backup when both halves are done (endAllBackup).
        if (kind == BackupKind::ReadSettings)
            m_allSettingsRead = ok;
        else
            m_allMemoryRead = ok;
        return;
    }
    if (ok)
        keepBackup(kind, view);
}

void MainWindow::backupBeforeWrite(BackupKind kind, int view)
{
    if (m_allBackup == AllBackup::Writing)
        return;   // kept once before both halves
    keepBackup(kind, view);
}

void MainWindow::beginAllBackup(bool reading)
{
    m_allSettingsRead = false;
    m_allMemoryRead = false;
    if (reading) {
        m_allBackup = AllBackup::Reading;
    } else {
        keepBackup(BackupKind::WriteAll, ViewAll);
        m_allBackup = AllBackup::Writing;
    }
}

void MainWindow::endAllBackup()
{
    const AllBackup was = m_allBackup;
    m_allBackup = AllBackup::None;
    if (was != AllBackup::Reading)
        return;
    if (m_allSettingsRead && m_allMemoryRead)
        keepBackup(BackupKind::ReadAll, ViewAll);
    else if (m_allSettingsRead)
        keepBackup(BackupKind::ReadSettings, ViewAll);
    else if (m_allMemoryRead)
        keepBackup(BackupKind::ReadMemory, ViewAll);
}

void MainWindow::openBackupsFolder()
{
    const QString folder = backupFolder();
    if (!QDir().mkpath(folder)) {
        m_messages.error(this, QStringLiteral("ERROR"), QStringLiteral("The backups folder cannot be made."), folder);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        m_messages.error(this, QStringLiteral("ERROR"), QStringLiteral("The backups folder cannot be opened."), folder);
}

// ---- Verify ---------------------------------------------------------------------------

void MainWindow::toolVerify()
{
    if (m_running)
        return;
    pageSwitch(3);   // the progress bar is on the Memory page
    const int view = m_memory->selectedView();
    m_image.BankSelection = view;
    VerifyResult result;
    bool started = false;
    runTransfer([&] {
        started = true;
        result = VerifyView(m_image, view, *m_link, *this);
        return result.status != VerifyResult::Status::TransferFailed;
    });
    if (!started || m_closePending)
        return;
    const QString title = QStringLiteral("Verify - %1").arg(ViewName(view));
    const QStringList lines = VerifyResultLines(result);
    if (result.status == VerifyResult::Status::Match)
        m_messages.notice(this, title, lines.join(QLatin1Char('\n')));
    else if (result.status == VerifyResult::Status::Differ || !result.differences.isEmpty())
        ShowReport(this, QStringLiteral("dlgVerify"), title, lines);
    // A failed transfer without differences was reported by the observer already.
}

// ---- Check ----------------------------------------------------------------------------

void MainWindow::toolCheck()
{
    const QList<ConsistencyFinding> findings = CheckConsistency(m_image);
    const QStringList lines = ConsistencyLines(findings);
    if (findings.isEmpty())
        m_messages.notice(this, QStringLiteral("Check"), lines.join(QLatin1Char('\n')));
    else
        ShowReport(this, QStringLiteral("dlgCheck"), QStringLiteral("Check"), lines);
}

// ---- Compare --------------------------------------------------------------------------

void MainWindow::fileCompare()
{
    if (m_running)
        return;
    const QString path = m_choosePath(false);
    if (path.isEmpty())
        return;
    CloneImage other = StartupImage();
    const FileResult result = OpenCloneFile(other, path);
    if (result != FileResult::Ok) {
        reportFileResult(int(result));   // a damaged or short file is not compared
        return;
    }
    const QList<ImageDifference> differences = CompareImages(m_image, other);
    if (differences.isEmpty()) {
        m_messages.notice(this, QStringLiteral("Compare"),
                          QStringLiteral("%1 holds the same data as this image.").arg(QFileInfo(path).fileName()));
        return;
    }
    auto *dialog = findChild<CompareDialog *>(QStringLiteral("dlgCompare"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new CompareDialog(this);
        connect(dialog, &CompareDialog::jumpRequested, this, &MainWindow::jumpToSlot);
        connect(dialog, &CompareDialog::bandJumpRequested, this, &MainWindow::jumpToBand);
    }
    dialog->setComparison(path, differences);
    dialog->show();
    dialog->raise();
}

void MainWindow::jumpToSlot(int slot)
{
    if (m_running)
        return;
    const SlotPlace place = PlaceOfSlot(m_image, slot);
    if (place.view < 0) {
        statusBar()->showMessage(QStringLiteral("No view of the memory grid shows slot %1.").arg(slot));
        return;
    }
    pageSwitch(3);
    m_memory->setSelectedView(place.view);
    m_memory->applyView();
    MemoryGrid *grid = m_memory->grid();
    grid->selectRow(place.row);
    grid->scrollTo(grid->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void MainWindow::jumpToBand(int band)
{
    if (m_running || band < 0 || band >= BandCount)
        return;
    pageSwitch(1);
    QTableView *grid = m_settings1->vfoGrid();
    grid->selectRow(band);
    grid->scrollTo(grid->model()->index(band, 0));
}

// ---- Copy and paste -------------------------------------------------------------------

QList<int> MainWindow::selectedSlots() const
{
    const MemoryGrid *grid = m_memory->grid();
    const int view = grid->view();
    QList<int> rows;
    if (grid->selectionModel())
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows << index.row() + 1;
    if (rows.isEmpty() && grid->dataRowCount() > 0)
        rows << grid->currentRow();
    std::sort(rows.begin(), rows.end());
    QList<int> slotList;
    for (int row : std::as_const(rows)) {
        const int slot = SlotOfRow(m_image, view, row);
        if (slot >= 0)
            slotList << slot;
    }
    return slotList;
}

void MainWindow::copyRows()
{
    if (m_running || currentTab() != 3)
        return;
    const QList<int> slotList = selectedSlots();
    const QString text = CopySlotsText(m_image, slotList);
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    const int rows = int(text.count(QStringLiteral("\r\n")));
    statusBar()->showMessage(rows == 1 ? QStringLiteral("1 row copied") : QStringLiteral("%1 rows copied").arg(rows));
}

void MainWindow::cutRows()
{
    if (m_running || currentTab() != 3)
        return;
    const QList<int> slotList = selectedSlots();
    if (slotList.isEmpty())
        return;
    if (!m_messages.confirm(this, ClearTitle, ConfirmationText(ChannelCommand::Clear)))
        return;
    const QString text = CutSlots(m_image, slotList);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    m_memory->updateMemData();
}

void MainWindow::pasteRows()
{
    if (m_running || currentTab() != 3)
        return;
    MemoryGrid *grid = m_memory->grid();
    const int view = grid->view();
    const int first = grid->dataRowCount() > 0 ? SlotOfRow(m_image, view, grid->currentRow()) : -1;
    if (first < 0) {
        statusBar()->showMessage(QStringLiteral("Nothing to paste"));
        return;
    }
    const PasteResult result = PasteSlotsText(m_image, view, first, QGuiApplication::clipboard()->text());
    if (!result.pastedSlots().isEmpty())
        m_memory->updateMemData();
    const QString summary = PasteSummary(result);
    statusBar()->showMessage(summary);
    if (!result.ok || result.notPastedCount() > 0)
        m_messages.notice(this, QStringLiteral("Paste"), summary);
}

} // namespace tqm4

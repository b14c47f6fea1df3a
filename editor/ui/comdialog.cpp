// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/comdialog.h"
#include "link/portsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace tqm4 {

// Lets the user point COM numbers at serial devices and searches the devices for one on which the
// receiver answers. Choices collect in m_pending; ok() writes them to the PortMapping and then
// emits portChosen(), while rejecting the dialog leaves the mapping alone. A timer keeps the
// device list current while the dialog shows, except during a search. detect() copies that list,
// probeNext() tries one device on a thread, and the queued answer reaches probeDone(), which goes
// on to the next device or calls finishDetect(). A stop is a flag read between two devices.
QString ComDialog::ButtonCaption(int index)
{
    // The number is padded to two places, so index 0 gives "COM  1" and index 9 "COM 10"; in the
    // fixed-width font of the buttons they line up.
    return QStringLiteral("COM ") + QString::number(index + 1).rightJustified(2, QLatin1Char(' '));
}

ComDialog::ComDialog(PortMapping &mapping, QWidget *parent)
    : QDialog(parent), m_mapping(mapping)
{
    setObjectName(QStringLiteral("dlgCOM"));
    setWindowTitle(QStringLiteral("COM Port Setup"));
    setModal(true);

    m_group = new QButtonGroup(this);
    auto *ports = new QGridLayout;
    ports->setHorizontalSpacing(8);
    ports->setVerticalSpacing(4);
    QFont mono = font();
    mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
                      QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    for (int i = 0; i < PortCount; ++i) {
        auto *b = new QRadioButton(ButtonCaption(i), this);
        b->setObjectName(QStringLiteral("opbCom_%1").arg(i));
        b->setFont(mono);
        // The button id is the index from 0, while ports count from 1. Code that goes from
        // checkedId() to a port therefore adds 1.
        m_group->addButton(b, i);
        auto *device = new QLabel(this);
        device->setObjectName(QStringLiteral("lblDevice_%1").arg(i));
        device->setFont(small);
        device->setMinimumWidth(150);
        m_devices[i] = device;
        // Seven ports to a column: index 9 goes to row 2, with its button in grid column 2 and its
        // device label in column 3.
        const int col = i < 7 ? 0 : 2;
        ports->addWidget(b, i % 7, col);
        ports->addWidget(device, i % 7, col + 1);
    }
    ports->setColumnMinimumWidth(1, 150);
    // idClicked follows the user's click, not setChecked(). Code that selects a button by itself,
    // such as openFor() and selectDevice(), has to set the device text too.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_device->setEditText(pendingDevice(id + 1));
    });

    auto *deviceFrame = new QGroupBox(tr("Device of the selected port"), this);
    m_device = new QComboBox(deviceFrame);
    m_device->setObjectName(QStringLiteral("cbbDevice"));
    m_device->setEditable(true);
    m_device->setInsertPolicy(QComboBox::NoInsert);
    m_device->setMinimumWidth(260);
    auto *use = new QPushButton(tr("&Use"), deviceFrame);
    use->setObjectName(QStringLiteral("cmdUseDevice"));
    use->setAutoDefault(false);
    auto *reset = new QPushButton(tr("De&fault"), deviceFrame);
    reset->setObjectName(QStringLiteral("cmdDefaultDevice"));
    reset->setAutoDefault(false);
    connect(use, &QPushButton::clicked, this, [this] { assignToSelected(m_device->currentText().trimmed()); });
    // An empty path stands for the default device, so pressing Use with a blank box does the same
    // as Default.
    connect(reset, &QPushButton::clicked, this, [this] { assignToSelected(QString()); });
    auto *deviceRow = new QHBoxLayout(deviceFrame);
    deviceRow->addWidget(m_device, 1);
    deviceRow->addWidget(use);
    deviceRow->addWidget(reset);

    // Finding the receiver: the devices there are, Detect and Stop, the progress.
    auto *findFrame = new QGroupBox(tr("Serial devices"), this);
    m_deviceList = new QListWidget(findFrame);
    m_deviceList->setObjectName(QStringLiteral("lstDevices"));
    m_deviceList->setFont(small);
    m_deviceList->setFixedHeight(QFontMetrics(small).lineSpacing() * 5 + 8);
    m_deviceList->setMinimumWidth(420);
    connect(m_deviceList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // Activating a row just fills in the text; the port changes when Use is pressed.
        m_device->setEditText(item->data(Qt::UserRole).toString());
    });
    m_detect = new QPushButton(QStringLiteral("Detect"), findFrame);
    m_detect->setObjectName(QStringLiteral("cmdDetect"));
    m_detect->setAutoDefault(false);
    m_stop = new QPushButton(QStringLiteral("Stop"), findFrame);
    m_stop->setObjectName(QStringLiteral("cmdStopDetect"));
    m_stop->setAutoDefault(false);
    m_stop->setEnabled(false);
    connect(m_detect, &QPushButton::clicked, this, [this] { detect(); });
    connect(m_stop, &QPushButton::clicked, this, &ComDialog::stopDetect);
    m_detectBar = new QProgressBar(findFrame);
    m_detectBar->setObjectName(QStringLiteral("prgDetect"));
    // A range of 0 to 0 would turn the bar into a busy indicator, so it starts with a maximum of
    // 1.
    m_detectBar->setRange(0, 1);
    m_detectBar->setValue(0);
    m_detectBar->setFormat(QStringLiteral("%v / %m"));
    m_detectBar->setVisible(false);
    m_detectStatus = new QLabel(findFrame);
    m_detectStatus->setObjectName(QStringLiteral("lblDetect"));
    m_detectStatus->setWordWrap(true);
    m_detectStatus->setMinimumWidth(420);
    auto *detectRow = new QHBoxLayout;
    detectRow->addWidget(m_detect);
    detectRow->addWidget(m_stop);
    detectRow->addWidget(m_detectBar, 1);
    auto *findLayout = new QVBoxLayout(findFrame);
    findLayout->addWidget(m_deviceList);
    findLayout->addLayout(detectRow);
    findLayout->addWidget(m_detectStatus);
    m_lister = [] { return ListSerialDevices(); };
    // Each probe blocks on its port; it runs on a thread of its own (see detect()).
    m_prober = [](const QString &path, int budgetMs) { return ProbeDevice(path, budgetMs); };
    // The list follows cables plugged in or out, re-listed each second while shown.
    m_refresh = new QTimer(this);
    m_refresh->setInterval(1000);
    connect(m_refresh, &QTimer::timeout, this, &ComDialog::refreshDevices);

    // Certainty where the protocol has none: a bit error inside a data digit, or a
    // well-framed answer carrying other data, shows only when the block is read again.
    m_readTwice = new QCheckBox(tr("Read every block twice and keep it only when both agree (about twice as long)"), this);
    m_readTwice->setObjectName(QStringLiteral("chkReadTwice"));

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblOverride"));
    m_note->setWordWrap(true);
    m_note->setVisible(false);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &ComDialog::ok);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ports);
    layout->addWidget(deviceFrame);
    layout->addWidget(findFrame);
    layout->addWidget(m_readTwice);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    // The dialog keeps to the size its layout asks for, so it grows and shrinks as the note and
    // the progress bar appear and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ComDialog::~ComDialog()
{
    // The device being tried is let finish (the probe keeps to its budget); what it
    // answers is posted to this dialog, and dropped with it.
    if (m_probeThread)
        m_probeThread->wait();
}

void ComDialog::setOverrideNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

// The device the port would have if OK were pressed now. An entry of m_pending has three states:
// null for untouched (the mapping's device), empty for back to the default, and anything else for
// a newly chosen path. The port counts from 1; one out of range gives an empty string.
QString ComDialog::pendingDevice(int port) const
{
    if (port < 1 || port > PortCount)
        return {};
    const QString &p = m_pending[port - 1];
    return p.isNull() ? m_mapping.device(port) : (p.isEmpty() ? PortMapping::defaultDevice(port) : p);
}

void ComDialog::refreshLabels()
{
    for (int i = 0; i < PortCount; ++i) {
        const QString device = pendingDevice(i + 1);
        m_devices[i]->setText(device);
        QFont f = m_devices[i]->font();
        // Italics mark a port whose device differs from its default, pending choices included.
        f.setItalic(device != PortMapping::defaultDevice(i + 1));
        m_devices[i]->setFont(f);
    }
}

void ComDialog::openFor(int port)
{
    // Choices left over from a dialog that was closed without OK are dropped here, so each opening
    // starts from the mapping.
    m_pending.fill(QString());
    // A port without a button leaves the selection as it was.
    if (QAbstractButton *b = m_group->button(port - 1))
        b->setChecked(true);
    m_device->clear();
    m_device->addItems(PortMapping::detectedDevices());
    m_device->setEditText(pendingDevice(port));
    m_readTwice->setChecked(m_mapping.readTwice());
    refreshLabels();
    setDetectStatus(QString());
    m_listed = false;   // the device box's choices too
    refreshDevices();
    // A modeless dialog returns to the caller at once, while exec() returns when the dialog has
    // closed.
    if (m_modeless)
        show();
    else
        exec();
}

void ComDialog::assignToSelected(const QString &path)
{
    const int id = m_group->checkedId();
    if (id < 0)
        return;
    // What is stored for the default must be empty but not null: a null entry reads as untouched,
    // and the mapping's old device would come back.
    m_pending[id] = path.isEmpty() ? QStringLiteral("") : path;
    refreshLabels();
    m_device->setEditText(pendingDevice(id + 1));
}

void ComDialog::ok()
{
    // Just the ports touched in this session are written; an empty entry is passed on as it is,
    // for the default.
    for (int i = 0; i < PortCount; ++i)
        if (!m_pending[i].isNull())
            m_mapping.setDevice(i + 1, m_pending[i]);
    m_pending.fill(QString());
    m_mapping.setReadTwice(m_readTwice->isChecked());
    // The mapping is complete before portChosen() goes out, so whoever receives it can look up the
    // new device. The dialog is closed by then as well.
    const int id = m_group->checkedId();
    accept();
    if (id >= 0)
        emit portChosen(id + 1);
}

// ---- Detect -------------------------------------------------------------------------------

void ComDialog::setDetectCaptions(const QString &detect, const QString &stop)
{
    m_detect->setText(detect);
    m_stop->setText(stop);
}

void ComDialog::setDeviceLister(std::function<QList<SerialDevice>()> lister)
{
    m_lister = std::move(lister);
    // Clearing m_listed makes the refresh rebuild the list even when the new lister gives the same
    // lines.
    m_listed = false;
    refreshDevices();
}

void ComDialog::setProber(std::function<ProbeResult(const QString &, int)> prober)
{
    m_prober = std::move(prober);
}

void ComDialog::setRunDevice(const QString &path)
{
    m_runDevice = path;
    m_listed = false;
    refreshDevices();
}

void ComDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The timer's first tick comes a second after the start, so the list is brought up to date
    // here.
    refreshDevices();
    m_refresh->start();
}

void ComDialog::hideEvent(QHideEvent *event)
{
    m_refresh->stop();
    // Set without asking whether a search runs, since detect() clears the flag before it tries its
    // first device.
    m_stopRequested = true;   // a search stops with its dialog
    QDialog::hideEvent(event);
}

void ComDialog::reject()
{
    stopDetect();
    QDialog::reject();
}

QStringList ComDialog::deviceLines() const
{
    QStringList lines;
    for (const SerialDevice &d : m_shownDevices)
        lines << SerialDeviceLine(d);
    return lines;
}

void ComDialog::refreshDevices()
{
    if (m_detecting || !m_lister)
        return;   // the search works on the list it started with
    QList<SerialDevice> devices = m_lister();
    // The device of this run may be missing from the machine's serial devices; it is then put
    // first, so that it is both listed and tried first.
    if (!m_runDevice.isEmpty()
        && std::none_of(devices.begin(), devices.end(), [&](const SerialDevice &d) { return d.path == m_runDevice; }))
        devices.prepend(SerialDevice{m_runDevice, {}, tr("the device of this run"), {}, -1, -1});
    QStringList lines;
    for (const SerialDevice &d : devices)
        lines << SerialDeviceLine(d);
    // The comparison is by the lines shown. An unchanged list is left alone, or the refresh each
    // second would take away the user's selection in it.
    if (m_listed && lines == deviceLines())
        return;
    m_listed = true;
    m_shownDevices = devices;
    m_deviceList->clear();
    for (const SerialDevice &d : devices) {
        auto *item = new QListWidgetItem(SerialDeviceLine(d), m_deviceList);
        // The by-id name is preferred because it stays with the device, while the plain path can
        // change when cables are plugged in again.
        item->setData(Qt::UserRole, d.byId.isEmpty() ? d.path : d.byId);
    }
    if (devices.isEmpty())
        new QListWidgetItem(tr("(no serial device)"), m_deviceList);
    // The choices of the device box follow too; what is typed there stays.
    const QString typed = m_device->currentText();
    QStringList choices;
    // By-id names come first, then the plain path of each device. With device A that has the by-id
    // name a, and B that has none, the choices are a, A, B.
    for (const SerialDevice &d : devices)
        if (!d.byId.isEmpty())
            choices << d.byId;
    for (const SerialDevice &d : devices)
        choices << d.path;
    QStringList current;
    for (int i = 0; i < m_device->count(); ++i)
        current << m_device->itemText(i);
    // Clearing and refilling an editable box replaces its text, so this is done only on a real
    // change and the typed text is put back afterwards.
    if (current != choices) {
        m_device->clear();
        m_device->addItems(choices);
        m_device->setEditText(typed);
    }
}

QString ComDialog::detectStatus() const
{
    return m_detectStatus->text();
}

void ComDialog::setDetectStatus(const QString &text)
{
    m_detectStatus->setText(text);
}

void ComDialog::stopDetect()
{
    // The probe under way is not interrupted; probeDone() reads the flag once that device has
    // given its result.
    if (m_detecting)
        m_stopRequested = true;
}

// Selects the COM number that stands for the device and returns it, counted from 1. Pending
// choices count as well as the mapping, and the lowest matching port wins.
int ComDialog::selectDevice(const QString &path, const QString &byId)
{
    const auto same = [](const QString &a, const QString &b) {
        if (a.isEmpty() || b.isEmpty())
            return false;
        if (a == b)
            return true;
        // Resolving links lets a by-id name match the plain path it points to. A path that does
        // not exist resolves to an empty string, which must not count as a match, or two missing
        // devices would be taken for the same one.
        const QString ca = QFileInfo(a).canonicalFilePath();
        return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
    };
    for (int port = 1; port <= PortCount; ++port) {
        const QString device = pendingDevice(port);
        if (same(device, path) || same(device, byId)) {
            m_group->button(port - 1)->setChecked(true);
            m_device->setEditText(device);
            return port;
        }
    }
    // No number stands for it yet: the selected one is pointed at it (by its stable
    // by-id name where it has one), kept on OK.
    if (m_group->checkedId() < 0)
        m_group->button(0)->setChecked(true);
    // This goes to m_pending alone, so closing the dialog without OK forgets it.
    assignToSelected(byId.isEmpty() ? path : byId);
    return m_group->checkedId() + 1;
}

// Returns false just when a search is already running. With no device there is nothing to try, yet
// the result is true and detectFinished() is still sent, with an empty path.
bool ComDialog::detect()
{
    if (m_detecting)
        return false;
    refreshDevices();
    // The search works on a copy of the list as shown, run device included.
    const QList<SerialDevice> devices = m_shownDevices;
    if (devices.isEmpty()) {
        setDetectStatus(tr("No serial device was found on this computer. Plug the cable in: "
                                       "the list follows by itself."));
        emit detectFinished(QString());
        return true;
    }
    emit detectStarted();
    m_detecting = true;
    m_stopRequested = false;
    m_searchDevices = devices;
    m_searchIndex = 0;
    m_tried = 0;
    m_problems.clear();
    m_detect->setEnabled(false);
    m_stop->setEnabled(true);
    m_detectBar->setRange(0, int(devices.size()));
    m_detectBar->setFormat(QStringLiteral("%v / %m"));
    m_detectBar->setValue(0);
    m_detectBar->setVisible(true);
    // This starts the first thread and returns; the rest of the search is driven by the answers
    // arriving in the event loop.
    probeNext();
    return true;
}

// Expects m_searchIndex to be within the list and the thread before to be gone, which probeDone()
// sees to.
void ComDialog::probeNext()
{
    const int i = m_searchIndex;
    const SerialDevice &d = m_searchDevices.at(i);
    const QString name = d.byId.isEmpty() ? d.path
                                          : d.path + QStringLiteral(" (") + QFileInfo(d.byId).fileName()
                                                + QLatin1Char(')');
    setDetectStatus(tr("Trying %1 ...").arg(name));
    // The bar counts finished devices: with three of them it reads 0 / 3 while the first is being
    // tried.
    m_detectBar->setValue(i);
    emit detectProgress(i, int(m_searchDevices.size()), d.path);
    // The device is tried on a thread of its own; its answer comes back queued. The
    // dialog waits for that thread before it goes, so the answer never finds it gone.
    m_probeThread.reset(QThread::create([this, prober = m_prober, path = d.path, budget = m_probeBudgetMs] {
        // This runs on the probe's thread. It uses the copies of prober, path and budget captured
        // at the start, so a later setProber() does not disturb a probe under way.
        const ProbeResult result = prober ? prober(path, budget) : ProbeResult{};
        // The queued call brings the result over to the dialog's thread, where widgets may be
        // touched.
        QMetaObject::invokeMethod(this, [this, result] { probeDone(result); }, Qt::QueuedConnection);
    }));
    m_probeThread->setObjectName(QStringLiteral("tqm4 detect"));
    m_probeThread->start();
}

void ComDialog::probeDone(const ProbeResult &r)
{
    // The thread has nothing left to do but end.
    m_probeThread->wait();
    // The pointer is freed before probeNext() puts the next thread in its place.
    m_probeThread.reset();
    const SerialDevice &d = m_searchDevices.at(m_searchIndex);
    ++m_tried;
    // An answer is looked at before the stop flag, so a receiver found by the last probe counts
    // even if Stop was pressed meanwhile.
    if (r.status == ProbeResult::Status::Answered) {
        finishDetect(m_searchIndex);
        return;
    }
    // The probe's own reason is preferred to the general text. Results outside these branches add
    // no line to the problems.
    if (r.status == ProbeResult::Status::CannotOpen && !r.detail.isEmpty())
        m_problems << r.detail;
    else if (r.status == ProbeResult::Status::CannotOpen)
        m_problems << tr("%1 cannot be opened.").arg(d.path);
    else if (r.status == ProbeResult::Status::Garbled)
        m_problems << tr("%1 answered, but not as the receiver does.").arg(d.path);
    ++m_searchIndex;
    // With three devices and Stop pressed during the second, m_tried is 2 here and the search ends
    // without a third probe.
    if (m_stopRequested || m_searchIndex >= m_searchDevices.size())
        finishDetect(-1);
    else
        probeNext();
}

// Ends the search, with the index of the device that answered or -1 for none. The search state is
// moved into locals and the flags are cleared first, so that a slot on detectFinished() may start
// a new search.
void ComDialog::finishDetect(int found)
{
    const QList<SerialDevice> devices = std::exchange(m_searchDevices, {});
    const QStringList problems = std::exchange(m_problems, {});
    const int tried = m_tried;
    // Has to be worked out before m_stopRequested is cleared below.
    const bool stopped = m_stopRequested && found < 0;
    m_detecting = false;
    m_stopRequested = false;
    m_detect->setEnabled(true);
    m_stop->setEnabled(false);
    // A search that ended (the receiver found, or every device tried) fills the bar; one
    // stopped shows how far it went.
    if (stopped) {
        m_detectBar->setValue(tried);
    } else {
        m_detectBar->setFormat(QStringLiteral("%p%"));
        m_detectBar->setValue(m_detectBar->maximum());
    }

    QString answered;
    // The device of this run (the demo's pseudo-terminal, --device) that is none of the
    // machine's serial devices goes with the run: no COM number is pointed at it.
    const auto machineDevice = [this](const QString &path) {
        if (path != m_runDevice || !m_lister)
            return true;
        // The lister is asked directly because m_shownDevices may contain the run device merely
        // because refreshDevices() put it there.
        const QList<SerialDevice> listed = m_lister();
        return std::any_of(listed.begin(), listed.end(), [&](const SerialDevice &d) { return d.path == path; });
    };
    if (found >= 0 && !machineDevice(devices.at(found).path)) {
        answered = devices.at(found).path;
        setDetectStatus(tr("The receiver answered on %1, the device of this run only: it is used until the "
                           "program ends and is kept for no COM number.")
                            .arg(answered));
    } else if (found >= 0) {
        const SerialDevice &d = devices.at(found);
        // The search changes the selection and at most a pending entry; the mapping follows when
        // OK is pressed.
        const int port = selectDevice(d.path, d.byId);
        answered = d.path;
        setDetectStatus(tr("The receiver answered on %1: COM %2 is selected. Press OK to use it.")
                            .arg(d.byId.isEmpty() ? d.path : d.byId)
                            .arg(port));
    } else {
        QString text = stopped ? tr("Stopped after %1 of %n device(s): no receiver answered.", nullptr,
                                    int(devices.size()))
                                     .arg(tried)
                               : tr("No receiver answered on the %n device(s) tried. Check that it is "
                                    "switched on and its cable plugged in.", nullptr, tried);
        // Ports that could not be tried say why (another program holding one among them).
        const int shown = std::min<int>(int(problems.size()), 4);
        for (int i = 0; i < shown; ++i)
            text += QLatin1Char('\n') + problems.at(i);
        // At most four problems are spelled out: with six there are four lines and then "... and 2
        // more".
        if (problems.size() > shown)
            text += tr("\n... and %1 more that could not be tried.").arg(problems.size() - shown);
        setDetectStatus(text);
    }
    // Sent last, when buttons, status and selection already show the result; the path is empty
    // when no receiver answered.
    emit detectFinished(answered);
}

} // namespace tqm4

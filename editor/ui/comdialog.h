// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The COM port dialog dlgCOM: 14 option buttons opbCom_0..13 in two columns, beside
// each the device its COM number stands for on this machine, and a way to point the
// selected number at a detected port or a typed path. OK takes the choice.
//
// "Detect" tries each serial device there is with one harmless read (about 1 s a device),
// one device after the other, each on a thread the dialog starts for it, and selects the
// device that answered; the window's thread stays free meanwhile and follows the search
// through queued signals. The device list follows cables plugged in or out while the
// dialog is open.

#include "link/detect.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTimer;

namespace tqm4 {

class PortMapping;

class ComDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int PortCount = 14;
    explicit ComDialog(PortMapping &mapping, QWidget *parent = nullptr);
    // A device being tried is let finish first (at most about the probe budget); its
    // answer goes nowhere.
    ~ComDialog() override;

    // Caption of button i: "COM", a blank and the number right-aligned in two characters.
    static QString ButtonCaption(int index);

    // Preselects button (port - 1) and shows the dialog (modally unless modeless).
    void openFor(int port);
    void setModeless(bool modeless) { m_modeless = modeless; }
    // A note under the buttons (the one-run device of --device or --demo), or "".
    void setOverrideNote(const QString &note);

    // The device a button would stand for if OK were pressed now.
    QString pendingDevice(int port) const;
    // Points the selected COM number at `path` (shown at once, kept on OK).
    void assignToSelected(const QString &path);
    // OK: the mapping choices are kept, portChosen(first selected index + 1), hide.
    void ok();
    // Escape or the close box: a search stops, nothing is kept.
    void reject() override;

    // ---- Detect
    // The captions of the Detect and Stop buttons (the window's language).
    void setDetectCaptions(const QString &detect, const QString &stop);
    // Where the devices come from (ListSerialDevices() unless tests say otherwise) and how
    // one is tried (ProbeDevice() unless tests say otherwise). The prober runs on the
    // thread that tries the device, not on the window's: it must not touch widgets, and
    // guards itself whatever it shares with the window's thread. A device is tried by the
    // prober set when its probe begins.
    void setDeviceLister(std::function<QList<SerialDevice>()> lister);
    void setProber(std::function<ProbeResult(const QString &path, int budgetMs)> prober);
    void setProbeBudget(int ms) { m_probeBudgetMs = ms; }
    // A device of this run (--device, the demo's virtual receiver): listed and tried first.
    void setRunDevice(const QString &path);
    // Starts the search and returns at once: the devices are tried one after the other,
    // each on a thread of its own, until one answers or stopDetect() is asked for, and
    // detectFinished() says the device that answered ("" for none). With no device at all
    // the search ends before this returns (detectFinished("") said already). False, and
    // nothing happens, while a search runs.
    bool detect();
    // The search ends once the device being tried has answered or given up.
    void stopDetect();
    bool isDetecting() const { return m_detecting; }
    // What the search says now ("Trying /dev/ttyUSB0 ...", its outcome).
    QString detectStatus() const;
    // The device list as shown, one SerialDeviceLine each; re-listed now.
    QStringList deviceLines() const;
    void refreshDevices();

signals:
    void portChosen(int port);
    // The search for the receiver begins (the window's own link lets go of its port).
    void detectStarted();
    // Device `index` of `count` is being tried.
    void detectProgress(int index, int count, const QString &path);
    // The search ended: the device that answered, or "".
    void detectFinished(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refreshLabels();
    void setDetectStatus(const QString &text);
    // Checks the COM button standing for `path` (or its by-id name), else points the
    // selected number at it; returns the port number.
    int selectDevice(const QString &path, const QString &byId);
    // The search's steps on the window's thread: the next device handed to a thread that
    // tries it, its answer taken back, the outcome shown.
    void probeNext();
    void probeDone(const ProbeResult &result);
    void finishDetect(int found);

    PortMapping &m_mapping;
    QButtonGroup *m_group;
    std::array<QLabel *, PortCount> m_devices{};
    std::array<QString, PortCount> m_pending;
    QComboBox *m_device;
    QLabel *m_note;
    QCheckBox *m_readTwice;
    bool m_modeless = false;

    QListWidget *m_deviceList;
    QPushButton *m_detect;
    QPushButton *m_stop;
    QProgressBar *m_detectBar;
    QLabel *m_detectStatus;
    QTimer *m_refresh;
    QList<SerialDevice> m_shownDevices;
    QString m_runDevice;
    bool m_listed = false;   // the list shows what the lister gave last
    std::function<QList<SerialDevice>()> m_lister;
    std::function<ProbeResult(const QString &, int)> m_prober;
    int m_probeBudgetMs = 1000;
    bool m_detecting = false;
    bool m_stopRequested = false;
    // The search in progress: its devices, the one being tried, how many were, what the
    // ports that could not be tried said; the thread trying the current one.
    QList<SerialDevice> m_searchDevices;
    int m_searchIndex = 0;
    int m_tried = 0;
    QStringList m_problems;
    std::unique_ptr<QThread> m_probeThread;
};

} // namespace tqm4

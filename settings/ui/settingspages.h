// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two settings pages of the main window ("Settings 1" with the model, volume,
// squelch and the VFO grid; "Settings 2" with the remaining settings).
//
// The main window creates both pages on its document and puts them on its tab pages; the
// pages follow the document by themselves and send every change to it. The window only
// connects the transfer buttons and the band double-click, and locks the pages while a
// transfer runs.
//
// Every control carries its own name as objectName: opbModel_0..5 (4 and 5 never shown),
// Slider1/lblVol, Slider2/lblSql, MSFlexGrid2, cmbRxData1/cmbTxData1 on "Settings 1";
// opbOpMode_0/_1/_11, opbMONI_n, opbScanMode_n, opbKeyFunc_n, optLamp_n, opbAPO_n,
// opbBug_n, the ten check boxes chkWP .. chkBell, cmbRxData2/cmbTxData2 on "Settings 2".
// Frames: fraModel, fraVolume, fraSquelch; fraOpMode, fraMONI, fraScan, fraKeyFunc,
// fraLamp, fraAPO, fraBug ("Bug Sensitive Level"), fraSwitches.

#include "model/cloneimage.h"
#include <QWidget>

class QAbstractSlider;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tqm4 {

class Document;
class VfoGridModel;

// Both pages follow the document (its settings, its VFO bands, its model) and send every
// change the user makes to it.
class Settings1Page : public QWidget {
    Q_OBJECT
public:
    Settings1Page(Document &document, QWidget *parent = nullptr);
    // Every control follows the settings (run when the document says they changed).
    // Does not set Modified. A model other than the one shown before runs the model
    // change (VFO grid, modelChanged()).
    void showSettings();
    // Redraws the VFO grid from the VFO tables (UpdateVFOData).
    void updateVfoData();
    // Selects row 1 of the VFO grid (after a settings read).
    void selectFirstVfoRow();
    // While a transfer runs: the model, volume and squelch, the band double-click and
    // both buttons are locked.
    void setLocked(bool locked);

    // Redraws one band's row (Grid2Data, after the edit dialog committed band 0..13).
    void updateVfoBand(int band);
    // Edit > Modify while "Settings 1" is shown: as a double-click on the current row.
    void editCurrentBand();
    // Makes band 0..13 current, selected whole and in view.
    void showBand(int band);
    // The font of the VFO grid's "Note" cells (ChangeFont); leaves row 1 selected.
    void setNoteFont(const QFont &font);
    // The grid and its model (for the printed listing, tests).
    QTableView *vfoGrid() const { return m_grid; }
    VfoGridModel *vfoModel() const { return m_model; }
    // The model item shown (0..5), -1 when none is.
    int shownModel() const { return m_shownModel; }

signals:
    void readSettingsRequested();
    void writeSettingsRequested();
    // The user double-clicked a band row that may be edited (band 0..13).
    void vfoEditRequested(int band);
    // The model option changed (by the user or by showSettings): memory grid headers
    // 5 and 6 and both grids must follow.
    void modelChanged();

private:
    void requestBand(int band);
    void modelItemChosen(int item);
    void modelShown();
    void sliderMoved(QLabel *label, int RadioSettings::*field, int v);

    Document &m_document;
    const CloneImage &m_image;
    QButtonGroup *m_modelGroup = nullptr;
    QAbstractSlider *m_volume = nullptr;
    QAbstractSlider *m_squelch = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QLabel *m_squelchLabel = nullptr;
    QTableView *m_grid = nullptr;
    VfoGridModel *m_model = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_write = nullptr;
    int m_shownModel = 0;
    bool m_showing = false;
    bool m_locked = false;
};

class Settings2Page : public QWidget {
    Q_OBJECT
public:
    Settings2Page(Document &document, QWidget *parent = nullptr);
    // Every control follows the settings; does not set Modified.
    void showSettings();
    // While a transfer runs: every control and both buttons are locked.
    void setLocked(bool locked);

    // Shows or hides "Bug Sensitive Level" for the model field (after a model change on
    // "Settings 1"; linkSettingsPages connects it).
    void followModel();

signals:
    void readSettingsRequested();
    void writeSettingsRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct OptionArray {
        QButtonGroup *group;
        int RadioSettings::*field;
    };
    struct Switch {
        QCheckBox *box;
        bool RadioSettings::*field;
    };
    QGroupBox *addOptionArray(const QString &frameName, const QString &title,
                              const QString &name, const QList<int> &items,
                              const QStringList &captions, int RadioSettings::*field);

    Document &m_document;
    const CloneImage &m_image;
    QList<OptionArray> m_arrays;
    QList<Switch> m_switches;
    QGroupBox *m_bugFrame = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_write = nullptr;
    bool m_showing = false;
};

// Lets "Settings 2" follow a model change made on "Settings 1" (the main window calls it
// once after creating both pages).
void linkSettingsPages(Settings1Page &page1, Settings2Page &page2);

} // namespace tqm4

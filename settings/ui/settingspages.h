#pragma once
// The two settings pages of the main window ("Settings 1" with the model, volume,
// squelch and the VFO grid; "Settings 2" with the remaining settings).
//
// CONTRACT between the settings pages and the main window: the main window creates
// both pages, puts them on its tab pages, connects the signals and calls the public
// methods. The settings pages own this file; adding members is fine, renaming is not.

#include "model/cloneimage.h"
#include <QWidget>

namespace tqm4 {

class Settings1Page : public QWidget {
    Q_OBJECT
public:
    Settings1Page(CloneImage &image, QWidget *parent = nullptr);
    void showSettings();
    void updateVfoData();
    void selectFirstVfoRow();
    void setTransferButtonsEnabled(bool enabled);
signals:
    void readSettingsRequested();
    void writeSettingsRequested();
    void vfoEditRequested(int band);
    void modelChanged();
private:
    CloneImage &m_image;
};

class Settings2Page : public QWidget {
    Q_OBJECT
public:
    Settings2Page(CloneImage &image, QWidget *parent = nullptr);
    void showSettings();
    void setTransferButtonsEnabled(bool enabled);
signals:
    void readSettingsRequested();
    void writeSettingsRequested();
private:
    CloneImage &m_image;
};

} // namespace tqm4

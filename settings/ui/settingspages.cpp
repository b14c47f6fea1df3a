// Placeholder pages; the settings pages replace this file.
#include "settings/ui/settingspages.h"

namespace tqm4 {

Settings1Page::Settings1Page(CloneImage &image, QWidget *parent) : QWidget(parent), m_image(image) {}
void Settings1Page::showSettings() {}
void Settings1Page::updateVfoData() {}
void Settings1Page::selectFirstVfoRow() {}
void Settings1Page::setTransferButtonsEnabled(bool) {}

Settings2Page::Settings2Page(CloneImage &image, QWidget *parent) : QWidget(parent), m_image(image) {}
void Settings2Page::showSettings() {}
void Settings2Page::setTransferButtonsEnabled(bool) {}

} // namespace tqm4

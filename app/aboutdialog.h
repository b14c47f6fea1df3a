// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window frmAbout: the program picture, the title, the version, a legal
// notice, the system-information button and OK.

#include <QDialog>

namespace tqm4 {

class MessageBoxes;

inline const QString AboutCaption = QStringLiteral("About Quorix Clone Utility");
inline const QString VersionText = QStringLiteral("Version " TQM4_VERSION);

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(MessageBoxes &messages, QWidget *parent = nullptr);
    // The system-information button: there is no system information program to find
    // here, so the message says so.
    void showSystemInfo();

private:
    MessageBoxes &m_messages;
};

} // namespace tqm4

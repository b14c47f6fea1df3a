// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's texts beyond the string table, through Qt's translation system: the
// program's own translation of the chosen language and Qt's (message box buttons, file
// and printer dialogs). English has a translation too: its plural forms ("1 block",
// "2 blocks").

#include "app/stringtable.h"

namespace tqm4 {

// The resource path of the program's translation of `language` (":/i18n/...qm").
QString TranslationFile(Language language);
// Installs the translations of `language` for the whole program, in place of those of
// another language installed before; nothing changes when they are installed already.
// False when the program's own translation cannot be loaded.
bool InstallTranslations(Language language);
// The language installed last by InstallTranslations (English before any).
Language InstalledLanguage();

} // namespace tqm4

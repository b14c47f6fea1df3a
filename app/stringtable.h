// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The string table of menu captions and toolbar tips, in English and Japanese.

#include <QString>

class QLocale;

namespace tqm4 {

enum class Language { English, Japanese };

// The text of a string id; the id itself as text when the table has no such entry.
QString StringText(int id, Language language);
bool HasString(int id);

// Japanese when the user-interface language is Japanese, English otherwise.
Language LanguageForLocale(const QLocale &locale);
// "ja"/"japanese" and "en"/"english" (any case); anything else leaves `fallback`.
Language LanguageFromName(const QString &name, Language fallback);
// The language of this run: the command-line choice if given, else the TQM4_LANG
// environment variable, else the system's user-interface language.
Language ChooseLanguage(const QString &commandLineChoice);

} // namespace tqm4

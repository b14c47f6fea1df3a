// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tqm4 {

namespace {
// The translators are children of the application, found again by these names (the
// English plural forms are installed at start-up under the first; see app/startup).
const QString ProgramTranslatorName = QStringLiteral("tqm4-translation");
const QString QtTranslatorName = QStringLiteral("tqm4-qt-translation");
// English is only a starting value: until g_any is true, no call has gone through
// InstallTranslations, so the first call installs even when it asks for English.
Language g_installed = Language::English;
bool g_any = false;

// Only direct children of the application with this name are touched. findChildren returns its own
// list, so deleting a translator inside the loop does not disturb the iteration.
void removeTranslators(const QString &name)
{
    for (QTranslator *t : qApp->findChildren<QTranslator *>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
} // namespace

QString TranslationFile(Language language)
{
    return language == Language::Japanese ? QStringLiteral(":/i18n/tqm4clone_ja.qm")
                                          : QStringLiteral(":/i18n/tqm4clone_en.qm");
}

bool InstallTranslations(Language language)
{
    if (!qApp)
        return false;
    // The third condition matters after a failed load: the language is already recorded but no
    // translator object is left, so the same request tries again instead of returning true.
    const bool same = g_any && g_installed == language
                      && !qApp->findChildren<QTranslator *>(ProgramTranslatorName, Qt::FindDirectChildrenOnly).isEmpty();
    if (same)
        return true;
    removeTranslators(ProgramTranslatorName);
    removeTranslators(QtTranslatorName);
    g_installed = language;
    g_any = true;
    if (language == Language::Japanese) {
        auto *qt = new QTranslator(qApp);
        qt->setObjectName(QtTranslatorName);
        // Qt's own translation is optional: when qtbase_ja is not found, the object is dropped and
        // the result still depends on the program's translation alone.
        if (qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
    }
    auto *own = new QTranslator(qApp);
    own->setObjectName(ProgramTranslatorName);
    if (!own->load(TranslationFile(language))) {
        delete own;
        return false;
    }
    // Qt searches the translator installed last first, so the program's texts take precedence over
    // Qt's.
    QCoreApplication::installTranslator(own);
    return true;
}

Language InstalledLanguage()
{
    return g_installed;
}

} // namespace tqm4

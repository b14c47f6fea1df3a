// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every program and test that shows the window's widgets: as the application
// starts, the English translation is installed, which gives the texts with a number their
// plural forms ("1 block", "2 blocks"). The chosen language's translation goes on top of
// it later (InstallTranslations in app/translations.cpp); this file stands alone, as it
// is linked before the libraries.
#include <QCoreApplication>
#include <QTranslator>

namespace {
void installEnglishPlurals()
{
    auto *plurals = new QTranslator(QCoreApplication::instance());
    plurals->setObjectName(QStringLiteral("tqm4-plural-forms"));
    if (plurals->load(QStringLiteral(":/i18n/tqm4clone_en.qm")))
        QCoreApplication::installTranslator(plurals);
    else
        delete plurals;
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEnglishPlurals)

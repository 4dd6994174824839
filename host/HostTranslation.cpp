/*
 * Installs Qt's German texts application-wide when the language id is German, and otherwise leaves
 * Qt's texts alone.
 */
#include "HostTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

HostTranslation::HostTranslation(qint32 languageId)
{
    if (languageId != German)
        return;
    m_loaded = m_qtbase.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_loaded)
        QCoreApplication::installTranslator(&m_qtbase);
}

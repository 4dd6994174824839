/*
 * Switches the process to the German locale and Qt texts for language 1031.
 */
#include "HostTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

HostTranslation::HostTranslation(qint32 languageId)
{
    if (languageId != German)
        return;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_loaded = m_qtbase.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt keeps only a pointer: the German texts last as long as this object.
    if (m_loaded)
        QCoreApplication::installTranslator(&m_qtbase);
}

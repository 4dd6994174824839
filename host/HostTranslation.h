#pragma once

#include <QTranslator>

// Qt's own texts (standard dialogs, the overwrite question, context menus) in
// the host's language, and for German the process's locale, in which Qt writes
// dates and sizes. The host installs it for its whole process, so the
// plug-ins' dialogs follow the host's language as well.
class HostTranslation {
public:
    static constexpr qint32 German = 1031;

    // Qt's texts are English already; only German needs a translation and a locale.
    explicit HostTranslation(qint32 languageId);

    // Whether Qt's texts are translated for the language asked for.
    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_qtbase;
    bool m_loaded = false;
};

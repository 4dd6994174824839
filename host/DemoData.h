#pragma once

#include <QDate>

class HostDatabase;

// The demo dealer's data: the company, business partners in Germany and other
// member states, the vehicle code lists, vehicles, and purchases and sales of
// the three months before the current one and of April and May 2004.
class DemoData {
public:
    // Fills a database that holds the schema but no data, in one transaction.
    // The recent months are counted back from today.
    static void fill(HostDatabase& db, const QDate& today = QDate::currentDate());

    static constexpr qint32 CompanyId = 1;
    static constexpr qint32 LanguageGerman = 1031;
    static constexpr qint32 LanguageEnglish = 1033;
    static constexpr qint32 StateNew = -151;
    static constexpr qint32 StateUsed = -152;
};

/*
 * Builds the component's errors from a number and a German text. ComponentError::of looks the text
 * up through standardDescription, appends an optional detail and hands both to the constructor,
 * which callers can also use directly with a text of their own.
 */
#include "ComponentError.h"

// The description is held twice: as UTF-8 in the base class for what(), and as a QString for
// description(), so handlers of either type get the same text.
ComponentError::ComponentError(int number, const QString& description, int line)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description), m_line(line)
{
}

// An unlisted number is no failure here: it gets the general text of the default branch, and of()
// still keeps the number itself unchanged.
QString ComponentError::standardDescription(int number)
{
    switch (number) {
    case ErrorNumber::InvalidCall: return QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument");
    case ErrorNumber::Overflow: return QStringLiteral("Überlauf");
    case ErrorNumber::SubscriptOutOfRange: return QStringLiteral("Index außerhalb des gültigen Bereichs");
    case ErrorNumber::TypeMismatch: return QStringLiteral("Typen unverträglich");
    case ErrorNumber::FileNotFound: return QStringLiteral("Datei nicht gefunden");
    case ErrorNumber::PathFileAccess: return QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
    case ErrorNumber::ObjectNotSet: return QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt");
    case ErrorNumber::InvalidUseOfNull: return QStringLiteral("Unzulässige Verwendung von Null");
    case ErrorNumber::KeyAlreadyAssociated:
        return QStringLiteral("Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet");
    case ErrorNumber::UpdateWithoutEdit: return QStringLiteral("Update oder CancelUpdate ohne AddNew oder Edit.");
    case ErrorNumber::NoCurrentRecord: return QStringLiteral("Kein aktueller Datensatz.");
    case ErrorNumber::ReadOnly:
        return QStringLiteral("Aktualisieren nicht möglich. Datenbank oder Objekt ist schreibgeschützt.");
    case ErrorNumber::RecordDeleted: return QStringLiteral("Datensatz ist gelöscht.");
    case ErrorNumber::DatabaseCallFailed: return QStringLiteral("Datenbankfehler");
    case ErrorNumber::ItemNotFound: return QStringLiteral("Element in dieser Auflistung nicht gefunden.");
    default: return QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
    }
}

// For example, TypeMismatch with the detail "12a" gives number 13 and "Typen unverträglich: 12a";
// without a detail the colon is left out too. The line stays at its default of 0.
ComponentError ComponentError::of(int number, const QString& detail)
{
    QString text = standardDescription(number);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return ComponentError(number, text);
}

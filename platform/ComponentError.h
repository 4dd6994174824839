#pragma once

#include <QString>
#include <stdexcept>

// Error numbers follow the host's runtime numbering, so the host's error
// display shows numbers its users already know.
namespace ErrorNumber {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int KeyAlreadyAssociated = 457;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int ReadOnly = 3027;
constexpr int RecordDeleted = 3167;
constexpr int DatabaseCallFailed = 3146;
constexpr int ItemNotFound = 3265;
}

// An error raised inside the component: number, description and the step
// (line) number at which it happened, 0 for none.
class ComponentError : public std::runtime_error {
public:
    ComponentError(int number, const QString& description, int line = 0);

    // The standard description of a known error number.
    static ComponentError of(int number, const QString& detail = {});
    static QString standardDescription(int number);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    int line() const { return m_line; }

private:
    int m_number;
    QString m_description;
    int m_line;
};

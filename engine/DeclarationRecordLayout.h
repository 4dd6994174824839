#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVector>

#include <array>
#include <initializer_list>

// The fixed-width records of the declaration files: arrivals (record type
// "1") and dispatches (record type "2"), 128 characters each. The layout
// knows the positions and constants; the values of the varying fields come
// from its users, already formed.
class DeclarationRecordLayout {
public:
    enum class Kind { Arrivals, Dispatches };

    // What a field of a record holds.
    enum class Role {
        Constant,
        MonthAndNumber,
        Reporter,
        Country,
        Region,
        TransType,
        Transport,
        SovaNumber,
        RepeatedCountry,
        Procedure,
        Mass,
        Quantity,
        Invoice,
        Statistic,
        Period,
    };
    static constexpr int RoleCount = static_cast<int>(Role::Period) + 1;

    struct FieldSpec {
        Role role;
        int width;
        QString constant; // for Role::Constant
    };

    // The values of one record's varying fields, formed but not yet cut to
    // their widths.
    struct Values {
        QString recordNumber;
        QString country;
        QString region;
        QString transType;
        QString transport;
        QString sovaNumber;
        QString repeatedCountry;
        QString procedure;
        QString mass;
        QString quantity;
        QString invoice;
        QString statistic;
    };

    // The same values as views, by role; the record number stands for
    // MonthAndNumber.
    using FormedViews = std::array<QStringView, RoleCount>;

    static constexpr int RecordWidth = 128;

    // The period (its month and year) and the reporter are shared by all
    // records of a text.
    DeclarationRecordLayout(Kind kind, const QString& UStIDNr, const QString& Zusatz, const QString& strRegionMelder,
                            const QDate& period);

    Kind kind() const { return m_kind; }
    const QVector<FieldSpec>& fields() const { return *m_fields; }

    // The field texts in order, each value as formed.
    QVector<QString> fieldTexts(const Values& values) const;
    // The record into RecordWidth characters, each field left-aligned in its
    // width: filled with blanks or cut.
    void writeFixed(QChar* record, const FormedViews& values) const;
    // The record joined from the field texts as they are.
    QString joinedRecord(const Values& values) const;

    static bool isKey(Role role);
    static bool isSum(Role role);
    static const QString& valueOf(const Values& values, Role role);
    static QString& valueOf(Values& values, Role role);
    static QString fitted(const QString& value, int width);

private:
    QString text(const FieldSpec& field, const Values& values) const;
    // Hands the pieces a field is written from to use: the shared parts of
    // the record and the field's own value (the record number for MonthAndNumber).
    template <class Use>
    void piecesOf(const FieldSpec& field, QStringView value, Use&& use) const
    {
        switch (field.role) {
        case Role::Constant: use({QStringView(field.constant)}); break;
        case Role::MonthAndNumber: use({QStringView(m_month), QStringView(u"00"), value}); break;
        case Role::Reporter: use({QStringView(m_reporter)}); break;
        case Role::Period: use({QStringView(m_month), QStringView(m_year)}); break;
        default: use({value});
        }
    }

    Kind m_kind;
    const QVector<FieldSpec>* m_fields;
    QString m_month;
    QString m_year;
    QString m_reporter;
};

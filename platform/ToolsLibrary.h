#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class Field;
class HostDatabase;
class IRegistry;
class QObject;

// The tools library of the host: value conversions, record numbers, company
// settings, registry values and the error log. Database arguments are passed
// by reference and may come back as a different database object.
class ToolsLibrary {
public:
    explicit ToolsLibrary(std::shared_ptr<IRegistry> registry = {});

    QString TextOf(const QVariant& value) const;
    QString TextOf(const Field& field) const;
    // Whether TextOf gives an empty text; a text is looked at in place.
    bool IsBlank(const QVariant& value) const;
    qint32 LongOf(const QVariant& value) const;
    qint32 LongOf(const Field& field) const;
    QString PadText(const QString& text, qint16 width, const QString& fill, const QString& side) const;
    qint32 NewRecordID(HostDatabase*& db, const QString& table, const QString& field, const QString& criterion,
                       int reserved);
    // Takes count record numbers of the table at once, which the next calls of
    // NewRecordID for it hand out before they take new ones. Only outside a
    // transaction, whose roll-back would give the numbers back while they are
    // still held here; inside one it does nothing. Numbers not handed out
    // stay unused: record numbers may have gaps.
    void ReserveRecordIDs(HostDatabase*& db, const QString& table, qint32 count);
    // Gives up the numbers of the table's reserve not handed out: a reserve
    // serves one operation, so that it never hands out a number that another
    // program has used for its rows meanwhile.
    void ReleaseRecordIDs(const QString& table) { m_reserves.remove(table); }
    QString SqlDateOf(const QString& dateText) const;
    QString CleanNumber(const QString& text) const;
    bool ReadDbSetting(HostDatabase*& db, qint32 companyId, qint32 context1, qint32 context2, qint32 settingNo,
                       qint32 subNo, QString& value);
    bool WriteDbSetting(HostDatabase*& db, qint32 companyId, const QString& userName, qint32 context1,
                        qint32 context2, qint32 settingNo, qint32 subNo, const QString& text);
    bool RegReadString(int hive, const QString& keyPath, const QString& valueName, QString& value, int reserved);
    bool RegWriteString(int hive, const QString& keyPath, const QString& valueName, const QString& text,
                        int reserved);
    void FormatControl(QObject* control);
    void SetLanguageID(qint32& languageId);
    bool WriteErrorLog(HostDatabase*& db, int kind, qint32 companyId, const QString& userName, qint16 context1,
                       qint16 major, qint16 minor, qint16 revision, qint32 languageId, qint32 hostInfo118,
                       const QString& message);

    qint32 languageId() const { return m_languageId; }

private:
    // Takes count numbers under the key, above those the column holds; returns the last.
    qint64 takeNumbers(HostDatabase& db, const QString& table, const QString& column, const QString& criterion,
                       qint64 count);

    // Record numbers reserved and not yet handed out, by table, with the
    // database they belong to (null once it is gone).
    struct Reserve {
        QPointer<HostDatabase> db;
        qint64 next = 0;
        qint64 last = -1;
    };
    QHash<QString, Reserve> m_reserves;
    std::shared_ptr<IRegistry> m_registry;
    qint32 m_languageId = 0;
};

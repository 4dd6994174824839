#include "LineCheck.h"

#include "ComponentError.h"
#include "Global.h"
#include "IMessageBox.h"
#include "SingleByteText.h"
#include "ValueConversion.h"
#include "cIntraStat.h"
#include "cMld.h"
#include "cSovaNo.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace {
// The flags are separate bits joined by OR: a line without country and weight gets 2 | 1 = 3.
constexpr qint16 kRequiredMissing = 2;
constexpr qint16 kMassMissing = 1;

// A date value, or a text that reads as one.
bool isDate(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return false;
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().isValid();
    case QMetaType::QDateTime: return value.toDateTime().isValid();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // One matching format is enough. "31.2.2024" passes none, as QDate refuses days that do
        // not exist.
        for (const QString& format : {QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy"), QStringLiteral("yyyy-MM-dd")})
            if (QDate::fromString(text, format).isValid())
                return true;
        return QDateTime::fromString(text, Qt::ISODate).isValid();
    }
    default: return false;
    }
}

// The texts a record takes as they stand, in the order of the tests.
struct WrittenText {
    const QString& (cMld::*text)() const;
    const char* label;
};
constexpr WrittenText kWrittenTexts[] = {
    {&cMld::Country, "Land"},
    {&cMld::Amount, "besonderes Mass"},
    {&cMld::Region, "Region"},
    {&cMld::SovaNumber, "Sova-Warennummer"},
    {&cMld::TransactType, "Verfahrenscode"},
};

bool writable(const QString& text)
{
    return SingleByteText::isPrintable(text);
}

std::shared_ptr<cSovaNo> catalogueItem(const QString& sovaNumber)
{
    if (!Global::gIntraStat)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    // Each loaded line is checked: looked up without taking hold of the catalogue.
    return Global::gIntraStat->catalogueItem(sovaNumber);
}
}

qint16 CheckLine(const cMld& line, bool silent)
{
    qint16 state = 0;
    QStringList gaps;
    bool dateMissing = false;
    auto gap = [&](qint16 flag, const char* label) {
        state |= flag;
        // The silent check of every loaded line needs no list.
        if (!silent)
            gaps << QString::fromUtf8(label);
    };

    // A text the declaration file cannot hold as it stands is as good as none: no export takes it.
    if (line.Country().isEmpty() || !writable(line.Country()))
        gap(kRequiredMissing, "Land");
    // A number that the catalogue does not hold is as good as none: no export takes it.
    const auto item = line.SovaNumber().isEmpty() ? nullptr : catalogueItem(line.SovaNumber());
    // The export takes only a quantity that is a number (an empty one is none).
    if ((item && item->SpecAmNesc() && !ValueConversion::isNumeric(line.Amount())) || !writable(line.Amount()))
        gap(kRequiredMissing, "besonderes Mass");
    if (!isDate(line.DateOfDeal())) {
        state |= kRequiredMissing;
        dateMissing = true;
    }
    if (line.Statistic() == 0)
        gap(kRequiredMissing, "Statistischer Wert");
    if (line.Region().isEmpty() || !writable(line.Region()))
        gap(kRequiredMissing, "Region");
    if (!item || !writable(line.SovaNumber()))
        gap(kRequiredMissing, "Sova-Warennummer");
    if (line.TransType() == 0)
        gap(kRequiredMissing, "Geschäftsart");
    if (line.Weight() == 0)
        gap(kMassMissing, "Gewicht");
    if (line.TransportType() == 0)
        gap(kRequiredMissing, "Verkehrszweig");
    if (!writable(line.TransactType()))
        gap(kRequiredMissing, "Verfahrenscode");

    if (silent || state == 0)
        return state;
    if (dateMissing) {
        Global::ui.messageBox->show(QStringLiteral("Das Feld 'Datum' ist ein Pflichtfeld und erfordert eine Eingabe!"),
                                    MsgBox::Exclamation | MsgBox::OKOnly, QStringLiteral("Ungültig!"));
        return state;
    }
    const QString text = QStringLiteral("Folgende Angaben fehlen oder nicht korrekt:\r\n") + gaps.join(QStringLiteral(", "))
                         + QStringLiteral("\r\n\r\nDer Datensatz kann so nicht exportiert werden!");
    const int answer = Global::ui.messageBox->show(text, MsgBox::Exclamation | MsgBox::OKCancel | MsgBox::DefaultButton1,
                                                   QStringLiteral("Hinweis!"));
    return answer == MsgBox::OK ? 0 : state;
}

QString UnwritableField(const cMld& line)
{
    for (const WrittenText& field : kWrittenTexts)
        if (!writable((line.*field.text)()))
            return QString::fromUtf8(field.label);
    return {};
}

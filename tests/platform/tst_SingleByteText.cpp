#include "SingleByteText.h"

#include <QtTest>

class TestSingleByteText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        const QString text = QStringLiteral("Kraftfahrzeuge für Personenbeförderung – € ß");
        const QByteArray bytes = SingleByteText::encode(text);
        QCOMPARE(bytes.size(), text.size());
        QCOMPARE(static_cast<unsigned char>(bytes.at(text.indexOf(QChar(0x20AC)))), 0x80);
        QCOMPARE(SingleByteText::decode(bytes), text);
        QCOMPARE(SingleByteText::encode(QStringLiteral("\u4e2d")), QByteArray("?"));
    }
};

QTEST_GUILESS_MAIN(TestSingleByteText)
#include "tst_SingleByteText.moc"

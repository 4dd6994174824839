/*
 * Checks the conversion between QString and text with one byte per character, in both directions.
 * Two tests convert there and back, one starting from a sample text and one from the 256 byte
 * values. A table then settles which texts count as printable, and the printable ones take the
 * same round trip.
 */
#include "SingleByteText.h"

#include <QtTest>

class TestSingleByteText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        const QString text = QStringLiteral("Kraftfahrzeuge für Personenbeförderung – € ß");
        const QByteArray bytes = SingleByteText::encode(text);
        // Holds because the sample has no surrogate pairs, and lets an index into the text serve
        // as an index into the bytes below.
        QCOMPARE(bytes.size(), text.size());
        QCOMPARE(static_cast<unsigned char>(bytes.at(text.indexOf(QChar(0x20AC)))), 0x80);
        QCOMPARE(SingleByteText::decode(bytes), text);
        QCOMPARE(SingleByteText::encode(QStringLiteral("\u4e2d")), QByteArray("?"));
    }

    void everyByteRoundTrips()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append(static_cast<char>(b));
        const QString text = SingleByteText::decode(bytes);
        QCOMPARE(text.size(), 256);
        QCOMPARE(SingleByteText::encode(text), bytes);
        QCOMPARE(text.at(0x41), QLatin1Char('A'));
        QCOMPARE(text.at(0x96), QChar(0x2013));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        // The positions the code page leaves undefined stay the control characters.
        for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QCOMPARE(text.at(undefined), QChar(undefined));
        QCOMPARE(text.at(0xFC), QChar(0xFC));
    }

    void printable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("printable");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("code page beyond ASCII") << QStringLiteral("Größe – € ‰ Ÿ ÿ") << true;
        QTest::newRow("blank") << QStringLiteral(" ") << true;
        // These are characters, not bytes: byte 0x9F decodes to U+0178, which is printable, while
        // the character U+009F is refused.
        const struct {
            const char* name;
            char16_t c;
        } refused[] = {{"NUL", 0x00}, {"TAB", 0x09}, {"LF", 0x0A}, {"CR", 0x0D}, {"ESC", 0x1B}, {"DEL", 0x7F},
                       {"C1 of an undefined position", 0x81}, {"C1 NEL", 0x85}, {"C1 APC", 0x9F},
                       {"outside the code page", 0x0142}, {"Chinese", 0x4E2D}};
        // The good prefix "FR" makes sure that the text is looked at beyond its first character.
        for (const auto& c : refused)
            QTest::addRow("%s", c.name) << QStringLiteral("FR") + QChar(c.c) << false;
        QTest::newRow("outside the plane") << QStringLiteral("A\U0001F600") << false;
    }

    // A printable text is written as it stands: one byte per character, no control among them.
    void printable()
    {
        QFETCH(QString, text);
        QFETCH(bool, printable);
        QCOMPARE(SingleByteText::isPrintable(text), printable);
        // Refused rows skip the round trip: U+4E2D, for one, is encoded as "?" and would not come
        // back.
        if (printable)
            QCOMPARE(SingleByteText::decode(SingleByteText::encode(text)), text);
    }
};

QTEST_GUILESS_MAIN(TestSingleByteText)
#include "tst_SingleByteText.moc"

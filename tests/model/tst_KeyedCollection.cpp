/*
 * Checks that a KeyedCollection finds its shared items both by position, counted from 1, and by an
 * optional text key, and that the two are not confused. Each test builds its own collection from
 * small items whose value tells which one came back. Expected failures run through errorOf, which
 * turns a thrown ComponentError into a number to compare. Removal is judged by what it does to the
 * positions, keys and lifetime of the items.
 */
#include "ComponentError.h"
#include "KeyedCollection.h"

#include <QtTest>

namespace {
struct Item {
    int value = 0;
};

std::shared_ptr<Item> item(int value)
{
    return std::make_shared<Item>(Item{value});
}

// Gives 0 when the call raises nothing, so a comparison with a real error number fails then too.
// Exceptions of other types pass through to the test framework.
int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ComponentError& e) {
        return e.number();
    }
    return 0;
}
}

class TestKeyedCollection : public QObject {
    Q_OBJECT
private slots:
    void positionsFollowTheOrderOfAdding();
    void keysIgnoreCaseAndAreUnique();
    void keysThatLookLikeNumbersStayTexts();
    void missingKeysAndPositionsRaise();
    void removalByPositionAndKey();
    void heldItemOutlivesRemoval();
};

void TestKeyedCollection::positionsFollowTheOrderOfAdding()
{
    KeyedCollection<Item> col;
    // This item sits at position 1 under the key "10". A text key taken for a position would ask
    // for the tenth of three items.
    col.add(item(10), QStringLiteral("10"));
    col.add(item(20));
    col.add(item(30), QStringLiteral("3"));
    QCOMPARE(col.count(), 3);
    QCOMPARE(col.item(1)->value, 10);
    QCOMPARE(col.item(2)->value, 20);
    // Position 3 and key "3" are different things.
    QCOMPARE(col.item(3)->value, 30);
    QCOMPARE(col.item(QStringLiteral("10"))->value, 10);

    QList<int> seen;
    for (const auto& i : col)
        seen << i->value;
    QCOMPARE(seen, QList<int>({10, 20, 30}));
}

void TestKeyedCollection::keysIgnoreCaseAndAreUnique()
{
    KeyedCollection<Item> col;
    col.add(item(1), QStringLiteral("Abc"));
    QCOMPARE(col.item(QStringLiteral("aBC"))->value, 1);
    QVERIFY(col.contains(QStringLiteral("ABC")));

    // A refused add must leave the collection as it was: one item, still the first.
    QCOMPARE(errorOf([&] { col.add(item(2), QStringLiteral("ABC")); }), ErrorNumber::KeyAlreadyAssociated);
    QCOMPARE(col.count(), 1);
    QCOMPARE(col.item(1)->value, 1);

    // Items without a key never collide.
    col.add(item(3));
    col.add(item(4));
    QCOMPARE(col.count(), 3);
}

void TestKeyedCollection::keysThatLookLikeNumbersStayTexts()
{
    // Texts of one number written differently are different keys, also past 64 bits.
    const QStringList keys = {QStringLiteral("7"),      QStringLiteral("07"),    QStringLiteral("007"),
                              QStringLiteral(" 7"),     QStringLiteral("+7"),    QStringLiteral("7.0"),
                              QStringLiteral("0"),      QStringLiteral("00"),    QStringLiteral("18446744073709551623"),
                              QStringLiteral("999999999999999999"), QStringLiteral("1000000000000000000")};
    // Each item's value is the index of its key. If two spellings fell together, the second add
    // would raise. The long number is 2^64 + 7, which would wrap round to 7 in 64 bits.
    KeyedCollection<Item> col;
    for (int i = 0; i < keys.size(); ++i)
        col.add(item(i), keys[i]);
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(col.item(keys[i])->value, i);
        QCOMPARE(errorOf([&] { col.add(item(-1), keys[i]); }), ErrorNumber::KeyAlreadyAssociated);
    }
    QVERIFY(!col.contains(QStringLiteral("8")));
    // Where item raises for a missing key, find gives a result that tests false.
    QVERIFY(!col.find(QStringLiteral("70")));

    // Removal frees exactly the key removed.
    col.remove(QStringLiteral("7"));
    col.remove(QStringLiteral("07"));
    QVERIFY(!col.contains(QStringLiteral("7")));
    QVERIFY(!col.contains(QStringLiteral("07")));
    QCOMPARE(col.item(QStringLiteral("007"))->value, 2);
    col.add(item(70), QStringLiteral("7"));
    QCOMPARE(col.item(QStringLiteral("7"))->value, 70);
    // Eleven keys, less two removed, plus "7" added again, make ten.
    QCOMPARE(col.count(), keys.size() - 1);
}

void TestKeyedCollection::missingKeysAndPositionsRaise()
{
    KeyedCollection<Item> col;
    col.add(item(1), QStringLiteral("1"));
    QCOMPARE(errorOf([&] { col.item(QStringLiteral("2")); }), ErrorNumber::InvalidCall);
    // Valid positions run from 1 to the count, so with one item both 0 and 2 are out of range. A
    // missing key raises a different number.
    QCOMPARE(errorOf([&] { col.item(0); }), ErrorNumber::SubscriptOutOfRange);
    QCOMPARE(errorOf([&] { col.item(2); }), ErrorNumber::SubscriptOutOfRange);
    QCOMPARE(errorOf([&] { col.remove(QStringLiteral("2")); }), ErrorNumber::InvalidCall);
    QCOMPARE(errorOf([&] { col.remove(2); }), ErrorNumber::SubscriptOutOfRange);
    QCOMPARE(col.count(), 1);
}

void TestKeyedCollection::removalByPositionAndKey()
{
    KeyedCollection<Item> col;
    for (int i = 1; i <= 4; ++i)
        col.add(item(i), QString::number(i));
    col.remove(QStringLiteral("2"));
    // The number is a position. Without item 2 the order is 1, 3, 4, so this drops item 1 and
    // moves item 3 to position 1.
    col.remove(1);
    QCOMPARE(col.count(), 2);
    QCOMPARE(col.item(1)->value, 3);
    QCOMPARE(col.item(QStringLiteral("4"))->value, 4);
    // A removed key is free again.
    col.add(item(5), QStringLiteral("2"));
    QCOMPARE(col.item(QStringLiteral("2"))->value, 5);


    // Every key still finds its own item after those before it have gone,
    // numbers and texts alike, and an item without a key keeps its position.
    KeyedCollection<Item> mixed;
    const QStringList keys{QStringLiteral("10"), QStringLiteral("a"), QString(), QStringLiteral("11"),
                           QStringLiteral("B"), QStringLiteral("12")};
    for (int i = 0; i < keys.size(); ++i)
        mixed.add(item(i), keys[i]);
    // The values are 0 to 5 in the order of the keys. Removing "a" and then position 1 takes
    // values 1 and 0, so 2, 3, 4, 5 remain and the item without a key is first.
    mixed.remove(QStringLiteral("a"));
    mixed.remove(1);
    QCOMPARE(mixed.count(), 4);
    QCOMPARE(mixed.item(1)->value, 2);
    QCOMPARE(mixed.item(QStringLiteral("11"))->value, 3);
    QCOMPARE(mixed.item(QStringLiteral("b"))->value, 4);
    QCOMPARE(mixed.item(QStringLiteral("12"))->value, 5);
    mixed.remove(QStringLiteral("11"));
    QCOMPARE(mixed.item(QStringLiteral("B"))->value, 4);
    QCOMPARE(mixed.item(3)->value, 5);
    QVERIFY(!mixed.contains(QStringLiteral("10")));

    // Clearing must free the keys too, or adding "4" again would raise.
    col.clear();
    QCOMPARE(col.count(), 0);
    QVERIFY(!col.contains(QStringLiteral("4")));
    col.add(item(6), QStringLiteral("4"));
    QCOMPARE(col.count(), 1);
}

void TestKeyedCollection::heldItemOutlivesRemoval()
{
    KeyedCollection<Item> col;
    col.add(item(1), QStringLiteral("a"));
    col.add(item(2), QStringLiteral("b"));
    std::shared_ptr<Item> held = col.item(QStringLiteral("a"));
    // A weak pointer does not keep its item alive. After the clear it must be expired, which shows
    // that the collection let go of its own reference, while held keeps the other item.
    std::weak_ptr<Item> dropped = col.item(QStringLiteral("b"));
    col.clear();
    QCOMPARE(held->value, 1);
    QVERIFY(dropped.expired());
}

QTEST_GUILESS_MAIN(TestKeyedCollection)
#include "tst_KeyedCollection.moc"

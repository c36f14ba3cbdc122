/*
 * Exercises Dataset, a table with a cursor, typed columns, an optional sort index and a filter.
 * The helpers build two sample tables, order items and pallet lines, and walk the visible records
 * into lists that the tests compare. Data takes one path: append() or edit() opens a record for
 * writing, the fields convert the values given, and post() stores the record in its sorted place,
 * while cancel() drops the changes. Later tests watch the signals sent along the way and a scope
 * object that brings the cursor back to a chosen record.
 */
#include "dataset.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

using namespace platform;

using DatasetOp = std::function<void(Dataset&)>;
// Lets a std::function be a column of test data, so a row can carry the operation to run on the
// table.
Q_DECLARE_METATYPE(DatasetOp)

namespace {

// Items of orders: ordered by an integer then a text key, as a load's items are.
QList<FieldDef> itemColumns() {
    // The order of the columns counts: displayTextAt() addresses them by position and
    // appendRecords() takes its values in this order. The 30 is a limit in UTF-8 bytes; a text
    // column without one is unlimited.
    return {{"CodPedido", FieldType::Integer},
            {"CodItem", FieldType::Text, 30},
            {"Quant", FieldType::Number},
            {"Quando", FieldType::Date}};
}

// Goes through append() and post(), so the new record lands in its sorted place and becomes
// current. An invalid QVariant leaves the key empty, and Quando is left unset.
void addItem(Dataset& ds, const QVariant& pedido, const QVariant& item, double quant = 0) {
    ds.append();
    ds.fieldByName("CodPedido").setValue(pedido);
    ds.fieldByName("CodItem").setValue(item);
    ds.fieldByName("Quant").setAsFloat(quant);
    ds.post();
}

// "pedido/item" of every visible record, walking with first/next until eof.
QStringList walk(Dataset& ds) {
    // Moves the cursor and leaves it on the last visible record with eof set. A pending edit is
    // posted by first(), so a test that needs the old position or state has to restore it
    // afterwards.
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next())
        seen << ds.fieldByName("CodPedido").asString() + "/" + ds.fieldByName("CodItem").asString();
    return seen;
}

// Empty columns read as empty text, so a blank record being inserted gives "/".
QString current(const Dataset& ds) {
    return ds.fieldByName("CodPedido").asString() + "/" + ds.fieldByName("CodItem").asString();
}

// Three orders' items with the second column compared as text.
void fillItems(Dataset& ds) {
    // The index is set before the records are added, so each one is sorted as it is posted. The
    // result is 1/A, 1/B, 2/10, 2/9, 3/1, with 10 before 9 because text is compared character by
    // character, and the cursor on 3/1, the last one added.
    ds.open();
    ds.setIndexFieldNames("CodPedido;CodItem");
    addItem(ds, 2, "9");
    addItem(ds, 1, "B");
    addItem(ds, 2, "10");
    addItem(ds, 1, "A");
    addItem(ds, 3, "1");
}

// Error lines of several pallets, for filters.
QList<FieldDef> lineColumns() {
    return {{"ID", FieldType::Integer}, {"CodPalet", FieldType::Integer}, {"Mensagem", FieldType::Text, 500}};
}

// Mensagem stays empty; an invalid QVariant for the pallet makes a line that belongs to no pallet.
void addLine(Dataset& ds, int id, const QVariant& palete) {
    ds.append();
    ds.fieldByName("ID").setAsInteger(id);
    ds.fieldByName("CodPalet").setValue(palete);
    ds.post();
}

// Like walk(), this moves the cursor to the end of the visible records and leaves eof set.
QList<int> ids(Dataset& ds) {
    QList<int> seen;
    for (ds.first(); !ds.eof(); ds.next())
        seen << ds.fieldByName("ID").asInteger();
    return seen;
}

// Sorted by ID the lines are 1 to 5: pallet 7 has 1 and 3, pallet 8 has 2 and 4, and 5 has no
// pallet. The cursor ends on 5.
void fillLines(Dataset& ds) {
    ds.open();
    ds.setIndexFieldNames("ID");
    addLine(ds, 4, 8);
    addLine(ds, 1, 7);
    addLine(ds, 3, 7);
    addLine(ds, 2, 8);
    addLine(ds, 5, QVariant());
}

} // namespace

// Each test builds its own Dataset, so the default locale is the state they share; cleanup() puts
// it back after a test or data row that changed it. The expected messages and texts depend on that
// locale.
class TestDataset : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cleanup() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void startsClosedAndOpensEmpty();
    void orderByIndexColumns();
    void changingIndexReordersAndKeepsCursor();
    void postPlacesInsertedAndEditedRecords();
    void cancelUndoesInsertAndEdit();
    void editOnEmptyTableAppends();
    void removeMovesToNextOrPrevious();
    void locateOnColumns_data();
    void locateOnColumns();
    void locateMissLeavesCursor();
    void movingPostsPendingRecord_data();
    void movingPostsPendingRecord();
    void errors_data();
    void errors();
    void emptyTableRemovesEverything_data();
    void emptyTableRemovesEverything();
    void filterShowsMatchingRecords();
    void appendRecordsLikeAppendingEach();
    void deleteVisibleKeepsHiddenRecords();
    void postingRecordHiddenByFilter();
    void textCutAtByteLimit_data();
    void textCutAtByteLimit();
    void textToInteger_data();
    void textToInteger();
    void numberConversions_data();
    void numberConversions();
    void dateConversions();
    void conversionErrorsNameValueAndColumn_data();
    void conversionErrorsNameValueAndColumn();
    void displayFormats_data();
    void displayFormats();
    void displayFollowsLocale();
    void afterScrollFires_data();
    void afterScrollFires();
    void viewSignals();
    void keepCurrentRecord();
};

void TestDataset::startsClosedAndOpensEmpty() {
    Dataset ds("t", itemColumns());
    QCOMPARE(ds.state(), Dataset::State::Inactive);
    QVERIFY(!ds.isOpen());
    // Navigation on a closed table is refused with an exception, not ignored.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.first());
    ds.open();
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QVERIFY(ds.isEmpty());
    // With no records the cursor is at both ends at once, so a loop that runs until eof does not
    // start.
    QVERIFY(ds.eof());
    QVERIFY(ds.bof());
    QCOMPARE(ds.recordCount(), 0);
    QCOMPARE(ds.currentRow(), -1);
    // Fields can be looked up and read without a current record; they read as empty.
    QVERIFY(ds.fieldByName("CodItem").isNull());
    // The lookup ignores case, and name() gives the spelling of the definition.
    QCOMPARE(ds.fieldByName("codpedido").name(), QString("CodPedido"));
}

void TestDataset::orderByIndexColumns() {
    Dataset ds("t", itemColumns());
    fillItems(ds);
    addItem(ds, QVariant(), "Z"); // an empty key sorts first
    QCOMPARE(walk(ds), QStringList({"/Z", "1/A", "1/B", "2/10", "2/9", "3/1"}));
    // next() past the last record sets eof and stays on the last one
    QVERIFY(ds.eof());
    QCOMPARE(current(ds), QString("3/1"));
    ds.next();
    QVERIFY(ds.eof());
    // Rows count from 0, so the last of the six records is row 5, and a next() at the end does not
    // go beyond it.
    QCOMPARE(ds.currentRow(), 5);
    // From the end, prior() goes to the record before the last one, because the cursor was still
    // on the last record while eof was set.
    ds.prior();
    QVERIFY(!ds.eof());
    QCOMPARE(current(ds), QString("2/9"));

    // Equal keys keep their arrival order.
    addItem(ds, 1, "A", 2);
    addItem(ds, 1, "A", 3);
    // With equal keys locate() stops at the first in order, which is the record from fillItems()
    // with quantity 0; the two added later follow with 2 and 3.
    ds.locate("CodPedido;CodItem", {1, "A"});
    QCOMPARE(ds.fieldByName("Quant").asFloat(), 0.0);
    ds.next();
    QCOMPARE(ds.fieldByName("Quant").asFloat(), 2.0);
    ds.next();
    QCOMPARE(ds.fieldByName("Quant").asFloat(), 3.0);
}

void TestDataset::changingIndexReordersAndKeepsCursor() {
    Dataset ds("t", itemColumns());
    ds.open();
    addItem(ds, 2, "x");
    addItem(ds, 1, "y");
    addItem(ds, 3, "z");
    QCOMPARE(walk(ds), QStringList({"2/x", "1/y", "3/z"})); // no index: arrival order
    ds.locate("CodItem", {"z"});
    // The cursor belongs to the record, not to the row number: 3/z stays current when the order
    // around it changes.
    ds.setIndexFieldNames("CodPedido");
    QCOMPARE(current(ds), QString("3/z"));
    QCOMPARE(ds.currentRow(), 2);
    QCOMPARE(walk(ds), QStringList({"1/y", "2/x", "3/z"}));
    // Dropping the index brings back the arrival order, so sorting must not lose it.
    ds.setIndexFieldNames("");
    QCOMPARE(walk(ds), QStringList({"2/x", "1/y", "3/z"}));
}

void TestDataset::postPlacesInsertedAndEditedRecords() {
    Dataset ds("t", itemColumns());
    fillItems(ds);
    ds.append();
    QCOMPARE(ds.state(), Dataset::State::Insert);
    // The record being inserted already counts, before it is posted.
    QCOMPARE(ds.recordCount(), 6);
    QCOMPARE(ds.currentRow(), 5); // shown at the end while it is inserted
    ds.fieldByName("CodPedido").setAsInteger(1);
    ds.fieldByName("CodItem").setAsString("AA");
    QCOMPARE(ds.displayTextAt(5, 1), QString("AA")); // writes show at once
    ds.post();
    QCOMPARE(ds.state(), Dataset::State::Browse);
    // AA sorts after A and before B, so the record moves from row 5 to row 1 on posting.
    QCOMPARE(ds.currentRow(), 1);
    QCOMPARE(current(ds), QString("1/AA"));

    // Editing a key moves the record to its new place; the cursor follows it.
    ds.edit();
    ds.fieldByName("CodPedido").setAsInteger(4);
    ds.post();
    QCOMPARE(current(ds), QString("4/AA"));
    QCOMPARE(ds.currentRow(), 5);
    QCOMPARE(walk(ds), QStringList({"1/A", "1/B", "2/10", "2/9", "3/1", "4/AA"}));
}

void TestDataset::cancelUndoesInsertAndEdit() {
    Dataset ds("t", itemColumns());
    fillItems(ds);
    // Puts the cursor in the middle, so that returning here after cancel() cannot be confused with
    // going to either end.
    ds.locate("CodPedido;CodItem", {2, "10"});
    ds.append();
    ds.fieldByName("CodItem").setAsString("new");
    ds.cancel();
    QCOMPARE(ds.recordCount(), 5);
    QCOMPARE(current(ds), QString("2/10")); // back where it was before append

    // After the cancelled edit both columns have to read as before, not just the one written last.
    ds.edit();
    ds.fieldByName("CodItem").setAsString("changed");
    ds.fieldByName("Quant").setAsFloat(9);
    ds.cancel();
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QCOMPARE(current(ds), QString("2/10"));
    QCOMPARE(ds.fieldByName("Quant").asFloat(), 0.0);

    ds.emptyTable();
    ds.append();
    // Here there is no earlier record to return to, so the table has to end up empty with eof set.
    ds.cancel();
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.eof());
}

void TestDataset::editOnEmptyTableAppends() {
    Dataset ds("t", itemColumns());
    ds.open();
    // With no record to change, edit() starts an insert, so callers can write and post without
    // testing for an empty table.
    ds.edit();
    QCOMPARE(ds.state(), Dataset::State::Insert);
    ds.fieldByName("CodPedido").setAsInteger(5);
    ds.edit(); // already inserting: stays so
    QCOMPARE(ds.state(), Dataset::State::Insert);
    ds.post();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.fieldByName("CodPedido").asInteger(), 5);
}

void TestDataset::removeMovesToNextOrPrevious() {
    Dataset ds("t", itemColumns());
    fillItems(ds); // 1/A 1/B 2/10 2/9 3/1
    ds.locate("CodPedido;CodItem", {1, "B"});
    // The record after the removed one becomes current: 1/B goes, and 2/10 takes its row.
    ds.remove();
    QCOMPARE(current(ds), QString("2/10"));
    ds.last();
    // No record follows 3/1, so the cursor steps back to 2/9; eof stays off because the cursor is
    // on a record.
    ds.remove();
    QCOMPARE(current(ds), QString("2/9"));
    QVERIFY(!ds.eof());

    // Deleting while inserting drops only the record being inserted.
    ds.append();
    // Three records are left, 1/A, 2/10 and 2/9. The remove drops the blank one and returns to
    // 2/9, where the cursor was before append().
    ds.remove();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(current(ds), QString("2/9"));

    // Ends because each remove() takes one record; with a cursor that stayed past the end it would
    // not.
    while (!ds.isEmpty())
        ds.remove();
    QVERIFY(ds.eof());
    QVERIFY(ds.fieldByName("CodItem").isNull());
}

void TestDataset::locateOnColumns_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("found");

    QTest::newRow("pair") << "CodPedido;CodItem" << QVariantList{2, "9"} << "2/9";
    // Values are paired with the names by position, and the names need not follow the order of the
    // index.
    QTest::newRow("pair, other order") << "CodItem;CodPedido" << QVariantList{"10", 2} << "2/10";
    // Two records have order 1; the first in index order is the one found.
    QTest::newRow("first in order") << "CodPedido" << QVariantList{1} << "1/A";
    // The value is converted to the type of the column before comparing, so blanks and leading
    // zeros do not matter for an integer.
    QTest::newRow("integer from text") << "CodPedido" << QVariantList{" 0003"} << "3/1";
    QTest::newRow("text from integer") << "CodItem" << QVariantList{10} << "2/10";
    QTest::newRow("integer from whole double") << "CodPedido" << QVariantList{2.0} << "2/10";
    QTest::newRow("blanks around names") << " CodPedido ; CodItem " << QVariantList{1, "B"} << "1/B";
    // Upper and lower case differ in values, although column names ignore it.
    QTest::newRow("text is exact") << "CodItem" << QVariantList{"a"} << "";
    // Order 1 and item 9 both exist, but not in the same record.
    QTest::newRow("missing pair") << "CodPedido;CodItem" << QVariantList{1, "9"} << "";
}

void TestDataset::locateOnColumns() {
    QFETCH(QString, columns);
    QFETCH(QVariantList, values);
    QFETCH(QString, found);

    Dataset ds("t", itemColumns());
    fillItems(ds);
    // Starting on the last record shows that the search also covers the records before the cursor;
    // a miss has to leave it on 3/1.
    ds.last();
    // The return value tells a miss from a match on 3/1, as both end on the same record.
    QCOMPARE(ds.locate(columns, values), !found.isEmpty());
    QCOMPARE(current(ds), found.isEmpty() ? QString("3/1") : found);
}

void TestDataset::locateMissLeavesCursor() {
    Dataset ds("t", itemColumns());
    fillItems(ds);
    ds.locate("CodPedido;CodItem", {2, "10"});
    // The spies are created after the first locate(), so they count the failed search alone.
    QSignalSpy scrolls(&ds, &Dataset::afterScroll);
    QSignalSpy moves(&ds, &Dataset::currentChanged);
    QVERIFY(!ds.locate("CodPedido;CodItem", {3, "10"}));
    QCOMPARE(current(ds), QString("2/10"));
    QCOMPARE(scrolls.count(), 0);
    QCOMPARE(moves.count(), 0);
}

void TestDataset::movingPostsPendingRecord_data() {
    QTest::addColumn<DatasetOp>("move");
    QTest::addColumn<QString>("landsOn");

    QTest::newRow("first") << DatasetOp([](Dataset& d) { d.first(); }) << "1/A";
    QTest::newRow("next") << DatasetOp([](Dataset& d) { d.next(); }) << "2/10";
    // The edited record 1/Bx keeps its place between 1/A and 2/10, so prior() and next() land on
    // those two.
    QTest::newRow("prior") << DatasetOp([](Dataset& d) { d.prior(); }) << "1/A";
    QTest::newRow("last") << DatasetOp([](Dataset& d) { d.last(); }) << "3/1";
    QTest::newRow("locate") << DatasetOp([](Dataset& d) { d.locate("CodItem", {"9"}); }) << "2/9";
    QTest::newRow("moveTo") << DatasetOp([](Dataset& d) { d.moveTo(0); }) << "1/A";
    // The pending edit is posted first, then a blank record becomes current and reads as "/".
    QTest::newRow("append") << DatasetOp([](Dataset& d) { d.append(); }) << "/";
    // By item text the order is 1, 10, 9, A, Bx; the edited record moves to the end and stays
    // current.
    QTest::newRow("index change") << DatasetOp([](Dataset& d) { d.setIndexFieldNames("CodItem"); }) << "1/Bx";
}

// The edit is stored first (a later cancel cannot undo it), then the move is made.
void TestDataset::movingPostsPendingRecord() {
    QFETCH(DatasetOp, move);
    QFETCH(QString, landsOn);

    Dataset ds("t", itemColumns());
    fillItems(ds); // 1/A 1/B 2/10 2/9 3/1
    ds.locate("CodItem", {"B"});
    ds.edit();
    ds.fieldByName("CodItem").setAsString("Bx");
    move(ds);
    // append() is the one move that leaves the table inserting; the others have to end in browse.
    QCOMPARE(ds.state(), landsOn == "/" ? Dataset::State::Insert : Dataset::State::Browse);
    QCOMPARE(current(ds), landsOn);
    // Drops the blank record of the append row. In the other rows nothing is pending, and the
    // posted Bx has to survive.
    ds.cancel();
    QVERIFY(ds.locate("CodPedido;CodItem", {1, "Bx"}));
    QCOMPARE(ds.recordCount(), 5);
}

void TestDataset::errors_data() {
    QTest::addColumn<DatasetOp>("op");
    QTest::addColumn<QString>("says");

    QTest::newRow("post in browse") << DatasetOp([](Dataset& d) { d.post(); })
                                    << "Não é possível gravar: a tabela t não está em edição nem em inclusão";
    // A write needs edit() or append() first; a field does not open the record by itself.
    QTest::newRow("write in browse") << DatasetOp([](Dataset& d) {
        d.fieldByName("CodItem").setAsString("x");
    }) << "Não é possível alterar a coluna CodItem: a tabela t não está em edição nem em inclusão";
    QTest::newRow("move while closed") << DatasetOp([](Dataset& d) {
        d.close();
        d.first();
    }) << "Não é possível navegar: a tabela t não está aberta";
    QTest::newRow("unknown column") << DatasetOp([](Dataset& d) { d.fieldByName("Nope"); })
                                    << "A tabela t não tem a coluna \"Nope\"";
    QTest::newRow("remove on empty") << DatasetOp([](Dataset& d) {
        d.emptyTable();
        d.remove();
    }) << "Não é possível excluir: a tabela t está vazia";
    QTest::newRow("locate, value not an integer")
        << DatasetOp([](Dataset& d) { d.locate("CodPedido", {"12a"}); })
        << "\"12a\" não é um número inteiro válido para a coluna CodPedido";
    // Eleven digits do not fit a 32-bit integer, so this is refused like letters instead of being
    // cut to another value.
    QTest::newRow("locate, integer out of range")
        << DatasetOp([](Dataset& d) { d.locate("CodPedido", {"99999999999"}); })
        << "\"99999999999\" não é um número inteiro válido para a coluna CodPedido";
    // The names are checked one by one: the first is known, the second is not, and the message
    // gives it without the blank before it.
    QTest::newRow("locate, unknown column") << DatasetOp([](Dataset& d) {
        d.locate("CodPedido; Nope", {1, 2});
    }) << "A tabela t não tem a coluna \"Nope\"";
    // Two names and one value do not pair up, so the search is refused instead of running on the
    // first column alone.
    QTest::newRow("locate, too few values")
        << DatasetOp([](Dataset& d) { d.locate("CodPedido;CodItem", {1}); })
        << "Não é possível localizar na tabela t: 2 coluna(s) (\"CodPedido;CodItem\") para 1 valor(es)";
    QTest::newRow("filter on unknown column") << DatasetOp([](Dataset& d) {
        d.setFilter("Nope = 1");
        d.setFiltered(true);
    }) << "A tabela t não tem a coluna \"Nope\"";
    // The filter is switched on while still empty, so here the error has to come from setFilter().
    QTest::newRow("filter value of wrong type") << DatasetOp([](Dataset& d) {
        d.setFiltered(true);
        d.setFilter("CodPedido = x");
    }) << "\"x\" não é um número inteiro válido para a coluna CodPedido";
    QTest::newRow("filter without =") << DatasetOp([](Dataset& d) {
        d.setFilter("CodPedido 1");
        d.setFiltered(true);
    }) << "O filtro \"CodPedido 1\" da tabela t não está na forma Coluna = valor";
    // edit() comes first, so the refusal is about the value and not about the state of the table.
    QTest::newRow("text into integer") << DatasetOp([](Dataset& d) {
        d.edit();
        d.fieldByName("CodPedido").setAsString("1,5");
    }) << "\"1,5\" não é um número inteiro válido para a coluna CodPedido";
    QTest::newRow("text into number") << DatasetOp([](Dataset& d) {
        d.edit();
        d.fieldByName("Quant").setAsString("doze");
    }) << "\"doze\" não é um número válido para a coluna Quant";
    // The text has the right form, but February has no day 31, so it is refused instead of rolling
    // over into March.
    QTest::newRow("text into date") << DatasetOp([](Dataset& d) {
        d.edit();
        d.fieldByName("Quando").setAsString("31/02/2023");
    }) << "\"31/02/2023\" não é uma data válida para a coluna Quando";
    // The value is quoted in the locale's form, 2,5, and the fraction is refused rather than
    // rounded.
    QTest::newRow("fraction into integer") << DatasetOp([](Dataset& d) {
        d.edit();
        d.fieldByName("CodPedido").setAsFloat(2.5);
    }) << "\"2,5\" não é um número inteiro válido para a coluna CodPedido";
    // Conversion also happens on reading: the letter is valid in its text column but not as an
    // integer.
    QTest::newRow("text read as integer") << DatasetOp([](Dataset& d) {
        d.locate("CodItem", {"A"});
        d.fieldByName("CodItem").asInteger();
    }) << "\"A\" não é um número inteiro válido para a coluna CodItem";
    // The five records are rows 0 to 4, so 5 is the first row outside.
    QTest::newRow("moveTo outside") << DatasetOp([](Dataset& d) { d.moveTo(5); })
                                    << "A tabela t não tem a linha 5";
    QTest::newRow("bad display format")
        << DatasetOp([](Dataset& d) { d.fieldByName("Quant").setDisplayFormat("abc"); })
        << "O formato de exibição \"abc\" não indica onde ficam os dígitos (# ou 0)";
    // std::as_const selects the const overload, which hands out a read-only field. The table is
    // already in edit, so the state cannot be the reason for the refusal.
    QTest::newRow("write through a read-only handle") << DatasetOp([](Dataset& d) {
        d.edit();
        Field f = std::as_const(d).fieldByName("CodItem");
        f.setAsString("x");
    }) << "A coluna CodItem foi obtida somente para leitura";
}

// Errors reach the caller, in the operator's language, and leave the table as it was.
void TestDataset::errors() {
    QFETCH(DatasetOp, op);
    QFETCH(QString, says);
    Dataset ds("t", itemColumns());
    fillItems(ds);
    ds.locate("CodItem", {"10"});
    // Stays empty if nothing is thrown, and then the comparison with the expected text fails.
    QString message;
    try {
        op(ds);
    } catch (const ConversionError& e) { // DatasetError, or a display format's own
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, says);
    // Several operations fail after edit(), so the pending record is dropped before the table is
    // checked.
    ds.cancel();
    // The row that empties the table has nothing left to walk. In the others all five records must
    // be visible, which also shows that a refused filter hides nothing.
    if (ds.recordCount() > 0)
        QCOMPARE(walk(ds), QStringList({"1/A", "1/B", "2/10", "2/9", "3/1"}));
}

void TestDataset::emptyTableRemovesEverything_data() {
    QTest::addColumn<DatasetOp>("setUp");

    QTest::newRow("filtered") << DatasetOp([](Dataset& d) {
        d.setFilter("CodPalet = 7");
        d.setFiltered(true);
    });
    QTest::newRow("read to the end") << DatasetOp([](Dataset& d) {
        ids(d);
        // Inside the lambda QVERIFY returns from the lambda alone; the failure is recorded, but
        // emptyTable() still runs.
        QVERIFY(d.eof());
    });
    QTest::newRow("last record current") << DatasetOp([](Dataset& d) { d.last(); });
    QTest::newRow("record being inserted") << DatasetOp([](Dataset& d) { d.append(); });
    QTest::newRow("record being edited") << DatasetOp([](Dataset& d) { d.edit(); });
    // emptyTable() has to open a closed table as well, as the isOpen() check after it requires.
    QTest::newRow("closed") << DatasetOp([](Dataset& d) { d.close(); });
}

void TestDataset::emptyTableRemovesEverything() {
    QFETCH(DatasetOp, setUp);
    Dataset ds("t", lineColumns());
    fillLines(ds);
    setUp(ds);
    ds.emptyTable();
    QVERIFY(ds.isOpen());
    QCOMPARE(ds.state(), Dataset::State::Browse);
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.eof());
    // Switching the filter off shows that the hidden lines are gone too, unlike after
    // deleteVisible().
    ds.setFiltered(false);
    QCOMPARE(ds.recordCount(), 0);
    addLine(ds, 9, 7); // still usable
    QCOMPARE(ds.recordCount(), 1);
}

void TestDataset::filterShowsMatchingRecords() {
    Dataset ds("t", lineColumns());
    fillLines(ds);
    ds.setFilter("CodPalet = 7"); // stored only, not applied while off
    QCOMPARE(ds.recordCount(), 5);
    ds.last();
    ds.setFiltered(true);
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(ds.fieldByName("ID").asInteger(), 1); // back to the first visible record
    QCOMPARE(ids(ds), QList<int>({1, 3}));
    QVERIFY(!ds.locate("ID", {2})); // hidden records are not found
    QCOMPARE(ds.displayTextAt(1, 0), QString("3"));

    // Blanks around the equals sign are optional.
    ds.setFilter("CodPalet=8"); // re-applied at once while on
    QCOMPARE(ids(ds), QList<int>({2, 4}));
    ds.setFilter("CodPalet = ''");
    QVERIFY(ds.isEmpty()); // an empty value never matches, not even empty records
    ds.setFiltered(false);
    QCOMPARE(ids(ds), QList<int>({1, 2, 3, 4, 5}));
    // Switching the filter off keeps its text, so it can be switched on again.
    QCOMPARE(ds.filter(), QString("CodPalet = ''"));

    Dataset texts("texts", {{"Status", FieldType::Text, 50}});
    texts.open();
    for (const char* s : {"Ativo", "ativo", "O'Neil"}) {
        texts.append();
        texts.fieldByName("Status").setAsString(s);
        texts.post();
    }
    texts.setFilter("Status = Ativo");
    texts.setFiltered(true);
    // Text is matched with its case, so ativo stays hidden; a value without blanks needs no
    // quotes.
    QCOMPARE(texts.recordCount(), 1);
    // Inside quotes a doubled quote stands for one, so the value compared is O'Neil. The filter is
    // still on, and the match becomes current at once.
    texts.setFilter("Status = 'O''Neil'");
    QCOMPARE(texts.fieldByName("Status").asString(), QString("O'Neil"));
}

void TestDataset::deleteVisibleKeepsHiddenRecords() {
    Dataset ds("t", lineColumns());
    fillLines(ds);
    ds.setFilter("CodPalet = 7");
    ds.setFiltered(true);
    ds.last();
    ds.deleteVisible();
    QVERIFY(ds.isEmpty());
    ds.setFiltered(false);
    QCOMPARE(ids(ds), QList<int>({2, 4, 5}));

    // The same, done record by record as callers loop on remove().
    ds.setFilter("CodPalet = 8");
    ds.setFiltered(true);
    while (!ds.isEmpty())
        ds.remove();
    ds.setFiltered(false);
    QCOMPARE(ids(ds), QList<int>({5}));
}

// Lines of another pallet arrive while the filter names one pallet: they are stored but not shown.
void TestDataset::postingRecordHiddenByFilter() {
    Dataset ds("t", lineColumns());
    fillLines(ds);
    ds.setFilter("CodPalet = 7");
    ds.setFiltered(true);
    ds.append();
    QCOMPARE(ds.recordCount(), 3); // visible while being inserted
    ds.fieldByName("ID").setAsInteger(6);
    ds.fieldByName("CodPalet").setAsInteger(8);
    ds.post();
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(ds.fieldByName("ID").asInteger(), 3); // the last visible record in its place
    ds.append();
    ds.fieldByName("ID").setAsInteger(0);
    ds.fieldByName("CodPalet").setAsInteger(8);
    ds.post();
    QCOMPARE(ds.fieldByName("ID").asInteger(), 1); // the next visible record in its place
    ds.setFiltered(false);
    QCOMPARE(ids(ds), QList<int>({0, 1, 2, 3, 4, 5, 6}));
}

void TestDataset::textCutAtByteLimit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA6"); // 4 bytes, two UTF-16 units
    QTest::newRow("fits") << 5 << "abcde"
                          << "abcde";
    QTest::newRow("ascii cut") << 5 << "abcdef"
                               << "abcde";
    QTest::newRow("2-byte char straddles") << 4 << QString::fromUtf8("abcã") << "abc";
    QTest::newRow("2-byte char fits") << 5 << QString::fromUtf8("abcãd") << QString::fromUtf8("abcã");
    QTest::newRow("3-byte char straddles") << 4 << QString::fromUtf8("ab€") << "ab";
    QTest::newRow("3-byte char fits") << 5 << QString::fromUtf8("ab€x") << QString::fromUtf8("ab€");
    // The emoji would end at byte 7, so at 6 it is dropped as a whole and three letters are
    // stored.
    QTest::newRow("emoji straddles") << 6 << "abc" + emoji << "abc";
    QTest::newRow("emoji fits") << 7 << "abc" + emoji + "d"
                                << "abc" + emoji;
    QTest::newRow("unlimited") << 0 << QString(6000, 'x') << QString(6000, 'x');
    const QString message = QString(499, 'a') + QString::fromUtf8("ã") + QString(99, 'b'); // 600 bytes
    // The 500th byte is the first half of the ã, so the cut falls before it, at 499 bytes.
    QTest::newRow("600 bytes into 500, char on the limit") << 500 << message << QString(499, 'a');
    QTest::newRow("600 bytes into 5000") << 5000 << message << message;
}

void TestDataset::textCutAtByteLimit() {
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(QString, stored);

    // The third value of a text column is its byte limit; writing longer text shortens it without
    // an error.
    Dataset ds("t", {{"Mensagem", FieldType::Text, size}});
    ds.open();
    ds.append();
    ds.fieldByName("Mensagem").setAsString(text);
    ds.post();
    QCOMPARE(ds.fieldByName("Mensagem").asString(), stored);
    QVERIFY(size == 0 || ds.fieldByName("Mensagem").asString().toUtf8().size() <= size);
}

void TestDataset::textToInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("stored"); // invalid: a conversion error

    QTest::newRow("leading zeros") << "000123" << QVariant(123);
    QTest::newRow("blanks and sign") << "  -45 " << QVariant(-45);
    QTest::newRow("plus sign") << "+7" << QVariant(7);
    QTest::newRow("lowest") << "-2147483648" << QVariant(-2147483647 - 1);
    QTest::newRow("highest") << "2147483647" << QVariant(2147483647);
    QTest::newRow("too big") << "2147483648" << QVariant();
    QTest::newRow("far too big") << "123456789012345678901234567890" << QVariant();
    QTest::newRow("decimal") << "1.0" << QVariant();
    QTest::newRow("letters") << "12a" << QVariant();
    QTest::newRow("inner blank") << "1 2" << QVariant();
    QTest::newRow("sign only") << "-" << QVariant();
    QTest::newRow("blanks only") << "  " << QVariant();
}

void TestDataset::textToInteger() {
    QFETCH(QString, text);
    QFETCH(QVariant, stored);

    Dataset ds("t", {{"N", FieldType::Integer}});
    ds.open();
    ds.append();
    // A refused write throws and leaves the column empty. The test returns early because no value
    // was stored that could be compared.
    if (!stored.isValid()) {
        QVERIFY_THROWS_EXCEPTION(DatasetError, ds.fieldByName("N").setAsString(text));
        QVERIFY(ds.fieldByName("N").isNull());
        return;
    }
    ds.fieldByName("N").setAsString(text);
    QCOMPARE(ds.fieldByName("N").value(), stored);
    // The number is stored, not the text typed: 000123 reads back as 123.
    QCOMPARE(ds.fieldByName("N").asString(), QString::number(stored.toInt()));
}

void TestDataset::numberConversions_data() {
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("locale text") << QVariant("12,5") << 12.5 << "12,5";
    // In Brazilian text the point separates thousands, but 12.5 is no valid grouping, so it is
    // read as twelve and a half and not as 125.
    QTest::newRow("C text") << QVariant(" 12.5 ") << 12.5 << "12,5";
    // Grouping is accepted when reading but not written back: 1.234,5 comes out as 1234,5.
    QTest::newRow("grouped locale text") << QVariant("1.234,5") << 1234.5 << "1234,5";
    QTest::newRow("negative") << QVariant("-0,25") << -0.25 << "-0,25";
    QTest::newRow("whole") << QVariant(10.0) << 10.0 << "10";
    QTest::newRow("integer") << QVariant(7) << 7.0 << "7";
    QTest::newRow("binary noise hidden") << QVariant(0.1 + 0.2) << 0.1 + 0.2 << "0,3";
    QTest::newRow("15 significant digits") << QVariant(1.0 / 3) << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("large plain") << QVariant(1e17) << 1e17 << "100000000000000000";
    QTest::newRow("small plain") << QVariant(0.00012) << 0.00012 << "0,00012";
}

void TestDataset::numberConversions() {
    QFETCH(QVariant, written);
    QFETCH(double, number);
    QFETCH(QString, text);

    Dataset ds("t", {{"Q", FieldType::Number}, {"T", FieldType::Text}});
    ds.open();
    ds.append();
    ds.fieldByName("Q").setValue(written);
    QCOMPARE(ds.fieldByName("Q").asFloat(), number);
    QCOMPARE(ds.fieldByName("Q").asString(), text);
    ds.fieldByName("T").setAsFloat(number); // number into a text column: the same plain form
    QCOMPARE(ds.fieldByName("T").asString(), text);
    // One third goes through text with 15 digits and comes back slightly different; QCOMPARE
    // compares doubles with a small tolerance, so this still holds.
    QCOMPARE(ds.fieldByName("T").asFloat(), number);
}

void TestDataset::dateConversions() {
    Dataset ds("t", {{"D", FieldType::Date}, {"T", FieldType::Text, 20}, {"N", FieldType::Number}});
    ds.open();
    ds.append();
    // One handle is used for the whole test, so it has to reflect later writes to the record.
    Field d = ds.fieldByName("D");

    d.setAsFloat(45000.75); // a day serial: the time of day is dropped
    QCOMPARE(d.asDate(), QDate(2023, 3, 15));
    // The fraction is dropped when the value is stored, not just when it is shown, so the serial
    // reads back whole.
    QCOMPARE(d.asFloat(), 45000.0);
    QCOMPARE(d.asInteger(), 45000);
    QCOMPARE(d.asString(), QString("15/03/2023"));
    d.setAsInteger(1);
    QCOMPARE(d.asDate(), QDate(1899, 12, 31));

    for (const char* text : {"15/03/2023", "15/3/2023", " 15/03/2023 ", "15/03/2023 10:20:30",
                             "15/03/2023 10:20", "45000", "45000,75"}) { // a serial may come as text
        // Cleared first, so a text that was ignored cannot pass with the date left by the one
        // before it.
        d.clear();
        d.setAsString(text);
        QCOMPARE(d.asDate(), QDate(2023, 3, 15));
    }
    // Empty text clears the column and is not an error; the date then reads as invalid and the
    // number as 0.
    d.setAsString("");
    QVERIFY(d.isNull());
    QVERIFY(!d.asDate().isValid());
    QCOMPARE(d.asFloat(), 0.0);
    QVERIFY_THROWS_EXCEPTION(DatasetError, d.setAsString("2023-03-15"));
    QVERIFY_THROWS_EXCEPTION(DatasetError, d.setAsString("15/03/2023 lixo"));

    // One minute before midnight must not round up to the next day.
    d.setValue(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    QCOMPARE(d.asDate(), QDate(2024, 2, 29));
    // A text column takes the date in the locale's short form and can read it back from there.
    ds.fieldByName("T").setAsDate(QDate(2024, 2, 29));
    QCOMPARE(ds.fieldByName("T").asString(), QString("29/02/2024"));
    QCOMPARE(ds.fieldByName("T").asDate(), QDate(2024, 2, 29));
    // In a number column a date becomes its day serial, the reverse of writing a serial into a
    // date column.
    ds.fieldByName("N").setAsDate(QDate(2023, 3, 15));
    QCOMPARE(ds.fieldByName("N").asFloat(), 45000.0);

    // A two-digit year is read near today, not in the 1900s.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    d.setAsString("3/15/23");
    QCOMPARE(d.asDate(), QDate(2023, 3, 15));
    d.setAsString("3/15/2023");
    QCOMPARE(d.asDate(), QDate(2023, 3, 15));
}

void TestDataset::conversionErrorsNameValueAndColumn_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("says");

    QTest::newRow("date in another form") << "Lancamento" << QVariant("2024-05-02")
                                          << "\"2024-05-02\" não é uma data válida para a coluna Lancamento";
    QTest::newRow("date serial out of range as text")
        << "Lancamento" << QVariant("99999999")
        << "\"99999999\" não é uma data válida para a coluna Lancamento";
    // The serial is quoted in plain digits, 10000000, not in exponent form.
    QTest::newRow("date serial out of range")
        << "Lancamento" << QVariant(1e7) << "\"10000000\" não é uma data válida para a coluna Lancamento";
    QTest::newRow("whole date serial out of range")
        << "Lancamento" << QVariant(-5000000)
        << "\"-5000000\" não é uma data válida para a coluna Lancamento";
    // A boolean could be taken for serial 1, so it has to be refused explicitly.
    QTest::newRow("boolean into date")
        << "Lancamento" << QVariant(true) << "\"true\" não é uma data válida para a coluna Lancamento";
    // Above 2147483647 the value does not fit the column; it is refused and quoted whole instead
    // of wrapping round.
    QTest::newRow("integer too big") << "Volumes" << QVariant(qint64(3000000000))
                                     << "\"3000000000\" não é um número inteiro válido para a coluna Volumes";
    // The unit makes the text invalid; the leading 12,5 is not picked out of it.
    QTest::newRow("number with unit")
        << "Peso" << QVariant("12,5 kg") << "\"12,5 kg\" não é um número válido para a coluna Peso";
    QTest::newRow("not a number") << "Peso" << QVariant(std::nan(""))
                                  << "\"nan\" não é um número válido para a coluna Peso";
}

// What the operator reads when a value does not fit: the value as given and the column it was for.
void TestDataset::conversionErrorsNameValueAndColumn() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, says);

    Dataset ds(
        "tabelaCarga",
        {{"Lancamento", FieldType::Date}, {"Volumes", FieldType::Integer}, {"Peso", FieldType::Number}});
    ds.open();
    ds.append();
    QString message;
    try {
        ds.fieldByName(column).setValue(value);
    } catch (const DatasetError& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, says);
    // A refused value leaves nothing behind: the column is still empty as after append().
    QVERIFY(ds.fieldByName(column).isNull());
}

void TestDataset::displayFormats_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("two decimals") << "#,##0.00" << QVariant(1234.5) << "1.234,50";
    QTest::newRow("no decimals") << "#,##0" << QVariant(1200.0) << "1.200";
    // The half rounds up to 1.234.568, and the point is inserted at each group of three digits.
    QTest::newRow("no decimals, rounded") << "#,##0" << QVariant(1234567.5) << "1.234.568";
    QTest::newRow("three decimals") << "#,##0.000" << QVariant(0.5) << "0,500";
    QTest::newRow("no grouping") << "0.00" << QVariant(1234.5) << "1234,50";
    QTest::newRow("small") << "#,##0.00" << QVariant(7.0) << "7,00";
    // 0.125 is exact in binary, so this tests the rounding rule itself and not the noise of a
    // decimal fraction.
    QTest::newRow("half rounds up") << "#,##0.00" << QVariant(0.125) << "0,13";
    QTest::newRow("negative") << "#,##0.00" << QVariant(-1234.5) << "-1.234,50";
    // Once the digits have rounded to zero, the minus sign has to go as well.
    QTest::newRow("negative rounds to zero") << "#,##0.00" << QVariant(-0.001) << "0,00";
    QTest::newRow("optional decimals") << "0.##" << QVariant(2.5) << "2,5";
    QTest::newRow("optional decimals unused") << "0.##" << QVariant(2.0) << "2";
    QTest::newRow("with text") << "#,##0.00 kg" << QVariant(1000.0) << "1.000,00 kg";
    // An empty value shows as blank, so it can be told from a real zero, which has digits.
    QTest::newRow("empty value") << "#,##0.00" << QVariant() << "";
    // Without a pattern the plain number form is used: decimal comma, no grouping and no padding.
    QTest::newRow("no format") << "" << QVariant(1234.5) << "1234,5";
}

void TestDataset::displayFormats() {
    QFETCH(QString, pattern);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);

    Dataset ds("t", {{"Peso", FieldType::Number}});
    ds.open();
    // The format belongs to the column, not to a record, so it can be set with the table empty and
    // in browse.
    ds.fieldByName("Peso").setDisplayFormat(pattern);
    QCOMPARE(ds.fieldByName("Peso").displayFormat(), pattern);
    ds.append();
    ds.fieldByName("Peso").setValue(value);
    ds.post();
    QCOMPARE(ds.fieldByName("Peso").displayText(), shown);
    // Views read the text by row and column and must get the same result as through the field.
    QCOMPARE(ds.displayTextAt(0, 0), shown);
}

void TestDataset::displayFollowsLocale() {
    Dataset ds("t", {{"Volumes", FieldType::Integer}, {"Peso", FieldType::Number}, {"Dia", FieldType::Date}});
    ds.open();
    ds.fieldByName("Volumes").setDisplayFormat("#,##0");
    ds.fieldByName("Peso").setDisplayFormat("#,##0.00");
    ds.append();
    ds.fieldByName("Volumes").setAsInteger(1200);
    ds.fieldByName("Peso").setAsFloat(1234.5);
    ds.fieldByName("Dia").setAsDate(QDate(2023, 3, 15));
    ds.post();
    QCOMPARE(ds.fieldByName("Volumes").displayText(), QString("1.200"));
    QCOMPARE(ds.fieldByName("Dia").displayText(), QString("15/03/2023"));

    // Nothing is written after this switch, so the new texts show that formatting happens on
    // reading with the locale of that moment.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(ds.fieldByName("Volumes").displayText(), QString("1,200"));
    QCOMPARE(ds.fieldByName("Peso").displayText(), QString("1,234.50"));
    // asString() ignores the display format: no grouping and no padding, but the locale's decimal
    // sign.
    QCOMPARE(ds.fieldByName("Peso").asString(), QString("1234.5"));
    QCOMPARE(ds.fieldByName("Dia").displayText(), QString("3/15/23"));
}

void TestDataset::afterScrollFires_data() {
    QTest::addColumn<DatasetOp>("op");
    QTest::addColumn<int>("scrolls");

    // The cursor is already on the first record, and first() still has to signal.
    QTest::newRow("first") << DatasetOp([](Dataset& d) { d.first(); }) << 1;
    QTest::newRow("next") << DatasetOp([](Dataset& d) { d.next(); }) << 1;
    // The one signal is from last(); the calls to next() at the end move nothing and stay silent.
    QTest::newRow("next at eof") << DatasetOp([](Dataset& d) {
        d.last();
        d.next();
        d.next();
    }) << 1;
    // Likewise the signal comes from first(), and prior() adds none.
    QTest::newRow("prior at first") << DatasetOp([](Dataset& d) {
        d.first();
        d.prior();
    }) << 1;
    QTest::newRow("last") << DatasetOp([](Dataset& d) { d.last(); }) << 1;
    QTest::newRow("locate found") << DatasetOp([](Dataset& d) { d.locate("ID", {5}); }) << 1;
    QTest::newRow("locate missing") << DatasetOp([](Dataset& d) { d.locate("ID", {50}); }) << 0;
    QTest::newRow("moveTo") << DatasetOp([](Dataset& d) { d.moveTo(3); }) << 1;
    QTest::newRow("append and post") << DatasetOp([](Dataset& d) { addLine(d, 0, 7); }) << 1;
    // ID 10 moves the record from first to last, but the same record stays current, so there is no
    // scroll.
    QTest::newRow("edit and post") << DatasetOp([](Dataset& d) {
        d.edit();
        d.fieldByName("ID").setAsInteger(10);
        d.post();
    }) << 0;
    // One signal for entering the blank record and one for returning to the earlier record.
    QTest::newRow("append and cancel") << DatasetOp([](Dataset& d) {
        d.append();
        d.cancel();
    }) << 2;
    QTest::newRow("remove") << DatasetOp([](Dataset& d) { d.remove(); }) << 1;
    QTest::newRow("emptyTable") << DatasetOp([](Dataset& d) { d.emptyTable(); }) << 1;
    QTest::newRow("deleteVisible") << DatasetOp([](Dataset& d) { d.deleteVisible(); }) << 1;
    QTest::newRow("filter on") << DatasetOp([](Dataset& d) {
        d.setFilter("CodPalet = 8");
        d.setFiltered(true);
    }) << 1;
    // The rows change order around the cursor, but the current record is the same.
    QTest::newRow("index change") << DatasetOp([](Dataset& d) { d.setIndexFieldNames("CodPalet"); }) << 0;
}

void TestDataset::afterScrollFires() {
    QFETCH(DatasetOp, op);
    QFETCH(int, scrolls);

    Dataset ds("t", lineColumns());
    fillLines(ds);
    ds.first();
    QSignalSpy spy(&ds, &Dataset::afterScroll);
    op(ds);
    QCOMPARE(spy.count(), scrolls);
}

void TestDataset::viewSignals() {
    Dataset ds("t", lineColumns());
    fillLines(ds); // ids 1..5
    QSignalSpy rows(&ds, &Dataset::rowsChanged);
    QSignalSpy values(&ds, &Dataset::valuesChanged);
    QSignalSpy moves(&ds, &Dataset::currentChanged);

    ds.locate("ID", {3});
    QCOMPARE(moves.count(), 1);
    QCOMPARE(moves.takeFirst().at(0).toInt(), 2);
    ds.edit();
    ds.fieldByName("Mensagem").setAsString("x");
    ds.fieldByName("Mensagem").setAsString("x"); // no change, no signal
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.takeFirst().at(0).toInt(), 2);
    ds.post();
    // The edit did not touch the ID, so the order is the same and views need not reload their
    // rows.
    QCOMPARE(rows.count(), 0); // nothing moved

    ds.edit();
    ds.fieldByName("ID").setAsInteger(9); // now sorts last
    ds.post();
    QCOMPARE(rows.count(), 1);
    // The record goes from row 2 to row 4. A stray move from the earlier post would be taken here
    // instead and fail the check.
    QCOMPARE(moves.takeFirst().at(0).toInt(), 4);

    ds.append();
    QCOMPARE(rows.count(), 2);
    // The blank record is added after the five lines, as row 5.
    QCOMPARE(moves.takeFirst().at(0).toInt(), 5);
    ds.cancel();
    QCOMPARE(rows.count(), 3);
    QCOMPARE(moves.takeFirst().at(0).toInt(), 4);

    ds.emptyTable();
    QCOMPARE(rows.count(), 4);
    // Row -1 tells the views that there is no current record.
    QCOMPARE(moves.takeFirst().at(0).toInt(), -1);
}

// Rows added in one step land where appending and posting each would put them.
void TestDataset::appendRecordsLikeAppendingEach() {
    Dataset ds("cdsItens", itemColumns());
    fillItems(ds);
    QSignalSpy rows(&ds, &Dataset::rowsChanged);
    // Values come in the order of the columns and are converted as in a single write, so the text
    // 2,5 becomes 2.5.
    ds.appendRecords({{2, "11", 1.5, QVariant()}, {1, "AA", "2,5", QVariant()}, {2, "10", 0, QVariant()}});
    QCOMPARE(walk(ds), QStringList({"1/A", "1/AA", "1/B", "2/10", "2/10", "2/11", "2/9", "3/1"}));
    // Three records bring one signal, so a view reloads once for the whole batch.
    QCOMPARE(rows.count(), 1);
    QVERIFY(ds.locate("CodItem", {"AA"}));
    QCOMPARE(ds.fieldByName("Quant").asFloat(), 2.5);

    // The last row given is current; under a filter that hides it, its visible neighbour is.
    ds.appendRecords({{3, "0", 0, QVariant()}});
    QCOMPARE(current(ds), QString("3/0"));
    ds.setFilter("CodPedido = 1");
    ds.setFiltered(true);
    // The new 2/12 is hidden and sorts after the visible records of order 1, so the cursor takes
    // the last of them, 1/B.
    ds.appendRecords({{2, "12", 0, QVariant()}});
    QCOMPARE(current(ds), QString("1/B"));

    // A value a column cannot take adds none of the rows.
    ds.setFiltered(false);
    const int before = ds.recordCount();
    // The first row is valid and the second is not; the count checked below shows that the valid
    // one was not kept either.
    QVERIFY_THROWS_EXCEPTION(DatasetError,
                             ds.appendRecords({{4, "1", 0, QVariant()}, {"x", "2", 0, QVariant()}}));
    // A row needs a value for each column: two values for four columns are refused.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.appendRecords({{4, "1"}}));
    QCOMPARE(ds.recordCount(), before);
}

// Changes made elsewhere in the table leave the chosen record current; a scope that did not move
// the cursor does not scroll the views; a chosen record that went away is not looked for.
void TestDataset::keepCurrentRecord() {
    Dataset ds("t", itemColumns());
    fillItems(ds); // 1/A 1/B 2/10 2/9 3/1
    ds.locate("CodPedido;CodItem", {2, "10"});
    {
        // It needs a name: an unnamed temporary would be destroyed at the end of this line and
        // restore the record before the changes were made.
        const KeepCurrentRecord chosen(ds, "CodPedido;CodItem");
        ds.locate("CodPedido;CodItem", {1, "B"});
        ds.edit();
        ds.fieldByName("Quant").setAsFloat(5);
        ds.post();
        // Leaves the cursor on 4/7, so returning to 2/10 when the block ends is the work of the
        // scope object.
        addItem(ds, 4, "7");
    }
    QCOMPARE(current(ds), QString("2/10"));
    QCOMPARE(walk(ds).size(), 6);

    ds.locate("CodPedido;CodItem", {2, "9"});
    // Created after the locate(), so a signal counted here comes from the block below.
    QSignalSpy scrolls(&ds, &Dataset::afterScroll);
    {
        const KeepCurrentRecord chosen(ds, "CodPedido;CodItem");
        ds.edit();
        ds.fieldByName("Quant").setAsFloat(1);
        ds.post();
    }
    QCOMPARE(scrolls.count(), 0);

    {
        const KeepCurrentRecord chosen(ds, "CodPedido;CodItem");
        // The chosen record 2/9 is gone, so the cursor stays where remove() put it, on the next
        // record, 3/1.
        ds.remove();
    }
    QCOMPARE(current(ds), QString("3/1"));

    Dataset vazia("v", itemColumns());
    vazia.open();
    {
        // The table is empty when the scope starts, so there is nothing to return to and the
        // record added inside stays current.
        const KeepCurrentRecord chosen(vazia, "CodPedido");
        addItem(vazia, 1, "A");
    }
    QCOMPARE(current(vazia), QString("1/A"));
}

// The tests use signals but no widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"

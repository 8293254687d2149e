/*
 * Checks a grid model with Qt's model tester while its dataset opens, filters, closes and is
 * detached, and checks how a value and a display mask become text. The model gets its columns from
 * field names and its rows from the dataset it is given. It follows the dataset's changes without
 * being told. The text checks run under two default locales, because the decimal separator comes
 * from the default locale.
 */
#include "DbTest.h"
#include "QtPrinters.h"
#include "platform/data/Query.h"
#include "platform/data/Values.h"
#include "platform/ui/DatasetModel.h"

#include <QAbstractItemModelTester>

// The grid's model stands apart from the grid: Qt's model tester watches it through what a
// dataset does to it (open, filter, close, edit, move), and its cells read as the program shows
// a value everywhere.
TEST_F(DbTest, TheDatasetModelKeepsQtsModelRules)
{
    database->exec("insert into accounts_dep.person(id, fio, s_staffpos_hl) values "
                   "(1, 'Белов', 'Токарь'), (2, 'Орлов', 'Маляр'), (3, 'Алексеев', NULL)");
    db::Query q(*connection);
    q.sql().add("select id, fio, s_staffpos_hl, id * 1.5 as rate from accounts_dep.person order by id");
    ui::DatasetModel model;
    // In Fatal mode, any broken model rule stops the test at the dataset change that caused it. So
    // each later open, filter, close and detach is also a check of the model.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A column that names no field of the query ('nosuch') stays in the grid and shows empty cells
    // instead of failing. Only rate gets a mask, with two decimals.
    model.setColumns({{.field = "fio", .title = "ФИО"},
                      {.field = "rate", .title = "Ставка", .displayFormat = "#0.00"},
                      {.field = "nosuch", .title = "Нет такого"},
                      {.field = "s_staffpos_hl", .title = "Должность"}});
    model.setDataset(&q);
    // A model attached to a closed query has no rows.
    EXPECT_EQ(model.rowCount(), 0);

    q.open();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "Орлов");
    // Row 1 has id 2, so rate is 2 * 1.5 = 3. Through '#0.00' that shows as '3,00', with the comma
    // of the default locale in place here.
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "3,00");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::DisplayRole).toString(), "");
    // Row 2's position is NULL in the database, and it shows as empty text.
    EXPECT_EQ(model.data(model.index(2, 3), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Ставка");

    q.setFilter("fio like 'О%'");
    q.setFiltered(true);
    // Only one of the three names starts with О, so the model follows the client filter down to
    // one row.
    EXPECT_EQ(model.rowCount(), 1);
    q.setFiltered(false);
    q.setRecNo(3);
    q.close();
    EXPECT_EQ(model.rowCount(), 0);
    q.open();
    // Detaching an open dataset empties the model even though the query stays open.
    model.setDataset(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DisplayText, OneWayFromAValueAndItsMaskToText)
{
    // Each case is a value, a mask and the expected text written with a point. The point is
    // swapped for the locale's separator before comparing. Null values give empty text and a
    // string ignores the mask. '#0' rounds 10.5 up to 11. '#0.00#' keeps two to three decimals, so
    // 10.5 gives 10.50 and 10.125 stays. -0.001 rounds to 0.00 with no minus sign.
    const std::tuple<QVariant, const char*, const char*> cases[] = {
        {QVariant(), "#0.00", ""},
        {QVariant(QMetaType(QMetaType::Double)), "#0.00", ""},
        {QVariant(2.005), "#0.00", "2.01"},
        {QVariant(7), "#0.000", "7.000"},
        {QVariant(10.5), "#0", "11"},
        {QVariant(10.5), "#0.00#", "10.50"},
        {QVariant(10.125), "#0.00#", "10.125"},
        {QVariant(10.5), "", "10.5"},
        {QVariant(qlonglong(12)), "", "12"},
        {QVariant(QString("текст")), "#0.00", "текст"},
        {QVariant(-0.001), "#0.00", "0.00"},
    };
    // The decimal separator is the default locale's: a comma in the office's, a point in C.
    const QLocale before;
    // The Russian and C locales differ in their separator, so both run the same table.
    for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const auto& [value, mask, text] : cases)
            EXPECT_EQ(db::displayText(value, mask), QString::fromUtf8(text).replace('.', locale.decimalPoint()))
                << value.toString().toStdString() << " " << mask << " " << locale.name().toStdString();
    }
    // After the default is restored, the next checks expect the comma of the locale that was in
    // place before the loop.
    QLocale::setDefault(before);
    // No digit grouping, whatever the locale groups by.
    EXPECT_EQ(db::displayText(QVariant(1234567.5)), QStringLiteral("1234567,5"));
    // A whole number is printed with no grouping either.
    EXPECT_EQ(db::displayText(QVariant(qlonglong(1234567))), QStringLiteral("1234567"));
}

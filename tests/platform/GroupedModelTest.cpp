/*
 * Checks ui::GroupedModel, which sits over a ui::DatasetModel and turns the dataset's rows, sorted
 * by a group field, into a header row for each group, the group's records and a footer row with
 * fixed texts and column sums. Each test wires a DatasetModel to the fixture's query, names the
 * group field and the footer, then opens, filters, edits or closes the query. It then reads the
 * grouped rows back through rowsOf or the mapping calls. The last test does the same through a
 * DbGrid, where the view's current row and the dataset's record follow each other.
 */
#include "DbTest.h"
#include "QtPrinters.h"
#include "platform/data/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/GroupedModel.h"

#include <QAbstractItemModelTester>

// A grid's rows in groups: the grouping stands between the dataset's model and the view, and Qt's
// model tester watches it through what the dataset does (open, filter, close, edit).

namespace {

using Kind = ui::GroupedModel::RowKind;

// Each row of the model as one text: "[A]" a header, "Белов 10" a record (its cells but the
// group's), "= ИТОГО: 25" a footer.
QStringList rowsOf(const ui::GroupedModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            // A record's group cell is skipped so that a record reads as its own cells, and empty
            // cells are dropped as well; that is why a group with no value shows as "[]".
            if (model.rowKind(row) == Kind::Record && column == model.groupColumn())
                continue;
            const QString text = model.data(model.index(row, column), Qt::DisplayRole).toString();
            if (!text.isEmpty())
                cells << text;
        }
        switch (model.rowKind(row)) {
        case Kind::Header:
            rows << "[" + cells.join(" ") + "]";
            break;
        case Kind::Footer:
            rows << "= " + cells.join(" ");
            break;
        case Kind::Record:
            rows << cells.join(" ");
            break;
        }
    }
    return rows;
}

// The group field is a column but a hidden one, so the model counts three columns while the grid
// shows two. The expected texts show rate with two decimals and a decimal comma.
const QList<ui::GridColumn> kColumns{{.field = "s_staffpos_hl", .title = "Должность", .visible = false},
                                     {.field = "fio", .title = "ФИО"},
                                     {.field = "rate", .title = "Ставка", .displayFormat = "#0.00"}};

// The footer puts a fixed text under fio and the rate sum under rate; the group column stays empty
// there and drops out of rowsOf.
const QList<ui::GroupFooterCell> kFooter{{.field = "fio", .text = "ИТОГО:"}, {.field = "rate", .sum = true}};

class GroupedModelTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Two positions with two persons each and one person with no position make three groups.
        // PostgreSQL sorts NULL last in an ascending order, so the empty group comes last.
        database->exec(
            "insert into accounts_dep.person(id, fio, s_staffpos_hl) values "
            "(1, 'Белов', 'Маляр'), (2, 'Орлов', 'Токарь'), (3, 'Алексеев', 'Маляр'), (4, 'Жуков', 'Токарь'), "
            "(5, 'Юдин', NULL)");
        query = std::make_unique<db::Query>(*connection);
        // rate is id * 1.5, so the sums are easy to trace: ids 3 and 1 give 4,50 + 1,50 = 6,00,
        // ids 4 and 2 give 9,00, and id 5 alone gives 7,50.
        query->sql().add("select id, fio, s_staffpos_hl, id * 1.5 as rate from accounts_dep.person "
                         "order by s_staffpos_hl, fio");
    }

    std::unique_ptr<db::Query> query;
};

}  // namespace

TEST_F(GroupedModelTest, KeepsQtsModelRulesWhateverTheDatasetDoes)
{
    ui::DatasetModel source;
    source.setColumns(kColumns);
    ui::GroupedModel model;
    // The tester is attached before any dataset is given, so every reset and row change after it
    // is checked, and Fatal stops the test at the first broken rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDatasetModel(&source);
    model.setGroupField("s_staffpos_hl");
    model.setFooter(kFooter);
    source.setDataset(query.get());
    // With the dataset given but not yet open, there are no rows at all, not even headers.
    EXPECT_EQ(model.rowCount(), 0);

    query->open();
    // Eleven rows: three headers, five records and three footers.
    EXPECT_EQ(rowsOf(model), QStringList({"[Маляр]", "Алексеев 4,50", "Белов 1,50", "= ИТОГО: 6,00", "[Токарь]",
                                          "Жуков 6,00", "Орлов 3,00", "= ИТОГО: 9,00", "[]", "Юдин 7,50",
                                          "= ИТОГО: 7,50"}));
    EXPECT_EQ(model.groupCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "ФИО");

    // The filter keeps one person in each of the first two groups. The group with no position
    // loses its only record, and its header and footer go with it.
    query->setFilter("fio like 'Ж%' or fio like 'Б%'");
    query->setFiltered(true);
    EXPECT_EQ(rowsOf(model), QStringList({"[Маляр]", "Белов 1,50", "= ИТОГО: 1,50", "[Токарь]", "Жуков 6,00",
                                          "= ИТОГО: 6,00"}));
    query->setFiltered(false);
    query->setRecNo(4);
    query->close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.groupCount(), 0);
    query->open();
    source.setColumns(kColumns.mid(1));  // the group's field no longer a column: no groups
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.rowKind(0), Kind::Record);
    // Taking the dataset away empties the model even though the query is still open.
    source.setDataset(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(GroupedModelTest, AnEditedRowChangesItsGroupsSumOrItsGroup)
{
    query->setUpdateTable("accounts_dep.person");
    ui::DatasetModel source;
    // Here the third column is id, so the footer sums integers and shows them without decimals.
    source.setColumns({kColumns[0], kColumns[1], {.field = "id", .title = "Номер"}});
    ui::GroupedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDatasetModel(&source);
    model.setGroupField("s_staffpos_hl");
    model.setFooter({{.field = "id", .sum = true}});
    source.setDataset(query.get());
    query->open();
    // Row 3 is the first group's footer, after its header and two records.
    ASSERT_EQ(model.data(model.index(3, 2), Qt::DisplayRole).toString(), "4");  // Маляр: 3 + 1

    query->setRecNo(2);  // Белов
    query->edit();
    query->field("id").setValue(11);
    // A field changed during the edit shows in the sum at once: 3 + 11 = 14.
    EXPECT_EQ(model.data(model.index(3, 2), Qt::DisplayRole).toString(), "14");
    // Moving the record to the other position takes it out of the first group, whose footer falls
    // to 3.
    query->field("s_staffpos_hl").setValue("Токарь");
    EXPECT_EQ(rowsOf(model).mid(0, 3), QStringList({"[Маляр]", "Алексеев 3", "= 3"}));
    // Cancel restores the id and the position, and with them the record's group and the group's
    // sum.
    query->cancel();
    EXPECT_EQ(rowsOf(model).mid(0, 4), QStringList({"[Маляр]", "Алексеев 3", "Белов 1", "= 4"}));
}

TEST_F(GroupedModelTest, RecordsMapToTheirDatasetRowsAndGroupRowsToNone)
{
    ui::DatasetModel source;
    source.setColumns(kColumns);
    ui::GroupedModel model;
    model.setDatasetModel(&source);
    // The field is given in capitals and the groups still form, so the group field is matched
    // without regard to case.
    model.setGroupField("S_STAFFPOS_HL");
    source.setDataset(query.get());
    query->open();
    // -1 marks headers and footers; footer rows are there although no footer was set in this test.
    // Records map to dataset rows 0 to 4 in order.
    const int rows[] = {-1, 0, 1, -1, -1, 2, 3, -1, -1, 4, -1};
    ASSERT_EQ(model.rowCount(), int(std::size(rows)));
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.sourceRowOf(row), rows[row]) << row;
        EXPECT_EQ(model.mapToSource(model.index(row, 1)).row(), rows[row]) << row;
        if (rows[row] >= 0) {
            EXPECT_EQ(model.rowOfSourceRow(rows[row]), row);
            EXPECT_EQ(model.mapFromSource(source.index(rows[row], 2)), model.index(row, 2));
            // Records can be selected, while group rows carry ItemIsEnabled alone, so a view
            // cannot select them.
            EXPECT_TRUE(model.flags(model.index(row, 1)) & Qt::ItemIsSelectable);
        } else {
            EXPECT_EQ(model.flags(model.index(row, 1)), Qt::ItemIsEnabled);
        }
    }
    // View row 4 is the second group's header, group index 1; its rate sum is 2 * 1.5 + 4 * 1.5 =
    // 9.
    EXPECT_EQ(model.groupOfRow(4), 1);
    EXPECT_DOUBLE_EQ(model.groupSum(1, 2), 9.0);
    // The header holds the group's value in the group's column only.
    EXPECT_EQ(model.data(model.index(4, 0), Qt::DisplayRole).toString(), "Токарь");
    EXPECT_EQ(model.data(model.index(4, 1), Qt::DisplayRole).toString(), "");
}

TEST_F(GroupedModelTest, AGroupedGridKeepsItsSelectionAndTheDatasetsRowOne)
{
    ui::DbGrid grid;
    grid.setColumns(kColumns);
    grid.setRowSelect(true);
    grid.setGrouping("s_staffpos_hl", kFooter);
    grid.setDataset(query.get());
    query->open();
    ASSERT_EQ(grid.viewModel()->rowCount(), 11);
    EXPECT_EQ(grid.currentIndex().row(), 1);  // the first record, under its header

    // recNo counts from 1, so 4 is the fourth record. In the view it comes after a header, two
    // records, a footer, a header and one record, which puts it at view row 6 and dataset row 3
    // counting from 0.
    query->setRecNo(4);  // Орлов
    EXPECT_EQ(grid.currentIndex().row(), 6);
    EXPECT_EQ(grid.datasetRowOf(6), 3);
    EXPECT_EQ(grid.viewRowOf(3), 6);

    grid.setCurrentIndex(grid.viewModel()->index(9, 1));  // Юдин
    EXPECT_EQ(query->field("fio").asString(), "Юдин");
    grid.setCurrentIndex(grid.viewModel()->index(7, 1));  // a footer: the dataset stays
    EXPECT_EQ(query->field("fio").asString(), "Юдин");

    // The header spans the row from the first column shown; header and footer rows are bold.
    EXPECT_EQ(grid.columnSpan(4, 1), 2);
    // Row 3 is a footer, row 4 a header and row 5 a record.
    EXPECT_TRUE(grid.viewCellStyle(3, 2).font.bold());
    EXPECT_TRUE(grid.viewCellStyle(4, 1).font.bold());
    EXPECT_FALSE(grid.viewCellStyle(5, 1).font.bold());
    // cellText takes a dataset row, not a view row: row 3 is the fourth record, not the footer
    // that is at view row 3.
    EXPECT_EQ(grid.cellText(3, 1), "Орлов");  // dataset rows as before

    query->close();
    // Closing empties the view and leaves it with no current index.
    EXPECT_EQ(grid.viewModel()->rowCount(), 0);
    EXPECT_FALSE(grid.currentIndex().isValid());
}

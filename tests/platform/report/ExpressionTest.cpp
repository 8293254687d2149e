/*
 * Tests report expressions as parsed, bound to a data row and evaluated against a report scope.
 * OneRow supplies one row of fields, a page number and two fixed running-sum slots. evaluate
 * parses a text, binds its names through the row's column lookup under the dataset name
 * "t_Report", evaluates it and formats the result with an optional mask. The first test compares
 * printed results, and the second checks that every bad text raises a ReportError naming the
 * expression.
 */
#include "ReportFixture.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportError.h"

using report::Expression;
using report::Value;

namespace {

// One row of the summary reports' kind, read on page 3, with two running sums.
class OneRow : public report::Scope {
public:
    // sum_time is 0 so it can be used as a divisor, and empty holds a null value; kolvo is a
    // 64-bit integer.
    MemoryRows rows{{"fio", "summa", "sum_time", "naimen", "color", "kolvo", "empty", "data"},
                    {{QString::fromUtf8("Белов Д.С."), 120.5, 0, 0, 35, qlonglong(7), QVariant(), QDate(2024, 3, 5)}}};
    // sum(...) reads these slots rather than adding rows: the first sum in an expression reads 250
    // and the second reads 0.
    std::vector<Value> sums{Value::number(250), Value::number(0)};

    QVariant field(int column) const override { return rows.value(0, column); }
    int pageNumber() const override { return 3; }
    Value sum(int slot) const override { return sums.at(slot); }
};

// A fresh scope is built for each call, so no case sees another's state.
QString evaluate(const QString& text, const QString& mask = QString())
{
    OneRow scope;
    Expression e = Expression::parse(text);
    e.bind([&](const QString& name) { return scope.rows.columnOf(name); }, "t_Report", 0);
    return e.evaluate(scope).display(mask);
}

}  // namespace

TEST(ReportExpression, EvaluatesWhatTheReportsWrite)
{
    struct Case {
        const char* expression;
        const char* mask;
        const char* printed;
    };
    // Results print with a comma decimal separator. Names are matched case-insensitively, with or
    // without the dataset prefix. Operators of equal rank group left to right, so 10-4-3 is 3, and
    // -summa+0.5 gives -120.5+0.5 = -120. '+' joins text, and a doubled quote stands for one
    // quote. A null field prints nothing, counts as 0 in arithmetic and as empty text. A division
    // by zero gives an empty result that stays empty through further arithmetic and STR, and a
    // comparison with it is false, so IF picks 'b'.
    const Case cases[] = {
        {"fio", "", "Белов Д.С."},
        {"t_Report.fio", "", "Белов Д.С."},
        {"T_REPORT.FIO", "", "Белов Д.С."},
        {"summa", "#0.000", "120,500"},
        {"summa/1.2", "#0.00", "100,42"},
        {"kolvo", "", "7"},
        {"kolvo", "#0.00", "7,00"},
        {"data", "", "05.03.2024"},
        {"1+2*3", "", "7"},
        {"(1+2)*3", "", "9"},
        {"-summa+0.5", "", "-120"},
        {"10-4-3", "", "3"},
        {"8/2/2", "", "2"},
        {"'a' + 'b'", "", "ab"},
        {"fio + ' ' + STR(kolvo)", "", "Белов Д.С. 7"},
        {"STR(2.5)", "", "2,5"},
        {"'О''Брайен'", "", "О'Брайен"},
        {"IF(naimen=0,'Готовая продукция','Заготовки')", "", "Готовая продукция"},
        {"if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')", "", " (RAL: 35)"},
        {"IF(naimen<>0 or color>=35, 1, 2)", "", "1"},
        {"IF(not (naimen=0) and color<=35, 1, 2)", "", "2"},
        {"IF(fio='Белов Д.С.', 'да', 'нет')", "", "да"},
        {"PAGENUMBER", "", "3"},
        {"sum(summa)", "#0.00", "250,00"},
        {"sum(summa)/sum(sum_time)", "#0.00", ""},  // the second sum (slot 1) is 0
        {"empty", "#0.00", ""},                     // a field without a value prints nothing
        {"empty+1", "", "1"},                       // and counts as 0 in arithmetic
        {"empty+empty", "", "0"},
        {"'x'+empty", "", "x"},
        {"STR(empty)", "", ""},
        {"summa/sum_time", "#0.00", ""},      // division by zero: an empty value
        {"summa/sum_time/1.2", "#0.00", ""},  // that stays empty
        {"summa/sum_time+1", "", ""},
        {"STR(summa/0)", "", ""},
        {"IF(summa/0 > 1, 'a', 'b')", "", "b"},
        {"2.5", "#0", "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluate(QString::fromUtf8(c.expression), c.mask), QString::fromUtf8(c.printed)) << c.expression;
    }
}

TEST(ReportExpression, BadTextIsAClearErrorNeverACrash)
{
    struct Case {
        const char* expression;
        const char* says;
    };
    // Positions count from 1: in "sd1+" the missing value is at 5, one past the end, and in "1 +*
    // 2" the "*" is the fourth character.
    const Case cases[] = {
        {"", "выражение пусто"},
        {"sd1+", "ожидается значение, а выражение кончилось (позиция 5)"},
        {"1 +* 2", "ожидается значение, а стоит «*» (позиция 4)"},
        {"(summa", "ожидается «)», а выражение кончилось"},
        {"summa)", "лишнее «)»"},
        {"sum(summa", "после значений SUM ожидается «)»"},
        {"IF(naimen=0,'a')", "IF принимает значений: 3, а дано 2"},
        {"STR()", "STR принимает значений: 1, а дано 0"},
        {"FOO(1)", "неизвестная функция «FOO»"},
        {"'без конца", "текст не закрыт кавычкой (позиция 1)"},
        {"summa # 2", "непонятный знак «#»"},
        {"1.2.3", "число «1.2.3» записано неверно"},
        {"nosuch + 1", "в данных нет поля «nosuch»"},
        {"w_Report.fio", "неизвестный набор данных «w_Report»"},
        {"sum(sum(summa))", "sum внутри sum"},
        {"sum(PAGENUMBER)", "PAGENUMBER внутри sum"},
    };
    // A text that raises no error fails the case; a raised error must start with the quoted
    // expression and contain the expected phrase.
    for (const Case& c : cases) {
        try {
            evaluate(QString::fromUtf8(c.expression));
            ADD_FAILURE() << "no error for " << c.expression;
        } catch (const report::ReportError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << c.expression << ": " << e.text().toStdString();
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Выражение «%1»").arg(QString::fromUtf8(c.expression))))
                << e.text().toStdString();
        }
    }
}

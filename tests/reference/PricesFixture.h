#pragma once

#include "ReferenceFixture.h"
#include "base/Unit6.h"
#include "reference/Unit4.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <initializer_list>

struct NormRow {
    int norma;
    double price;
    int prize;
};

// The operations of a small workshop. Listed (they have norms), in the list's order of mark,
// kind and category:
//   57 КР-101 Гибка    blanks    one norm 8
//   56 КР-101 Резка    finished  norms 12.5 and 10.25
//   58 ПЛ-200 Покраска finished  one norm 30
//   7778 and 7777, the two hourly works, one norm 0 each
// and 59 КР-102 Резка in category 2, carried over without norms (only the price list shows it).
class PricesTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        addGroup(5, "Кронштейны");
        addProduct(34, "КР-101", 5);
        addProduct(35, "КР-102", 5);
        addProduct(36, "ПЛ-200", 5);
        addKind(3, "Резка");
        addKind(4, "Гибка  ");
        addKind(5, "Покраска");
        addPricedOperation(56, 34, 3, 0, "0", {{100, 12.5, 0}, {200, 10.25, 5}});
        addPricedOperation(57, 34, 4, 1, "8.4", {{50, 8, 0}});
        addPricedOperation(58, 36, 5, 0, "30", {{1, 30, 0}});
        addPricedOperation(59, 35, 3, 2, "7.5", {});
        continueIds();
    }

    void addPricedOperation(int id, int product, int kind, int category, const char* cenaNew, std::initializer_list<NormRow> norms)
    {
        db->exec(QStringLiteral("insert into accounts_dep.oper(id, i_id, vid, naimen, cena_new) values (%1, %2, %3, %4, %5)")
                     .arg(id)
                     .arg(product)
                     .arg(kind)
                     .arg(category)
                     .arg(QLatin1String(cenaNew)));
        for (const NormRow& n : norms)
            db->exec(QStringLiteral("insert into accounts_dep.norm(o_id, norma, price, prize) values (%1, %2, %3, %4)")
                         .arg(id)
                         .arg(n.norma)
                         .arg(n.price)
                         .arg(n.prize));
    }

    // The step to run in the operations list when it is shown next; the list is closed after it.
    void expectList(std::function<void()> step)
    {
        modal->expect(Form4, [step] {
            step();
            if (Form4->isShowing())
                Form4->Button4->click();
        });
    }
    // The operations list as the editor, with the step run in it.
    void inList(std::function<void()> step)
    {
        expectList(std::move(step));
        Form4->ShowEditor();
    }

    // The current operation of the list.
    int currentOperation() { return DataModule6->Oper.field("id").asInteger(); }
    void moveTo(int operation) { ASSERT_TRUE(DataModule6->Oper.locate("id", operation)) << operation; }

    int norms(const QString& where) { return count("select count(*) from accounts_dep.norm where " + where); }
    int operations(const QString& where) { return count("select count(*) from accounts_dep.oper where " + where); }
};

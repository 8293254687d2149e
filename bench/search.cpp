// The search box of the operations list ("Цены") over every operation of the workshop, some
// 12,000 rows, typed as a user types a mark, then erased again. A keystroke refilters the list
// and gives the grid its new rows; the window is then painted once per frame, which is measured
// apart (painting the visible rows costs the same whatever the list holds).
#include "Bench.h"
#include "Program.h"
#include "base/Unit6.h"
#include "reference/Unit4.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::Program program;
    bench::Modal modal;
    std::vector<double> keystrokes;
    std::vector<double> paints;
    int rows = 0;
    modal.onShown(Form4, [&] {
        rows = DataModule6->Oper.recordCount();
        const QString typed = QStringLiteral("ПРФ-11");
        auto key = [&](auto press) {
            keystrokes.push_back(bench::measure(1, press).median);
            paints.push_back(bench::measure(1, [] { QApplication::processEvents(); }).median);
        };
        for (int round = 0; round < 5; ++round) {
            for (const QChar c : typed)
                key([&] {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(Form4->Edit1, &press);
                });
            for (int i = 0; i < typed.size(); ++i)
                key([&] { QTest::keyClick(Form4->Edit1, Qt::Key_Backspace); });
        }
    });
    Form4->ShowEditor();
    std::sort(keystrokes.begin(), keystrokes.end());
    std::sort(paints.begin(), paints.end());
    std::fprintf(stderr, "%d operations listed, %zu keystrokes\n", rows, keystrokes.size());
    bench::figure(QStringLiteral("search box of the operations list, per keystroke over %1 rows").arg(rows),
                  keystrokes[keystrokes.size() / 2], -1, QString(), QStringLiteral("<=2"));
    bench::figure(QStringLiteral("the list painted after a keystroke (once per frame)"), paints[paints.size() / 2], -1,
                  QString(), QStringLiteral("-"));
    return 0;
}

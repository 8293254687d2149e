// The program's memory after a user has opened every window once on the workshop: logged in,
// the journal on a busy date, every item of its menu and every button that opens a window
// (the record dialog, the household journal), the norms from the prices list.
#include "Bench.h"
#include "Program.h"
#include "app/Unit23.h"
#include "journal/Unit1.h"
#include "reference/Unit4.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cstdio>
#include <functional>

namespace {

// Every item of the menu that does something: submenus are walked, "Выход" is left for last.
void triggerAll(const QList<QAction*>& actions, QAction* exit)
{
    for (QAction* action : actions) {
        if (action->menu())
            triggerAll(action->menu()->actions(), exit);
        else if (action != exit && !action->isSeparator() && action->isEnabled())
            action->trigger();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::forgetRecordedBuild();
    const double before = bench::residentMiB();
    bench::Program program;
    bench::Modal modal;
    const double started = bench::residentMiB();
    modal.onShown(Form4, [] { Form4->OpenNorms(); });
    modal.onShown(Form1, [] {
        Form1->DateT->setDate(bench::journalDate());
        Form1->DateTCloseUp();
        triggerAll(Form1->MainMenu1->actions(), Form1->MenuItem("N5"));
        Form1->Button1->click();  // the record dialog, to add
        Form1->Button2->click();  // and to change the current record
        Form1->Button5->click();  // the household works journal
        QApplication::processEvents();
    });
    Form23->Edit1->setText(QStringLiteral("6283"));
    Form23->Button1->click();
    const double resident = bench::residentMiB();
    std::fprintf(stderr, "windows shown: %s\nresident %.0f MiB before the program, %.0f MiB after start-up\n",
                 qPrintable(modal.shown().join(QStringLiteral(", "))), before, started);
    bench::figure(QStringLiteral("memory after opening every window once (%1 windows; peak %2 MiB)")
                      .arg(modal.shown().size())
                      .arg(bench::peakMiB(), 0, 'f', 0),
                  resident, -1, QString(), QStringLiteral("-"), QStringLiteral("MiB"));
    return 0;
}

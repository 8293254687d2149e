// How long the operations list takes to export 5,000 operations to a spreadsheet ("Excel"): the
// whole press of the button (query, 20,000 cells, the caption's progress with the pending
// events run after each row, the .xlsx file written), and its parts.
//
//   build/bench/price_list_export [runs]
#include "BenchSupport.h"
#include "MessageRecorder.h"
#include "SheetCapture.h"
#include "TestDatabase.h"
#include "base/Excel.h"
#include "app/Forms.h"
#include "base/Unit6.h"
#include "reference/Unit4.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    TestDatabase db;
    std::printf("generating 5,000 operations (500 products x 5 kinds x 2 categories) with their norms…\n");
    db.exec("insert into accounts_dep.vid_oper(vid) select 'Операция ' || n from generate_series(1, 5) n");
    db.exec("insert into cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, id_class_item) "
            "select 'ИЗД-' || lpad(n::text, 4, '0'), '', 6, 0.1, 1 from generate_series(1, 500) n");
    db.exec("insert into accounts_dep.oper(i_id, vid, naimen, cena_new) "
            "select g.id, v.id, c, round((1 + random() * 40)::numeric, 2) from cmn_gds_and_srv.gds_and_srv g "
            "cross join accounts_dep.vid_oper v cross join generate_series(0, 1) c where g.id < 7777 and v.id < 7777");
    db.exec("insert into accounts_dep.norm(o_id, norma, prize, price) select id, 100, 0, cena_new from accounts_dep.oper "
            "where id < 7777");
    db.exec("analyze");

    MessageRecorder messages;
    SheetCapture capture;
    DataModule6 = new TDataModule6();
    DataModule6->OpenConnection(db.connectionString());
    CreateForms();

    // The list open in the editor and shown, as the user sees it when pressing "Excel": the
    // button's caption is painted anew as the rows go.
    DataModule6->Oper.open();
    Form4->show();
    QApplication::processEvents();
    const BenchFigure press = measure(runs, [] { Form4->Button5Click(); });
    const sheet::Workbook* book = ListExportsExcel->activeWorkbook();
    std::printf("cells of the last workbook: %lld, caption at the end: %s, workbooks written: %lld\n",
                static_cast<long long>(book->sheet(1)->cells().size()), qPrintable(Form4->Button5->text()),
                static_cast<long long>(capture.opened.size()));
    report("press of \"Excel\": query, cells, progress, .xlsx", press);

    const BenchFigure query = measure(runs, [] {
        Form4->XLS_Rep.open();
        Form4->XLS_Rep.close();
    });
    report("  the export query alone (XLS_Rep, 5,002 rows)", query);

    const QString path = QDir(capture.folder()).filePath("again.xlsx");
    const BenchFigure file = measure(runs, [&] { sheet::writeXlsx(*book, path); });
    report("  writing the .xlsx of 20,012 cells alone", file);

    if (!messages.all().isEmpty())
        std::printf("messages shown: %s\n", qPrintable(messages.texts().join(" | ")));

    Form4->hide();
    DataModule6->Oper.close();
    DestroyForms();
    delete DataModule6;
    DataModule6 = nullptr;
    ListExportsExcel.reset();
    return 0;
}

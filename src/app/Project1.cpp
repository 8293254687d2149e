// The program's entry.
#include "app/Forms.h"
#include "base/Startup.h"
#include "base/Unit6.h"
#include "journal/Unit1.h"
#include "platform/ui/Messages.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tabel"));
    UseOfficeLocale();
    // The login window decides when the program ends, not the last window that hides.
    QApplication::setQuitOnLastWindowClosed(false);
    int result = 1;
    try {
        Form1 = new TForm1();
        if (Form1->FormCreate(QApplication::arguments(), CreateLoginWindow)) {
            CreateForms();
            result = app.exec();
        }
    } catch (const std::exception& e) {
        ui::showApplicationError(QString::fromUtf8(e.what()));
    }
    DestroyForms();
    delete DataModule6;
    DataModule6 = nullptr;
    return result;
}

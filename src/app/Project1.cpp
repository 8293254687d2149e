// The program's entry.
#include "app/Startup.h"
#include "platform/ui/Messages.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tabel"));
    try {
        if (!ConnectDataModule(QApplication::arguments()))
            return 1;
        return 0;
    } catch (const std::exception& e) {
        ui::showApplicationError(QString::fromUtf8(e.what()));
        return 1;
    }
}

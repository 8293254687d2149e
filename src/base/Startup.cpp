#include "Startup.h"

#include "ConnectionString.h"
#include "Unit6.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QLocale>

bool ConnectDataModule(const QStringList& arguments, const std::function<void()>& next)
{
    if (!DataModule6)
        DataModule6 = new TDataModule6(QCoreApplication::instance());
    try {
        DataModule6->OpenConnection(DatabaseAddressFrom(arguments));
        if (next)
            next();
        return true;
    } catch (const std::exception&) {
        ui::showError(QStringLiteral("Подключение к БД отсутсвует!!!"), QStringLiteral("Ошибка!"));
        return false;
    }
}

void UseOfficeLocale()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

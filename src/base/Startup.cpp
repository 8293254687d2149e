/*
 * Start-up steps. ConnectDataModule creates the shared data module on its first call and opens the
 * connection from the arguments. It runs the next step only after the connection has opened.
 * UseOfficeLocale sets the Russian default locale every time, but installs Qt's own translations
 * only once.
 */
#include "Startup.h"

#include "ConnectionString.h"
#include "Unit6.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

bool ConnectDataModule(const QStringList& arguments, const std::function<void()>& next)
{
    // The module is created once and owned by the application object, so a second call reuses it
    // and only reopens the connection.
    if (!DataModule6)
        DataModule6 = new TDataModule6(QCoreApplication::instance());
    try {
        DataModule6->OpenConnection(DatabaseAddressFrom(arguments));
        if (next)
            next();
        return true;
    } catch (const std::exception&) {
        // A std::exception thrown by next also lands here, so a failed next step shows the same
        // message and also gives false.
        ui::showError(QStringLiteral("Подключение к БД отсутсвует!!!"), QStringLiteral("Ошибка!"));
        return false;
    }
}

void UseOfficeLocale()
{
    const QLocale office(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(office);
    // Qt's own windows (the print and file dialogs, the standard buttons) in the office's language,
    // from Qt's translations for it (Debian's qt6-translations-l10n); without them, in English.
    static QTranslator* qtTexts = nullptr;
    // Installs at most once per process, and not at all without an application object, though the
    // default locale above is still set.
    if (qtTexts || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // The translator is released to its parent only when it loaded and was installed; otherwise
    // unique_ptr deletes it on return.
    if (translator->load(office, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        qtTexts = translator.release();
}

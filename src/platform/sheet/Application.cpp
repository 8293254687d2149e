/*
 * Keeps one shared spreadsheet application for as long as some caller holds it, and names new
 * workbooks with a process-wide counter. When it becomes visible, it writes each changed workbook
 * to a stamped .xlsx file in the output folder and hands that file to the current opener. The
 * opener and the folder are process-wide; an empty folder means a subfolder of the system temp
 * directory.
 */
#include "Application.h"

#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

namespace sheet {

namespace {

const char* kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// The desktop's own program for .xlsx files, else a spreadsheet program found on the PATH.
class DesktopOpener : public Opener {
public:
    bool open(const QString& path) override
    {
        // The desktop's handler is used only when one is registered for the .xlsx type; otherwise
        // the listed programs are tried in order and the first one found is started. The result
        // says whether a process started, not whether it opened the file.
        if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() && hasDefaultProgram())
            return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
        for (const char* program : {"libreoffice", "localc", "soffice", "gnumeric", "et"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
            if (found.isEmpty())
                continue;
            QStringList args{path};
            if (QString::fromLatin1(program) == QLatin1String("libreoffice") || QString::fromLatin1(program) == QLatin1String("soffice"))
                args.prepend(QStringLiteral("--calc"));
            return QProcess::startDetached(found, args);
        }
        return false;
    }

private:
    static bool hasDefaultProgram()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            return false;
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(kXlsxType)});
        // Waits at most 3 seconds; an empty answer means no program is registered.
        if (!query.waitForFinished(3000))
            return false;
        return !query.readAllStandardOutput().trimmed().isEmpty();
    }
};

DesktopOpener desktop;
Opener* opener = &desktop;
QString folder;
// Not owning: once every holder drops the instance, the next activeOrNew makes a new one.
std::weak_ptr<Application> active;
// Counts across instances, so book names keep rising within one process.
int booksMade = 0;

QString folderPath()
{
    return folder.isEmpty() ? QDir::temp().filePath(QStringLiteral("tabel-excel")) : folder;
}

}  // namespace

std::shared_ptr<Application> Application::activeOrNew()
{
    if (auto running = active.lock())
        return running;
    // The folder is made before the instance is registered, so a failure leaves nothing active.
    if (!QDir().mkpath(folderPath()))
        throw std::runtime_error("cannot make " + folderPath().toStdString());
    auto made = std::make_shared<Application>();
    active = made;
    return made;
}

Workbook* Application::addWorkbook()
{
    m_books.emplace_back(QStringLiteral("Книга%1").arg(++booksMade));
    return &m_books.back();
}

Workbook* Application::openWorkbook(const QString&)
{
    return nullptr;
}

void Application::setVisible(bool on)
{
    m_visible = on;
    if (!on)
        return;
    for (Workbook& book : m_books)
        if (book.modified())
            show(book);
}

void Application::show(Workbook& book)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString path = QDir(folderPath()).filePath(
        QStringLiteral("%1-%2-%3.xlsx").arg(book.name(), stamp).arg(QCoreApplication::applicationPid()));
    try {
        QDir().mkpath(folderPath());
        writeXlsx(book, path);
    } catch (const std::exception& e) {
        ui::showError(QStringLiteral("Не удалось сохранить книгу %1: %2").arg(book.name(), QString::fromUtf8(e.what())),
                      QStringLiteral("Ошибка Microsoft Excel"));
        return;
    }
    // Marked unchanged only after a successful write; a failed write keeps it modified so the next
    // setVisible(true) tries again, and a failed opener still leaves the saved file.
    book.setFileName(path);
    book.setModified(false);
    if (!opener->open(path))
        ui::showMessage(QStringLiteral("Программа для работы с таблицами не найдена.\nКнига сохранена в файл:\n%1").arg(path),
                        QStringLiteral("Microsoft Excel"), ui::Icon::Information, ui::Buttons::Ok);
}

void Application::setOutputFolder(const QString& path)
{
    folder = path;
}

QString Application::outputFolder()
{
    return folderPath();
}

Opener* Application::setOpener(Opener* next)
{
    Opener* previous = opener;
    opener = next ? next : &desktop;
    return previous;
}

}  // namespace sheet

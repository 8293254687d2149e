// From the start of the program to its login window shown (painted) on the workshop: the
// process started, the connection opened, every window created. The bench starts itself as the
// program (the program's own entry, compiled in) and watches for the login's first paint.
//
//   startup            measures (7 starts) and prints the figure
//   startup --program  is the program, which ends once its login window is painted
#include "Bench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <cstdio>
#include <cstring>

#define main TabelMain
#include "app/Project1.cpp"
#undef main

namespace {

bool watching = false;

// Ends the program at the first paint of the login window.
class LoginShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->inherits("TForm23")) {
            std::printf("shown\n");
            std::fflush(stdout);
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

void watchForLogin()
{
    if (watching)
        QCoreApplication::instance()->installEventFilter(new LoginShown);
}
Q_COREAPP_STARTUP_FUNCTION(watchForLogin)

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0) {
        watching = true;
        const QByteArray database = bench::databaseName().toUtf8();
        char* programArgs[] = {argv[0], const_cast<char*>(database.constData()), const_cast<char*>("localhost"), nullptr};
        int programArgc = 3;
        return TabelMain(programArgc, programArgs);
    }

    QCoreApplication app(argc, argv);
    // Any build may start: the version row is the one of a database nobody has used yet.
    bench::forgetRecordedBuild();
    std::vector<double> starts;
    for (int i = 0; i < 7; ++i) {
        QProcess program;
        QElapsedTimer timer;
        timer.start();
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--program")});
        while (program.state() != QProcess::NotRunning && !program.canReadLine())
            program.waitForReadyRead(10000);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const QByteArray line = program.readLine().trimmed();
        program.waitForFinished(10000);
        if (line != "shown")
            qFatal("the program ended without showing its login window: %s", program.readAllStandardError().constData());
        starts.push_back(ms);
    }
    std::sort(starts.begin(), starts.end());
    bench::figure(QStringLiteral("start to the login window shown"), starts[starts.size() / 2], -1, QString(),
                  QStringLiteral("<1000"));
    return 0;
}

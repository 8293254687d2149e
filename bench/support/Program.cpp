/*
 * Stands in for the running program inside a benchmark process. Program installs itself as the
 * message backend and builds the data module and forms, and Modal installs itself as the modal
 * runner. Each destructor puts back the backend it replaced, so the objects must be destroyed in
 * reverse order of creation.
 */
#include "Program.h"

#include "Bench.h"
#include "app/Forms.h"
#include "base/Unit6.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

namespace bench {

Program::Program() : m_previous(ui::setMessageBackend(this))
{
    DataModule6 = new TDataModule6();
    DataModule6->OpenConnection(address());
    CreateForms();
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->ShiftQuery(shift).param(QStringLiteral("ok")).setText(QStringLiteral("ta"));
}

Program::~Program()
{
    DestroyForms();
    delete DataModule6;
    DataModule6 = nullptr;
    ui::setMessageBackend(m_previous);
}

ui::Answer Program::show(const QString& text, const QString&, ui::Icon, ui::Buttons buttons)
{
    m_messages << text;
    // Every YesNo question is answered No, and any other message with Ok.
    return buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
}

Modal::Modal() : m_previous(ui::ModalRunner::setBackend(this)) {}

Modal::~Modal()
{
    ui::ModalRunner::setBackend(m_previous);
}

void Modal::run(ui::Form& form)
{
    m_shown << form.objectName();
    form.show();
    form.activate();
    QApplication::processEvents();
    // processEvents lets the form paint and react; a form that closed itself during that gets no
    // step.
    if (!form.isShowing())
        return;
    // Forms without a step get an empty function, which is skipped.
    const auto step = m_steps.value(&form);
    if (step)
        step();
    if (form.isShowing())
        form.Close();
}

namespace {

double statusMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpression line(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(key)));
    const auto match = line.match(text);
    // A line such as "VmRSS:  12288 kB" gives 12 MiB; the result is -1 when the file or the key is
    // missing.
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

}  // namespace

double residentMiB()
{
    return statusMiB("VmRSS");
}

double peakMiB()
{
    return statusMiB("VmHWM");
}

}  // namespace bench

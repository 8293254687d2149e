#pragma once

#include "platform/sheet/Application.h"

#include <QStringList>
#include <QTemporaryDir>

// Points the spreadsheet output at a folder of the test and records the files that would have
// been opened on the desktop instead of opening them.
class SheetCapture : public sheet::Opener {
public:
    SheetCapture() : m_previous(sheet::Application::setOpener(this)) { sheet::Application::setOutputFolder(m_dir.path()); }
    ~SheetCapture() override
    {
        sheet::Application::setOpener(m_previous);
        sheet::Application::setOutputFolder(QString());
    }

    bool open(const QString& path) override
    {
        opened << path;
        return desktopHasProgram;
    }

    QString folder() const { return m_dir.path(); }

    QStringList opened;
    bool desktopHasProgram = true;

private:
    QTemporaryDir m_dir;
    sheet::Opener* m_previous;
};

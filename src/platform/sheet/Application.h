#pragma once

#include "Workbook.h"

#include <QString>
#include <list>
#include <memory>

namespace sheet {

// Starts the desktop's spreadsheet program on a file; false when there is none to start.
class Opener {
public:
    virtual ~Opener() = default;
    virtual bool open(const QString& path) = 0;
};

// The spreadsheet application the exports fill: workbooks kept in memory, written as .xlsx files
// into the output folder and opened on the desktop when the application is made visible.
class Application {
public:
    // The instance an export already holds, or a new one. Throws std::runtime_error when no
    // workbook could be written (the output folder cannot be made).
    static std::shared_ptr<Application> activeOrNew();

    Workbook* addWorkbook();
    // Workbooks are only made here, never read from files: an existing file cannot be opened.
    Workbook* openWorkbook(const QString& path);
    Workbook* activeWorkbook() { return m_books.empty() ? nullptr : &m_books.back(); }
    int workbookCount() const { return int(m_books.size()); }

    // Making it visible writes every workbook changed since it was last shown and opens it.
    void setVisible(bool on);
    bool visible() const { return m_visible; }

    static void setOutputFolder(const QString& folder);
    static QString outputFolder();
    // Replaces the desktop opener (tests); nullptr restores it. Returns the previous one.
    static Opener* setOpener(Opener* opener);

private:
    void show(Workbook& book);

    std::list<Workbook> m_books;
    bool m_visible = false;
};

}  // namespace sheet

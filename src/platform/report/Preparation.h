#pragma once

#include "Pages.h"

#include <memory>

namespace db {
class Dataset;
}

namespace report {

class Layout;
class Report;
class Rows;

// A report being laid out, a page at a time: the preview shows the first page as soon as it is
// made and lets the rest follow. The report and the rows must stay as they are while it lives.
// Whatever does not parse throws ReportError from the constructor, before any page.
class Preparation {
public:
    Preparation(const Report& report, const Rows& rows);
    // The rows of a dataset as it shows them (filtered and sorted), read without moving it.
    Preparation(const Report& report, const db::Dataset& data);
    ~Preparation();
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

    bool finished() const;
    // The pages complete so far: every page once finished.
    int pageCount() const;
    // A page, laid out first if it is not yet (index from 0, below the count once finished).
    const Page& page(int index);

    // Lays out until that many pages are complete, or to the end.
    void prepareUntil(int pages);
    // Lays out for about that long; true while pages remain to be made.
    bool prepareFor(int milliseconds);

    // The report as far as it is laid out (its last page may still be filling).
    const PreparedReport& sofar() const;
    // Lays out the rest; the whole report.
    const PreparedReport& finish();
    // The whole report, moved out: the preparation is spent.
    PreparedReport takeAll();

private:
    std::unique_ptr<Rows> m_ownRows;
    std::unique_ptr<Layout> m_layout;
};

}  // namespace report

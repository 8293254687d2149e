#pragma once

// The pages a report's preview would show, written as PDF instead: a print as the user would
// make it from the preview, without the preview window.

#include "platform/report/Painting.h"
#include "platform/report/Preview.h"

#include <QString>

namespace bench {

class PdfPreview : public report::Previewer {
public:
    explicit PdfPreview(QString path) : m_path(std::move(path)), m_previous(report::setPreviewer(this)) {}
    ~PdfPreview() override { report::setPreviewer(m_previous); }
    PdfPreview(const PdfPreview&) = delete;
    PdfPreview& operator=(const PdfPreview&) = delete;

    void show(const report::PreparedReport& pages) override
    {
        report::writePdf(pages, m_path);
        pageCount = pages.pageCount();
    }
    int pageCount = 0;

private:
    QString m_path;
    report::Previewer* m_previous;
};

}  // namespace bench

#pragma once

#include "platform/report/Preview.h"

#include <vector>

// Records the reports a test sends to the print preview instead of showing the preview.
class PreviewCapture : public report::Previewer {
public:
    PreviewCapture() : m_previous(report::setPreviewer(this)) {}
    ~PreviewCapture() override { report::setPreviewer(m_previous); }

    void show(const report::PreparedReport& prepared) override
    {
        shown.push_back(prepared);
        if (whileShown)
            whileShown();
    }

    std::vector<report::PreparedReport> shown;
    // Runs while the preview is open (what a user might press meanwhile).
    std::function<void()> whileShown;

private:
    report::Previewer* m_previous;
};

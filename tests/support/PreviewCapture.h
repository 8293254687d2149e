#pragma once

#include "platform/report/Preparation.h"
#include "platform/report/Preview.h"

#include <functional>
#include <vector>

// Records the reports a test sends to the print preview instead of showing the preview: each laid
// out whole.
class PreviewCapture : public report::Previewer {
public:
    PreviewCapture() : m_previous(report::setPreviewer(this)) {}
    ~PreviewCapture() override { report::setPreviewer(m_previous); }

    void show(report::Preparation& preparation) override
    {
        shown.push_back(preparation.finish());
        if (whileShown)
            whileShown();
    }

    std::vector<report::PreparedReport> shown;
    // Runs while the preview is open (what a user might press meanwhile).
    std::function<void()> whileShown;

private:
    report::Previewer* m_previous;
};

#pragma once

#include "Form.h"

#include <QElapsedTimer>
#include <QString>

#include <optional>

class QAbstractButton;

namespace ui {

// The progress of a long export in the caption of its button, "Excel (k из N)". The caption
// follows every row, while the window is painted and pending events run at screen rate (after
// the first row, then about every 16 ms, and after the last): an export of thousands of rows is
// not spent repainting its button, and a user still sees it count and can move the window.
// Meanwhile the button's window is busy (Form::Busy), so that no other command of it (nor a second
// export, nor closing it) runs in the middle of the export.
class ExportProgress {
public:
    explicit ExportProgress(QAbstractButton* button, QString caption = QStringLiteral("Excel"));
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // "Excel (done из total)".
    void show(int done, int total);
    // "Excel (done из ...)", for an export that does not count its rows ahead.
    void showOpenEnded(int done);

private:
    void paintAtScreenRate(bool last);

    QAbstractButton* m_button;
    QString m_caption;
    std::optional<Form::Busy> m_busy;
    QElapsedTimer m_sinceEvents;
};

}  // namespace ui

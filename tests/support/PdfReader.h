#pragma once

#include <QString>
#include <QStringList>

// A PDF file read back through Qt's PDF module: its pages and the text of each. The module's text
// extraction breaks lines where it guesses a column (now and then after every letter), so the
// texts are kept without blanks and line breaks: compare with spaceless() texts.
struct PdfContents {
    bool loaded = false;
    QStringList pageTexts;  // one per page, without blanks
    int pageCount() const { return int(pageTexts.size()); }
};

QString spaceless(const QString& text);

PdfContents readPdf(const QString& path);

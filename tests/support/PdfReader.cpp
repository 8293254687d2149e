/*
 * Reads each page's text through Qt's PDF module and strips every whitespace character, like
 * spaceless().
 */
#include "PdfReader.h"

#include <QPdfDocument>
#include <QPdfSelection>

QString spaceless(const QString& text)
{
    QString result;
    for (const QChar c : text)
        if (!c.isSpace())
            result += c;
    return result;
}

PdfContents readPdf(const QString& path)
{
    PdfContents contents;
    QPdfDocument document;
    // A file that fails to load gives loaded false and no pages.
    if (document.load(path) != QPdfDocument::Error::None)
        return contents;
    contents.loaded = true;
    for (int page = 0; page < document.pageCount(); ++page)
        contents.pageTexts << spaceless(document.getAllText(page).text());
    return contents;
}

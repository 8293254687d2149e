#pragma once

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QtEndian>
#include <hb.h>

// Faces of the font packages the set-up installs, each registered with Qt under a family name of
// the test's own: the test gets that very file whatever else the machine has (the same family in
// another format, "Arial" matched to any face). Alone under its name, a face has no bold and no
// italic: asked for them, the painter adds its own.
namespace test_faces {

// TrueType outlines (fonts-liberation2), CFF outlines and a Type 1 font (fonts-urw-base35).
inline const char* const kTrueTypeFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const char* const kCffFile = "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf";
inline const char* const kType1File = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// A name table of format 0 naming the family, its style "Regular", the full and PostScript names.
inline QByteArray nameTable(const QString& family)
{
    const QString postScript = QString(family).remove(QLatin1Char(' '));
    const std::pair<quint16, QString> names[] = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postScript}};
    const auto append16 = [](QByteArray& out, quint16 v) {
        char b[2];
        qToBigEndian<quint16>(v, b);
        out.append(b, 2);
    };
    QByteArray table, strings;
    append16(table, 0);
    append16(table, quint16(std::size(names)));
    append16(table, quint16(6 + 12 * std::size(names)));
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            append16(utf16, c.unicode());
        for (quint16 v : {quint16(3), quint16(1), quint16(0x409), id, quint16(utf16.size()), quint16(strings.size())})
            append16(table, v);
        strings += utf16;
    }
    return table + strings;
}

// Registers the font file under the family name; the name, or an empty text when the file is not
// there or Qt refuses it.
inline QString registerFace(const QString& path, const QString& family)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    hb_blob_t* blob =
        hb_blob_create(data.constData(), unsigned(data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_face_t* renamed = hb_face_builder_create();
    hb_tag_t tags[64];
    unsigned int count = 64;
    hb_face_get_table_tags(face, 0, &count, tags);
    for (unsigned int i = 0; i < count; ++i) {
        if (tags[i] == HB_TAG('n', 'a', 'm', 'e'))
            continue;
        hb_blob_t* table = hb_face_reference_table(face, tags[i]);
        hb_face_builder_add_table(renamed, tags[i], table);
        hb_blob_destroy(table);
    }
    const QByteArray name = nameTable(family);
    hb_blob_t* nameBlob =
        hb_blob_create(name.constData(), unsigned(name.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    hb_face_builder_add_table(renamed, HB_TAG('n', 'a', 'm', 'e'), nameBlob);
    hb_blob_destroy(nameBlob);
    hb_blob_t* result = hb_face_reference_blob(renamed);
    unsigned int length = 0;
    const char* bytes = hb_blob_get_data(result, &length);
    const QByteArray font(bytes, qsizetype(length));
    hb_blob_destroy(result);
    hb_face_destroy(renamed);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    const int id = QFontDatabase::addApplicationFontFromData(font);
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family) ? family : QString();
}

// The Type 1 Nimbus Sans registered as "Tabel Type1": its names are text in the font's clear
// part, replaced by names of the same length so that nothing after them moves.
inline QString registerType1Face()
{
    QFile file(kType1File);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    data.replace("Nimbus Sans", "Tabel Type1").replace("NimbusSans", "TabelType1");
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QString family = QStringLiteral("Tabel Type1");
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family) ? family : QString();
}

}  // namespace test_faces

/*
 * Answers download requests under one path prefix with documents built in memory: a PDF for names
 * ending in .pdf, a small Word file for other names. install() wraps handle() as an endpoint,
 * url() builds links in the shape handle() takes apart, and document() makes the bytes. Nothing is
 * read from disk and no state is kept, so the same name gives the same bytes each time.
 */
#include "tests/support/localservice/DemoAttachFiles.h"

#include <QDataStream>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QUrl>

#include "tests/support/http/HttpTestServer.h"

namespace {
const char* const kPrefix = "/qtask/api/file/down/";

// CRC-32 as ZIP uses it, one bit at a time without a table. 0u - (crc & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is mixed in only for a set bit. Empty input
// gives 0.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // The cast keeps bytes above 127, such as those of UTF-8 text, from being sign-extended
        // into the upper bits.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An archive of stored (uncompressed) entries, which every reader of the format accepts.
QByteArray storedZip(const QList<QPair<QByteArray, QByteArray>>& entries) {
    QByteArray out;
    // Directory records gather here while the entries go to out, because the ZIP directory has to
    // follow all the entries.
    QByteArray central;
    QDataStream body(&out, QIODevice::WriteOnly);
    body.setByteOrder(QDataStream::LittleEndian);
    QDataStream dir(&central, QIODevice::WriteOnly);
    dir.setByteOrder(QDataStream::LittleEndian);
    // DOS format: hour from bit 11, minute from bit 5, seconds halved in the low bits, giving
    // 0x4BC0. The date counts years from 1980, giving 0x5C62. Fixed values keep the archive
    // identical between runs.
    const quint16 time = (9 << 11) | (30 << 5);               // 09:30
    const quint16 date = ((2026 - 1980) << 9) | (3 << 5) | 2; // 2026-03-02
    for (const auto& e : entries) {
        // Taken before the local header is written, since the directory must point at the header's
        // first byte; the first entry has offset 0.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(e.second);
        const quint32 size = quint32(e.second.size());
        // Method 0 means stored, so the compressed and uncompressed sizes are the same number,
        // written twice.
        body << quint32(0x04034b50) << quint16(20) << quint16(0) << quint16(0) << time << date << crc << size
             << size << quint16(e.first.size()) << quint16(0);
        // Raw writes, because streaming a QByteArray with << would put a length in front of it.
        body.writeRawData(e.first.constData(), e.first.size());
        body.writeRawData(e.second.constData(), e.second.size());
        dir << quint32(0x02014b50) << quint16(20) << quint16(20) << quint16(0) << quint16(0) << time << date
            << crc << size << size << quint16(e.first.size()) << quint16(0) << quint16(0) << quint16(0)
            << quint16(0) << quint32(0) << offset;
        dir.writeRawData(e.first.constData(), e.first.size());
    }
    const quint32 dirOffset = quint32(out.size());
    body.writeRawData(central.constData(), central.size());
    body << quint32(0x06054b50) << quint16(0) << quint16(0) << quint16(entries.size())
         << quint16(entries.size()) << quint32(central.size()) << dirOffset << quint16(0);
    return out;
}

QByteArray xmlText(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// A one-page PDF with a few lines of text in a standard font, its cross-reference table at the
// exact byte offsets, so that any viewer opens it.
QByteArray onePagePdf(const QByteArray& title) {
    // The title lands inside a PDF string literal unescaped, so it must not contain backslashes or
    // unbalanced parentheses.
    const QByteArray text = "BT /F1 20 Tf 72 760 Td (" + title +
                            ") Tj 0 -36 Td /F1 12 Tf (Plan, owners and schedule) Tj "
                            "0 -18 Td (1. Goals and scope  2. Timeline  3. Owners  4. Risks) Tj ET";
    // Order matters: the object at index i gets number i + 1, and references such as "4 0 R" rely
    // on that.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 "
        "R >> >> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The first offset is 9, the length of the header line. It becomes "0000000009 00000 n "
        // plus a newline, exactly the 20 bytes a cross-reference entry must have.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}
} // namespace

DemoEndpoint DemoAttachFiles::install() {
    return [](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) { return handle(req, out); };
}

QString DemoAttachFiles::url(const QString& baseUrl, const QString& fileId, const QString& fileName) {
    return baseUrl + QLatin1String(kPrefix) + QString::fromLatin1(QUrl::toPercentEncoding(fileId)) +
           QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

// A PDF ignores the name beyond its extension. Otherwise the title is the name without its last
// suffix, so "plan.v2.docx" shows "plan.v2".
QByteArray DemoAttachFiles::document(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return onePagePdf("Task attachment");
    const QString title = QFileInfo(fileName).completeBaseName();
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const QByteArray doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr><w:t>" +
        xmlText(title) +
        "</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>" +
        xmlText(QStringLiteral("本文档为任务附件，记录计划、分工与进度，请在任务评论中反馈修改意见。")) +
        "</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>" +
        xmlText(QStringLiteral("一、目标与范围　二、时间安排　三、负责人与协作人　四、风险与应对")) +
        "</w:t></w:r></w:p></w:body></w:document>";
    // These entry names must match the PartName and Target strings above, or a reader can't find
    // the document.
    return storedZip({{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", doc}});
}

// False means the path lies outside the prefix and out is untouched; true means out holds the
// reply, a 404 included.
bool DemoAttachFiles::handle(const HttpTestRequest& req, HttpTestReply& out) {
    if (!req.path.startsWith(QLatin1String(kPrefix)))
        return false;
    // What follows the prefix must be exactly an id and a name: "f-t-12/plan.docx" passes, while a
    // trailing slash adds an empty third part and gives 404.
    const QStringList parts = req.path.mid(int(qstrlen(kPrefix))).split(QLatin1Char('/'));
    // Only the task attachments exist: "f-<task id>".
    if (parts.size() != 2 || !parts.at(0).startsWith(QLatin1String("f-t-")) || parts.at(1).isEmpty()) {
        out.status = 404;
        out.body = "not found";
        return true;
    }
    out.status = 200;
    out.body = document(parts.at(1));
    // Must stay the same test as in document(), or the content type would contradict the bytes.
    const bool pdf = parts.at(1).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    out.headers.append(qMakePair(
        QByteArray("Content-Type"),
        pdf ? QByteArray("application/pdf")
            : QByteArray("application/vnd.openxmlformats-officedocument.wordprocessingml.document")));
    return true;
}

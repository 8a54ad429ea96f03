/*
 * Loads files as text, hands jobs to the global thread pool and makes the picture shown for a
 * person. makeWordAvatar leads the picture work: a custom image passes through unchanged, while a
 * default one is replaced by letters from avatarText, drawn by renderWordAvatar and stored as a
 * JPEG. A stored file is reused without drawing it again.
 */
#include "app/CommonUtils.h"

#include "app/ThreadRunnable.h"
#include "app/UserPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QThreadPool>

#include <atomic>

QString readTextFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray data = f.readAll();
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    // Latin-1 turns each byte into one character, so a three-byte UTF-8 sequence comes out as
    // three characters; toLatin1() gives the original bytes back.
    return QString::fromLatin1(data);
}

QThread** mainThreadHolder() {
    static QMutex mutex;
    static QThread** slot = nullptr;
    static std::atomic<QThread**> ready{nullptr};
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the slot set to null. The slot is not freed here, so callers may keep the pointer.
    if (QThread** p = ready.load(std::memory_order_acquire))
        return p;
    QMutexLocker l(&mutex);
    if (!slot) {
        slot = new QThread*(nullptr);
        ready.store(slot, std::memory_order_release);
    }
    return slot;
}

void runInThreadPool(const std::function<void()>& fn) {
    QThreadPool::globalInstance()->start(new ThreadRunnable(fn), 0);
}

bool isDefaultPersonHeadImage(const QString& path) {
    return path.contains(QLatin1String(":/defaultHeadImg/Woman.png")) ||
           path.contains(QLatin1String(":/defaultHeadImg/Man.png")) ||
           path.contains(QLatin1String(":/defaultHeadImg/UnknownPerson.png"));
}

// With a Han character anywhere, the last character of the name is used: "张伟" gives "伟". Otherwise
// the initials of the first two words: " anna  maria lee " is simplified to "anna maria lee" and
// gives "AM".
QString avatarText(const QString& name) {
    const QString s = name.simplified();
    if (s.isEmpty())
        return QString();
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fa5}]+"));
    if (han.match(s).hasMatch())
        return s.right(1);
    QString out = s.left(1).toUpper();
    const int sp = s.indexOf(QLatin1Char(' '));
    if (sp >= 0 && sp + 1 < s.size())
        out += s.mid(sp + 1, 1).toUpper();
    return out;
}

// Grows the font until the text comes within 44 pixels of the width or height, then steps back two
// sizes. For a 95 by 95 box the limit is 51: if size 40 is the first to reach it, 38 is chosen.
// The caller's font is left at that size.
int fitFontPixelSize(const QString& text, QFont& font, int width, int height) {
    int size = 1;
    for (;; ++size) {
        font.setPixelSize(size);
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(text) >= width - 44 || fm.height() >= height - 44 || size > 400)
            break;
    }
    const int chosen = qMax(1, size - 2);
    font.setPixelSize(chosen);
    return chosen;
}

QImage renderWordAvatar(const QString& text, const QColor& background) {
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(background);
    QPainter p(&img);
    QFont font = p.font();
    fitFontPixelSize(text, font, 95, 95);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.setPen(QColor(QStringLiteral("#FFFFFF")));
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

QString makeWordAvatar(const QString& headImagePath, const QString& name) {
    if (!isDefaultPersonHeadImage(headImagePath))
        return headImagePath;
    const QString dir = userWordIcoDir();
    if (dir.isEmpty())
        return headImagePath;
    const QString text = avatarText(name);
    const QString path = dir + text + QStringLiteral(".jpg");
    if (QFileInfo::exists(path))
        return path;
    const QColor colour = headImagePath.contains(QLatin1String(":/defaultHeadImg/Woman.png"))
                              ? QColor(255, 141, 141)
                              : QColor(146, 234, 133);
    // JPEG has no alpha; flatten first so the background stays the chosen colour.
    const QImage img = renderWordAvatar(text, colour).convertToFormat(QImage::Format_RGB32);
    if (!img.save(path))
        return headImagePath;
    makeOwnerOnly(path);
    return path;
}

QString& appendHttpParam(HttpParamList& params, const QString& name) {
    params.append(qMakePair(name, QString()));
    // The reference points into the list, so assign through it before the next append, which may
    // move the elements.
    return params.last().second;
}

// Builds the character-to-pinyin table from the Unihan readings (kMandarin field).
// Usage: qv_pinyingen <Unihan_Readings.txt[.bz2]> <output pinying.txt>
//
// Output: UTF-8 with a byte-order mark and CR LF line ends, one JSON object whose
// keys are the toneless syllables (ü written v) and whose values list every
// character read that way. Each character stands under one key only: its first
// kMandarin value, which Unihan gives as the most common reading. The loader lets
// the last key win, so listing a character twice would give it a rare reading.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <set>

namespace {

// The syllables every table carries, even when no character reads that way first.
// Readings outside this list (niang, shei, nue, interjections such as hm) get keys of
// their own rather than leaving common characters without pinyin.
const char* const kSyllables =
    "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao "
    "ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui "
    "chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de dei den deng di dia dian diao die "
    "ding diu dong dou du duan dui dun duo e en eng er fa fan fang fei fen feng fo fou fu ga gai gan "
    "gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai han hang hao he hei hen "
    "heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu ju "
    "juan jue jun ka kai kan kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan "
    "lang lao le lei leng li lia lian liang liao lie lin ling liu long lou lu luan lue lun luo lv ma mai "
    "man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu na nai nan nang nao ne nei nen "
    "neng ni nian niao nie nin ning niu nong nou nu nuan nun nuo nv o ou pa pai pan pang pao pei pen "
    "peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao qie qin qing qiong qiu qu quan que "
    "qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo sa sai san sang sao se sen seng sha "
    "shai shan shang shao she shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou "
    "su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo "
    "wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya "
    "yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan zang zao ze zei zen zeng zha "
    "zhai zhan zhang zhao zhe zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi "
    "zong zou zu zuan zui zun zuo";

// "lüè" -> "lve": tone marks dropped, ü written v, lower case.
QString toneless(const QString& reading) {
    const QString d = reading.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    for (int i = 0; i < d.size(); ++i) {
        const QChar c = d.at(i);
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036f)
            continue;
        if (c == QLatin1Char('u') && i + 1 < d.size() && d.at(i + 1).unicode() == 0x0308) {
            out += QLatin1Char('v');
            continue;
        }
        if (c.unicode() > 0x7f)
            return QString(); // a letter we have no ASCII spelling for
        out += c;
    }
    return out;
}

QByteArray readInput(const QString& path, QString* error) {
    if (path.endsWith(QLatin1String(".bz2"))) {
        QProcess bz;
        bz.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
        if (!bz.waitForFinished(60000) || bz.exitStatus() != QProcess::NormalExit || bz.exitCode() != 0) {
            *error = QStringLiteral("bzip2 failed on %1: %2")
                         .arg(path, QString::fromLocal8Bit(bz.readAllStandardError()));
            return QByteArray();
        }
        return bz.readAllStandardOutput();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return QByteArray();
    }
    return f.readAll();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_pinyingen <Unihan_Readings.txt[.bz2]> <pinying.txt>\n");
        return 2;
    }
    QString error;
    const QByteArray data = readInput(QString::fromLocal8Bit(argv[1]), &error);
    if (data.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error.isEmpty() ? QStringLiteral("empty input") : error));
        return 1;
    }

    const QStringList keys = QString::fromLatin1(kSyllables).split(QLatin1Char(' '));
    QMap<QString, std::set<char16_t>> table; // ordered keys, ordered characters
    for (const QString& k : keys)
        table[k];

    int listed = 0, unlisted = 0;
    for (const QByteArray& raw : data.split('\n')) {
        if (!raw.startsWith("U+"))
            continue;
        const QList<QByteArray> fields = raw.trimmed().split('\t');
        if (fields.size() < 3 || fields.at(1) != "kMandarin")
            continue;
        bool ok = false;
        const uint code = fields.at(0).mid(2).toUInt(&ok, 16);
        // The table maps single UTF-16 units, so only the Basic Multilingual Plane fits.
        if (!ok || code > 0xffff)
            continue;
        const QStringList readings =
            QString::fromUtf8(fields.at(2)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString syllable = toneless(readings.value(0));
        // The key list spells üe as ue (lue), unlike lv and nv.
        if (syllable == QLatin1String("lve") || syllable == QLatin1String("nve"))
            syllable.replace(1, 1, QLatin1Char('u'));
        if (syllable.isEmpty()) {
            ++unlisted;
            continue;
        }
        table[syllable].insert(char16_t(code));
        ++listed;
    }
    if (listed == 0) {
        std::fprintf(stderr, "no kMandarin readings found\n");
        return 1;
    }

    QByteArray out("\xEF\xBB\xBF{\r\n");
    int n = 0;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it, ++n) {
        QString chars;
        for (char16_t c : it.value())
            chars += QChar(c);
        out += "\"" + it.key().toLatin1() + "\":\"" + chars.toUtf8() + "\"";
        out += (n + 1 < table.size()) ? ",\r\n" : "\r\n";
    }
    out += "}\r\n";

    QSaveFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("pinyin table: %d characters, %d without an ASCII reading\n", listed, unlisted);
    return 0;
}

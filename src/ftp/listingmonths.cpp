// Month names of listing dates in many languages and encodings.

#include "ftp/listingdate.h"

#include "base/remotetext.h"

#include <QHash>
#include <QString>

namespace ListingDate {

namespace {

// Month abbreviations and names as servers print them, lower case, UTF-8.
// Short forms shared by several languages appear once.
const char *const monthWords[12] = {
    // January
    "jan january januar janv janvier jän jänner ene enero gen genn gennaio janeiro jaan tammi "
    "tammikuu sty stycz styczeń led január янв январь января січ oca ocak ian ιαν ιανουάριος "
    "ιανουαρίου яну януари січня 一月 saus sausis",
    // February
    "feb february februar febr fév févr février fev fevereiro febrero febbraio helmi helmikuu "
    "lut luty úno únor február фев февр февраль февраля лют şub şubat φεβ φεβρουάριος φεβρουαρίου "
    "февруари лютого 二月 veebr vas vasaris",
    // March
    "mar march mär märz mrz mars marzo março mrt maart maalis maaliskuu marca bře březen "
    "márc március мар март марта бер mart μάρ μαρ μάρτιος μαρτίου березня 三月 marts märts març "
    "kov kovas",
    // April
    "apr april avr avril abr abril aprile huhti huhtikuu kwi kwiecień dub duben ápr április апр "
    "апрель апреля кві nis nisan απρ απρίλιος απριλίου април квітня 四月 aprill bal balandis",
    // May
    "may mai mei maj mayo mag maggio maio touko toukokuu kvě květen máj május май мая тра mayıs "
    "μάι μαΐ μαι μάιος μαΐου травня 五月 maijs maig geg gegužė",
    // June
    "jun june juni juin junio giu giugno junho kesä kesäkuu cze czerwiec čer červen jún június "
    "июн июнь июня чер haz haziran ιούν ιουν ιούνιος ιουνίου юни червня čen čvn iun 六月 jūn juuni "
    "juny birž birželis",
    // July
    "jul july juli juil juillet julio lug luglio julho heinä heinäkuu lip lipiec čec červenec "
    "júl július июл июль июля лип tem temmuz ιούλ ιουλ ιούλιος ιουλίου юли липня čvc iul 七月 jūl "
    "juuli juliol liep liepa",
    // August
    "aug august août aoû ago agosto elo elokuu sie sierpień srp srpen augusztus авг август "
    "августа сер ağu ağustos αύγ αυγ αύγουστος αυγούστου серпня 八月 avg avgust agu rugp rugpjūtis",
    // September
    "sep sept september septembre septiembre set sett settembre setembro syys syyskuu wrz "
    "wrzesień zář září szept szeptember сен сент сентябрь сентября вер eyl eylül σεπ σεπτέμβριος "
    "σεπτεμβρίου сеп септември вересня 九月 rugs rugsėjis",
    // October
    "oct october okt oktober octobre octubre ott ottobre out outubro loka lokakuu paź "
    "październik říj říjen október окт октябрь октября жов eki ekim οκτ οκτώβριος οκτωβρίου "
    "октомври жовтня 十月 spal spalis",
    // November
    "nov november novembre noviembre novembro marras marraskuu lis listopad ноя нояб ноябрь "
    "ноября лис kas kasım νοέ νοε νοέμβριος νοεμβρίου ное ноември листопада noi 十一月 lapkr "
    "lapkritis",
    // December
    "dec december dez dezember déc décembre dic dicembre diciembre dezembro des desember joulu "
    "joulukuu gru grudzień pro prosinec 十二月 дек декабрь декабря гру ara aralık δεκ δεκέμβριος "
    "δεκεμβρίου декември грудня dets gruod gruodis",
};

const QHash<QByteArray, int> &monthTable()
{
    // Built on the first call and only read afterwards. C++ makes the initialisation of a local
    // static thread-safe, so parsers on several threads can share the table.
    static const QHash<QByteArray, int> table = [] {
        QHash<QByteArray, int> t;
        for (int m = 0; m < 12; ++m) {
            const QList<QByteArray> words = QByteArray(monthWords[m]).split(' ');
            for (const QByteArray &w : words) {
                // Months are stored as 1 to 12, which leaves 0 free as the answer for a word not
                // found. Insert replaces, so a word listed under two months would keep only the
                // later one.
                if (!w.isEmpty())
                    t.insert(w, m + 1);
            }
        }
        return t;
    }();
    return table;
}

// A Cyrillic letter in Windows-1251; 0 for any other character.
char cp1251(char16_t c)
{
    // Both Unicode and Windows-1251 hold А to я as one run of 64 letters, capitals first, so the
    // distance carries over: я is 0x044f, 0x3f after А, and becomes 0xff.
    if (c >= 0x0410 && c <= 0x044f)
        return char(0xc0 + (c - 0x0410));
    switch (c) {
    case 0x0401:
        return char(0xa8); // Ё
    case 0x0451:
        return char(0xb8);
    case 0x0404:
        return char(0xaa); // Є
    case 0x0454:
        return char(0xba);
    case 0x0406:
        return char(0xb2); // І
    case 0x0456:
        return char(0xb3);
    case 0x0407:
        return char(0xaf); // Ї
    case 0x0457:
        return char(0xbf);
    case 0x0490:
        return char(0xa5); // Ґ
    case 0x0491:
        return char(0xb4);
    default:
        // Zero is no letter's code; cyrillicTable takes it as the sign that a word cannot be
        // written in this encoding.
        return 0;
    }
}

// A Cyrillic letter in KOI8-R, with the Ukrainian letters of KOI8-U; 0 for
// any other character.
char koi8(char16_t c)
{
    // The lower-case letters in the order of their KOI8 codes, so the index is the distance from
    // 0xc0. The order of this string must not change.
    static const char16_t order[] = u"юабцдефгхийклмнопярстужвьызшэщчъ";
    for (int i = 0; i < 32; ++i) {
        if (order[i] == c)
            return char(0xc0 + i);
        // Capitals lie 0x20 above their lower-case letters, the reverse of Windows-1251: а has
        // index 1 and gives 0xc1, А gives 0xe1.
        if (QChar(order[i]).toUpper().unicode() == c)
            return char(0xe0 + i);
    }
    // These letters lie outside the block of 32 and need their codes one by one.
    switch (c) {
    case 0x0451:
        return char(0xa3); // ё
    case 0x0401:
        return char(0xb3);
    case 0x0454:
        return char(0xa4); // є
    case 0x0404:
        return char(0xb4);
    case 0x0456:
        return char(0xa6); // і
    case 0x0406:
        return char(0xb6);
    case 0x0457:
        return char(0xa7); // ї
    case 0x0407:
        return char(0xb7);
    case 0x0491:
        return char(0xad); // ґ
    case 0x0490:
        return char(0xbd);
    default:
        return 0;
    }
}

// Russian, Ukrainian and Bulgarian month names as servers with an 8-bit
// locale print them: Windows-1251 and KOI8 bytes, in lower case, upper case
// and with a capital first letter.
const QHash<QByteArray, int> &cyrillicTable()
{
    static const QHash<QByteArray, int> table = [] {
        QHash<QByteArray, int> t;
        // Derived from monthTable, so a Cyrillic word added to monthWords is found in the 8-bit
        // encodings too, with nothing to add here.
        for (auto it = monthTable().constBegin(); it != monthTable().constEnd(); ++it) {
            const QString word = QString::fromUtf8(it.key());
            bool cyrillic = true;
            // One character outside U+0400 to U+04FF rules a word out, which leaves the Latin,
            // Greek and CJK names to monthTable alone.
            for (const QChar c : word)
                cyrillic = cyrillic && c.unicode() >= 0x0400 && c.unicode() <= 0x04ff;
            if (!cyrillic)
                continue;
            // MonthFromName looks the raw bytes up as they came, without folding case, so each
            // spelling needs an entry of its own. Other mixtures of case are not found here.
            const QString forms[] = {word, word.toUpper(), word.left(1).toUpper() + word.mid(1)};
            for (const QString &form : forms) {
                // Each form is entered once per encoding: "май" becomes EC E0 E9 in Windows-1251
                // and CD C1 CA in KOI8.
                for (char (*encode)(char16_t) : {cp1251, koi8}) {
                    QByteArray bytes;
                    for (const QChar c : form)
                        bytes += encode(c.unicode());
                    // A zero byte marks a letter the encoding lacks; the word is then left out
                    // rather than stored with a hole.
                    if (!bytes.contains('\0'))
                        t.insert(bytes, it.value());
                }
            }
        }
        return t;
    }();
    return table;
}

bool endsWith(QByteArrayView v, const char *suffix)
{
    return v.endsWith(QByteArrayView(suffix));
}

} // namespace

int MonthFromName(QByteArrayView f)
{
    // The month sign takes three bytes in UTF-8, so one or two digits in front make 4 or 5: "7月"
    // is 4, "12月" is 5. "十一月" is longer and is found through the table.
    if (f.size() >= 4 && f.size() <= 5 &&
        (endsWith(f, "\xe6\x9c\x88") || endsWith(f, "\xec\x9b\x94"))) { // 月 월
        int m = 0;
        if (ReadDigits(f.first(f.size() - 3), 2, &m) && m >= 1 && m <= 12)
            return m;
        // Nothing else can match once the sign is there, so "13月" ends here.
        return 0;
    }
    // The upper limit is the size of buffer below; raising one means raising the other. The lower
    // one also keeps back() away from an empty field.
    if (f.size() < 3 || f.size() > 24)
        return 0;
    // Only one mark is dropped: "Jan.," keeps its dot and is refused in the loop.
    if (f.back() == '.' || f.back() == ',')
        f.chop(1);
    char buffer[24];
    bool ascii = true;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char c = f[i];
        // The copy in buffer is given up at the first non-ASCII byte; from there on only f itself
        // is used.
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z')
            buffer[i] = char(c + 32);
        else if (c >= 'a' && c <= 'z')
            buffer[i] = c;
        else
            return 0;
    }
    const QHash<QByteArray, int> &table = monthTable();
    // fromRawData copies nothing: the key points into buffer, which is enough because the lookup
    // ends within this statement and returns a plain number.
    if (ascii)
        return table.value(QByteArray::fromRawData(buffer, f.size()), 0);
    bool utf8 = false;
    const QString text = DecodeRemoteName(f.data(), f.size(), &utf8);
    // The 8-bit Cyrillic reading comes before the decoded text, which for such bytes would hold
    // accented Latin letters and match no Russian month. Valid UTF-8 skips it.
    if (!utf8) {
        const int m = cyrillicTable().value(QByteArray::fromRawData(f.data(), f.size()), 0);
        if (m)
            return m;
    }
    // Folds case by Unicode rules, which the ASCII loop cannot do: "MÄRZ" becomes "märz" and gives
    // 3. The table's keys are UTF-8, hence the way back to bytes.
    return table.value(text.toLower().toUtf8(), 0);
}

} // namespace ListingDate

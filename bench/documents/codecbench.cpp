// Decoding and encoding of 10 MB documents by DocumentCodec: valid UTF-8,
// Windows-1252, UTF-8 with stray bytes (and a one-character edit of it),
// UTF-16. Prints the median of five runs of each step.
#include "documents/documentcodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Appends whole copies of line, so no multi-byte character is cut and the result may pass size by
// up to one line less a byte; the reserve covers that overshoot. The line must not be empty, or
// the loop would never end.
QByteArray makeText(qsizetype size, const QByteArray &line)
{
    QByteArray bytes;
    bytes.reserve(size + line.size());
    while (bytes.size() < size)
        bytes += line;
    return bytes;
}

// Whatever the step assigns to outer variables stays as its fifth run left it, and later steps in
// main() build on that.
double medianMs(const std::function<void()> &step)
{
    QList<double> runs;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        step();
        runs << clock.nsecsElapsed() / 1e6;
    }
    // Sorting puts the middle of the five at index 2, so one slow first run does not shift the
    // result.
    std::sort(runs.begin(), runs.end());
    return runs.at(runs.size() / 2);
}

void report(const char *what, qsizetype bytes, double ms)
{
    // With 10,000,000 bytes in 20 ms this is 10 / 0.02 = 500 MB/s.
    std::printf("%-40s %6.1f ms  (%.0f MB/s)\n", what, ms, bytes / 1e6 / (ms / 1e3));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr qsizetype Size = 10 * 1000 * 1000;
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it: "\x9Fe" would be read as one escape.
    const QByteArray utf8 = makeText(Size, "<p>Gr\xC3\xBC\xC3\x9F"
                                           "e \xE2\x82\xAC 5 &amp; text</p>\r\n");
    const QByteArray w1252 = makeText(Size, "<p>Gr\xFC\xDF"
                                            "e \x80 5 &amp; text</p>\r\n");
    const QByteArray mixed = makeText(Size, "<p>Gr\xC3\xBC\xDF"
                                            "e \x80 5 &amp; text</p>\r\n");
    // utf16() yields units in the host's byte order, so the FF FE mark matches them on a
    // little-endian machine.
    const QByteArray utf16 =
        "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(QString::fromUtf8(utf8).utf16()),
                                QString::fromUtf8(utf8).size() * 2);

    // Shared by all steps: each encode works on what the latest decode left here, so the order of
    // the reports matters.
    DecodedDocument doc;
    report("decode UTF-8", utf8.size(), medianMs([&] { doc = DocumentCodec::decode(utf8); }));
    report("encode UTF-8", utf8.size(),
           medianMs([&] { DocumentCodec::encode(doc.text, doc.encoding); }));
    report("decode Windows-1252", w1252.size(),
           medianMs([&] { doc = DocumentCodec::decode(w1252); }));
    report("encode Windows-1252", w1252.size(),
           medianMs([&] { DocumentCodec::encode(doc.text, doc.encoding); }));
    report("decode UTF-16 LE", utf16.size(), medianMs([&] { doc = DocumentCodec::decode(utf16); }));
    report("decode UTF-8 with stray bytes", mixed.size(),
           medianMs([&] { doc = DocumentCodec::decode(mixed); }));
    report("unedited save, stray bytes", mixed.size(),
           medianMs([&] { DocumentCodec::encode(doc.text, doc.encoding, doc.mixed.get()); }));
    // U+20AC takes three bytes in UTF-8, hence the + 3 in the size check below.
    QString edited = doc.text;
    edited.insert(edited.size() / 2, QChar(0x20AC));
    QByteArray written;
    report("save after one edit, stray bytes", mixed.size(),
           medianMs([&] { written = doc.mixed->withText(edited).bytes(); }));
    const bool exact = *DocumentCodec::encode(doc.text, doc.encoding, doc.mixed.get()) == mixed &&
                       written.size() == mixed.size() + 3;
    std::printf("bytes kept exactly: %s\n", exact ? "yes" : "NO");
    return exact ? 0 : 1;
}

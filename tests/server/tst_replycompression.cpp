// How the service compresses its replies: which Accept-Encoding values take gzip, which bodies are
// worth it, a gzip stream that reads back as what went in, and a body compressed once while it
// stays the same.
#include "replycompression.h"

#include <QtTest>

using namespace brellow::server;

namespace {

// The gzip stream read back.
QByteArray gunzipped(const std::string& stream)
{
    // Zeroed because inflateInit2 reads the allocator fields; null there selects zlib's own
    // allocation.
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib accept only a gzip wrapper, so a bare
    // deflate or zlib stream fails.
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return "<no inflate>";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(stream.size());
    QByteArray out;
    char buffer[4096];
    int rc = Z_OK;
    // Z_OK means there may be more. A complete stream leaves the loop with Z_STREAM_END, and a
    // cut-off one with Z_BUF_ERROR once no progress is possible, so it can't spin.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // Only the filled part of the buffer is taken: with 1096 bytes still free, 4096 - 1096 =
        // 3000 are appended.
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    // A marker instead of an empty result keeps a failed read apart from a body that really is
    // empty, which is also tested.
    return rc == Z_STREAM_END ? out : QByteArray("<broken stream>");
}

}  // namespace

class ReplyCompression : public QObject
{
    Q_OBJECT
private slots:
    void gzipAccepted_data();
    void gzipAccepted();
    void compressibleTypes_data();
    void compressibleTypes();
    void streamReadsBackAsWritten();
    void compressedOncePerChange();
};

void ReplyCompression::gzipAccepted_data()
{
    QTest::addColumn<QString>("acceptEncoding");
    QTest::addColumn<bool>("gzip");

    QTest::newRow("the app's") << "gzip, deflate, br" << true;
    QTest::newRow("gzip alone") << "gzip" << true;
    QTest::newRow("in capitals, spaced") << "  GZIP ;q=0.8 " << true;
    QTest::newRow("x-gzip") << "x-gzip" << true;
    QTest::newRow("any") << "*" << true;
    QTest::newRow("brotli only") << "br" << false;
    QTest::newRow("none") << "" << false;
    QTest::newRow("identity") << "identity" << false;
    QTest::newRow("gzip refused") << "gzip;q=0, br" << false;
    // Gzip's own entry outranks the wildcard, and 0.000 counts as zero just as 0 does.
    QTest::newRow("gzip refused, any taken") << "gzip;q=0.000, *" << false;
    QTest::newRow("any refused") << "*;q=0" << false;
    QTest::newRow("a name that holds gzip") << "notgzip" << false;
}

void ReplyCompression::gzipAccepted()
{
    QFETCH(QString, acceptEncoding);
    // QTEST compares the result with the current row's value in the named column.
    QTEST(acceptsGzip(acceptEncoding.toStdString()), "gzip");
}

void ReplyCompression::compressibleTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("compressible");

    // The charset parameter after the type must not stand in the way of the match.
    QTest::newRow("text") << "text/plain; charset=utf-8" << true;
    QTest::newRow("JSON") << "application/json" << true;
    QTest::newRow("XML") << "application/xml" << true;
    QTest::newRow("JPEG") << "image/jpeg" << false;
    QTest::newRow("PNG") << "image/png" << false;
    QTest::newRow("none") << "" << false;
}

void ReplyCompression::compressibleTypes()
{
    QFETCH(QString, type);
    QTEST(compressibleType(type.toStdString()), "compressible");
}

void ReplyCompression::streamReadsBackAsWritten()
{
    std::string whole;
    GzipWriter writer;
    std::string stream;
    for (int n = 0; n < 500; ++n) {
        const std::string piece = "1000---Flat Sheet---\\u002d" + std::to_string(n) + "~~~";
        whole += piece;
        // One writer carries its state across the pieces, so the outputs form a single stream only
        // when joined in order.
        stream += writer.add(piece);
    }
    // The closing call ends the stream; without it gunzipped would report it as broken.
    stream += writer.add("", true);
    QCOMPARE(gunzipped(stream), QByteArray::fromStdString(whole));
    // The pieces add up to 15890 bytes, so the stream must stay under 3972. Only compression that
    // spans pieces gets there: 500 separate gzip streams would need 9000 bytes for headers and
    // trailers alone.
    QVERIFY(stream.size() < whole.size() / 4);
    QCOMPARE(gunzipped(gzipped(whole)), QByteArray::fromStdString(whole));
    QCOMPARE(gunzipped(gzipped("")), QByteArray());
}

// The settings file is compressed when it changes, not at every download.
void ReplyCompression::compressedOncePerChange()
{
    CompressedOnce once;
    // Both bodies have the same length, so a change has to be noticed from the content, not the
    // size.
    const std::string first = "<settings>" + std::string(5000, 'a') + "</settings>";
    const std::string second = "<settings>" + std::string(5000, 'b') + "</settings>";
    const auto a = once.gzipOf(first);
    QCOMPARE(once.gzipOf(first), a);
    QCOMPARE(once.gzipOf(first), a);
    QCOMPARE(once.compressions(), std::size_t(1));
    QCOMPARE(gunzipped(*once.gzipOf(second)), QByteArray::fromStdString(second));
    QCOMPARE(once.compressions(), std::size_t(2));
    // Only the latest body is remembered: going back to the first one compresses it again, which
    // makes three.
    QCOMPARE(gunzipped(*once.gzipOf(first)), QByteArray::fromStdString(first));
    QCOMPARE(once.compressions(), std::size_t(3));
    // What a download still holds stays as it was.
    QCOMPARE(gunzipped(*a), QByteArray::fromStdString(first));
}

QTEST_APPLESS_MAIN(ReplyCompression)
#include "tst_replycompression.moc"

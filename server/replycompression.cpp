/*
 * Decides whether a reply may be sent gzipped and does the compressing. acceptsGzip reads the
 * client's Accept-Encoding and compressibleType the reply's content type; GzipWriter then turns
 * data into one gzip stream, in pieces or, through gzipped, in a single call. CompressedOnce keeps
 * the latest result so that unchanged content is not compressed again.
 */
#include "replycompression.h"

#include <stdexcept>

namespace brellow::server {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The quality of one Accept-Encoding element ("gzip;q=0.5"): 1 without one, 0 for q=0.
bool qualityAboveZero(std::string_view parameters)
{
    // The first q parameter decides and others are skipped. "q=0.001" holds a digit other than 0
    // and so counts as above zero, as does an empty value.
    while (!parameters.empty()) {
        const auto semicolon = parameters.find(';');
        const std::string_view parameter = trimmed(parameters.substr(0, semicolon));
        parameters = semicolon == std::string_view::npos ? std::string_view() : parameters.substr(semicolon + 1);
        if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') || parameter[1] != '=')
            continue;
        const std::string_view value = trimmed(parameter.substr(2));
        // "0", "0.", "0.0", "0.00", "0.000" are zero; anything else is taken as above it.
        return !(value.size() >= 1 && value[0] == '0' && value.find_first_not_of("0.") == std::string_view::npos);
    }
    return true;
}

}  // namespace

bool acceptsGzip(std::string_view acceptEncoding)
{
    // An element naming gzip outranks "*" wherever it stands: "gzip;q=0, *" gives false and
    // "*;q=0, gzip" gives true. With neither present, or an empty header, the answer is false.
    bool byName = false;
    bool named = false;
    bool byStar = false;
    while (!acceptEncoding.empty()) {
        const auto comma = acceptEncoding.find(',');
        const std::string_view element = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const auto semicolon = element.find(';');
        const std::string_view coding = trimmed(element.substr(0, semicolon));
        const std::string_view parameters =
            semicolon == std::string_view::npos ? std::string_view() : element.substr(semicolon + 1);
        if (equalsIgnoringCase(coding, "gzip") || equalsIgnoringCase(coding, "x-gzip")) {
            named = true;
            byName = byName || qualityAboveZero(parameters);
        } else if (coding == "*") {
            byStar = qualityAboveZero(parameters);
        }
    }
    return named ? byName : byStar;
}

bool compressibleType(std::string_view contentType)
{
    const std::string_view type = trimmed(contentType.substr(0, contentType.find(';')));
    return type.starts_with("text/") || type == "application/json" || type == "application/xml";
}

GzipWriter::GzipWriter()
{
    // 15 window bits plus 16: a gzip header and trailer rather than zlib's.
    if (deflateInit2(&m_stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start a gzip stream");
}

GzipWriter::~GzipWriter()
{
    deflateEnd(&m_stream);
}

std::string GzipWriter::add(std::string_view data, bool last)
{
    std::string out;
    // zlib only reads through next_in, so casting const away is sound. The loop below uses up all
    // the input before it ends, so data need not outlive the call.
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    m_stream.avail_in = static_cast<uInt>(data.size());
    char buffer[16384];
    int rc = Z_OK;
    do {
        m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
        m_stream.avail_out = sizeof buffer;
        rc = deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR)
            throw std::runtime_error("gzip stream failed");
        out.append(buffer, sizeof buffer - m_stream.avail_out);
    } while (m_stream.avail_out == 0 || (last && rc != Z_STREAM_END));
    return out;
}

std::string gzipped(std::string_view data)
{
    GzipWriter writer;
    return writer.add(data, true);
}

std::shared_ptr<const std::string> CompressedOnce::gzipOf(const std::string& content)
{
    std::lock_guard lock(m_mutex);
    // The lock is held while compressing, so simultaneous callers with the same content share one
    // compression. The null test makes the first call compress even when its content is empty.
    if (!m_gzip || content != m_content) {
        m_gzip = std::make_shared<const std::string>(gzipped(content));
        m_content = content;
        ++m_compressions;
    }
    // Shared ownership keeps these bytes alive for a caller still using them after other content
    // has replaced m_gzip.
    return m_gzip;
}

std::size_t CompressedOnce::compressions() const
{
    std::lock_guard lock(m_mutex);
    return m_compressions;
}

}  // namespace brellow::server

#pragma once
#include <zlib.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace brellow::server {

// Replies are compressed by the service itself, never by httplib: httplib would use brotli at its
// slowest quality for every reply, however small. Bodies below this stay as they are: they fit a
// packet or two, and compressing them costs more time than it saves.
inline constexpr std::size_t minCompressedBytes = 1400;

// True when an Accept-Encoding value takes gzip (by name or "*", with a quality above zero).
bool acceptsGzip(std::string_view acceptEncoding);

// True for the content types worth compressing: text, JSON and XML.
bool compressibleType(std::string_view contentType);

// A gzip stream at zlib's fastest level, fed piece by piece.
class GzipWriter
{
public:
    GzipWriter();
    ~GzipWriter();
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;

    // The compressed bytes for data; with last, the stream's end too.
    std::string add(std::string_view data, bool last = false);

private:
    z_stream m_stream{};
};

std::string gzipped(std::string_view data);

// A body compressed once for as long as it stays the same: the settings file is downloaded by
// every installation at every start and changes only with an upload.
class CompressedOnce
{
public:
    // The gzip form of content, from the last call when content is the same as then.
    std::shared_ptr<const std::string> gzipOf(const std::string& content);
    // How often a body was compressed.
    std::size_t compressions() const;

private:
    mutable std::mutex m_mutex;
    std::string m_content;
    std::shared_ptr<const std::string> m_gzip;
    std::size_t m_compressions = 0;
};

}  // namespace brellow::server

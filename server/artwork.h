#pragma once
#include <string_view>

namespace brellow::server {

// The artwork the quote e-mails load from the service, drawn by server/artwork/draw.py and built
// into the program: the brand logo (PNG, 300 x 174) and the divider (GIF, 544 x 5).
std::string_view brandLogoPng();
std::string_view dividerGif();

}  // namespace brellow::server

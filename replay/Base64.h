#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard base64 (RFC 4648, with padding), for the files a journal carries.
[[nodiscard]] std::string EncodeBase64(std::string_view bytes);
// Only the canonical form decodes: the alphabet, whole groups of four, padding
// only at the end and no stray bits under it. Anything else: none.
[[nodiscard]] std::optional<std::string> DecodeBase64(std::string_view text);

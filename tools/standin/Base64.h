#pragma once

#include <string>

//==============================================================================
/** Standard Base64 (RFC 4648 alphabet, "=" padding), as the client encodes the
    log-in password and as the journal carries bytes. */
struct Base64
{
    static std::string encode (const std::string& bytes);

    /** False when the text is not valid standard Base64. */
    static bool decode (const std::string& text, std::string& bytes);
};

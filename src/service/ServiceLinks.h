#pragma once

#include "service/ServiceAddress.h"

#include <juce_core/juce_core.h>

/** The rules for links that the service names in its replies: the update link
    and the download links. Such a link is used only when it is a plain
    absolute address (no white space, control character, backslash or user
    name) with a valid host. */

/** An https link, or a plain http link to the loopback host while the service
    itself (serviceRoot) is reached over plain http on the loopback host: the
    local stand-in. The update link, download links and every redirect they
    take must be one. */
bool isAllowedDownloadLink (const juce::String& link, const juce::String& serviceRoot = serviceRootUrl());

/** The scheme ("https", in lower case) and host of a link that is a plain
    absolute address, or false when it is none. */
bool splitServiceLink (const juce::String& link, juce::String& scheme, juce::String& host);

/*
 * Makes one GET with the JSON requests' connection timeout and up to five redirects. replied and
 * status are set only when the stream connects without error, and body only when asked for and
 * read in full.
 */
#include "service/ServiceCheckRequest.h"

#include "service/ApiWrapper.h"
#include "service/CancelOnThreadExit.h"
#include "service/StreamDeadline.h"

ServiceCheckRequest ServiceCheckRequest::get (const juce::URL& address, bool readBody)
{
    ApiWrapper::initialiseCurl();

    ServiceCheckRequest request;
    juce::WebInputStream stream (address, false);
    stream.withConnectionTimeout (ApiWrapper::getRequestLimits().jsonSeconds * 1000)
          .withNumRedirectsToFollow (5);

    const CancelOnThreadExit canceller (stream);
    StreamDeadline deadline (stream);

    // On failure the request is returned as constructed: replied false, status 0, empty body.
    if (! stream.connect (nullptr) || stream.isError())
        return request;

    request.replied = true;
    request.status = stream.getStatusCode();

    if (readBody)
    {
        // A reply cut short, or too large, is no reply to read.
        juce::String text;

        if (ApiWrapper::readReplyText (stream, text, &deadline))
            request.body = text;
    }

    return request;
}

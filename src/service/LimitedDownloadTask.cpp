/*
 * Downloads one HTTP body on a thread of its own into a file descriptor, which is either
 * duplicated from the caller or opened from the path. run calls download, which follows redirects
 * itself, checks each Location against isAllowedDownloadLink, and hands the final stream to
 * writeBody. run then sets error and finished and tells the listener. Every hop's StreamDeadline
 * shares one start time. CancelOnThreadExit ties each stream to the thread's exit signal, which
 * the destructor raises.
 */
#include "service/LimitedDownloadTask.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/CancelOnThreadExit.h"
#include "service/StreamDeadline.h"
#include "service/ServiceLinks.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
    bool isRedirect (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    constexpr int bufferSize = 0x8000;
}

// Without O_CREAT, the path must name an existing file, and O_NOFOLLOW refuses a symbolic link. A
// descriptor the caller holds open is duplicated, so each side closes its own. The thread starts
// last, after every member it reads has been set.
LimitedDownloadTask::LimitedDownloadTask (const juce::URL& linkToDownload,
                                          const juce::File& targetFile,
                                          const juce::URL::DownloadTaskOptions& optionsToUse,
                                          juce::int64 maxBytes,
                                          const FileDescriptor* openTarget)
    : juce::Thread ("Download task"),
      link (linkToDownload),
      options (optionsToUse),
      maxBodyBytes (maxBytes),
      target (openTarget != nullptr && openTarget->isOpen()
                  ? ::dup (openTarget->get())
                  : ::open (targetFile.getFullPathName().toRawUTF8(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC))
{
    targetLocation = targetFile;
    startThread();
}

LimitedDownloadTask::~LimitedDownloadTask()
{
    // The exit signal cancels the stream, which ends a blocked connect or
    // read at once.
    WorkerStop::stop (*this);
}

juce::String LimitedDownloadTask::resolveLocation (const juce::String& from, const juce::String& location)
{
    const auto target = location.trim();

    if (target.isEmpty())
        return {};

    if (target.startsWithIgnoreCase ("https://") || target.startsWithIgnoreCase ("http://"))
        return target;

    const auto scheme = from.upToFirstOccurrenceOf ("://", false, false);
    const auto rest = from.fromFirstOccurrenceOf ("://", false, false);
    const auto authorityEnd = rest.indexOfAnyOf ("/?#");
    const auto authority = authorityEnd < 0 ? rest : rest.substring (0, authorityEnd);

    if (target.startsWith ("//"))
        return scheme + ":" + target;

    if (target.startsWithChar ('/'))
        return scheme + "://" + authority + target;

    const auto path = authorityEnd < 0 ? juce::String ("/")
                                       : rest.substring (authorityEnd).upToFirstOccurrenceOf ("?", false, false)
                                                                      .upToFirstOccurrenceOf ("#", false, false);
    return scheme + "://" + authority + path.upToLastOccurrenceOf ("/", true, false) + target;
}

void LimitedDownloadTask::run()
{
    bool complete = false;

    try
    {
        complete = download();
    }
    catch (...)
    {
        // Any exception counts as a failed download instead of escaping the thread.
        complete = false;
    }

    error = ! complete;
    // finished is set before the listener is told. The listener is skipped once the destructor has
    // asked the thread to exit.
    finished = true;

    if (options.listener != nullptr && ! threadShouldExit())
        options.listener->finished (this, complete);
}

bool LimitedDownloadTask::download()
{
    auto current = link.toString (true);

    // One deadline for the whole download, across its redirects.
    const auto started = StreamDeadline::Clock::now();

    for (int redirects = 0;; ++redirects)
    {
        // Not parsed: a signed link's query must reach the server byte for
        // byte, and juce::URL would decode and re-encode its parameters.
        juce::WebInputStream stream (juce::URL::createWithoutParsing (current), options.usePost);
        stream.withExtraHeaders (options.extraHeaders)
              .withConnectionTimeout (ApiWrapper::getRequestLimits().jsonSeconds * 1000)
              .withNumRedirectsToFollow (0);

        const CancelOnThreadExit canceller (stream);
        StreamDeadline deadline (stream, started);

        if (! stream.connect (nullptr) || stream.isError() || threadShouldExit())
            return false;

        httpCode = stream.getStatusCode();

        // At most maxRedirects hops are followed. A redirect status after that is treated as the
        // final reply, and its body is written.
        if (isRedirect (httpCode) && redirects < maxRedirects)
        {
            // Followed here rather than by the stream, so that every hop
            // meets the rule for download links.
            const auto next = resolveLocation (current, stream.getResponseHeaders()["Location"]);

            if (! isAllowedDownloadLink (next))
                return false;

            current = next;
            continue;
        }

        // getTotalLength gives -1 when the server sends no length, and writeBody then accepts a
        // body of any size up to maxBodyBytes.
        contentLength = stream.getTotalLength();
        return writeBody (stream, deadline);
    }
}

bool LimitedDownloadTask::writeBody (juce::WebInputStream& stream, StreamDeadline& deadline)
{
    // A body larger than what the caller can use fails before it fills the disk.
    if (! target.truncate() || contentLength > maxBodyBytes)
        return false;

    juce::HeapBlock<char> buffer (bufferSize);

    while (! threadShouldExit())
    {
        // Progress is reported before each read, so the listener sees the number of bytes written
        // so far.
        if (options.listener != nullptr)
            options.listener->progress (this, downloaded, contentLength);

        const auto count = stream.read (buffer.get(), bufferSize);

        if (count < 0 || stream.isError())
            return false;

        if (count == 0)
            break;

        // The limit is also checked against the bytes actually received, because a server may send
        // no length or more bytes than it announced.
        if (downloaded + count > maxBodyBytes || ! target.writeAll (buffer.get(), (size_t) count))
            return false;

        downloaded += count;
        deadline.allowFor (downloaded);
    }

    // A body cut short is no download, whatever arrived of it.
    return ! threadShouldExit()
           && ! stream.isError()
           && (contentLength < 0 || downloaded == contentLength);
}

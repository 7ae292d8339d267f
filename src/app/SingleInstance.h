#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** One running instance per user and config folder. The first process to lock
    a file in a private folder (mode 0700) becomes the primary, writes its
    process id into that file and listens on a local socket beside it; a later
    launch finds the lock held, sends its arguments over the socket, waits for
    the primary to acknowledge them and ends. The lock dies with its process,
    so a crashed instance never blocks the next start, and the socket it left
    is replaced. Only processes of the same user are listened to. */
class SingleInstance final
{
public:
    /** The folder: XDG_RUNTIME_DIR (or, without it, the config folder) with a
        subfolder named after the config folder, so that processes with other
        HOMEs never meet. */
    SingleInstance();
    explicit SingleInstance (const juce::File& folder);
    ~SingleInstance();

    /** Takes the lock; true when this process is the primary (also when the
        folder cannot be used: the program then runs on its own). */
    bool becomePrimary();

    /** In a second launch: sends the arguments to the primary, retrying while
        the primary starts up, and waits up to acknowledgementMs for the
        primary to confirm that it took them. False when none could be reached
        in time or none confirmed. */
    bool handOver (const juce::StringArray& arguments, int timeoutMs = 1500, int acknowledgementMs = 5000);

    /** In a second launch: the process id that the primary wrote beside its
        lock; 0 when none can be read. */
    int getPrimaryProcessId() const;

    /** In the primary: receives the arguments of later launches on a thread of
        its own and hands each list to the callback on the message thread. */
    void startListening (std::function<void (const juce::StringArray&)> onArguments);
    void stopListening();

    /** In the primary that is ending: stops listening, removes the socket and
        gives up the lock, so that the next start becomes the primary at once,
        even while this process still finishes its work. */
    void release();

    /** The arguments as a second launch sends them: relative paths resolved
        against the working directory, file:// addresses and options as given. */
    static juce::StringArray resolveArguments (const juce::StringArray& arguments, const juce::File& workingDirectory);

    /** The default folder described above. */
    static juce::File defaultFolder();

    /** The primary of this process, once main has elected it; null otherwise. */
    static SingleInstance* getPrimary();
    static void setPrimary (SingleInstance* primary);

    const juce::File& getFolder() const noexcept { return folder; }

    /** The largest hand-over accepted. */
    static constexpr int maximumMessageBytes = 64 * 1024;

private:
    class Listener;

    bool prepareFolder();
    static bool makePrivateFolder (const juce::File& candidate);
    juce::File socketFile() const { return folder.getChildFile ("socket"); }

    juce::File folder;
    int lockFd = -1;
    int listenFd = -1;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE (SingleInstance)
};

/*
 * Runs the install-desktop-entry script from the source tree against a temporary XDG data folder
 * and checks the entry it writes. A small shell program records the path it was started under and
 * its arguments in a report file. The entry is checked with desktop-file-validate and launched
 * through gio with a .rin file, and the report must then name exactly that program and that file.
 * Program folders full of quotes, percent signs and shell characters must survive the quoting,
 * while folders with control characters or bytes that are not UTF-8 must make the script fail and
 * leave an earlier entry unchanged.
 */
#include "support/ExternalTool.h"
#include "support/TemporaryFolder.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    const juce::File installer = juce::File (VELLUM_SOURCE_DIR).getChildFile ("resources/desktop/install-desktop-entry");

    ExternalToolResult install (const juce::File& data, const juce::File& program)
    {
        // env sets XDG_DATA_HOME for the script alone, so the entry is written under
        // data/applications in the temporary folder.
        return runExternalTool ({ "env", "XDG_DATA_HOME=" + data.getFullPathName(), installer.getFullPathName(),
                                  program.getFullPathName() });
    }

    /** A stand-in for the program: it writes the path it was started under
        and its arguments, one a line, into the report file. */
    juce::File makeProgram (const juce::File& folder, const juce::File& report)
    {
        EXPECT_TRUE (folder.createDirectory());
        const auto program = folder.getChildFile ("VellumPublisher");
        // The report path is single-quoted inside the script text; printf writes $0 and each
        // argument on its own line, and the redirect replaces the report on every run. Writing
        // without a byte-order mark and with plain newlines keeps the shebang as the very first
        // bytes.
        EXPECT_TRUE (program.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + report.getFullPathName() + "'\n", false, false, "\n"));
        EXPECT_TRUE (program.setExecutePermission (true));
        return program;
    }

    juce::String waitForText (const juce::File& file)
    {
        // Polls every 20 ms until the report ends in a newline, which printf's last line supplies,
        // giving up after 30 seconds scaled by WaitBounds.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (WaitBounds::scaled (30000)); std::chrono::steady_clock::now() < end;)
        {
            const auto text = file.loadFileAsString();
            if (text.endsWith ("\n"))
                return text;

            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }

        // An empty text makes the caller's comparison fail instead of waiting forever.
        return {};
    }
}

TEST (DesktopEntry, EveryPathStartsTheProgramWithTheOpenedFile)
{
    // Names that the format reserves inside quotes, "%" that starts its
    // field codes, and characters that only need the quotes.
    const char* folderNames[] = {
        "plain",
        "with spaces",
        "quote \" backquote ` dollar $HOME backslash \\ end",
        "100% sure %f %u %%",
        "single ' quote; & | * ? [x] ( ) < > # ~ =a=b",
        "ünïcödé ♪",
    };

    for (const auto* folderName : folderNames)
    {
        SCOPED_TRACE (folderName);
        TemporaryFolder temporary;
        const auto root = temporary.getFolder();
        const auto data = root.getChildFile ("data");
        const auto report = root.getChildFile ("report.txt");
        const auto program = makeProgram (root.getChildFile (folderName), report);
        const auto opened = root.getChildFile ("My Song.rin");
        ASSERT_TRUE (opened.replaceWithText ("<x/>"));

        const auto result = install (data, program);
        ASSERT_TRUE (result.succeeded()) << result.output;

        const auto entry = data.getChildFile ("applications/vellum-publisher.desktop");
        ASSERT_TRUE (entry.existsAsFile());
        // The first and the last "\nExec=" positions are equal only when there is at most one Exec
        // line, so no folder name can add another.
        EXPECT_EQ (entry.loadFileAsString().indexOf ("\nExec="), entry.loadFileAsString().lastIndexOf ("\nExec="));

        const auto validation = runExternalTool ({ "desktop-file-validate", entry.getFullPathName() });
        EXPECT_TRUE (validation.succeeded()) << validation.output;

        // GLib loads the entry and starts exactly that program with the file.
        const auto launch = runExternalTool ({ "gio", "launch", entry.getFullPathName(), opened.getFullPathName() });
        ASSERT_TRUE (launch.succeeded()) << launch.output;
        // The program's full path as $0 and the opened file as its single argument; any quoting
        // mistake in Exec would change one of these lines.
        EXPECT_EQ (waitForText (report), program.getFullPathName() + "\n" + opened.getFullPathName() + "\n");
    }
}

TEST (DesktopEntry, APathWithAControlCharacterIsRefusedAndTheEntryKept)
{
    TemporaryFolder temporary;
    const auto root = temporary.getFolder();
    const auto data = root.getChildFile ("data");
    const auto report = root.getChildFile ("report.txt");
    const auto entry = data.getChildFile ("applications/vellum-publisher.desktop");

    // A good install comes first, so that each refusal below can be compared against an entry that
    // already exists.
    ASSERT_TRUE (install (data, makeProgram (root.getChildFile ("good"), report)).succeeded());
    const auto installed = entry.loadFileAsString();

    const char* folderNames[] = {
        "line\nExec=/bin/false",
        "carriage\rreturn",
        "tab\there",
        "bell\x07",
        "delete\x7f",
    };

    for (const auto* folderName : folderNames)
    {
        // The newline is spelled out so that the first name prints on a single trace line.
        SCOPED_TRACE (juce::String (folderName).replace ("\n", "\\n"));
        const auto result = install (data, makeProgram (root.getChildFile (folderName), report));

        // started and finished show the script ran to its end, so the nonzero exit code is its own
        // refusal and not a failure to run it.
        EXPECT_TRUE (result.started && result.finished);
        EXPECT_NE (result.exitCode, 0u);
        EXPECT_TRUE (result.output.contains ("no desktop entry was installed")) << result.output;
        EXPECT_EQ (entry.loadFileAsString(), installed);
    }
}

TEST (DesktopEntry, APathThatIsNotUtf8IsRefusedAndTheEntryKept)
{
    TemporaryFolder temporary;
    const auto root = temporary.getFolder();
    const auto data = root.getChildFile ("data");
    const auto report = root.getChildFile ("report.txt");
    const auto entry = data.getChildFile ("applications/vellum-publisher.desktop");

    ASSERT_TRUE (install (data, makeProgram (root.getChildFile ("good"), report)).succeeded());
    const auto installed = entry.loadFileAsString();

    // A folder named in Latin-1, which no juce::String holds: made with the
    // raw bytes, and reached through a link whose own name is plain.
    const auto latin1 = root.getFullPathName().toStdString() + "/caf\xe9";
    ASSERT_EQ (::mkdir (latin1.c_str(), 0700), 0);
    const auto program = latin1 + "/VellumPublisher";
    const auto fd = ::open (program.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0700);
    ASSERT_GE (fd, 0);
    // 10 is the byte length of "#!/bin/sh\n".
    ASSERT_EQ (::write (fd, "#!/bin/sh\n", 10), 10);
    ::close (fd);
    const auto link = root.getChildFile ("link");
    ASSERT_EQ (::symlink (program.c_str(), link.getFullPathName().toRawUTF8()), 0);

    // The script is given the link, so the byte that is not UTF-8 only reaches it through the
    // link's target.
    const auto result = install (data, link);

    EXPECT_TRUE (result.started && result.finished);
    EXPECT_NE (result.exitCode, 0u);
    EXPECT_TRUE (result.output.contains ("not valid UTF-8")) << result.output;
    EXPECT_TRUE (result.output.contains ("no desktop entry was installed")) << result.output;
    EXPECT_EQ (entry.loadFileAsString(), installed);
}
